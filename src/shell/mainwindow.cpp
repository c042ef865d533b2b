#include "shell/mainwindow.h"

#include "analysis/analysisscreen.h"
#include "analysis/resultspanel.h"
#include "analysis/session.h"
#include "charts/chartscreen.h"
#include "datalogger/datalogreader.h"
#include "datalogger/importcommand.h"
#include "datalogger/importresult.h"
#include "report/reportentryscreen.h"
#include "report/reportscreen.h"
#include "shell/commandstate.h"
#include "shell/creditswindow.h"
#include "shell/helpdocument.h"
#include "shell/messagebox.h"
#include "shell/windowplacement.h"
#include "shell/workfolder.h"

#include "ui_mainwindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QUrl>

namespace
{

// The window as designed: 961 x 684 px of client area under the menu bar.
constexpr QSize kDesignClientSize(961, 684);
// Widths of the left pane and the results panel in the design.
constexpr int kLeftPaneStretch = 417;
constexpr int kResultsStretch = 545;

// What a window manager's title bar and frame may take around the window.
constexpr int kTitleBarAllowance = 40;

const QColor kWindowGrey(0xd4, 0xd0, 0xc8);

QString chooseWithDialog(QWidget *parent)
{
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Importar"), QString(),
                                        QStringLiteral("Arquivos do dataloger (*.dat)"));
}

