// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/gui/resultstablemodel.h"
#include "analysis/gui/resultstablewindow.h"
#include "analysis/resultcsv.h"
#include "charts/fakerunner.h"
#include "charts/gnuplotrunner.h"
#include "charts/gui/chartscreen.h"
#include "common/filebytes.h"
#include "common/messagecatcher.h"
#include "common/screencommandtable.h"
#include "common/workfolder.h"
#include "comparison/gui/comparewindow.h"
#include "datalogger/datalogreader.h"
#include "model/commandstate.h"
#include "model/session.h"
#include "programend.h"
#include "report/gui/reportscreen.h"
#include "report/reporttext.h"
#include "shell/creditswindow.h"
#include "shell/helpdocument.h"
#include "shell/mainwindow.h"
#include "shell/windowkeeper.h"
#include "widgets/sessionscreen.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include <functional>

using namespace tarvek;

namespace
{

QString example()
{
    return QStringLiteral(TARVEK_EXAMPLES "/ensaio-exemplo.dat");
}

// The menu entry or button named after the command, and the toolbar button that follows it.
QList<QObject *> carriers(QWidget *window, Cmd cmd)
{
    QList<QObject *> out;
    for (QAction *a : window->findChildren<QAction *>(cmdName(cmd)))
        out << a;
    for (QWidget *w : window->findChildren<QWidget *>(cmdName(cmd)))
        out << w;
    if (!cmdToolButtonName(cmd).isEmpty()) {
        for (QWidget *w : window->findChildren<QWidget *>(cmdToolButtonName(cmd)))
            out << w;
    }
    return out;
}

bool isEnabled(QObject *o)
{
    if (auto *a = qobject_cast<QAction *>(o))
        return a->isEnabled();
    return static_cast<QWidget *>(o)->isEnabled();
}

// Every object named after a command, against what the command's flag should be.
QString mismatches(QWidget *window, const std::function<bool(Cmd)> &expected)
{
    QStringList wrong;
    for (int i = 0; i < kCmdCount; ++i) {
        const Cmd cmd = static_cast<Cmd>(i);
        for (QObject *o : carriers(window, cmd)) {
            if (isEnabled(o) != expected(cmd))
                wrong << QStringLiteral("%1 %2").arg(cmdName(cmd),
                                                     expected(cmd) ? "disabled" : "enabled");
        }
    }
    return wrong.join(QStringLiteral(", "));
}

QString mismatches(QWidget *window, const CommandState &state)
{
    return mismatches(window, [&](Cmd c) { return state.enabled(c); });
}

// Every accumulator of every run, exactly as stored.
QByteArray tableDump(const Session &s)
{
    QByteArray out;
    for (int run = 0; run < TestTable::kRunCount; ++run)
        out += ResultCsv::accumulatorFields(run, s.table.row(run)) + '\n';
    return out;
}

// A menu caption as shown: without the '&' that marks its Alt+letter key.
QString visibleCaption(const QString &text)
{
    return QString(text).remove(QLatin1Char('&'));
}

QString shownScreenName(MainWindow *w)
{
    auto *stack = w->findChild<QStackedWidget *>(QStringLiteral("telas"));
    return stack && stack->currentWidget() ? stack->currentWidget()->objectName() : QString();
}

void press(MainWindow *w, const QKeySequence &keys)
{
    QTest::keySequence(w, keys);
}

// Runs a command the way the user would: its toolbar button, its menu entry or its keys.
void run(MainWindow *w, const QString &via, const QString &name)
{
    if (via == QLatin1String("button")) {
        auto *button = w->findChild<QToolButton *>(name);
        QVERIFY2(button, qPrintable(name));
        button->click();
    } else if (via == QLatin1String("menu")) {
        auto *action = w->findChild<QAction *>(name);
        QVERIFY2(action, qPrintable(name));
        action->trigger();
    } else {
        auto *action = w->findChild<QAction *>(name);
        QVERIFY2(action, qPrintable(name));
        press(w, action->shortcut());
    }
}

// Runs the action and waits for the import it starts; false when no import ended.
bool importEnds(MainWindow *w, const std::function<void()> &action)
{
    QSignalSpy finished(w, &MainWindow::importFinished);
    action();
    return !finished.isEmpty() || finished.wait(30000);
}

void clickImport(MainWindow *w)
{
    QVERIFY(importEnds(
        w, [w] { w->findChild<QToolButton *>(QStringLiteral("cmbimportar"))->click(); }));
}

bool showActive(QWidget *w)
{
    w->show();
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

// In the middle of its screen, give or take a window frame.
bool isCentred(QWidget *w)
{
    const QPoint offset = w->frameGeometry().center() - w->screen()->availableGeometry().center();
    return offset.manhattanLength() <= 40;
}

void putFile(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("set terminal dumb\n");
}

using FileBytes::readAll;

// The parameters of the analyses below, as typed and as tarvek-batch takes them.
const struct {
    const char *field;
    const char *typed;
    const char *option;
    const char *value;
} kParameters[] = {
    // clang-format off
    {"txtraiord",     "3,2", "--perimetrord", "3.2"},
    {"txtraiort",     "4,1", "--perimetrort", "4.1"},
    {"txtdt",         "50",  "--comprimento", "50"},
    {"txtlargtrab",   "3,5", "--largura",     "3.5"},
    {"txteficiencia", "80",  "--eficiencia",  "80"},
    {"txtfreq",       "5",   "--frequencia",  "5"},
    // clang-format on
};

// ANALISAR on each named run in turn, as the user does it on the analysis screen.
void analyse(MainWindow *w, const QStringList &runs)
{
    for (const auto &p : kParameters) {
        auto *field = w->findChild<QLineEdit *>(QLatin1String(p.field));
        QVERIFY2(field, p.field);
        field->setText(QString::fromLatin1(p.typed));
    }
    auto *list = w->findChild<QListWidget *>(QStringLiteral("lstarquivos"));
    auto *button = w->findChild<QPushButton *>(QStringLiteral("cmbcalcular"));
    QVERIFY(list && button);
    for (const QString &run : runs) {
        const QList<QListWidgetItem *> items = list->findItems(run, Qt::MatchExactly);
        QVERIFY2(!items.isEmpty(), qPrintable(run));
        list->setCurrentItem(items.first());
        button->click();
    }
}

// How far the program has come, each stage reached from the one before through the window
// as the user goes: nothing is enabled by hand.
enum class Stage {
    Imported,       // the example imported, parameters typed, run 1 chosen
    Analysed,       // runs 1 and 2 analysed
    OnEntry,        // on "Gerar relátorio" with run 1 chosen and a tractor typed
    Included,       // run 1 included (INCLUIR)
    Generated,      // the report generated by its screen's button
    AwayFromReport, // then on "Gráficos"
    OnCharts,       // on "Gráficos" with run 1 chosen
    ChartIncluded,  // run 1 included and a kind chosen
};

void clickEnabled(MainWindow *w, const char *name)
{
    auto *button = w->findChild<QAbstractButton *>(QLatin1String(name));
    QVERIFY2(button, name);
    QVERIFY2(button->isEnabled(), name);
    button->click();
}

void chooseRun(MainWindow *w, const char *combo, const QString &run)
{
    auto *box = w->findChild<QComboBox *>(QLatin1String(combo));
    QVERIFY2(box, combo);
    const int index = box->findText(run);
    QVERIFY2(index >= 0, qPrintable(run));
    box->setCurrentIndex(index);
}

void walkTo(MainWindow *w, Stage stage)
{
    w->setImportFileChooser([](QWidget *) { return example(); });
    clickImport(w);
    if (stage == Stage::Imported) {
        analyse(w, {}); // the parameters only
        auto *list = w->findChild<QListWidget *>(QStringLiteral("lstarquivos"));
        QVERIFY(list && !list->findItems(QStringLiteral("1"), Qt::MatchExactly).isEmpty());
        list->setCurrentItem(list->findItems(QStringLiteral("1"), Qt::MatchExactly).first());
        return;
    }
    analyse(w, {QStringLiteral("1"), QStringLiteral("2")});
    if (stage == Stage::Analysed)
        return;
    if (stage == Stage::OnCharts || stage == Stage::ChartIncluded) {
        clickEnabled(w, "cmbgraficos");
        chooseRun(w, "comboarqgraficos", QStringLiteral("1"));
        if (stage == Stage::ChartIncluded) {
            clickEnabled(w, "cmbincluirarqgrafico");
            clickEnabled(w, "optcons");
        }
        return;
    }
    clickEnabled(w, "cmbrelatorio2");
    chooseRun(w, "comboarq", QStringLiteral("1"));
    auto *tractor = w->findChild<QLineEdit *>(QStringLiteral("txttrator"));
    QVERIFY(tractor);
    tractor->setText(QStringLiteral("Trator A"));
    if (stage == Stage::OnEntry)
        return;
    clickEnabled(w, "cmbokdados");
    if (stage == Stage::Included)
        return;
    clickEnabled(w, "cmbokrelatorio");
    if (stage == Stage::Generated)
        return;
    clickEnabled(w, "cmbgraficos");
}

QStringList runsOf(const QString &path)
{
    QStringList runs;
    for (qint16 r : DatalogReader::readFile(path).runList)
        runs << QString::number(r);
    return runs;
}

// The reply to the save dialog of the export, noting what the dialog was told.
struct ExportAnswer {
    explicit ExportAnswer(QString answer = QString()) : path(std::move(answer)) {}
    QString path;
    int asked = 0;
    QString suggested;
    MainWindow::SaveFileChooser chooser()
    {
        return [this](QWidget *, const QString &proposed) {
            ++asked;
            suggested = proposed;
            return path;
        };
    }
};

class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
public:
    static void initMain();

private slots:
    void initTestCase();
    void cleanup();

    void window();
    void menuBar();
    void menuEntries_data();
    void menuEntries();
    void toolbar_data();
    void toolbar();
    void everyShellCommandHasOneCarrier();
    void noShortcutIsClaimedTwice();
    void startUpStateApplied();
    void windowLoadResetsAtivabotao();
    void layoutHoldsWithLargeFont();

    void screenCommand_data();
    void screenCommand();
    void resultsPanelAlwaysShown();
    void processShortcutOnlyOnItsScreen_data();
    void processShortcutOnlyOnItsScreen();

    void processEntryRunsItsButton_data();
    void processEntryRunsItsButton();
    void everyCommandEveryWay_data();
    void everyCommandEveryWay();
    void comparisonEveryWay_data();
    void comparisonEveryWay();
    void designTypedReachesTheComparison();

    void import_data();
    void import();
    void importRefusedOnceDone();
    void importUnreadable_data();
    void importUnreadable();
    void importCancelled();

    void novo_data();
    void novo();
    void novoBeforeImport();

    void exportEnabledByFirstAnalysis();
    void resultsTable();
    void warningsInStatusBar();
    void exportMatchesBatch_data();
    void exportMatchesBatch();
    void exportReplacesWholeFile();
    void exportRefusesTheDataFile();
    void exportCancelled();
    void exportFailure_data();
    void exportFailure();
    void exportDialog();

    void drop_data();
    void drop();

    void plotsEndWithProgram_data();
    void plotsEndWithProgram();

    void closeRemovesScripts();
    void closeWithoutScriptSaysNothing();
    void fechar_data();
    void fechar();

    void credits();
    void creditsOutlivesMainWindow();
    void helpDocuments_data();
    void helpDocuments();
};

// Before the application starts: the window is laid out for a desktop screen, larger than the
// offscreen platform's default one, so unless a screen is given the test brings its own.
void TestMainWindow::initMain()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM",
                "offscreen:configfile=" TARVEK_TEST_DATA "/shell/screen-1280x800.json");
}

