// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/screencommandtable.h"
#include "model/commandstate.h"

#include <QtTest>

#include <map>

using namespace tarvek;

class TestCommandState : public QObject
{
    Q_OBJECT
private slots:
    void startUp_data();
    void startUp();
    void startUpShowsAnalysisScreenOnly();
    void namesAreDistinct();
    void screenCommand_data();
    void screenCommand();
    void reportNeverEnabledBeforeGeneration();
    void shownScreenIsTopmostVisible_data();
    void shownScreenIsTopmostVisible();
};

void TestCommandState::startUp_data()
{
    QTest::addColumn<int>("cmd");
    QTest::addColumn<bool>("enabled");
    // Only "Novo", "Importar", "Fechar", Help and the screens' first buttons are usable;
    // the export waits for a first analysis.
    const std::map<Cmd, bool> table = {
        {Cmd::cmbnovom, true},
        {Cmd::cmbimportarm, true},
        {Cmd::cmbsalvarm, false},
        {Cmd::cmbimprimirm, false},
        {Cmd::cmbfecharm, true},
        {Cmd::cmbexportarcsvm, false},
        {Cmd::cmbcalcularm, false},
        {Cmd::cmbinserirm, false},
        {Cmd::cmbincluirarqgraficom, false},
        {Cmd::cmbrelatoriom, false},
        {Cmd::cmbcriarrelatoriom, false},
        {Cmd::cmbtabelam, false},
        {Cmd::cmbanalisarm, false},
        {Cmd::cmbrelatorio, false},
        {Cmd::cmbgraficom, false},
        {Cmd::cmbexibirrelatoriom, false},
        {Cmd::cmbajudam, true},
        {Cmd::cmbrevblib, true},
        {Cmd::cmbcreditos, true},
        {Cmd::cmbcalcular, false},
        {Cmd::cmbvoltar, false},
        {Cmd::cmbavancar, false},
        {Cmd::cmbokdados, true},
        {Cmd::cmbexcuirrelatorio, false},
        {Cmd::cmbokrelatorio, false},
        {Cmd::cmbincluirarqgrafico, true},
        {Cmd::cmbnovografico, false},
        {Cmd::cmbgerargrafico, false},
    };
    QCOMPARE(static_cast<int>(table.size()), kCmdCount);
    for (const auto &[cmd, on] : table)
        QTest::newRow(qPrintable(cmdName(cmd))) << static_cast<int>(cmd) << on;
}

void TestCommandState::startUp()
{
    QFETCH(int, cmd);
    QFETCH(bool, enabled);
    QCOMPARE(CommandState().enabled(static_cast<Cmd>(cmd)), enabled);
}

void TestCommandState::startUpShowsAnalysisScreenOnly()
{
    const CommandState state;
    QCOMPARE(state.shownScreen(), Screen::Frame1);
    for (int s = 0; s < kScreenCount; ++s)
        QCOMPARE(state.visible(static_cast<Screen>(s)), static_cast<Screen>(s) == Screen::Frame1);
}

void TestCommandState::namesAreDistinct()
{
    QSet<QString> names;
    for (int i = 0; i < kCmdCount; ++i) {
        const QString name = cmdName(static_cast<Cmd>(i));
        QVERIFY2(name.startsWith(QLatin1String("cmb")), qPrintable(name));
        QVERIFY2(!names.contains(name), qPrintable(name));
        names.insert(name);
    }
    // The eight toolbar buttons, each following one menu entry.
    const std::map<QString, QString> buttons = {
        {"cmbnovo", "cmbnovom"},         {"cmbimportar", "cmbimportarm"},
        {"cmbsalvar", "cmbsalvarm"},     {"cmbimprimir", "cmbimprimirm"},
        {"cmbanalisar", "cmbanalisarm"}, {"cmbrelatorio2", "cmbrelatorio"},
        {"cmbgraficos", "cmbgraficom"},  {"cmbexibirelatorio", "cmbexibirrelatoriom"},
        {"cmbtabela", "cmbtabelam"},
    };
    std::map<QString, QString> found;
    for (int i = 0; i < kCmdCount; ++i) {
        const QString button = cmdToolButtonName(static_cast<Cmd>(i));
        if (!button.isEmpty())
            found[button] = cmdName(static_cast<Cmd>(i));
    }
    QCOMPARE(found, buttons);
    QCOMPARE(screenName(Screen::Frame1), QStringLiteral("Frame1"));
    QCOMPARE(screenName(Screen::frmrelatorio), QStringLiteral("frmrelatorio"));
    QCOMPARE(screenName(Screen::framerelatorio), QStringLiteral("framerelatorio"));
    QCOMPARE(screenName(Screen::Framegraficos), QStringLiteral("Framegraficos"));
}

