// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/mainwindow.h"

#include "analysis/analysiscommand.h"
#include "analysis/gui/analysisscreen.h"
#include "analysis/gui/resultspanel.h"
#include "analysis/gui/resultstablewindow.h"
#include "analysis/qualitywarnings.h"
#include "charts/gnuplotrunner.h"
#include "charts/gui/chartscreen.h"
#include "common/numbertext.h"
#include "common/workfolder.h"
#include "comparison/gui/comparewindow.h"
#include "model/commandstate.h"
#include "model/session.h"
#include "report/gui/reportentryscreen.h"
#include "report/gui/reportscreen.h"
#include "shell/creditswindow.h"
#include "shell/helpdocument.h"
#include "shell/pdfexport.h"
#include "shell/resultsexport.h"
#include "signals/gui/signalwindow.h"
#include "widgets/windowplacement.h"

#include "ui_mainwindow.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaMethod>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolButton>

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

const QColor kWindowGrey(0xd4, 0xd0, 0xc8);

// What may go on while a file is read: nothing that reads or changes the session.
bool runsDuringImport(Cmd cmd)
{
    return cmd == Cmd::cmbfecharm || cmd == Cmd::cmbajudam || cmd == Cmd::cmbrevblib ||
           cmd == Cmd::cmbcreditos;
}

} // namespace

MainWindow::MainWindow(Session &session, QWidget *parent)
    : QMainWindow(parent), m_session(session), m_ui(std::make_unique<Ui::MainWindow>()),
      m_life(std::make_unique<SessionLife>(session, this)),
      m_imports(std::make_unique<ImportFlow>(session, this)),
      m_export(std::make_unique<ResultsExport>(session, this)),
      m_pdfExport(std::make_unique<PdfExport>(session, this))
{
    m_ui->setupUi(this);
    m_pdfExport->setImportedFingerprint([this] { return m_imports->importedFingerprint(); });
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
    connectSessionAndImport();
    // A long message (a run's warnings) is cut at the window's edge: the whole of it on hover.
    connect(statusBar(), &QStatusBar::messageChanged, statusBar(), &QWidget::setToolTip);

    // A freshly loaded window has no report generated yet.
    m_session.ativabotao = 0;
    m_imports->followSession();
    refreshAll();
    m_life->updateTitle();
    fitToContents();
}

MainWindow::~MainWindow()
{
    m_imports->abandon();
    WorkFolder::removeScripts();
}

void MainWindow::connectSessionAndImport()
{
    m_life->setBusy([this] { return importRunning(); });
    m_life->setImportedFingerprint([this] { return m_imports->importedFingerprint(); });
    connect(m_life.get(), &SessionLife::replaced, this, &MainWindow::showReplacedSession);
    connect(m_imports.get(), &ImportFlow::runningChanged, this, &MainWindow::refreshAll);
    connect(m_imports.get(), &ImportFlow::finished, this, &MainWindow::importFinished);
    connect(m_imports.get(), &ImportFlow::applied, this, [this](const QString &summary) {
        m_summary = summary;
        statusBar()->showMessage(m_summary);
        m_life->noteChange();
    });
}

void MainWindow::setImportFileChooser(FileChooser chooser)
{
    m_imports->setFileChooser(std::move(chooser));
}

void MainWindow::setExportFileChooser(SaveFileChooser chooser)
{
    m_export->setFileChooser(std::move(chooser));
}

void MainWindow::setSaveQuestion(SaveQuestion question)
{
    m_life->setSaveQuestion(std::move(question));
}

bool MainWindow::hasUnsavedWork() const
{
    return m_life->hasUnsavedWork();
}

bool MainWindow::importRunning() const
{
    return m_imports->running();
}

bool MainWindow::saveSession(const QString &path)
{
    return m_life->save(path);
}

bool MainWindow::openSession(const QString &path)
{
    return m_life->open(path);
}

void MainWindow::showReplacedSession()
{
    m_imports->followSession();
    m_summary.clear();
    statusBar()->clearMessage();
    if (m_resultsTable)
        m_resultsTable->reload();
    refreshAll();
    m_life->updateTitle();
    m_life->noteStateChange();
}