void TestMainWindow::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // The results table keeps its columns in the settings: never the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(QFile::exists(example()));
    QVERIFY(!WorkFolder::path().isEmpty());
}

void TestMainWindow::cleanup()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (qobject_cast<CreditsWindow *>(w) || qobject_cast<QMessageBox *>(w))
            w->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestMainWindow::window()
{
    Session session;
    MainWindow w(session);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.objectName(), QStringLiteral("Form1"));
    // "[*]": where the unsaved mark goes; shown as "TARVEK" while nothing is unsaved.
    QCOMPARE(w.windowTitle(), QStringLiteral("TARVEK[*]"));
    QVERIFY(!w.isWindowModified());
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(w.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    // The client area as designed, whatever the status bar and menu bar take.
    QVERIFY(w.centralWidget()->width() >= 961);
    QVERIFY(w.centralWidget()->height() >= 684);
    // And no wider than designed, beyond the few pixels a font may ask for: a row of inputs
    // laid out side by side once widened the whole window by a quarter.
    QVERIFY2(w.centralWidget()->width() <= 961 + 24,
             qPrintable(QString::number(w.centralWidget()->width())));
    QVERIFY(isCentred(&w));
    // Opened at the designed size, which fits this screen; smaller on demand, never larger,
    // so there is nothing to maximise.
    QCOMPARE(w.maximumSize(), w.size());
    QVERIFY(w.minimumSize().width() < w.width());
    QVERIFY(w.minimumSize().height() < w.height());
    QVERIFY(w.statusBar()->currentMessage().isEmpty());
}

void TestMainWindow::menuBar()
{
    Session session;
    MainWindow w(session);
    QStringList names, titles;
    for (QAction *a : w.menuBar()->actions()) {
        QVERIFY(a->menu());
        names << a->menu()->objectName();
        titles << visibleCaption(a->menu()->title());
    }
    QCOMPARE(names, (QStringList{"cmbarquivo", "cmbprocessos", "cmbrelatorios", "cmbsobre"}));
    QCOMPARE(titles, (QStringList{"Arquivo", "Processos", "Eventos", "Ajuda"}));
}

void TestMainWindow::menuEntries_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("cmbnovom") << "cmbarquivo" << 0 << "Novo"
                              << "Ctrl+N" << true;
    QTest::newRow("cmbimportarm") << "cmbarquivo" << 1 << "Importar"
                                  << "Ctrl+I" << true;
    QTest::newRow("cmbsalvarm") << "cmbarquivo" << 2 << "Salvar"
                                << "Ctrl+S" << false;
    QTest::newRow("cmbimprimirm") << "cmbarquivo" << 3 << "Imprimir"
                                  << "Ctrl+P" << false;
    QTest::newRow("cmbfecharm") << "cmbarquivo" << 4 << "Fechar"
                                << "Ctrl+F4" << true;
    QTest::newRow("cmbexportarcsvm") << "cmbarquivo" << 5 << "Exportar resultados (CSV)..."
                                     << "" << false;
    QTest::newRow("cmbsalvarsessaom") << "cmbarquivo" << 6 << "Salvar sessão"
                                      << "Ctrl+Shift+S" << true;
    QTest::newRow("cmbabrirsessaom") << "cmbarquivo" << 7 << "Abrir sessão"
                                     << "Ctrl+O" << true;
    QTest::newRow("cmbexportarpdfm") << "cmbarquivo" << 8 << "Exportar relatório PDF…"
                                     << "Ctrl+Shift+E" << false;
    QTest::newRow("cmbcalcularm") << "cmbprocessos" << 0 << "Analisar ensaio"
                                  << "F5" << false;
    QTest::newRow("cmbinserirm") << "cmbprocessos" << 1 << "Inserir ensaio no relatório"
                                 << "F6" << false;
    QTest::newRow("cmbincluirarqgraficom") << "cmbprocessos" << 2 << "Inserir ensaio no gráfico"
                                           << "F7" << false;
    QTest::newRow("cmbrelatoriom") << "cmbprocessos" << 3 << "Gerar relatório"
                                   << "F11" << false;
    QTest::newRow("cmbcriarrelatoriom") << "cmbprocessos" << 4 << "Gerar gráfico"
                                        << "F12" << false;
    QTest::newRow("cmbtabelam") << "cmbprocessos" << 5 << "Tabela de resultados"
                                << "Ctrl+T" << false;
    QTest::newRow("cmbcompararm") << "cmbprocessos" << 6 << "Comparar tratamentos"
                                  << "Ctrl+K" << false;
    QTest::newRow("cmbanalisarm") << "cmbrelatorios" << 0 << "Analisar"
                                  << "" << false;
    QTest::newRow("cmbrelatorio") << "cmbrelatorios" << 1 << "Gerar relatório"
                                  << "" << false;
    QTest::newRow("cmbgraficom") << "cmbrelatorios" << 2 << "Gerar gráficos"
                                 << "" << false;
    QTest::newRow("cmbexibirrelatoriom") << "cmbrelatorios" << 3 << "Exibir relatório"
                                         << "" << false;
    QTest::newRow("cmbajudam") << "cmbsobre" << 0 << "Tutorial"
                               << "F1" << true;
    QTest::newRow("cmbrevblib") << "cmbsobre" << 1 << "Revisão bibliográfica"
                                << "F2" << true;
    QTest::newRow("cmbcreditos") << "cmbsobre" << 2 << "Sobre"
                                 << "F3" << true;
}

void TestMainWindow::menuEntries()
{
    QFETCH(QString, menu);
    QFETCH(int, position);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    QFETCH(bool, enabled);
    const QString name = QString::fromLatin1(QTest::currentDataTag());

    Session session;
    MainWindow w(session);
    auto *m = w.findChild<QMenu *>(menu);
    QVERIFY(m);
    QVERIFY(position < m->actions().size());
    QAction *a = m->actions().at(position);
    QCOMPARE(a->objectName(), name);
    QCOMPARE(visibleCaption(a->text()), caption);
    QCOMPARE(a->shortcut(), QKeySequence(shortcut));
    QCOMPARE(a->shortcuts().size(), shortcut.isEmpty() ? 0 : 1);
    QCOMPARE(a->isEnabled(), enabled);
}

void TestMainWindow::toolbar_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("cmbnovo") << 0 << "Novo" << true;
    QTest::newRow("cmbimportar") << 1 << "Importar" << true;
    QTest::newRow("cmbsalvar") << 2 << "Salvar" << false;
    QTest::newRow("cmbimprimir") << 3 << "Imprimir" << false;
    QTest::newRow("cmbanalisar") << 4 << "Analisar ensaios" << false;
    QTest::newRow("cmbrelatorio2") << 5 << "Gerar relátorio" << false;
    QTest::newRow("cmbgraficos") << 6 << "Gráficos" << false;
    QTest::newRow("cmbexibirelatorio") << 7 << "Relátorio" << false;
    QTest::newRow("cmbtabela") << 8 << "Tabela de resultados" << false;
}

void TestMainWindow::toolbar()
{
    QFETCH(int, position);
    QFETCH(QString, tooltip);
    QFETCH(bool, enabled);
    const QString name = QString::fromLatin1(QTest::currentDataTag());

    Session session;
    MainWindow w(session);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    QList<QToolButton *> row;
    for (const char *n : {"cmbnovo", "cmbimportar", "cmbsalvar", "cmbimprimir", "cmbanalisar",
                          "cmbrelatorio2", "cmbgraficos", "cmbexibirelatorio", "cmbtabela"})
        row << w.findChild<QToolButton *>(QString::fromLatin1(n));
    QVERIFY(!row.contains(nullptr));
    std::sort(row.begin(), row.end(), [&](QToolButton *a, QToolButton *b) {
        return a->mapTo(&w, QPoint()).x() < b->mapTo(&w, QPoint()).x();
    });
    QToolButton *button = row.at(position);
    QCOMPARE(button->objectName(), name);
    QCOMPARE(button->toolTip(), tooltip);
    // A picture, no caption, and the menu entry's action behind it.
    QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    QVERIFY(!button->icon().isNull());
    QVERIFY(button->defaultAction());
    QString followed;
    for (int i = 0; i < kCmdCount; ++i) {
        if (cmdToolButtonName(static_cast<Cmd>(i)) == name)
            followed = cmdName(static_cast<Cmd>(i));
    }
    QCOMPARE(button->defaultAction()->objectName(), followed);
    QCOMPARE(button->isEnabled(), enabled);
    QVERIFY(button->isVisible());
    // One row along the top, above both panes.
    const int top = row.first()->mapTo(&w, QPoint()).y();
    QCOMPARE(button->mapTo(&w, QPoint()).y(), top);
    QVERIFY(button->mapTo(&w, QPoint(0, button->height())).y() <=
            w.screenWidget(Screen::Frame1)->mapTo(&w, QPoint()).y());
}

