// SPDX-License-Identifier: GPL-3.0-or-later
// The chart list: INCLUIR, "Remover ensaio." and the chart kind, on the session.

#include "charts/chartlist.h"
#include "model/session.h"

#include <QtTest>

using namespace tarvek;

namespace
{

const Cmd kPlotCommands[] = {Cmd::cmbgerargrafico, Cmd::cmbcriarrelatoriom, Cmd::cmbnovografico};

// A session whose chooser offers the analysed runs 1..4.
Session withRuns()
{
    Session s;
    s.comboarqgraficos = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                          QStringLiteral("4")};
    return s;
}

void include(Session &s, const QString &run)
{
    s.comboarqgraficosSel = static_cast<int>(s.comboarqgraficos.indexOf(run));
    QVERIFY(!ChartList::include(s));
}

bool plotEnabled(const Session &s)
{
    bool all = true, any = false;
    for (Cmd c : kPlotCommands) {
        all = all && s.commands.enabled(c);
        any = any || s.commands.enabled(c);
    }
    if (all != any)
        qWarning("the three chart commands disagree");
    return all;
}

} // namespace

class TestChartList : public QObject
{
    Q_OBJECT

private slots:
    void includeWithoutChoiceChangesNothing_data();
    void includeWithoutChoiceChangesNothing();
    void firstIncludeEnablesPlotting();
    void sameRunTwiceGivesTwoEntries();
    void includeKeepsRestOfSession();
    void includeRefusedPastTheCounterLimit();
    void removeMovesLaterEntriesUp();
    void removeWithoutSelection_data();
    void removeWithoutSelection();
    void secondRemoveInARowNeedsNewSelection();
    void removingTheLastEntryEmptiesTheChart();
    void removeLeavingEntriesKeepsKindAndBox();
    void kind_data();
    void kind();
};

void TestChartList::includeWithoutChoiceChangesNothing_data()
{
    QTest::addColumn<QStringList>("chooser");
    QTest::addColumn<int>("selected");
    QTest::newRow("empty chooser") << QStringList() << -1;
    QTest::newRow("nothing chosen") << QStringList{QStringLiteral("3")} << -1;
    QTest::newRow("index past the end") << QStringList{QStringLiteral("3")} << 1;
}

void TestChartList::includeWithoutChoiceChangesNothing()
{
    QFETCH(QStringList, chooser);
    QFETCH(int, selected);
    Session s;
    s.comboarqgraficos = chooser;
    s.comboarqgraficosSel = selected;
    const CommandState before = s.commands;
    const auto message = ChartList::include(s);
    QVERIFY(message);
    QCOMPARE(message->text, QStringLiteral("selecione um ensaio"));
    QCOMPARE(message->focus, QStringLiteral("comboarqgraficos"));
    QVERIFY(s.lstboxgraficos.isEmpty());
    QCOMPARE(s.graficos, qint16(0));
    QVERIFY(s.commands == before);
}

void TestChartList::firstIncludeEnablesPlotting()
{
    Session s = withRuns();
    QVERIFY(!plotEnabled(s));
    include(s, QStringLiteral("3"));
    QCOMPARE(s.lstboxgraficos, QStringList{QStringLiteral("3")});
    QCOMPARE(s.graficos, qint16(1));
    QVERIFY(plotEnabled(s));
    // Nothing else changes state.
    CommandState expected;
    for (Cmd c : kPlotCommands)
        expected.setEnabled(c, true);
    QVERIFY(s.commands == expected);
}

void TestChartList::sameRunTwiceGivesTwoEntries()
{
    Session s = withRuns();
    include(s, QStringLiteral("2"));
    include(s, QStringLiteral("2"));
    QCOMPARE(s.lstboxgraficos, (QStringList{QStringLiteral("2"), QStringLiteral("2")}));
    QCOMPARE(s.graficos, qint16(2));
}

void TestChartList::includeKeepsRestOfSession()
{
    Session s = withRuns();
    s.opcao = 5;
    s.checksalvar = true;
    s.lstboxgraficos = {QStringLiteral("4")};
    s.graficos = 1;
    s.lstboxgraficosSel = 0;
    include(s, QStringLiteral("1"));
    QCOMPARE(s.lstboxgraficos, (QStringList{QStringLiteral("4"), QStringLiteral("1")}));
    QCOMPARE(s.comboarqgraficos.size(), 4); // the chooser keeps its runs
    QCOMPARE(s.opcao, qint16(5));
    QVERIFY(s.checksalvar);
    QCOMPARE(s.lstboxgraficosSel, 0);
}