void MainWindow::setImportReader(ImportJob::Reader reader)
{
    m_imports->setReader(std::move(reader));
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
    // A stretch is read again from the file the import read, checked against its fingerprint.
    m_analysis->readStretch = [this](int run, const RunStretch &stretch, double frequency) {
        if (m_imports->importedFile().isEmpty()) {
            RunRecords::StretchSums none;
            none.read.ok = false;
            none.read.error = Session::standardInputText();
            return none;
        }
        return RunRecords::stretch(m_imports->importedFile(), {run}, stretch, frequency, {},
                                   m_imports->importedFingerprint());
    };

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
        connect(s, &SessionScreen::sessionChanged, m_life.get(), &SessionLife::noteChange);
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
    on(ui.cmbexportarpdfm, this, &MainWindow::exportPdfWithDialog);
    on(ui.cmbsinaism, this, &MainWindow::showRunSignals);
    on(ui.cmbsalvarsessaom, m_life.get(), &SessionLife::saveWithDialog);
    on(ui.cmbabrirsessaom, m_life.get(), &SessionLife::openWithDialog);

    on(ui.cmbcalcularm, m_analysis, &AnalysisScreen::analyse);
    on(ui.cmbinserirm, m_reportEntry, &ReportEntryScreen::include);
    on(ui.cmbincluirarqgraficom, m_charts, &ChartScreen::include);
    on(ui.cmbrelatoriom, m_reportEntry, &ReportEntryScreen::generate);
    on(ui.cmbcriarrelatoriom, m_charts, &ChartScreen::plot);
    on(ui.cmbtabelam, this, &MainWindow::showResultsTable);
    on(ui.cmbcompararm, this, &MainWindow::showComparison);
    // Not one of the designed commands: its button joined to its action here.
    ui.cmbcompararm->setIcon(ui.cmbcomparar->icon());
    ui.cmbcompararm->setIconVisibleInMenu(false);
    ui.cmbcompararm->setToolTip(ui.cmbcomparar->toolTip());
    ui.cmbcomparar->setDefaultAction(ui.cmbcompararm);

    on(ui.cmbanalisarm, this, &MainWindow::showAnalysisScreen);
    on(ui.cmbrelatorio, this, &MainWindow::showReportEntryScreen);
    on(ui.cmbgraficom, this, &MainWindow::showChartScreen);
    on(ui.cmbexibirrelatoriom, this, &MainWindow::showReportScreen);

    on(ui.cmbajudam, this, [] { HelpDocument::open(HelpDocument::tutorial()); });
    on(ui.cmbrevblib, this, [] { HelpDocument::open(HelpDocument::literatureReview()); });
    on(ui.cmbcreditos, this, [] { CreditsWindow::showInstance(); });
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
    if (const QSize room = roomOnScreen(this); room.isValid())
        size = size.boundedTo(room);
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
    m_ui->cmbexportarpdfm->setEnabled(!importing && !m_session.lstboxflags.isEmpty());
    m_ui->telas->setCurrentWidget(screenWidget(commands.shownScreen()));
    for (SessionScreen *s : m_screens)
        s->refresh();
    if (m_resultsTable)
        m_resultsTable->refresh();
    if (m_comparison)
        m_comparison->refresh();
    // Not one of the designed commands: on once runs are analysed, as the results table.
    m_ui->cmbcompararm->setEnabled(!importing && !m_session.lstboxflags.isEmpty());
    // Not one of the designed commands: on once a file is imported and a run can be named.
    m_ui->cmbsinaism->setEnabled(!importing && hasRecordsSource() && signalsRun() >= 0);

    m_refreshing = false;
}

void MainWindow::import()
{
    m_imports->chooseAndStart();
}

bool MainWindow::startImport(const QString &path)
{
    return m_imports->start(path);
}

bool MainWindow::importFile(const QString &path)
{
    return m_imports->importFile(path);
}

void MainWindow::exportResultsWithDialog()
{
    if (!m_session.lstboxflags.isEmpty() && !importRunning())
        m_export->writeWithDialog(m_imports->importedFile());
}

bool MainWindow::exportResults(const QString &path)
{
    return m_export->write(path, ',');
}

bool MainWindow::exportResults(const QString &path, char separator)
{
    return m_export->write(path, separator);
}

void MainWindow::exportPdfWithDialog()
{
    if (m_session.lstboxflags.isEmpty() || importRunning())
        return;
    // The title page prints the file's SHA-256, as a saved session holds it.
    m_life->completeFingerprint();
    m_pdfExport->writeWithDialog(m_imports->importedFile());
}

bool MainWindow::exportPdf(const QString &path, const QList<int> &signalRuns)
{
    m_life->completeFingerprint();
    return m_pdfExport->write(path, TestReportOptions::AllSections, signalRuns);
}