void TestMainWindow::everyShellCommandHasOneCarrier()
{
    Session session;
    MainWindow w(session);
    for (int i = 0; i <= static_cast<int>(Cmd::cmbcreditos); ++i) {
        const Cmd cmd = static_cast<Cmd>(i);
        const QList<QObject *> found = carriers(&w, cmd);
        const bool onToolbar = !cmdToolButtonName(cmd).isEmpty();
        QVERIFY2(found.size() == (onToolbar ? 2 : 1), qPrintable(cmdName(cmd)));
        auto *action = qobject_cast<QAction *>(found.first());
        QVERIFY2(action, qPrintable(cmdName(cmd)));
        // The toolbar button is the menu entry's action, not a second command.
        if (onToolbar) {
            auto *button = qobject_cast<QToolButton *>(found.last());
            QVERIFY2(button && button->defaultAction() == action, qPrintable(cmdName(cmd)));
        }
    }
}

// Two owners of one key cancel each other out: neither runs.
void TestMainWindow::noShortcutIsClaimedTwice()
{
    Session session;
    MainWindow w(session);
    QMultiMap<QString, QString> owners;
    for (QAction *a : w.findChildren<QAction *>()) {
        for (const QKeySequence &k : a->shortcuts())
            owners.insert(k.toString(), a->objectName());
    }
    for (QShortcut *s : w.findChildren<QShortcut *>()) {
        for (const QKeySequence &k : s->keys())
            owners.insert(k.toString(), s->objectName());
    }
    for (QAbstractButton *b : w.findChildren<QAbstractButton *>()) {
        if (!b->shortcut().isEmpty())
            owners.insert(b->shortcut().toString(), b->objectName());
    }
    QVERIFY(owners.contains(QStringLiteral("F5")));
    for (const QString &key : owners.uniqueKeys()) {
        const QStringList names = owners.values(key);
        QVERIFY2(names.size() == 1,
                 qPrintable(key + QStringLiteral(": ") + names.join(QStringLiteral(", "))));
    }
}

void TestMainWindow::startUpStateApplied()
{
    Session session;
    MainWindow w(session);
    QCOMPARE(mismatches(&w, CommandState()), QString());
    QCOMPARE(shownScreenName(&w), QStringLiteral("Frame1"));
}

void TestMainWindow::windowLoadResetsAtivabotao()
{
    Session session;
    session.ativabotao = 1;
    MainWindow w(session);
    QCOMPARE(session.ativabotao, qint16(0));
}

void TestMainWindow::layoutHoldsWithLargeFont()
{
    const QFont original = QApplication::font();
    QFont big = original;
    big.setPointSizeF(original.pointSizeF() * 1.6);
    QApplication::setFont(big);
    {
        Session session;
        MainWindow w(session);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.width() >= w.minimumSizeHint().width());
        QVERIFY(w.height() >= w.minimumSizeHint().height());
        QWidget *left = w.screenWidget(Screen::Frame1);
        QWidget *right = w.findChild<QWidget *>(QStringLiteral("frametrator"));
        QVERIFY(right);
        const QRect leftRect(left->mapTo(&w, QPoint()), left->size());
        const QRect rightRect(right->mapTo(&w, QPoint()), right->size());
        QVERIFY(!leftRect.intersects(rightRect));
        QVERIFY(leftRect.right() < rightRect.left());
        // Within the panes, which scroll when the screen is too small for them; the window
        // itself stays on the screen.
        auto *panes = w.findChild<QWidget *>(QStringLiteral("paineis"));
        QVERIFY(panes);
        QVERIFY(panes->rect().contains(QRect(right->mapTo(panes, QPoint()), right->size())));
        QVERIFY(w.screen()->availableGeometry().contains(w.geometry()));
        QList<QRect> buttons;
        for (const char *n : {"cmbnovo", "cmbimportar", "cmbsalvar", "cmbimprimir", "cmbanalisar",
                              "cmbrelatorio2", "cmbgraficos", "cmbexibirelatorio", "cmbtabela"}) {
            auto *b = w.findChild<QToolButton *>(QString::fromLatin1(n));
            const QRect r(b->mapTo(&w, QPoint()), b->size());
            QVERIFY2(w.rect().contains(r), n);
            for (const QRect &other : buttons)
                QVERIFY2(!other.intersects(r), n);
            buttons << r;
        }
    }
    QApplication::setFont(original);
}

void TestMainWindow::screenCommand_data()
{
    QTest::addColumn<QString>("via");
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("ativabotao");
    const struct {
        ScreenCommand command;
        const char *button;
        const char *menu;
    } commands[] = {
        {ScreenCommand::Analisar, "cmbanalisar", "cmbanalisarm"},
        {ScreenCommand::GerarRelatorio, "cmbrelatorio2", "cmbrelatorio"},
        {ScreenCommand::Graficos, "cmbgraficos", "cmbgraficom"},
        {ScreenCommand::Relatorio, "cmbexibirelatorio", "cmbexibirrelatoriom"},
    };
    for (const auto &c : commands) {
        for (bool generated : {false, true}) {
            QTest::addRow("%s, ativabotao %d", c.button, generated ? 1 : 0)
                << "button" << static_cast<int>(c.command) << generated;
            QTest::addRow("%s, ativabotao %d", c.menu, generated ? 1 : 0)
                << "menu" << static_cast<int>(c.command) << generated;
        }
    }
}

// Clicking a screen command on the window sets the real buttons and entries as the table
// says, starting from everything enabled so that every "disables" shows.
void TestMainWindow::screenCommand()
{
    QFETCH(QString, via);
    QFETCH(int, command);
    QFETCH(bool, ativabotao);
    const auto screenCommand = static_cast<ScreenCommand>(command);
    const char *names[][2] = {{"cmbanalisar", "cmbanalisarm"},
                              {"cmbrelatorio2", "cmbrelatorio"},
                              {"cmbgraficos", "cmbgraficom"},
                              {"cmbexibirelatorio", "cmbexibirrelatoriom"}};
    const QString name = QString::fromLatin1(names[command][via == QLatin1String("menu")]);

    Session session;
    MainWindow w(session);
    for (int i = 0; i < kCmdCount; ++i)
        session.commands.setEnabled(static_cast<Cmd>(i), true);
    session.ativabotao = ativabotao ? 1 : 0;
    w.refreshAll();
    QCOMPARE(mismatches(&w, [](Cmd) { return true; }), QString());

    MessageCatcher catcher;
    run(&w, via, name);

    QCOMPARE(
        mismatches(&w, [&](Cmd c) { return expectedAfter(screenCommand, ativabotao, c, true); }),
        QString());
    QCOMPARE(mismatches(&w, session.commands), QString());
    QCOMPARE(shownScreenName(&w), screenName(screenCommandRow(screenCommand).shows));
    QVERIFY(catcher.messages().isEmpty());
}

void TestMainWindow::resultsPanelAlwaysShown()
{
    Session session;
    MainWindow w(session);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QWidget *panel = w.findChild<QWidget *>(QStringLiteral("frametrator"));
    QVERIFY(panel);
    for (ScreenCommand c : {ScreenCommand::GerarRelatorio, ScreenCommand::Relatorio,
                            ScreenCommand::Graficos, ScreenCommand::Analisar}) {
        session.commands.applyScreenCommand(c, false);
        w.refreshAll();
        QVERIFY(panel->isVisible());
        QCOMPARE(w.screenWidget(screenCommandRow(c).shows)->isVisible(), true);
        for (int s = 0; s < kScreenCount; ++s) {
            if (static_cast<Screen>(s) != screenCommandRow(c).shows)
                QVERIFY(!w.screenWidget(static_cast<Screen>(s))->isVisible());
        }
    }
}

void TestMainWindow::processShortcutOnlyOnItsScreen_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("ownScreen");
    QTest::addColumn<int>("otherScreen");
    const int analisar = static_cast<int>(ScreenCommand::Analisar);
    const int entrada = static_cast<int>(ScreenCommand::GerarRelatorio);
    const int graficos = static_cast<int>(ScreenCommand::Graficos);
    const int relatorio = static_cast<int>(ScreenCommand::Relatorio);
    QTest::newRow("F5 on analysis, not on charts") << "cmbcalcularm" << analisar << graficos;
    QTest::newRow("F6 on entry, not on report display") << "cmbinserirm" << entrada << relatorio;
    QTest::newRow("F6 on entry, not on analysis") << "cmbinserirm" << entrada << analisar;
    QTest::newRow("F7 on charts, not on entry") << "cmbincluirarqgraficom" << graficos << entrada;
}

// The function keys reach their entry on its own screen and do nothing elsewhere.
void TestMainWindow::processShortcutOnlyOnItsScreen()
{
    QFETCH(QString, action);
    QFETCH(int, ownScreen);
    QFETCH(int, otherScreen);

    Session session;
    MainWindow w(session);
    QVERIFY(showActive(&w));
    QAction *entry = w.findChild<QAction *>(action);
    QVERIFY(entry);
    QSignalSpy triggered(entry, &QAction::triggered);
    MessageCatcher catcher;

    session.commands.applyScreenCommand(static_cast<ScreenCommand>(otherScreen), false);
    w.refreshAll();
    press(&w, entry->shortcut());
    QCOMPARE(triggered.count(), 0);

    session.commands.applyScreenCommand(static_cast<ScreenCommand>(ownScreen), false);
    w.refreshAll();
    press(&w, entry->shortcut());
    QCOMPARE(triggered.count(), 1);
}

void TestMainWindow::processEntryRunsItsButton_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("screen");
    QTest::newRow("F5 = ANALISAR") << "cmbcalcularm"
                                   << "cmbcalcular" << static_cast<int>(ScreenCommand::Analisar);
    QTest::newRow("F6 = INCLUIR of the report")
        << "cmbinserirm"
        << "cmbokdados" << static_cast<int>(ScreenCommand::GerarRelatorio);
    QTest::newRow("F7 = INCLUIR of the chart")
        << "cmbincluirarqgraficom"
        << "cmbincluirarqgrafico" << static_cast<int>(ScreenCommand::Graficos);
}