void TestChartList::includeRefusedPastTheCounterLimit()
{
    Session s = withRuns();
    for (int i = 0; i < ChartList::kMaxEntries; ++i)
        s.lstboxgraficos.append(QStringLiteral("1"));
    s.graficos = ChartList::kMaxEntries;
    s.comboarqgraficosSel = 0;
    const auto message = ChartList::include(s);
    QVERIFY(message);
    QCOMPARE(s.graficos, qint16(32767));
    QCOMPARE(s.lstboxgraficos.size(), ChartList::kMaxEntries);
}

void TestChartList::removeMovesLaterEntriesUp()
{
    Session s = withRuns();
    include(s, QStringLiteral("1"));
    include(s, QStringLiteral("3"));
    include(s, QStringLiteral("4"));
    s.lstboxgraficosSel = 1;
    QVERIFY(!ChartList::remove(s));
    QCOMPARE(s.lstboxgraficos, (QStringList{QStringLiteral("1"), QStringLiteral("4")}));
    QCOMPARE(s.graficos, qint16(2));
    QCOMPARE(s.lstboxgraficosSel, -1);
    QVERIFY(plotEnabled(s));
}

void TestChartList::removeWithoutSelection_data()
{
    QTest::addColumn<int>("selected");
    QTest::newRow("none") << -1;
    QTest::newRow("past the end") << 2;
}

void TestChartList::removeWithoutSelection()
{
    QFETCH(int, selected);
    Session s = withRuns();
    include(s, QStringLiteral("1"));
    include(s, QStringLiteral("2"));
    s.lstboxgraficosSel = selected;
    s.opcao = 2;
    const auto message = ChartList::remove(s);
    QVERIFY(message);
    QCOMPARE(message->text, QStringLiteral("selecione um ensaio para excluir"));
    QCOMPARE(message->focus, QStringLiteral("lstboxgraficos"));
    QCOMPARE(s.lstboxgraficos.size(), 2);
    QCOMPARE(s.graficos, qint16(2));
    QCOMPARE(s.opcao, qint16(2));
}

void TestChartList::secondRemoveInARowNeedsNewSelection()
{
    Session s = withRuns();
    include(s, QStringLiteral("1"));
    include(s, QStringLiteral("2"));
    s.lstboxgraficosSel = 0;
    QVERIFY(!ChartList::remove(s));
    const auto second = ChartList::remove(s);
    QVERIFY(second);
    QCOMPARE(second->text, QStringLiteral("selecione um ensaio para excluir"));
    QCOMPARE(s.lstboxgraficos, QStringList{QStringLiteral("2")});
}

void TestChartList::removingTheLastEntryEmptiesTheChart()
{
    Session s = withRuns();
    include(s, QStringLiteral("3"));
    s.opcao = 4;
    s.checksalvar = true;
    s.lstboxgraficosSel = 0;
    QVERIFY(!ChartList::remove(s));
    QVERIFY(s.lstboxgraficos.isEmpty());
    QCOMPARE(s.graficos, qint16(0));
    QCOMPARE(s.opcao, qint16(0));
    QVERIFY(!s.checksalvar);
    QVERIFY(!plotEnabled(s));
    QVERIFY(s.commands == CommandState());
    // A new inclusion enables plotting again, but the kind has to be chosen anew.
    include(s, QStringLiteral("1"));
    QVERIFY(plotEnabled(s));
    QCOMPARE(s.opcao, qint16(0));
}

void TestChartList::removeLeavingEntriesKeepsKindAndBox()
{
    Session s = withRuns();
    include(s, QStringLiteral("3"));
    include(s, QStringLiteral("4"));
    s.opcao = 7;
    s.checksalvar = true;
    s.lstboxgraficosSel = 1;
    QVERIFY(!ChartList::remove(s));
    QCOMPARE(s.opcao, qint16(7));
    QVERIFY(s.checksalvar);
    QVERIFY(plotEnabled(s));
}

void TestChartList::kind_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("after");
    for (int k = 1; k <= 8; ++k)
        QTest::addRow("kind %d", k) << 0 << k << k;
    QTest::newRow("another kind replaces") << 3 << 6 << 6;
    QTest::newRow("0 is no choice") << 3 << 0 << 3;
    QTest::newRow("9 is no kind") << 3 << 9 << 3;
}

void TestChartList::kind()
{
    QFETCH(int, before);
    QFETCH(int, chosen);
    QFETCH(int, after);
    Session s = withRuns();
    s.opcao = static_cast<qint16>(before);
    const CommandState commands = s.commands;
    ChartList::setKind(s, chosen);
    QCOMPARE(int(s.opcao), after);
    QVERIFY(s.commands == commands);
}

QTEST_GUILESS_MAIN(TestChartList)
#include "tst_chartlist.moc"