void MainWindow::showResultsTable()
{
    if (m_session.lstboxflags.isEmpty() || importRunning())
        return;
    if (!m_resultsTable) {
        m_resultsTable = new ResultsTableWindow(m_session, this);
        connect(m_resultsTable, &ResultsTableWindow::parametersEdited, m_life.get(),
                &SessionLife::noteChange);
        // A treatment or a block typed changes the comparison.
        connect(m_resultsTable, &ResultsTableWindow::parametersEdited, this, [this] {
            if (m_comparison)
                m_comparison->refresh();
        });
        connect(m_resultsTable, &SessionScreen::sessionChanged, this, &MainWindow::refreshAll);
    }
    m_resultsTable->refresh();
    m_resultsTable->show();
    m_resultsTable->raise();
    m_resultsTable->activateWindow();
}

void MainWindow::showComparison()
{
    if (m_session.lstboxflags.isEmpty() || importRunning())
        return;
    if (!m_comparison) {
        m_comparison = new CompareWindow(m_session, this);
        // The scatter's axes and degree are kept in the session.
        connect(m_comparison, &SessionScreen::sessionChanged, m_life.get(),
                &SessionLife::noteChange);
        // Its size is bounded by the screen's free area; in the middle of it, all of it shows.
        centreOnScreen(m_comparison);
    }
    m_comparison->show();
    m_comparison->recompute();
    m_comparison->raise();
    m_comparison->activateWindow();
}

CompareWindow *MainWindow::comparison() const
{
    return m_comparison;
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
    source.path = m_imports->importedFile();
    // Opened, it says so, as for a file that is gone.
    if (source.path.isEmpty())
        source.unreadable = Session::standardInputText();
    source.fingerprint = m_imports->importedFingerprint();
    source.run = run;
    source.sessionFile = [this] { return m_session.sessionFile; };
    // An analysed run has its own parameters; otherwise those typed on the analysis screen,
    // where they are numbers.
    const RunRow &row = m_session.table.row(run);
    if (m_session.lstboxflags.contains(QString::number(run))) {
        source.parameters.frequency = row.frequencia > 0 ? row.frequencia : 5.0;
        source.parameters.hasPerimeters = row.perimetrord > 0 && row.perimetrort > 0;
        source.parameters.perimetrord = row.perimetrord;
        source.parameters.perimetrort = row.perimetrort;
    } else {
        const QLocale locale = NumberText::displayLocale();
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
    const auto marked = m_session.markedStretches.find(run);
    if (marked != m_session.markedStretches.end())
        source.stretch = marked->second;
    auto *window = new SignalWindow(source, this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The stretch marked there is the session's, for the run's next analysis.
    connect(window, &SignalWindow::stretchChanged, this,
            [this](int marked, const std::optional<RunStretch> &stretch) {
                if (stretch)
                    m_session.markedStretches[marked] = *stretch;
                else
                    m_session.markedStretches.erase(marked);
                m_life->noteChange();
            });
    connect(window, &SignalWindow::analyseRequested, m_analysis, &AnalysisScreen::analyseRun);
    window->show();
    window->load();
    return window;
}

bool MainWindow::hasRecordsSource() const
{
    return !m_imports->importedFile().isEmpty() || m_session.importedFromStandardInput;
}

void MainWindow::startNew()
{
    if (!m_life->mayDropWork(SessionLife::newQuestion()))
        return;
    m_imports->abandon();
    WorkFolder::removeScripts();
    m_session.novo();
    // Nothing left to recover: the copy goes.
    m_life->noteStateChange();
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
    if (!m_life->mayDropWork(SessionLife::closeQuestion()))
        return;
    m_imports->abandon();
    WorkFolder::removeScripts();
    // The plots end cleanly, their windows staying on the screen.
    GnuplotRunner::closeAll();
    emit endProgramRequested();
}

void MainWindow::applyScreenCommand(ScreenCommand command)
{
    m_session.commands.applyScreenCommand(command, m_session.ativabotao == 1);
    refreshAll();
    // Not work of its own, but a reopened session shows the same screen.
    m_life->noteStateChange();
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
    if (!m_life->mayDropWork(SessionLife::closeQuestion())) {
        event->ignore();
        return;
    }
    m_imports->abandon();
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

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    m_imports->dragged(event);
}

void MainWindow::dragMoveEvent(QDragMoveEvent *event)
{
    m_imports->dragged(event);
}

void MainWindow::dropEvent(QDropEvent *event)
{
    m_imports->dropped(event);
}

} // namespace tarvek