// The menu entry and the screen's button run the same operation: with nothing typed or
// chosen, both end in the same message and leave the session alike.
void TestMainWindow::processEntryRunsItsButton()
{
    QFETCH(QString, entry);
    QFETCH(QString, button);
    QFETCH(int, screen);

    struct Outcome {
        QStringList messages;
        QByteArray session;
    };
    auto runOnce = [&](bool viaEntry) {
        Session session;
        MainWindow w(session);
        w.setImportFileChooser([](QWidget *) { return example(); });
        clickImport(&w);
        // To the screen the way the user gets there: after an analysis, by its toolbar button.
        if (screen != static_cast<int>(ScreenCommand::Analisar)) {
            analyse(&w, {QStringLiteral("1")});
            clickEnabled(&w, screen == static_cast<int>(ScreenCommand::Graficos) ? "cmbgraficos"
                                                                                 : "cmbrelatorio2");
        }
        MessageCatcher catcher;
        if (viaEntry) {
            w.findChild<QAction *>(entry)->trigger();
        } else if (auto *b = w.findChild<QAbstractButton *>(button)) {
            if (!b->isEnabled()) // the program must have enabled it
                return Outcome{{button + QStringLiteral(" disabled")}, QByteArray()};
            b->click();
        }
        QByteArray state = tableDump(session);
        for (const QStringList *list :
             {&session.lstarquivos, &session.lstboxflags, &session.comboarq,
              &session.comboarqgraficos, &session.lstrelatorio, &session.lstboxgraficos})
            state += list->join(QLatin1Char(',')).toUtf8() + '\n';
        state += QByteArray::number(session.posicao) + QByteArray::number(session.flags) +
                 QByteArray::number(session.graficos);
        return Outcome{catcher.texts(), state};
    };
    const Outcome byEntry = runOnce(true);
    const Outcome byButton = runOnce(false);
    QVERIFY2(!byEntry.messages.isEmpty(), "the entry did nothing");
    QCOMPARE(byEntry.messages, byButton.messages);
    QVERIFY(byEntry.session == byButton.session);
}

// Each command of the menus once through each of its ways in (toolbar button, menu entry,
// keys), enabled by the program's own state, and seen to do its work. "Novo", "Importar",
// "Fechar" and the "Ajuda" entries start enabled and are run each way by their own tests.
void TestMainWindow::everyCommandEveryWay_data()
{
    QTest::addColumn<int>("stage");
    QTest::addColumn<QString>("via");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("command");
    const struct {
        Cmd cmd;
        Stage stage;
    } commands[] = {
        // clang-format off
        {Cmd::cmbsalvarm,            Stage::Generated},
        {Cmd::cmbimprimirm,          Stage::Generated},
        {Cmd::cmbexportarcsvm,       Stage::Analysed},
        {Cmd::cmbcalcularm,          Stage::Imported},
        {Cmd::cmbinserirm,           Stage::OnEntry},
        {Cmd::cmbincluirarqgraficom, Stage::OnCharts},
        {Cmd::cmbrelatoriom,         Stage::Included},
        {Cmd::cmbcriarrelatoriom,    Stage::ChartIncluded},
        {Cmd::cmbanalisarm,          Stage::OnEntry},
        {Cmd::cmbrelatorio,          Stage::Analysed},
        {Cmd::cmbgraficom,           Stage::Analysed},
        {Cmd::cmbexibirrelatoriom,   Stage::AwayFromReport},
        {Cmd::cmbtabelam,            Stage::Analysed},
        // clang-format on
    };
    const Cmd elsewhere[] = {Cmd::cmbnovom,  Cmd::cmbimportarm, Cmd::cmbfecharm,
                             Cmd::cmbajudam, Cmd::cmbrevblib,   Cmd::cmbcreditos};
    // The ways in as the window has them, so a new button or key is run too.
    Session session;
    MainWindow w(session);
    QSet<int> listed;
    for (const auto &c : commands) {
        listed << static_cast<int>(c.cmd);
        const QString entry = cmdName(c.cmd);
        auto *action = w.findChild<QAction *>(entry);
        QVERIFY2(action, qPrintable(entry));
        const int stage = static_cast<int>(c.stage);
        const int command = static_cast<int>(c.cmd);
        if (!cmdToolButtonName(c.cmd).isEmpty()) {
            QTest::addRow("%s button", qPrintable(entry))
                << stage << "button" << cmdToolButtonName(c.cmd) << command;
        }
        QTest::addRow("%s menu", qPrintable(entry)) << stage << "menu" << entry << command;
        if (!action->shortcut().isEmpty()) {
            QTest::addRow("%s keys %s", qPrintable(entry),
                          qPrintable(action->shortcut().toString()))
                << stage << "keys" << entry << command;
        }
    }
    for (Cmd c : elsewhere)
        listed << static_cast<int>(c);
    // Every command of the menus has its row here or its own test: tst_signalsmenu,
    // tst_sessionwindow for the session entries, tst_pdfexport for the PDF report.
    const QStringList ownTest{QStringLiteral("cmbsinaism"), QStringLiteral("cmbsalvarsessaom"),
                              QStringLiteral("cmbabrirsessaom"), QStringLiteral("cmbexportarpdfm"),
                              QStringLiteral("cmbcompararm")};
    for (QAction *a : w.findChildren<QAction *>()) {
        if (a->objectName().startsWith(QLatin1String("cmb")) && !a->menu()) {
            bool known = ownTest.contains(a->objectName());
            for (int i : listed)
                known = known || cmdName(static_cast<Cmd>(i)) == a->objectName();
            QVERIFY2(known, qPrintable(a->objectName()));
        }
    }
}

void TestMainWindow::everyCommandEveryWay()
{
    QFETCH(int, stage);
    QFETCH(QString, via);
    QFETCH(QString, name);
    QFETCH(int, command);
    const Cmd cmd = static_cast<Cmd>(command);

    Session session;
    MainWindow w(session);
    QVERIFY(showActive(&w));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("saida"));
    auto *report = qobject_cast<ReportScreen *>(w.screenWidget(Screen::framerelatorio));
    auto *charts = qobject_cast<ChartScreen *>(w.screenWidget(Screen::Framegraficos));
    QVERIFY(report && charts);
    report->chooseSaveFile = [&](QWidget *) { return file; };
    report->choosePrinter = [&](QPrinter &printer, QWidget *) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        return true;
    };
    FakeRunner plotter;
    charts->setRunner(&plotter);
    w.setExportFileChooser([&](QWidget *, const QString &) { return file; });

    MessageCatcher catcher;
    walkTo(&w, static_cast<Stage>(stage));
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(session.commands.enabled(cmd), "the program did not enable the command");
    const int posicao = session.posicao;
    run(&w, via, name);

    switch (cmd) {
    case Cmd::cmbsalvarm:
        QCOMPARE(readAll(file),
                 ReportText::fileContent(session.txtcabecalho, session.txtrelatorio));
        break;
    case Cmd::cmbimprimirm:
        QVERIFY(readAll(file).startsWith("%PDF"));
        break;
    case Cmd::cmbexportarcsvm:
        QCOMPARE(readAll(file), ResultCsv::analysedRuns(session));
        break;
    case Cmd::cmbcalcularm:
        QCOMPARE(session.posicao, posicao + 1);
        QCOMPARE(session.lstboxflags, QStringList{QStringLiteral("1")});
        break;
    case Cmd::cmbinserirm:
        QCOMPARE(session.lstrelatorio, QStringList{QStringLiteral("1")});
        break;
    case Cmd::cmbincluirarqgraficom:
        QCOMPARE(session.lstboxgraficos, QStringList{QStringLiteral("1")});
        break;
    case Cmd::cmbrelatoriom:
        QCOMPARE(session.ativabotao, qint16(1));
        QVERIFY(session.txtrelatorio.contains(QStringLiteral("Trator A")));
        QCOMPARE(shownScreenName(&w), QStringLiteral("framerelatorio"));
        break;
    case Cmd::cmbcriarrelatoriom:
        QCOMPARE(plotter.started.size(), 1);
        break;
    case Cmd::cmbanalisarm:
        QCOMPARE(shownScreenName(&w), QStringLiteral("Frame1"));
        break;
    case Cmd::cmbrelatorio:
        QCOMPARE(shownScreenName(&w), QStringLiteral("frmrelatorio"));
        break;
    case Cmd::cmbgraficom:
        QCOMPARE(shownScreenName(&w), QStringLiteral("Framegraficos"));
        break;
    case Cmd::cmbtabelam:
        QVERIFY(w.resultsTable() && w.resultsTable()->isVisible());
        QCOMPARE(w.resultsTable()->model()->rowCount(), int(session.lstboxflags.size()));
        break;
    case Cmd::cmbexibirrelatoriom:
        QCOMPARE(shownScreenName(&w), QStringLiteral("framerelatorio"));
        break;
    default:
        QFAIL("no check for this command");
    }
    QCOMPARE(catcher.texts(), QStringList());
}

void TestMainWindow::comparisonEveryWay_data()
{
    QTest::addColumn<QString>("via");
    QTest::addColumn<QString>("name");
    QTest::newRow("button") << "button"
                            << "cmbcomparar";
    QTest::newRow("menu") << "menu"
                          << "cmbcompararm";
    QTest::newRow("keys Ctrl+K") << "keys"
                                 << "cmbcompararm";
}

// "Comparar tratamentos": off until runs are analysed, then its window by the button (a
// picture with its tip, after the table's), the menu entry and Ctrl+K.
void TestMainWindow::comparisonEveryWay()
{
    QFETCH(QString, via);
    QFETCH(QString, name);
    Session session;
    MainWindow w(session);
    QVERIFY(showActive(&w));
    auto *button = w.findChild<QToolButton *>(QStringLiteral("cmbcomparar"));
    auto *table = w.findChild<QToolButton *>(QStringLiteral("cmbtabela"));
    QVERIFY(button && table);
    QCOMPARE(button->toolTip(), QStringLiteral("Comparar tratamentos"));
    QVERIFY(!button->icon().isNull());
    QCOMPARE(button->defaultAction(), w.findChild<QAction *>(QStringLiteral("cmbcompararm")));
    QCOMPARE(button->mapTo(&w, QPoint()).y(), table->mapTo(&w, QPoint()).y());
    QVERIFY(button->mapTo(&w, QPoint()).x() > table->mapTo(&w, QPoint()).x());
    QVERIFY(!button->isEnabled());

    MessageCatcher catcher;
    walkTo(&w, Stage::Analysed);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(button->isEnabled());
    QVERIFY(!w.comparison());
    run(&w, via, name);
    QVERIFY(w.comparison() && w.comparison()->isVisible());
    QCOMPARE(w.comparison()->objectName(), QStringLiteral("frmcomparar"));
    QCOMPARE(w.comparison()->windowTitle(), QStringLiteral("Comparar tratamentos"));
    QVERIFY(!w.comparison()->checkedIndices().isEmpty());
    QVERIFY(w.comparison()->screen()->availableGeometry().contains(w.comparison()->geometry()));
    QCOMPARE(catcher.texts(), QStringList());
}