void openHelpDocument(const QString &fileName)
{
    // A missing document or viewer is not the user's concern here: nothing is said.
    const QString path = HelpDocument::locate(fileName, QCoreApplication::applicationDirPath());
    if (!path.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

class WaitCursor
{
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

MainWindow::MainWindow(Session &session, QWidget *parent)
    : QMainWindow(parent), m_session(session), m_ui(std::make_unique<Ui::MainWindow>()),
      m_chooseImportFile(chooseWithDialog)
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    QPalette grey = palette();
    grey.setColor(QPalette::Window, kWindowGrey);
    setPalette(grey);

    buildScreens();
    connectCommands();

    // A freshly loaded window has no report generated yet.
    m_session.ativabotao = 0;
    refreshAll();
    fitToContents();
}

MainWindow::~MainWindow()
{
    WorkFolder::removeScripts();
}

void MainWindow::setImportFileChooser(FileChooser chooser)
{
    m_chooseImportFile = chooser ? std::move(chooser) : FileChooser(chooseWithDialog);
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

    for (SessionScreen *s : findChildren<SessionScreen *>())
        connect(s, &SessionScreen::sessionChanged, this, &MainWindow::refreshAll);
}

void MainWindow::connectCommands()
{
    Ui::MainWindow &ui = *m_ui;
    auto both = [](QToolButton *button, QAction *action, auto slotObject, auto slot) {
        if (button)
            connect(button, &QToolButton::clicked, slotObject, slot);
        if (action)
            connect(action, &QAction::triggered, slotObject, slot);
    };

    both(ui.cmbnovo, ui.cmbnovom, this, &MainWindow::novo);
    both(ui.cmbimportar, ui.cmbimportarm, this, &MainWindow::import);
    both(ui.cmbsalvar, ui.cmbsalvarm, m_report, &ReportScreen::save);
    both(ui.cmbimprimir, ui.cmbimprimirm, m_report, &ReportScreen::print);
    both(nullptr, ui.cmbfecharm, this, &MainWindow::fechar);

    both(nullptr, ui.cmbcalcularm, m_analysis, &AnalysisScreen::analyse);
    both(nullptr, ui.cmbinserirm, m_reportEntry, &ReportEntryScreen::include);
    both(nullptr, ui.cmbincluirarqgraficom, m_charts, &ChartScreen::include);
    both(nullptr, ui.cmbrelatoriom, m_reportEntry, &ReportEntryScreen::generate);
    both(nullptr, ui.cmbcriarrelatoriom, m_charts, &ChartScreen::plot);

    both(ui.cmbanalisar, ui.cmbanalisarm, this, &MainWindow::analisarEnsaios);
    both(ui.cmbrelatorio2, ui.cmbrelatorio, this, &MainWindow::gerarRelatorio);
    both(ui.cmbgraficos, ui.cmbgraficom, this, &MainWindow::graficos);
    both(ui.cmbexibirelatorio, ui.cmbexibirrelatoriom, this, &MainWindow::relatorio);

    both(nullptr, ui.cmbajudam, this, &MainWindow::tutorial);
    both(nullptr, ui.cmbrevblib, this, &MainWindow::revisaoBibliografica);
    both(nullptr, ui.cmbcreditos, this, &MainWindow::creditos);
}

void MainWindow::fitToContents()
{
    const int bars = menuBar()->sizeHint().height() + statusBar()->sizeHint().height();
    const QSize design = kDesignClientSize + QSize(0, bars);
    QSize size = sizeHint().expandedTo(design);
    // The screens are laid out for one size, as designed; a larger font or a small screen
    // gets its own fixed size. Fixed, because only that keeps every window manager from
    // offering to maximise it.
    if (const QScreen *s = QWidget::screen()) {
        const QSize room = s->availableGeometry().size() - QSize(0, kTitleBarAllowance);
        size = size.boundedTo(room);
    }
    setFixedSize(size.expandedTo(minimumSizeHint()));
}

void MainWindow::refreshAll()
{
    // A screen's refresh() must not start another round.
    if (m_refreshing)
        return;
    m_refreshing = true;

    const CommandState &commands = m_session.commands;
    for (int i = 0; i < kCmdCount; ++i) {
        const Cmd cmd = static_cast<Cmd>(i);
        const QString name = cmdName(cmd);
        const bool on = commands.enabled(cmd);
        for (QAction *action : findChildren<QAction *>(name))
            action->setEnabled(on);
        for (QWidget *widget : findChildren<QWidget *>(name))
            widget->setEnabled(on);
    }
    m_ui->telas->setCurrentWidget(screenWidget(commands.shownScreen()));
    for (SessionScreen *s : findChildren<SessionScreen *>())
        s->refresh();

    m_refreshing = false;
}

void MainWindow::import()
{
    // Only "Novo" allows a second import: the sums would pile onto the first file's.
    if (!m_session.commands.enabled(Cmd::cmbimportar))
        return;
    const QString path = m_chooseImportFile(this);
    if (path.isEmpty())
        return;
    importFile(path);
}

bool MainWindow::importFile(const QString &path)
{
    ImportResult result;
    {
        WaitCursor wait;
        result = DatalogReader::readFile(path);
    }
    if (!ImportCommand::apply(m_session, result)) {
        showUserMessage(this, UserMessage{result.error, QString()});
        return false;
    }
    statusBar()->showMessage(result.summary());
    refreshAll();
    return true;
}

void MainWindow::novo()
{
    WorkFolder::removeScripts();
    m_session.novo();
    if (isSignalConnected(QMetaMethod::fromSignal(&MainWindow::restartRequested))) {
        emit restartRequested();
        return;
    }
    // Nobody rebuilds this window: at least show the cleared session.
    statusBar()->clearMessage();
    refreshAll();
}

void MainWindow::fechar()
{
    WorkFolder::removeScripts();
    emit endProgramRequested();
}

void MainWindow::tutorial()
{
    openHelpDocument(HelpDocument::tutorial());
}

void MainWindow::revisaoBibliografica()
{
    openHelpDocument(HelpDocument::literatureReview());
}

void MainWindow::creditos()
{
    CreditsWindow::showInstance();
}

void MainWindow::applyScreenCommand(ScreenCommand command)
{
    m_session.commands.applyScreenCommand(command, m_session.ativabotao == 1);
    refreshAll();
}

void MainWindow::analisarEnsaios()
{
    applyScreenCommand(ScreenCommand::Analisar);
}

void MainWindow::gerarRelatorio()
{
    applyScreenCommand(ScreenCommand::GerarRelatorio);
}

void MainWindow::graficos()
{
    applyScreenCommand(ScreenCommand::Graficos);
}

void MainWindow::relatorio()
{
    applyScreenCommand(ScreenCommand::Relatorio);
}

bool MainWindow::event(QEvent *event)
{
    // No entry has a status tip; passing over the menus must not wipe the import summary.
    if (event->type() == QEvent::StatusTip &&
        static_cast<QStatusTipEvent *>(event)->tip().isEmpty())
        return true;
    return QMainWindow::event(event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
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
