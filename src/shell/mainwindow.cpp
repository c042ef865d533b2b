// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/mainwindow.h"

#include "analysis/analysiscommand.h"
#include "analysis/gui/analysisscreen.h"
#include "analysis/gui/resultspanel.h"
#include "analysis/gui/resultstablewindow.h"
#include "analysis/qualitywarnings.h"
#include "analysis/resultcsv.h"
#include "charts/gnuplotrunner.h"
#include "charts/gui/chartscreen.h"
#include "common/filecheck.h"
#include "common/numbertext.h"
#include "common/wholefile.h"
#include "common/workfolder.h"
#include "datalogger/datalogreader.h"
#include "datalogger/filefingerprint.h"
#include "datalogger/importcommand.h"
#include "datalogger/importresult.h"
#include "model/commandstate.h"
#include "model/session.h"
#include "model/sessionfile.h"
#include "report/gui/reportentryscreen.h"
#include "report/gui/reportscreen.h"
#include "shell/creditswindow.h"
#include "shell/helpdocument.h"
#include "shell/windowplacement.h"
#include "signals/gui/signalwindow.h"
#include "widgets/messagebox.h"

#include "ui_mainwindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaMethod>
#include <QMimeData>
#include <QProgressDialog>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolButton>
#include <QUrl>

#include <algorithm>