// A treatment typed in the results table is work of the session, and the open comparison
// follows it.
void TestMainWindow::designTypedReachesTheComparison()
{
    Session session;
    MainWindow w(session);
    QVERIFY(showActive(&w));
    MessageCatcher catcher;
    walkTo(&w, Stage::Analysed);
    if (QTest::currentTestFailed())
        return;
    QTest::keyClick(&w, Qt::Key_K, Qt::ControlModifier);
    CompareWindow *comparison = w.comparison();
    QVERIFY(comparison);
    comparison->setCheckedIndices({"forcamed"});
    QCOMPARE(comparison->comparisons().at(0).result.error, QStringLiteral("não há ensaios"));
    QTest::keyClick(&w, Qt::Key_T, Qt::ControlModifier);
    ResultsTableModel *model = w.resultsTable()->model();
    QTemporaryDir dir;
    QVERIFY(w.saveSession(dir.filePath(QStringLiteral("s.tarvek"))));
    QVERIFY(!w.isWindowModified());
    QVERIFY(model->setData(model->index(model->rowOfRun(1), model->columnNamed("tratamento")),
                           QStringLiteral("A")));
    QCOMPARE(session.design.tratamento[1], QStringLiteral("A"));
    QVERIFY(w.isWindowModified());
    QCOMPARE(comparison->comparisons().at(0).result.error,
             QStringLiteral("é preciso pelo menos 2 tratamentos (há 1)"));
    QCOMPARE(catcher.texts(), QStringList());
}

void TestMainWindow::import_data()
{
    QTest::addColumn<QString>("via");
    QTest::newRow("button cmbimportar") << "button";
    QTest::newRow("menu cmbimportarm") << "menu";
    QTest::newRow("keys Ctrl+I") << "keys";
}

void TestMainWindow::import()
{
    QFETCH(QString, via);
    const ImportResult expected = DatalogReader::readFile(example());
    QVERIFY(expected.ok);
    QVERIFY(!expected.runList.empty());
    QStringList expectedRuns;
    for (qint16 r : expected.runList)
        expectedRuns << QString::number(r);
    Session reference;
    for (int run = 0; run < TestTable::kRunCount; ++run)
        reference.table.row(run).merge(expected.runs[static_cast<size_t>(run)]);

    Session session;
    MainWindow w(session);
    QVERIFY(showActive(&w));
    int asked = 0;
    w.setImportFileChooser([&](QWidget *parent) {
        ++asked;
        Q_UNUSED(parent);
        return example();
    });
    MessageCatcher catcher;
    QSignalSpy finished(&w, &MainWindow::importFinished);
    run(&w, via, via == QLatin1String("button") ? "cmbimportar" : "cmbimportarm");
    QVERIFY(finished.wait(30000));
    QCOMPARE(finished.first().first().toBool(), true);

    QCOMPARE(asked, 1);
    QCOMPARE(catcher.texts(), QStringList());
    QCOMPARE(session.lstarquivos, expectedRuns);
    QCOMPARE(tableDump(session), tableDump(reference));
    QCOMPARE(w.statusBar()->currentMessage(), expected.summary());
    // Passing over the menus leaves it there.
    QStatusTipEvent hover{QString()};
    QCoreApplication::sendEvent(w.menuBar(), &hover);
    QCOMPARE(w.statusBar()->currentMessage(), expected.summary());
    QVERIFY(!w.findChild<QToolButton *>(QStringLiteral("cmbimportar"))->isEnabled());
    QVERIFY(!w.findChild<QAction *>(QStringLiteral("cmbimportarm"))->isEnabled());
    QVERIFY(session.commands.enabled(Cmd::cmbcalcular));
    QVERIFY(w.findChild<QAction *>(QStringLiteral("cmbcalcularm"))->isEnabled());
    QCOMPARE(mismatches(&w, session.commands), QString());
    // The screens were asked to show the new list.
    if (auto *list = w.findChild<QListWidget *>(QStringLiteral("lstarquivos")))
        QCOMPARE(list->count(), expectedRuns.size());
}

// A second file would add onto the first file's sums; only "Novo" opens the import again.
void TestMainWindow::importRefusedOnceDone()
{
    Session session;
    MainWindow w(session);
    int asked = 0;
    w.setImportFileChooser([&](QWidget *) {
        ++asked;
        return example();
    });
    clickImport(&w);
    QCOMPARE(asked, 1);
    const QByteArray once = tableDump(session);
    const QStringList runs = session.lstarquivos;
    QVERIFY(!runs.isEmpty());

    w.import();
    w.findChild<QAction *>(QStringLiteral("cmbimportarm"))->trigger();
    QVERIFY(!w.importRunning());
    QCOMPARE(asked, 1);
    QCOMPARE(tableDump(session), once);
    QCOMPARE(session.lstarquivos, runs);
}

void TestMainWindow::importUnreadable_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing file") << "missing";
    QTest::newRow("a folder") << "folder";
}

void TestMainWindow::importUnreadable()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path =
        kind == QLatin1String("missing") ? dir.filePath("nao-existe.dat") : dir.path();
    const ImportResult failed = DatalogReader::readFile(path);
    QVERIFY(!failed.ok);
    QVERIFY(!failed.error.isEmpty());

    Session session;
    MainWindow w(session);
    const QByteArray before = tableDump(session);
    w.setImportFileChooser([&](QWidget *) { return path; });

    MessageCatcher catcher;
    QSignalSpy finished(&w, &MainWindow::importFinished);
    w.findChild<QToolButton *>(QStringLiteral("cmbimportar"))->click();
    QVERIFY(finished.wait(30000));
    QCOMPARE(finished.first().first().toBool(), false);
    QCOMPARE(catcher.messages().size(), 1);
    const MessageCatcher::Message &m = catcher.messages().first();
    QCOMPARE(m.title, QStringLiteral("TARVEK"));
    QCOMPARE(m.text, failed.error);
    QCOMPARE(m.icon, QMessageBox::Information);
    QVERIFY(m.modal);

    QVERIFY(session.lstarquivos.isEmpty());
    QCOMPARE(tableDump(session), before);
    QVERIFY(session.commands == CommandState());
    QCOMPARE(mismatches(&w, CommandState()), QString());
    QVERIFY(w.statusBar()->currentMessage().isEmpty());

    // Still open for a file that can be read.
    w.setImportFileChooser([](QWidget *) { return example(); });
    QVERIFY(
        importEnds(&w, [&] { w.findChild<QAction *>(QStringLiteral("cmbimportarm"))->trigger(); }));
    QVERIFY(!session.lstarquivos.isEmpty());
    QCOMPARE(catcher.messages().size(), 1);
}

void TestMainWindow::importCancelled()
{
    Session session;
    MainWindow w(session);
    int asked = 0;
    w.setImportFileChooser([&](QWidget *) {
        ++asked;
        return QString();
    });
    MessageCatcher catcher;
    w.findChild<QToolButton *>(QStringLiteral("cmbimportar"))->click();
    QCOMPARE(asked, 1);
    QVERIFY(!w.importRunning());
    QVERIFY(catcher.messages().isEmpty());
    QVERIFY(session.lstarquivos.isEmpty());
    QVERIFY(session.commands == CommandState());
    QCOMPARE(mismatches(&w, CommandState()), QString());
    QVERIFY(w.statusBar()->currentMessage().isEmpty());
}

void TestMainWindow::novo_data()
{
    QTest::addColumn<QString>("via");
    QTest::newRow("button cmbnovo") << "button";
    QTest::newRow("menu cmbnovom") << "menu";
    QTest::newRow("keys Ctrl+N") << "keys";
}

void TestMainWindow::novo()
{
    QFETCH(QString, via);
    WindowKeeper keeper;
    keeper.setImportFileChooser([](QWidget *) { return example(); });
    Session &s = keeper.session();
    QPointer<MainWindow> old = keeper.window();
    QVERIFY(showActive(old));
    const QPoint position = old->pos();
    // Made smaller by the user.
    old->resize(old->size() - QSize(100, 120));
    QTRY_COMPARE(old->size(), old->maximumSize() - QSize(100, 120));
    const QSize size = old->size();

    clickImport(old);
    const QStringList firstRuns = s.lstarquivos;
    const QByteArray firstTable = tableDump(s);
    QVERIFY(!firstRuns.isEmpty());

    // Work as it stands after analyses, report and chart entries.
    s.lstboxflags = s.comboarq = s.comboarqgraficos = s.lstrelatorio = s.lstboxgraficos =
        QStringList{firstRuns.first()};
    s.lstarquivosSel = s.lstboxflagsSel = s.comboarqSel = s.comboarqgraficosSel =
        s.lstrelatorioSel = s.lstboxgraficosSel = 0;
    s.posicao = 2;
    s.svoltar = 1;
    s.flags = 1;
    s.graficos = 1;
    s.ativabotao = 1;
    s.opcao = 3;
    s.largura = 2.5;
    s.eficiencia = 80;
    s.txtflag = firstRuns.first();
    s.table.row(firstRuns.first().toInt()).velmed = 5.5;
    s.blococaracterizacao[1] = QStringLiteral("bloco");
    s.txtcabecalho = QStringLiteral("cabeçalho");
    s.txtrelatorio = QStringLiteral("relatório");
    s.checksalvar = true;
    s.commands.applyScreenCommand(ScreenCommand::Graficos, true);
    old->refreshAll();
    if (auto *field = old->findChild<QLineEdit *>(QStringLiteral("txtraiord")))
        field->setText(QStringLiteral("1,5"));

    const QString script = WorkFolder::path() + QStringLiteral("/comandos.txt");
    const QString plotScript = WorkFolder::newPlotFolder() + QStringLiteral("/comandos.txt");
    const QString data = WorkFolder::path() + QStringLiteral("/dados.txt");
    putFile(script);
    putFile(plotScript);
    putFile(data);

    // The work is dropped when asked (the questions have their own tests).
    old->setSaveQuestion([](QWidget *, const QString &) { return QMessageBox::Discard; });
    MessageCatcher catcher;
    // The program must not end while the window is rebuilt.
    QVERIFY(!programEnds(
        [&] { run(old, via, via == QLatin1String("button") ? "cmbnovo" : "cmbnovom"); }));

    MainWindow *fresh = keeper.window();
    QVERIFY(old.isNull());
    QVERIFY(fresh->isVisible());
    QCOMPARE(fresh->pos(), position);
    QCOMPARE(fresh->size(), size);
    QVERIFY(catcher.messages().isEmpty());
    QVERIFY(!QFile::exists(script));
    QVERIFY(!QFile::exists(plotScript));
    QVERIFY(QFile::exists(data));

    for (const QStringList *list : {&s.lstarquivos, &s.lstboxflags, &s.comboarq,
                                    &s.comboarqgraficos, &s.lstrelatorio, &s.lstboxgraficos})
        QVERIFY(list->isEmpty());
    for (int sel : {s.lstarquivosSel, s.lstboxflagsSel, s.comboarqSel, s.comboarqgraficosSel,
                    s.lstrelatorioSel, s.lstboxgraficosSel})
        QCOMPARE(sel, -1);
    for (qint16 counter : {s.posicao, s.svoltar, s.flags, s.graficos, s.ativabotao})
        QCOMPARE(counter, qint16(0));
    QCOMPARE(s.largura, 0.0);
    QCOMPARE(s.eficiencia, 0.0);
    QCOMPARE(tableDump(s), tableDump(Session()));
    QCOMPARE(s.table.row(firstRuns.first().toInt()).velmed, 0.0);
    QVERIFY(s.txtflag.isEmpty());
    QVERIFY(!s.panel.has_value());
    QVERIFY(s.txtcabecalho.isEmpty());
    QVERIFY(s.txtrelatorio.isEmpty());
    QVERIFY(!s.checksalvar);
    // Kept on purpose.
    QCOMPARE(s.opcao, qint16(3));
    QCOMPARE(s.blococaracterizacao[1], QStringLiteral("bloco"));

    QVERIFY(s.commands == CommandState());
    QCOMPARE(mismatches(fresh, CommandState()), QString());
    QCOMPARE(shownScreenName(fresh), QStringLiteral("Frame1"));
    QVERIFY(fresh->statusBar()->currentMessage().isEmpty());
    if (auto *field = fresh->findChild<QLineEdit *>(QStringLiteral("txtraiord")))
        QVERIFY(field->text().isEmpty());
    if (auto *field = fresh->findChild<QLineEdit *>(QStringLiteral("txtfreq")))
        QCOMPARE(field->text(), QStringLiteral("5"));

    // The sums start from zero again.
    clickImport(fresh);
    QCOMPARE(s.lstarquivos, firstRuns);
    QCOMPARE(tableDump(s), firstTable);
}