void TestCommandState::screenCommand_data()
{
    addScreenCommandRows();
}

// Every row from everything-off and from everything-on: the listed commands end as
// listed, and every other command and screen flag keeps what it had.
void TestCommandState::screenCommand()
{
    QFETCH(int, command);
    QFETCH(bool, ativabotao);
    const auto screenCommand = static_cast<ScreenCommand>(command);
    const ScreenCommandRow &row = screenCommandRow(screenCommand);

    for (bool before : {false, true}) {
        CommandState state;
        for (int i = 0; i < kCmdCount; ++i)
            state.setEnabled(static_cast<Cmd>(i), before);
        for (int s = 0; s < kScreenCount; ++s)
            state.setVisible(static_cast<Screen>(s), before);

        state.applyScreenCommand(screenCommand, ativabotao);

        for (int i = 0; i < kCmdCount; ++i) {
            const Cmd cmd = static_cast<Cmd>(i);
            QVERIFY2(state.enabled(cmd) == expectedAfter(screenCommand, ativabotao, cmd, before),
                     qPrintable(QStringLiteral("%1 (before: %2)").arg(cmdName(cmd)).arg(before)));
        }
        for (int s = 0; s < kScreenCount; ++s)
            QCOMPARE(state.visible(static_cast<Screen>(s)), static_cast<Screen>(s) == row.shows);
        QCOMPARE(state.shownScreen(), row.shows);
    }
}

void TestCommandState::reportNeverEnabledBeforeGeneration()
{
    CommandState state;
    const ScreenCommand walk[] = {ScreenCommand::Analisar, ScreenCommand::GerarRelatorio,
                                  ScreenCommand::Graficos, ScreenCommand::Analisar,
                                  ScreenCommand::Graficos, ScreenCommand::GerarRelatorio};
    for (ScreenCommand c : walk) {
        state.applyScreenCommand(c, false);
        QVERIFY(!state.enabled(Cmd::cmbexibirrelatoriom));
    }
    for (ScreenCommand c : walk) {
        state.applyScreenCommand(ScreenCommand::Relatorio, true);
        QVERIFY(!state.enabled(Cmd::cmbexibirrelatoriom));
        state.applyScreenCommand(c, true);
        QVERIFY(state.enabled(Cmd::cmbexibirrelatoriom));
    }
}

void TestCommandState::shownScreenIsTopmostVisible_data()
{
    QTest::addColumn<QList<int>>("visible");
    QTest::addColumn<int>("shown");
    const int g = static_cast<int>(Screen::Framegraficos);
    const int d = static_cast<int>(Screen::framerelatorio);
    const int e = static_cast<int>(Screen::frmrelatorio);
    const int a = static_cast<int>(Screen::Frame1);
    QTest::newRow("charts over everything") << QList<int>{a, e, d, g} << g;
    QTest::newRow("report display over entry") << QList<int>{e, d} << d;
    QTest::newRow("entry over analysis") << QList<int>{a, e} << e;
    QTest::newRow("analysis alone") << QList<int>{a} << a;
    QTest::newRow("none visible falls back to analysis") << QList<int>{} << a;
}

void TestCommandState::shownScreenIsTopmostVisible()
{
    QFETCH(QList<int>, visible);
    QFETCH(int, shown);
    CommandState state;
    state.setVisible(Screen::Frame1, false);
    for (int s : visible)
        state.setVisible(static_cast<Screen>(s), true);
    QCOMPARE(static_cast<int>(state.shownScreen()), shown);
}

QTEST_GUILESS_MAIN(TestCommandState)
#include "tst_commandstate.moc"