namespace tarvek
{

namespace
{

// The window as designed: 961 x 684 px of client area under the menu bar.
constexpr QSize kDesignClientSize(961, 684);
// Widths of the left pane and the results panel in the design.
constexpr int kLeftPaneStretch = 417;
constexpr int kResultsStretch = 545;

// What a window manager's title bar and frame may take around the window.
constexpr int kTitleBarAllowance = 40;
constexpr int kSideFrameAllowance = 8;

const QColor kWindowGrey(0xd4, 0xd0, 0xc8);

// A quick import shows no progress at all.
constexpr int kProgressDelayMs = 500;
constexpr int kProgressIntervalMs = 100;
constexpr int kProgressSteps = 1000;

QString chooseWithDialog(QWidget *parent)
{
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Importar"), QString(),
                                        QStringLiteral("Arquivos do dataloger (*.dat)"));
}

const QString kCsvFilter = QStringLiteral("Arquivo CSV (*.csv)");
const QString kSemicolonCsvFilter =
    QStringLiteral("Arquivo CSV com ponto e vírgula e vírgula decimal (*.csv)");

QString chooseExportWithDialog(QWidget *parent, const QString &suggested, char *separator)
{
    QFileDialog dialog(parent, QStringLiteral("Exportar resultados"), suggested, kCsvFilter);
    // Semicolons and decimal commas are what spreadsheets under Portuguese settings open.
    dialog.setNameFilters({kCsvFilter, kSemicolonCsvFilter});
    dialog.selectNameFilter(kCsvFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    if (separator)
        *separator = dialog.selectedNameFilter() == kSemicolonCsvFilter ? ';' : ',';
    return dialog.selectedFiles().value(0);
}

// What may go on while a file is read: nothing that reads or changes the session.
bool runsDuringImport(Cmd cmd)
{
    return cmd == Cmd::cmbfecharm || cmd == Cmd::cmbajudam || cmd == Cmd::cmbrevblib ||
           cmd == Cmd::cmbcreditos;
}

const QString kCloseQuestion = QStringLiteral("Deseja salvar a sessão antes de fechar?");
const QString kNewQuestion =
    QStringLiteral("Deseja salvar a sessão antes de começar uma nova análise?");

QMessageBox::StandardButton askWithBox(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Question, QCoreApplication::applicationName(), text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.button(QMessageBox::Save)->setText(QStringLiteral("Salvar"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("Descartar"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Cancelar"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    const auto answer = box.standardButton(box.clickedButton());
    return answer == QMessageBox::NoButton ? QMessageBox::Cancel : answer;
}

QString sessionFilter()
{
    return QStringLiteral("Sessão do TARVEK (*.%1)").arg(SessionFile::fileSuffix());
}

QString chooseSessionSaveWithDialog(QWidget *parent, const QString &suggested)
{
    QFileDialog dialog(parent, QStringLiteral("Salvar sessão"), suggested, sessionFilter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(SessionFile::fileSuffix());
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

QString chooseSessionOpenWithDialog(QWidget *parent)
{
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Abrir sessão"), QString(),
                                        sessionFilter());
}

void openHelpDocument(const QString &fileName)
{
    // A missing document or viewer is not the user's concern here: nothing is said.
    const QString path = HelpDocument::locate(fileName, QCoreApplication::applicationDirPath());
    if (!path.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// What a session tells of its imported file (size, SHA-256 once saved): a run view of a
// session opened later checks the file against it, as it does after an import.
FileFingerprint fingerprintInSession(const Session &session)
{
    if (session.importedFile.isEmpty())
        return {};
    return FileFingerprint::stored(session.importedFileSize, session.importedFileSha256);
}

} // namespace

MainWindow::MainWindow(Session &session, QWidget *parent)
    : QMainWindow(parent), m_session(session), m_ui(std::make_unique<Ui::MainWindow>()),
      m_chooseImportFile(chooseWithDialog), m_askToSave(askWithBox),
      m_chooseSessionSave(chooseSessionSaveWithDialog),
      m_chooseSessionOpen(chooseSessionOpenWithDialog)
{
    setExportFileChooser(nullptr);
    m_ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    QPalette grey = palette();
    grey.setColor(QPalette::Window, kWindowGrey);
    setPalette(grey);

    buildScreens();
    connectCommands();
    collectCommandObjects();
    setAcceptDrops(true);
    m_progressTimer.setInterval(kProgressIntervalMs);
    connect(&m_progressTimer, &QTimer::timeout, this, &MainWindow::showImportProgress);

    // A freshly loaded window has no report generated yet.
    m_session.ativabotao = 0;
    m_importedFile = m_session.importedFile;
    m_importedFingerprint = fingerprintInSession(m_session);
    refreshAll();
    updateTitle();
    fitToContents();
}

MainWindow::~MainWindow()
{
    abandonImport();
    WorkFolder::removeScripts();
}

void MainWindow::setImportFileChooser(FileChooser chooser)
{
    m_chooseImportFile = chooser ? std::move(chooser) : FileChooser(chooseWithDialog);
}

void MainWindow::setExportFileChooser(SaveFileChooser chooser)
{
    if (chooser) {
        m_chooseExportFile = std::move(chooser);
        return;
    }
    m_chooseExportFile = [this](QWidget *parent, const QString &suggested) {
        return chooseExportWithDialog(parent, suggested, &m_exportSeparator);
    };
}

void MainWindow::setSaveQuestion(SaveQuestion question)
{
    m_askToSave = question ? std::move(question) : SaveQuestion(askWithBox);
}

void MainWindow::setSessionSaveChooser(SaveFileChooser chooser)
{
    m_chooseSessionSave =
        chooser ? std::move(chooser) : SaveFileChooser(chooseSessionSaveWithDialog);
}

void MainWindow::setSessionOpenChooser(FileChooser chooser)
{
    m_chooseSessionOpen = chooser ? std::move(chooser) : FileChooser(chooseSessionOpenWithDialog);
}

bool MainWindow::hasUnsavedWork() const
{
    return m_session.unsavedChanges && m_session.hasWork();
}

void MainWindow::noteChange()
{
    m_session.unsavedChanges = true;
    updateTitle();
    emit sessionModified();
}

void MainWindow::updateTitle()
{
    // The designed caption, with the session's name in front once it has one.
    const QString base = QStringLiteral("TARVEK");
    if (m_session.sessionFile.isEmpty())
        setWindowTitle(base + QStringLiteral("[*]"));
    else
        setWindowTitle(
            QStringLiteral("%1[*] - %2").arg(QFileInfo(m_session.sessionFile).fileName(), base));
    setWindowModified(hasUnsavedWork());
}

bool MainWindow::mayDropWork(const QString &question)
{
    if (!hasUnsavedWork())
        return true;
    switch (m_askToSave(this, question)) {
    case QMessageBox::Save:
        return saveSessionWithDialog();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

bool MainWindow::saveSessionWithDialog()
{
    if (importRunning())
        return false;
    QString suggested = m_session.sessionFile;
    if (suggested.isEmpty() && !m_session.importedFile.isEmpty()) {
        const QFileInfo imported(m_session.importedFile);
        suggested = imported.dir().filePath(imported.completeBaseName() + QLatin1Char('.') +
                                            SessionFile::fileSuffix());
    }
    const QString path = m_chooseSessionSave(this, suggested);
    return !path.isEmpty() && saveSession(path);
}

bool MainWindow::saveSession(const QString &path)
{
    QString error;
    if (!SessionFile::write(path, m_session, &error)) {
        showUserMessage(this, UserMessage{error, QString()});
        return false;
    }
    m_session.sessionFile = QFileInfo(path).absoluteFilePath();
    m_session.unsavedChanges = false;
    updateTitle();
    return true;
}

void MainWindow::openSessionWithDialog()
{
    if (importRunning() || !mayDropWork(kCloseQuestion))
        return;
    const QString path = m_chooseSessionOpen(this);
    if (!path.isEmpty())
        openSession(path);
}

bool MainWindow::openSession(const QString &path)
{
    if (importRunning() || !mayDropWork(kCloseQuestion))
        return false;
    Session opened;
    QString error;
    if (!SessionFile::read(path, &opened, &error)) {
        showUserMessage(this, UserMessage{error, QString()});
        return false;
    }
    // The plot script belongs to the work that goes.
    WorkFolder::removeScripts();
    opened.sessionFile = QFileInfo(path).absoluteFilePath();
    opened.unsavedChanges = false;
    m_session = std::move(opened);
    showReplacedSession();
    return true;
}

void MainWindow::showReplacedSession()
{
    m_importedFile = m_session.importedFile;
    m_importedFingerprint = fingerprintInSession(m_session);
    m_summary.clear();
    statusBar()->clearMessage();
    if (m_resultsTable)
        m_resultsTable->reload();
    refreshAll();
    updateTitle();
    emit sessionModified();
}

void MainWindow::setImportReader(ImportJob::Reader reader)
{
    m_importReader = std::move(reader);
}

SessionScreen *MainWindow::screenWidget(Screen screen) const
{
    switch (screen) {
    case Screen::Frame1:
        return m_analysis;
    case Screen::frmrelatorio:
        return m_reportEntry;
    case Screen::framerelatorio:
        return m_report;
    case Screen::Framegraficos:
        return m_charts;
    case Screen::Count:
        break;
    }
    return m_analysis;
}

void MainWindow::buildScreens()
{
    m_analysis = new AnalysisScreen(m_session, m_ui->telas);
    m_reportEntry = new ReportEntryScreen(m_session, m_ui->telas);
    m_report = new ReportScreen(m_session, m_ui->telas);
    m_charts = new ChartScreen(m_session, m_ui->telas);
    for (SessionScreen *s :
         {static_cast<SessionScreen *>(m_analysis), static_cast<SessionScreen *>(m_reportEntry),
          static_cast<SessionScreen *>(m_report), static_cast<SessionScreen *>(m_charts)})
        m_ui->telas->addWidget(s);

    m_results = new ResultsPanel(m_session, m_ui->centralwidget);
    m_ui->layoutpaineis->addWidget(m_results);
    m_ui->layoutpaineis->setStretch(0, kLeftPaneStretch);
    m_ui->layoutpaineis->setStretch(1, kResultsStretch);

    connect(m_analysis, &AnalysisScreen::analysed, this, &MainWindow::showWarnings);

    if (auto *runs = m_analysis->findChild<QListWidget *>(QStringLiteral("lstarquivos"))) {
        connect(runs, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
            bool ok = false;
            const int run = item->text().toInt(&ok);
            if (ok && !importRunning())
                openRunSignals(run);
        });
        // Choosing a run changes nothing else the window shows.
        connect(runs, &QListWidget::itemSelectionChanged, this, [this] {
            m_ui->cmbsinaism->setEnabled(!importRunning() && hasRecordsSource() &&
                                         signalsRun() >= 0);
        });
    }

    for (SessionScreen *s : findChildren<SessionScreen *>()) {
        m_screens.push_back(s);
        connect(s, &SessionScreen::sessionChanged, this, &MainWindow::noteChange);
        connect(s, &SessionScreen::sessionChanged, this, &MainWindow::refreshAll);
    }
}

void MainWindow::collectCommandObjects()
{
    m_commandObjects.assign(kCmdCount, {});
    for (int i = 0; i < kCmdCount; ++i) {
        const QString name = cmdName(static_cast<Cmd>(i));
        CommandObjects &objects = m_commandObjects[static_cast<size_t>(i)];
        // A toolbar button follows its action and needs no setting of its own.
        for (QAction *action : findChildren<QAction *>(name))
            objects.actions.push_back(action);
        for (QWidget *widget : findChildren<QWidget *>(name))
            objects.widgets.push_back(widget);
    }
}

void MainWindow::connectCommands()
{
    // A toolbar button and the menu entry of the same command are one QAction: enabled,
    // triggered and shortcut once. The button keeps its own name, picture and tip; the
    // menus stay without pictures.
    for (int i = 0; i < kCmdCount; ++i) {
        const Cmd cmd = static_cast<Cmd>(i);
        const QString buttonName = cmdToolButtonName(cmd);
        if (buttonName.isEmpty())
            continue;
        auto *button = findChild<QToolButton *>(buttonName);
        auto *action = findChild<QAction *>(cmdName(cmd));
        if (!button || !action)
            continue;
        action->setIcon(button->icon());
        action->setIconVisibleInMenu(false);
        action->setToolTip(button->toolTip());
        button->setDefaultAction(action);
    }

    const Ui::MainWindow &ui = *m_ui;
    const auto on = [](QAction *action, auto receiver, auto slot) {
        connect(action, &QAction::triggered, receiver, slot);
    };
    on(ui.cmbnovom, this, &MainWindow::startNew);
    on(ui.cmbimportarm, this, &MainWindow::import);
    on(ui.cmbsalvarm, m_report, &ReportScreen::save);
    on(ui.cmbimprimirm, m_report, &ReportScreen::print);
    on(ui.cmbfecharm, this, &MainWindow::closeProgram);
    on(ui.cmbexportarcsvm, this, &MainWindow::exportResultsWithDialog);
    on(ui.cmbsinaism, this, &MainWindow::showRunSignals);
    on(ui.cmbsalvarsessaom, this, &MainWindow::saveSessionWithDialog);
    on(ui.cmbabrirsessaom, this, &MainWindow::openSessionWithDialog);

    on(ui.cmbcalcularm, m_analysis, &AnalysisScreen::analyse);
    on(ui.cmbinserirm, m_reportEntry, &ReportEntryScreen::include);
    on(ui.cmbincluirarqgraficom, m_charts, &ChartScreen::include);
    on(ui.cmbrelatoriom, m_reportEntry, &ReportEntryScreen::generate);
    on(ui.cmbcriarrelatoriom, m_charts, &ChartScreen::plot);
    on(ui.cmbtabelam, this, &MainWindow::showResultsTable);

    on(ui.cmbanalisarm, this, &MainWindow::showAnalysisScreen);
    on(ui.cmbrelatorio, this, &MainWindow::showReportEntryScreen);
    on(ui.cmbgraficom, this, &MainWindow::showChartScreen);
    on(ui.cmbexibirrelatoriom, this, &MainWindow::showReportScreen);

    on(ui.cmbajudam, this, &MainWindow::openTutorial);
    on(ui.cmbrevblib, this, &MainWindow::openLiteratureReview);
    on(ui.cmbcreditos, this, &MainWindow::showCredits);
}

void MainWindow::fitToContents()
{
    const int bars = menuBar()->sizeHint().height() + statusBar()->sizeHint().height();
    const QSize design = kDesignClientSize + QSize(0, bars);
    // The panes at their own size: the screens beside the results panel, each screen as
    // tall as it likes to be, or the scroll area would scroll it at the designed size. (The
    // scroll area's own hint stops at a few lines of text; the panes' layout does not know
    // its parts yet while the window is being built.) A larger font asks for more.
    const QSize toolbar = m_ui->barraferramentas->sizeHint();
    int screensWidth = 0;
    int height = m_results->sizeHint().height();
    for (const SessionScreen *s : m_screens) {
        if (s == m_results)
            continue;
        screensWidth = std::max(screensWidth, s->sizeHint().width());
        height = std::max(height, s->sizeHint().height());
    }
    const int width = std::max(screensWidth + m_results->sizeHint().width(), toolbar.width());
    const QSize full = QSize(width, height + toolbar.height() + bars).expandedTo(design);
    // The screens are laid out for that size: the window opens at it where the screen has
    // room, else at the room there is, the panes scrolling. It may shrink, never grow past
    // it, so there is nothing to maximise.
    QSize size = full;
    if (const QScreen *s = QWidget::screen()) {
        const QSize room =
            s->availableGeometry().size() - QSize(kSideFrameAllowance, kTitleBarAllowance);
        size = size.boundedTo(room);
    }
    setMaximumSize(full);
    resize(size);
}

void MainWindow::refreshAll()
{
    // A screen's refresh() must not start another round.
    if (m_refreshing)
        return;
    m_refreshing = true;

    // The analysis does not know of the export; only "Novo" empties the list again, and it
    // also resets the commands.
    if (!m_session.lstboxflags.isEmpty())
        m_session.commands.enable({Cmd::cmbexportarcsvm, Cmd::cmbtabelam});

    const CommandState &commands = m_session.commands;
    const bool importing = importRunning();
    // Empty until the window is built.
    for (size_t i = 0; i < m_commandObjects.size(); ++i) {
        const Cmd cmd = static_cast<Cmd>(i);
        const bool on = commands.enabled(cmd) && (!importing || runsDuringImport(cmd));
        const CommandObjects &objects = m_commandObjects[i];
        for (QAction *action : objects.actions)
            action->setEnabled(on);
        for (QWidget *widget : objects.widgets)
            widget->setEnabled(on);
    }
    // Saving or opening a session waits for the import too.
    m_ui->cmbsalvarsessaom->setEnabled(!importing);
    m_ui->cmbabrirsessaom->setEnabled(!importing);
    m_ui->telas->setCurrentWidget(screenWidget(commands.shownScreen()));
    for (SessionScreen *s : m_screens)
        s->refresh();
    if (m_resultsTable)
        m_resultsTable->refresh();
    // Not one of the designed commands: on once a file is imported and a run can be named.
    m_ui->cmbsinaism->setEnabled(!importing && hasRecordsSource() && signalsRun() >= 0);

    m_refreshing = false;
}

void MainWindow::import()
{
    // Only "Novo" allows a second import: the sums would pile onto the first file's.
    if (!m_session.commands.enabled(Cmd::cmbimportarm) || importRunning())
        return;
    const QString path = m_chooseImportFile(this);
    if (path.isEmpty())
        return;
    startImport(path);
}

bool MainWindow::startImport(const QString &path)
{
    if (importRunning())
        return false;
    m_import = std::make_unique<ImportJob>(path, m_importReader);
    connect(m_import.get(), &ImportJob::finished, this, &MainWindow::finishImport);

    // Not modal: the window goes on answering (Help, "Fechar", moving it about); the
    // commands that touch the session are off until the end.
    m_progress = new QProgressDialog(this);
    m_progress->setWindowTitle(QStringLiteral("Importar"));
    // As wide as the longest figures need, so that it does not jump as they change.
    const qint64 size = QFileInfo(path).size();
    m_progress->setLabelText(
        ImportJob::progressText(QFileInfo(path).fileName(), size, size, 99.9e6, QLocale()));
    m_progress->setMinimumWidth(m_progress->sizeHint().width());
    m_progress->setLabelText(m_import->progressText(QLocale()));
    m_progress->setCancelButtonText(QStringLiteral("Cancelar"));
    m_progress->setRange(0, kProgressSteps);
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    m_progress->setMinimumDuration(kProgressDelayMs);
    m_progress->setValue(0);
    connect(m_progress, &QProgressDialog::canceled, this, &MainWindow::cancelImport);

    setCursor(Qt::BusyCursor);
    refreshAll();
    m_import->start();
    m_progressTimer.start();
    return true;
}

bool MainWindow::importFile(const QString &path)
{
    if (!startImport(path))
        return false;
    QPointer<MainWindow> self(this);
    bool applied = false;
    QEventLoop loop;
    connect(this, &MainWindow::importFinished, &loop, [&](bool ok) {
        applied = ok;
        loop.quit();
    });
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
    return self && applied;
}

void MainWindow::cancelImport()
{
    if (!m_import)
        return;
    // The session is free at once, also when the reader is held in the kernel: it is left
    // to end on its own.
    abandonImport();
    refreshAll();
}

void MainWindow::showImportProgress()
{
    if (!m_import || !m_progress || m_import->cancelRequested())
        return;
    const qint64 total = m_import->bytesTotal();
    const qint64 read = m_import->bytesRead();
    const int value =
        total > 0
            ? static_cast<int>(std::clamp<qint64>(read * kProgressSteps / total, 0, kProgressSteps))
            : 0;
    m_progress->setLabelText(m_import->progressText(QLocale()));
    m_progress->setValue(value);
}

void MainWindow::finishImport()
{
    if (!m_import || !m_import->isFinished())
        return;
    const std::unique_ptr<ImportJob> job = std::move(m_import);
    m_progressTimer.stop();
    if (m_progress) {
        m_progress->hide();
        m_progress->deleteLater();
    }
    unsetCursor();

    const ImportResult result = job->takeResult();
    // Cancel pressed after the last bytes were read still means no import.
    if (job->cancelRequested() || result.cancelled) {
        refreshAll();
        emit importFinished(false);
        return;
    }
    if (!ImportCommand::apply(m_session, result, job->path())) {
        refreshAll();
        showUserMessage(this, UserMessage{result.error, QString()});
        emit importFinished(false);
        return;
    }
    m_importedFile = job->path();
    m_importedFingerprint = job->fingerprint();
    m_session.dataFile = job->path();
    m_summary = result.summary();
    statusBar()->showMessage(m_summary);
    noteChange();
    refreshAll();
    emit importFinished(true);
}

void MainWindow::abandonImport()
{
    if (!m_import)
        return;
    m_progressTimer.stop();
    // Not waited for: the reading thread stops at its next progress call, or ends on its own.
    m_import.reset();
    if (m_progress) {
        m_progress->hide();
        m_progress->deleteLater();
    }
    unsetCursor();
    emit importFinished(false);
}

void MainWindow::exportResultsWithDialog()
{
    if (m_session.lstboxflags.isEmpty() || importRunning())
        return;
    QString suggested = QStringLiteral("resultados.csv");
    if (!m_importedFile.isEmpty()) {
        const QFileInfo imported(m_importedFile);
        suggested = imported.dir().filePath(imported.completeBaseName() +
                                            QStringLiteral("-resultados.csv"));
    }
    m_exportSeparator = ',';
    const QString path = m_chooseExportFile(this, suggested);
    if (path.isEmpty())
        return;
    exportResults(path, m_exportSeparator);
}

bool MainWindow::exportResults(const QString &path)
{
    return exportResults(path, ',');
}

bool MainWindow::exportResults(const QString &path, char separator)
{
    if (const auto same = FileCheck::sameAsData(path, m_session.dataFile)) {
        showUserMessage(this, UserMessage{*same, QString()});
        return false;
    }
    ResultCsv::Options options;
    options.separator = separator;
    const QByteArray csv = ResultCsv::analysedRuns(m_session, options);
    // Whole or not at all: a file of an earlier export stays as it was on failure.
    QString reason;
    if (WholeFile::write(path, csv, &reason))
        return true;
    showUserMessage(this, UserMessage{QStringLiteral("Não foi possível salvar os resultados em "
                                                     "%1: %2.")
                                          .arg(QDir::toNativeSeparators(path), reason),
                                      QString()});
    return false;
}

void MainWindow::showResultsTable()
{
    if (m_session.lstboxflags.isEmpty() || importRunning())
        return;
    if (!m_resultsTable) {
        m_resultsTable = new ResultsTableWindow(m_session, this);
        connect(m_resultsTable, &ResultsTableWindow::parametersEdited, this,
                &MainWindow::noteChange);
        connect(m_resultsTable, &SessionScreen::sessionChanged, this, &MainWindow::refreshAll);
    }
    m_resultsTable->refresh();
    m_resultsTable->show();
    m_resultsTable->raise();
    m_resultsTable->activateWindow();
}

ResultsTableWindow *MainWindow::resultsTable() const
{
    return m_resultsTable;
}

void MainWindow::showWarnings(int run)
{
    const QStringList texts =
        QualityWarnings::texts(m_session.table.row(run), NumberText::displayLocale(),
                               {m_session.extras, m_session.toleranciaradar});
    if (!texts.isEmpty()) {
        m_warnings = QStringLiteral("Ensaio %1: %2")
                         .arg(QString::number(run), QualityWarnings::joined(texts));
        statusBar()->showMessage(m_warnings);
    } else if (!m_warnings.isEmpty()) {
        // Another run's warnings must not seem to be this one's.
        m_warnings.clear();
        statusBar()->showMessage(m_summary);
    }
}

int MainWindow::signalsRun() const
{
    const QString &text =
        m_session.lstarquivosSel >= 0 && m_session.lstarquivosSel < m_session.lstarquivos.size()
            ? m_session.lstarquivos.at(m_session.lstarquivosSel)
            : m_session.txtflag;
    bool ok = false;
    const int run = text.toInt(&ok);
    return ok && TestTable::isValidRun(run) ? run : -1;
}

void MainWindow::showRunSignals()
{
    const int run = signalsRun();
    if (run >= 0 && !importRunning())
        openRunSignals(run);
}

SignalWindow *MainWindow::openRunSignals(int run)
{
    if (!hasRecordsSource() || !TestTable::isValidRun(run))
        return nullptr;
    SignalSource source;
    source.path = m_importedFile;
    // Opened, it says so, as for a file that is gone.
    if (m_importedFile.isEmpty())
        source.unreadable = Session::standardInputText();
    source.fingerprint = m_importedFingerprint;
    source.run = run;
    // An analysed run has its own parameters; otherwise those typed on the analysis screen,
    // where they are numbers.
    const RunRow &row = m_session.table.row(run);
    if (m_session.lstboxflags.contains(QString::number(run))) {
        source.parameters.frequency = row.frequencia > 0 ? row.frequencia : 5.0;
        source.parameters.hasPerimeters = row.perimetrord > 0 && row.perimetrort > 0;
        source.parameters.perimetrord = row.perimetrord;
        source.parameters.perimetrort = row.perimetrort;
    } else {
        const QLocale locale;
        const auto typed = [this, &locale](const char *name, double *value) {
            const auto *field = m_analysis->findChild<QLineEdit *>(QLatin1String(name));
            return field && AnalysisCommand::parseField(field->text(), locale, value) && *value > 0;
        };
        double frequency = 0;
        if (typed("txtfreq", &frequency))
            source.parameters.frequency = frequency;
        double front = 0;
        double rear = 0;
        if (typed("txtraiord", &front) && typed("txtraiort", &rear)) {
            source.parameters.hasPerimeters = true;
            source.parameters.perimetrord = front;
            source.parameters.perimetrort = rear;
        }
    }
    auto *window = new SignalWindow(source, this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->load();
    return window;
}

bool MainWindow::hasRecordsSource() const
{
    return !m_importedFile.isEmpty() || m_session.importedFromStandardInput;
}

void MainWindow::startNew()
{
    if (!mayDropWork(kNewQuestion))
        return;
    abandonImport();
    WorkFolder::removeScripts();
    m_session.novo();
    // Nothing left to recover: the copy goes.
    emit sessionModified();
    if (isSignalConnected(QMetaMethod::fromSignal(&MainWindow::restartRequested))) {
        emit restartRequested();
        return;
    }
    // Nobody rebuilds this window: at least show the cleared session.
    m_summary.clear();
    m_warnings.clear();
    statusBar()->clearMessage();
    refreshAll();
}

void MainWindow::closeProgram()
{
    if (!mayDropWork(kCloseQuestion))
        return;
    abandonImport();
    WorkFolder::removeScripts();
    // The plots end cleanly, their windows staying on the screen.
    GnuplotRunner::closeAll();
    emit endProgramRequested();
}

void MainWindow::openTutorial()
{
    openHelpDocument(HelpDocument::tutorial());
}

void MainWindow::openLiteratureReview()
{
    openHelpDocument(HelpDocument::literatureReview());
}

void MainWindow::showCredits()
{
    CreditsWindow::showInstance();
}

void MainWindow::applyScreenCommand(ScreenCommand command)
{
    m_session.commands.applyScreenCommand(command, m_session.ativabotao == 1);
    refreshAll();
    // Not work of its own, but a reopened session shows the same screen.
    emit sessionModified();
}

void MainWindow::showAnalysisScreen()
{
    applyScreenCommand(ScreenCommand::Analisar);
}

void MainWindow::showReportEntryScreen()
{
    applyScreenCommand(ScreenCommand::GerarRelatorio);
}

void MainWindow::showChartScreen()
{
    applyScreenCommand(ScreenCommand::Graficos);
}

void MainWindow::showReportScreen()
{
    applyScreenCommand(ScreenCommand::Relatorio);
}

bool MainWindow::event(QEvent *event)
{
    // A command's status tip shows while the pointer is on it; leaving it (or passing over
    // the menus) brings the import summary back instead of an empty bar.
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent *>(event)->tip();
        if (!tip.isEmpty())
            statusBar()->showMessage(tip);
        else
            statusBar()->showMessage(m_warnings.isEmpty() ? m_summary : m_warnings);
        return true;
    }
    return QMainWindow::event(event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!mayDropWork(kCloseQuestion)) {
        event->ignore();
        return;
    }
    abandonImport();
    WorkFolder::removeScripts();
    event->accept();
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    // Placed by whoever rebuilt the window ("Novo"): stay there.
    if (!testAttribute(Qt::WA_Moved))
        centreOnScreen(this);
}

QString MainWindow::droppableFile(const QMimeData *data) const
{
    if (!m_session.commands.enabled(Cmd::cmbimportarm) || importRunning() || !data ||
        !data->hasUrls())
        return QString();
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return QString();
    const QString path = urls.first().toLocalFile();
    const QFileInfo info(path);
    // As the open dialog offers them.
    if (!info.isFile() || info.suffix().compare(QLatin1String("dat"), Qt::CaseInsensitive) != 0)
        return QString();
    return path;
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppableFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void MainWindow::dragMoveEvent(QDragMoveEvent *event)
{
    if (!droppableFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const QString path = droppableFile(event->mimeData());
    if (path.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    startImport(path);
}

} // namespace tarvek