void TestMainWindow::novoBeforeImport()
{
    WindowKeeper keeper;
    QPointer<MainWindow> old = keeper.window();
    old->show();
    QVERIFY(QTest::qWaitForWindowExposed(old));
    const QString script = WorkFolder::path() + QStringLiteral("/comandos.txt");
    QFile::remove(script);

    MessageCatcher catcher;
    QVERIFY(
        !programEnds([&] { old->findChild<QAction *>(QStringLiteral("cmbnovom"))->trigger(); }));

    QVERIFY(old.isNull());
    QVERIFY(keeper.window()->isVisible());
    QVERIFY(catcher.messages().isEmpty());
    QVERIFY(!QFile::exists(script));
    QVERIFY(keeper.session().commands == CommandState());
    QCOMPARE(mismatches(keeper.window(), CommandState()), QString());
    QCOMPARE(tableDump(keeper.session()), tableDump(Session()));
}

// "Tabela de resultados": after the first analysis, from the menu (Ctrl+T) or the button;
// a double-click shows the run on the results panel.
void TestMainWindow::resultsTable()
{
    Session session;
    MainWindow w(session);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *entry = w.findChild<QAction *>(QStringLiteral("cmbtabelam"));
    auto *button = w.findChild<QToolButton *>(QStringLiteral("cmbtabela"));
    QVERIFY(entry && button);
    QVERIFY(!entry->isEnabled() && !button->isEnabled());
    QVERIFY(w.importFile(example()));
    QVERIFY(!entry->isEnabled());
    MessageCatcher catcher;
    analyse(&w, {QStringLiteral("3"), QStringLiteral("1")});
    QVERIFY(entry->isEnabled() && button->isEnabled());
    QVERIFY(!w.resultsTable());

    QTest::keyClick(&w, Qt::Key_T, Qt::ControlModifier);
    ResultsTableWindow *table = w.resultsTable();
    QVERIFY(table);
    QVERIFY(QTest::qWaitForWindowExposed(table));
    QCOMPARE(table->windowTitle(), QStringLiteral("Tabela de resultados"));
    QCOMPARE(table->objectName(), QStringLiteral("frmtabela"));
    QCOMPARE(table->model()->rowCount(), 2);
    QCOMPARE(table->model()->run(0), 3);

    // A later analysis joins the open table.
    analyse(&w, {QStringLiteral("2")});
    QCOMPARE(table->model()->rowCount(), 3);
    QCOMPARE(session.txtflag, QStringLiteral("2"));

    QTableView *view = table->view();
    const QModelIndex first = table->model()->index(0, 1);
    const QPoint at = view->visualRect(first).center();
    // As a mouse does it: a press, then the double click on the same cell.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(session.txtflag, QStringLiteral("3"));
    QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("txtflag"))->text(), QStringLiteral("3"));
    QCOMPARE(session.panel->txttempo, QStringLiteral("41,6"));
    // The panel's arrows step from the run shown: run 3 came first, so only forward goes on.
    QCOMPARE(session.lstboxflagsSel, 0);
    auto *back = w.findChild<QPushButton *>(QStringLiteral("cmbvoltar"));
    auto *forward = w.findChild<QPushButton *>(QStringLiteral("cmbavancar"));
    QVERIFY(back && forward);
    QVERIFY(!back->isEnabled());
    QVERIFY(forward->isEnabled());
    forward->click();
    QCOMPARE(session.txtflag, QStringLiteral("1"));
    QVERIFY(back->isEnabled());

    // The button raises the same window.
    button->click();
    QCOMPARE(w.resultsTable(), table);
    QVERIFY(catcher.messages().isEmpty());
}

// A run with doubtful data is analysed all the same; its warnings go to the status bar.
void TestMainWindow::warningsInStatusBar()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("curto.dat"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Run 2: six records, 1.2 s at 5 Hz, the front-left wheel without a pulse. Run 4: fine (its
    // front wheels lead the rear by 9 %).
    for (int i = 0; i < 6; ++i)
        file.write("1,0,0,1500,0.4,1.4,0,6,8,8,2\n");
    for (int i = 0; i < 180; ++i)
        file.write("1,0,0,1500,0.4,1.4,7,7,5,5,4\n");
    file.close();
    Session session;
    MainWindow w(session);
    QVERIFY(w.importFile(path));
    MessageCatcher catcher;
    analyse(&w, {QStringLiteral("2")});
    QVERIFY(catcher.messages().isEmpty());
    QCOMPARE(session.lstboxflags, QStringList{QStringLiteral("2")});
    const QString shown = w.statusBar()->currentMessage();
    QVERIFY2(shown.startsWith(QStringLiteral("Ensaio 2: ")), qPrintable(shown));
    QVERIFY(shown.contains(QStringLiteral("O ensaio tem 6 registros, menos de 10")));
    QVERIFY(shown.contains(QStringLiteral(" | O tempo de ensaio é 1,2 s")));
    QVERIFY(shown.contains(QStringLiteral("Nenhum pulso no rodado dianteiro esquerdo")));
    // Wider than the bar, so cut there: the whole text in its tooltip.
    QVERIFY(w.statusBar()->fontMetrics().horizontalAdvance(shown) > w.statusBar()->width());
    QCOMPARE(w.statusBar()->toolTip(), shown);
    // A status tip gives way to them again, not to the import summary.
    auto *button = w.findChild<QToolButton *>(QStringLiteral("cmbnovo"));
    QStatusTipEvent on(button->statusTip());
    QCoreApplication::sendEvent(button, &on);
    QCOMPARE(w.statusBar()->currentMessage(), button->statusTip());
    QStatusTipEvent off{QString()};
    QCoreApplication::sendEvent(button, &off);
    QCOMPARE(w.statusBar()->currentMessage(), shown);
    // The next run has none: the old warnings go, the summary comes back.
    analyse(&w, {QStringLiteral("4")});
    QCOMPARE(w.statusBar()->currentMessage(),
             QStringLiteral("186 registros importados de 2 ensaios."));
    QCOMPARE(w.statusBar()->toolTip(), w.statusBar()->currentMessage());
}

void TestMainWindow::exportEnabledByFirstAnalysis()
{
    Session session;
    MainWindow w(session);
    auto *entry = w.findChild<QAction *>(QStringLiteral("cmbexportarcsvm"));
    QVERIFY(entry);
    QVERIFY(!entry->isEnabled());
    QVERIFY(w.importFile(example()));
    QVERIFY(!entry->isEnabled());
    MessageCatcher catcher;
    // A refused analysis is no analysis.
    w.findChild<QPushButton *>(QStringLiteral("cmbcalcular"))->click();
    QCOMPARE(catcher.messages().size(), 1);
    QVERIFY(!entry->isEnabled());
    analyse(&w, session.lstarquivos.mid(0, 1));
    QCOMPARE(catcher.messages().size(), 1);
    QVERIFY(entry->isEnabled());
    QVERIFY(session.commands.enabled(Cmd::cmbexportarcsvm));
    // On every screen.
    w.showChartScreen();
    QVERIFY(entry->isEnabled());
    w.showReportEntryScreen();
    QVERIFY(entry->isEnabled());
}

void TestMainWindow::exportMatchesBatch_data()
{
    QTest::addColumn<QStringList>("runs");
    const QStringList all = runsOf(example());
    QVERIFY(all.size() >= 4);
    QTest::newRow("every run, in file order") << all;
    QTest::newRow("some runs, in another order") << QStringList{all.at(2), all.at(0), all.at(3)};
    QTest::newRow("one run") << QStringList{all.at(1)};
}

// The same analyses give the same bytes as 'tarvek-batch analisar --saida'.
void TestMainWindow::exportMatchesBatch()
{
    QFETCH(QStringList, runs);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Session session;
    MainWindow w(session);
    QVERIFY(w.importFile(example()));
    MessageCatcher catcher;
    analyse(&w, runs);
    QCOMPARE(session.lstboxflags, runs);

    ExportAnswer answer{dir.filePath(QStringLiteral("resultados.csv"))};
    w.setExportFileChooser(answer.chooser());
    w.findChild<QAction *>(QStringLiteral("cmbexportarcsvm"))->trigger();
    QCOMPARE(answer.asked, 1);
    QCOMPARE(catcher.texts(), QStringList());
    const QFileInfo imported(example());
    QCOMPARE(answer.suggested,
             imported.dir().filePath(QStringLiteral("ensaio-exemplo-resultados.csv")));
    const QByteArray written = readAll(answer.path);
    QCOMPARE(written, ResultCsv::analysedRuns(session));

    const QList<QByteArray> lines = written.split('\n');
    QCOMPARE(lines.size(), runs.size() + 2); // header, the runs, nothing after the last LF
    QVERIFY(lines.first().startsWith(ResultCsv::analysisHeader() + ",largura,eficiencia,"));
    QVERIFY(lines.last().isEmpty());
    QVERIFY(!written.contains('\r'));
    for (int i = 0; i < runs.size(); ++i)
        QVERIFY(lines.at(i + 1).startsWith(runs.at(i).toLatin1() + ','));

    const QString batchFile = dir.filePath(QStringLiteral("batch.csv"));
    QStringList arguments{QStringLiteral("analisar"), example()};
    for (const auto &p : kParameters)
        arguments << QString::fromLatin1(p.option) << QString::fromLatin1(p.value);
    arguments << QStringLiteral("--ensaios") << runs.join(QLatin1Char(','))
              << QStringLiteral("--saida") << batchFile;
    QProcess batch;
    batch.start(QStringLiteral(TARVEK_BIN_DIR "/tarvek-batch"), arguments);
    QVERIFY2(batch.waitForFinished(30000), "tarvek-batch did not run");
    QCOMPARE(batch.exitCode(), 0);
    QCOMPARE(written, readAll(batchFile));
}

// An earlier, longer export leaves nothing of itself behind.
void TestMainWindow::exportReplacesWholeFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("resultados.csv"));
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(100000, 'x'));
    }
    Session session;
    MainWindow w(session);
    QVERIFY(w.importFile(example()));
    MessageCatcher catcher;
    analyse(&w, session.lstarquivos.mid(0, 1));
    QVERIFY(w.exportResults(path));
    QCOMPARE(readAll(path), ResultCsv::analysedRuns(session));
    QCOMPARE(catcher.texts(), QStringList());
}

// The export never replaces the imported file, however the name picked reaches it.
void TestMainWindow::exportRefusesTheDataFile()
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("ensaio.dat"));
    QVERIFY(QFile::copy(example(), data));
    const QByteArray before = readAll(data);
    const QString link = dir.filePath(QStringLiteral("resultados.csv"));
    QVERIFY(QFile::link(data, link));
    Session session;
    MainWindow w(session);
    QVERIFY(w.importFile(data));
    MessageCatcher catcher;
    analyse(&w, session.lstarquivos.mid(0, 1));
    for (const QString &path : {data, dir.path() + QStringLiteral("/./ensaio.dat"), link}) {
        QVERIFY(!w.exportResults(path));
        QCOMPARE(catcher.texts().last(),
                 QStringLiteral("%1 é o próprio arquivo de dados; escolha outro arquivo de saída.")
                     .arg(path));
        QCOMPARE(readAll(data), before);
    }
}

void TestMainWindow::exportCancelled()
{
    QTemporaryDir dir;
    Session session;
    MainWindow w(session);
    QVERIFY(w.importFile(example()));
    MessageCatcher catcher;
    analyse(&w, session.lstarquivos.mid(0, 1));
    ExportAnswer answer; // an empty answer: the user cancelled
    w.setExportFileChooser(answer.chooser());
    w.findChild<QAction *>(QStringLiteral("cmbexportarcsvm"))->trigger();
    QCOMPARE(answer.asked, 1);
    QCOMPARE(catcher.texts(), QStringList());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

void TestMainWindow::exportFailure_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("cause");
    QTest::newRow("a folder") << "folder"
                              << "é uma pasta, não um arquivo";
    QTest::newRow("in a missing folder") << "missing"
                                         << "a pasta não existe";
    QTest::newRow("under a file") << "file"
                                  << "a pasta não existe";
}

void TestMainWindow::exportFailure()
{
    QFETCH(QString, kind);
    QFETCH(QString, cause);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("arquivo"));
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QString path = dir.filePath(QStringLiteral("pasta.csv"));
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("pasta.csv")));
    else if (kind == QLatin1String("missing"))
        path = dir.filePath(QStringLiteral("nao-existe/resultados.csv"));
    else
        path = file + QStringLiteral("/resultados.csv");

    Session session;
    MainWindow w(session);
    QVERIFY(w.importFile(example()));
    MessageCatcher catcher;
    analyse(&w, session.lstarquivos.mid(0, 1));
    ExportAnswer answer{path};
    w.setExportFileChooser(answer.chooser());
    w.findChild<QAction *>(QStringLiteral("cmbexportarcsvm"))->trigger();

    QCOMPARE(catcher.messages().size(), 1);
    const MessageCatcher::Message &m = catcher.messages().first();
    QCOMPARE(m.title, QStringLiteral("TARVEK"));
    QCOMPARE(m.icon, QMessageBox::Information);
    QCOMPARE(m.text, QStringLiteral("Não foi possível salvar os resultados em %1: %2.")
                         .arg(QDir::toNativeSeparators(path), cause));
    // Nothing half-written anywhere.
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    left.sort();
    const QStringList expected = kind == QLatin1String("folder")
                                     ? QStringList{"arquivo", "pasta.csv"}
                                     : QStringList{"arquivo"};
    QCOMPARE(left, expected);
    QCOMPARE(QFileInfo(file).size(), qint64(0));
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir(path).isEmpty());
}

// The program's own save dialog: its wording, and what it does with the name typed.
void TestMainWindow::exportDialog()
{
    QTemporaryDir dir;
    Session session;
    MainWindow w(session);
    QVERIFY(w.importFile(example()));
    MessageCatcher catcher;
    analyse(&w, session.lstarquivos.mid(0, 1));
    w.setExportFileChooser({});

    struct Seen {
        QString title;
        QStringList filters;
        QString suffix;
        bool save = false;
        bool confirms = false;
        QStringList selected;
    } seen;
    const QString typed = dir.filePath(QStringLiteral("saida"));
    QString filter; // the name filter to pick, empty for the one selected
    auto answer = [&](bool accept) {
        QTimer::singleShot(0, [&, accept] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<QFileDialog *>(top);
                if (!dialog || !dialog->isVisible())
                    continue;
                seen = {dialog->windowTitle(),
                        dialog->nameFilters(),
                        dialog->defaultSuffix(),
                        dialog->acceptMode() == QFileDialog::AcceptSave,
                        !dialog->testOption(QFileDialog::DontConfirmOverwrite),
                        dialog->selectedFiles()};
                if (!accept) {
                    dialog->reject();
                    return;
                }
                if (!filter.isEmpty())
                    dialog->selectNameFilter(filter);
                dialog->selectFile(typed);
                QMetaObject::invokeMethod(dialog, "accept");
                return;
            }
        });
    };

    answer(true);
    w.findChild<QAction *>(QStringLiteral("cmbexportarcsvm"))->trigger();
    QCOMPARE(seen.title, QStringLiteral("Exportar resultados"));
    const QString semicolons =
        QStringLiteral("Arquivo CSV com ponto e vírgula e vírgula decimal (*.csv)");
    QCOMPARE(seen.filters, (QStringList{QStringLiteral("Arquivo CSV (*.csv)"), semicolons}));
    QCOMPARE(seen.suffix, QStringLiteral("csv"));
    QVERIFY(seen.save);
    QVERIFY(seen.confirms);
    const QFileInfo imported(example());
    QCOMPARE(seen.selected,
             QStringList{imported.dir().filePath(QStringLiteral("ensaio-exemplo-resultados.csv"))});
    // The suffix is added to a name typed without one.
    QCOMPARE(readAll(typed + QStringLiteral(".csv")), ResultCsv::analysedRuns(session));
    QVERIFY(!QFile::exists(typed));
    QCOMPARE(catcher.texts(), QStringList());

    // The second filter: semicolons and decimal commas; the next export is back to commas.
    // (The file is removed each time: replacing it would ask first.)
    QVERIFY(QFile::remove(typed + QStringLiteral(".csv")));
    filter = semicolons;
    answer(true);
    w.findChild<QAction *>(QStringLiteral("cmbexportarcsvm"))->trigger();
    ResultCsv::Options options;
    options.separator = ';';
    const QByteArray written = readAll(typed + QStringLiteral(".csv"));
    QCOMPARE(written, ResultCsv::analysedRuns(session, options));
    QVERIFY(written.startsWith("ensaio;nmostras;"));
    filter.clear();
    QVERIFY(QFile::remove(typed + QStringLiteral(".csv")));
    answer(true);
    w.findChild<QAction *>(QStringLiteral("cmbexportarcsvm"))->trigger();
    QCOMPARE(readAll(typed + QStringLiteral(".csv")), ResultCsv::analysedRuns(session));

    // Cancelled: nothing written.
    QVERIFY(QFile::remove(typed + QStringLiteral(".csv")));
    answer(false);
    w.findChild<QAction *>(QStringLiteral("cmbexportarcsvm"))->trigger();
    QCOMPARE(seen.title, QStringLiteral("Exportar resultados"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

void TestMainWindow::drop_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("one .dat file") << "dat" << true;
    QTest::newRow("one .DAT file") << "DAT" << true;
    QTest::newRow("two files") << "two" << false;
    QTest::newRow("a folder") << "folder" << false;
    QTest::newRow("not a .dat file") << "txt" << false;
    QTest::newRow("not a local file") << "remote" << false;
    QTest::newRow("import already done") << "done" << false;
}

// A datalogger file dropped on the window goes the way of one chosen in the open dialog.
void TestMainWindow::drop()
{
    QFETCH(QString, kind);
    QFETCH(bool, accepted);
    QTemporaryDir dir;
    const QString dat = dir.filePath(kind == QLatin1String("DAT") ? QStringLiteral("ENSAIO.DAT")
                                                                  : QStringLiteral("ensaio.dat"));
    const QString txt = dir.filePath(QStringLiteral("ensaio.txt"));
    QVERIFY(QFile::copy(example(), dat));
    QVERIFY(QFile::copy(example(), txt));
    QList<QUrl> urls{QUrl::fromLocalFile(dat)};
    if (kind == QLatin1String("two"))
        urls << QUrl::fromLocalFile(txt);
    else if (kind == QLatin1String("folder"))
        urls = {QUrl::fromLocalFile(dir.path())};
    else if (kind == QLatin1String("txt"))
        urls = {QUrl::fromLocalFile(txt)};
    else if (kind == QLatin1String("remote"))
        urls = {QUrl(QStringLiteral("https://example.org/ensaio.dat"))};

    Session session;
    MainWindow w(session);
    QVERIFY(w.acceptDrops());
    int asked = 0;
    w.setImportFileChooser([&](QWidget *) {
        ++asked;
        return QString();
    });
    if (kind == QLatin1String("done"))
        QVERIFY(w.importFile(example()));
    const QStringList before = session.lstarquivos;
    const QByteArray table = tableDump(session);
    MessageCatcher catcher;

    QMimeData mime;
    mime.setUrls(urls);
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &enter);
    QCOMPARE(enter.isAccepted(), accepted);
    QDragMoveEvent move(QPoint(30, 30), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &move);
    QCOMPARE(move.isAccepted(), accepted);

    QSignalSpy finished(&w, &MainWindow::importFinished);
    QDropEvent dropped(QPointF(30, 30), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &dropped);
    QCOMPARE(dropped.isAccepted(), accepted);
    QCOMPARE(asked, 0);
    if (accepted) {
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.first().first().toBool(), true);
        QCOMPARE(session.lstarquivos, runsOf(example()));
        QVERIFY(!session.commands.enabled(Cmd::cmbimportarm));
    } else {
        QVERIFY(!w.importRunning());
        QVERIFY(finished.isEmpty());
        QCOMPARE(session.lstarquivos, before);
        QCOMPARE(tableDump(session), table);
    }
    QCOMPARE(catcher.texts(), QStringList());
}

void TestMainWindow::plotsEndWithProgram_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Fechar") << "fechar";
    QTest::newRow("last window closed") << "end";
}

// A plot waits for its stdin to close; at the program's end it must be let go.
void TestMainWindow::plotsEndWithProgram()
{
    QFETCH(QString, how);
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("dados.txt"));
    putFile(data);
    PlotterCommand plot;
    plot.program = QStandardPaths::findExecutable(QStringLiteral("cat"));
    QVERIFY(!plot.program.isEmpty());
    plot.folder = dir.path();
    plot.environment = QProcessEnvironment::systemEnvironment();
    const int before = GnuplotRunner::runningCount();
    GnuplotRunner runner;

    {
        WindowKeeper keeper;
        keeper.show();
        QVERIFY(QTest::qWaitForWindowExposed(keeper.window()));
        QVERIFY(runner.start(plot));
        QCOMPARE(GnuplotRunner::runningCount(), before + 1);
        QTest::qWait(100);
        QCOMPARE(GnuplotRunner::runningCount(), before + 1);
        if (how == QLatin1String("fechar")) {
            QSignalSpy end(&keeper, &WindowKeeper::endProgramRequested);
            keeper.window()->findChild<QAction *>(QStringLiteral("cmbfecharm"))->trigger();
            QCOMPARE(end.count(), 1);
            QCOMPARE(GnuplotRunner::runningCount(), before);
            QVERIFY(!QFile::exists(data));
        } else {
            QVERIFY(programEnds([&] { keeper.window()->close(); }));
            QCOMPARE(GnuplotRunner::runningCount(), before + 1);
        }
    }
    QCOMPARE(GnuplotRunner::runningCount(), before);
    QVERIFY(!QFile::exists(data));
}

void TestMainWindow::closeRemovesScripts()
{
    const QString script = WorkFolder::path() + QStringLiteral("/comandos.txt");
    const QString plotScript = WorkFolder::newPlotFolder() + QStringLiteral("/comandos.txt");
    putFile(script);
    putFile(plotScript);

    WindowKeeper keeper;
    QPointer<MainWindow> w = keeper.window();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    MessageCatcher catcher;
    QVERIFY(w->close());
    QVERIFY(!QFile::exists(script));
    QVERIFY(!QFile::exists(plotScript));
    QVERIFY(catcher.messages().isEmpty());
    // The window goes; the session stays with the keeper.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(w.isNull());
}

void TestMainWindow::closeWithoutScriptSaysNothing()
{
    QFile::remove(WorkFolder::path() + QStringLiteral("/comandos.txt"));
    Session session;
    auto *w = new MainWindow(session);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    MessageCatcher catcher;
    QVERIFY(w->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(catcher.messages().isEmpty());
}

void TestMainWindow::fechar_data()
{
    QTest::addColumn<QString>("via");
    QTest::newRow("menu cmbfecharm") << "menu";
    QTest::newRow("keys Ctrl+F4") << "keys";
}

void TestMainWindow::fechar()
{
    QFETCH(QString, via);
    const QString script = WorkFolder::path() + QStringLiteral("/comandos.txt");
    putFile(script);

    WindowKeeper keeper;
    QVERIFY(showActive(keeper.window()));
    QSignalSpy end(&keeper, &WindowKeeper::endProgramRequested);
    MessageCatcher catcher;
    run(keeper.window(), via, QStringLiteral("cmbfecharm"));
    QCOMPARE(end.count(), 1);
    QVERIFY(!QFile::exists(script));
    QVERIFY(catcher.messages().isEmpty());
}

void TestMainWindow::credits()
{
    Session session;
    MainWindow w(session);
    QVERIFY(showActive(&w));
    MessageCatcher catcher;
    press(&w, QKeySequence(Qt::Key_F3));

    QList<CreditsWindow *> found;
    for (QWidget *t : QApplication::topLevelWidgets()) {
        if (auto *c = qobject_cast<CreditsWindow *>(t))
            found << c;
    }
    QCOMPARE(found.size(), 1);
    CreditsWindow *c = found.first();
    QVERIFY(c->isVisible());
    QCOMPARE(c->objectName(), QStringLiteral("frmcreditos"));
    QCOMPARE(c->windowTitle(), QStringLiteral("Créditos"));
    QCOMPARE(c->windowModality(), Qt::NonModal);
    QVERIFY(!c->parentWidget());
    QVERIFY(!(c->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(c->windowFlags() & Qt::WindowMinimizeButtonHint));
    QCOMPARE(c->size(), QSize(667, 503));
    QVERIFY(isCentred(c));
    QWidget *picture = c->findChild<QWidget *>(QStringLiteral("Image1"));
    QVERIFY(picture);
    QCOMPARE(picture->geometry(), c->rect());
    // Drawn at the screen's density, so it is sharp at 2x too.
    if (auto *label = qobject_cast<QLabel *>(picture); label && !label->pixmap().isNull())
        QCOMPARE(label->pixmap().devicePixelRatio(), c->devicePixelRatioF());
    // The licence statement lies over the foot of the picture, whole and readable.
    auto *licence = c->findChild<QLabel *>(QStringLiteral("lbllicenca"));
    QVERIFY(licence);
    QVERIFY(licence->isVisible());
    QVERIFY(licence->text().contains(QStringLiteral("GPL")));
    QVERIFY(licence->text().contains(QStringLiteral("versão 3 ou posterior")));
    QVERIFY(licence->text().contains(QStringLiteral("SEM NENHUMA GARANTIA")));
    QVERIFY(c->rect().contains(licence->geometry()));
    QVERIFY(licence->height() >= licence->sizeHint().height());
    QVERIFY(!QApplication::activeModalWidget());

    // The main window goes on working beside it.
    w.setImportFileChooser([](QWidget *) { return example(); });
    clickImport(&w);
    QVERIFY(!session.lstarquivos.isEmpty());

    // Asking again brings up the same window.
    w.findChild<QAction *>(QStringLiteral("cmbcreditos"))->trigger();
    int count = 0;
    for (QWidget *t : QApplication::topLevelWidgets())
        count += qobject_cast<CreditsWindow *>(t) ? 1 : 0;
    QCOMPARE(count, 1);
    QVERIFY(catcher.messages().isEmpty());
}

void TestMainWindow::creditsOutlivesMainWindow()
{
    WindowKeeper keeper;
    keeper.show();
    QVERIFY(QTest::qWaitForWindowExposed(keeper.window()));
    keeper.window()->findChild<QAction *>(QStringLiteral("cmbcreditos"))->trigger();
    CreditsWindow *credits = nullptr;
    for (QWidget *t : QApplication::topLevelWidgets()) {
        if (auto *c = qobject_cast<CreditsWindow *>(t))
            credits = c;
    }
    QVERIFY(credits);

    QPointer<CreditsWindow> alive = credits;
    QVERIFY(!programEnds([&] { keeper.window()->close(); }));
    QVERIFY(!keeper.window()->isVisible() || keeper.window() != nullptr);
    QVERIFY(alive && alive->isVisible());
    // Then the program ends with its last window.
    QVERIFY(programEnds([&] { alive->close(); }));
}

void TestMainWindow::helpDocuments_data()
{
    QTest::addColumn<QString>("via");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("document");
    QTest::newRow("Tutorial menu") << "menu"
                                   << "cmbajudam"
                                   << "TUTORIAL.pdf";
    QTest::newRow("Tutorial F1") << "keys"
                                 << "cmbajudam"
                                 << "TUTORIAL.pdf";
    QTest::newRow("Revisão bibliográfica menu") << "menu"
                                                << "cmbrevblib"
                                                << "TCC.pdf";
    QTest::newRow("Revisão bibliográfica F2") << "keys"
                                              << "cmbrevblib"
                                              << "TCC.pdf";
}

// The document beside the program goes to the desktop; a missing one is passed over in
// silence.
void TestMainWindow::helpDocuments()
{
    QFETCH(QString, via);
    QFETCH(QString, entry);
    QFETCH(QString, document);
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");

    Session session;
    MainWindow w(session);
    QVERIFY(showActive(&w));
    MessageCatcher catcher;
    run(&w, via, entry);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

    const QString path = HelpDocument::locate(document, QCoreApplication::applicationDirPath());
    if (path.isEmpty())
        QCOMPARE(recorder.urls, QList<QUrl>());
    else
        QCOMPARE(recorder.urls, QList<QUrl>{QUrl::fromLocalFile(path)});
    QVERIFY(catcher.messages().isEmpty());
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
