// SPDX-License-Identifier: GPL-3.0-or-later
// Back and forward over the analysed runs: which run each click shows and which of the two
// buttons it leaves enabled.

#include "analysis/analysiscommand.h"
#include "analysis/runbrowser.h"
#include "common/numbertext.h"
#include "common/sampleinputs.h"
#include "model/session.h"
#include "sessioncompare.h"

#include <QtTest>

#include <limits>

using namespace tarvek;

namespace
{

const QLocale kPt(QLocale::Portuguese, QLocale::Brazil);

AnalysisInputs inputs()
{
    return sampleInputs();
}

// Runs whose mean force is 1000 times their number, so the panel tells them apart.
Session imported(const QStringList &runs)
{
    Session s;
    for (const QString &text : runs) {
        RunRow &r = s.table.row(text.toInt());
        r.nmostras = 10;
        r.somacol1 = 10;
        r.ultimacol1 = 1;
        r.somavel = 20;
        r.somaforca = 10 * 1000 * text.toInt();
        r.somapulsosrtd = 800;
    }
    s.lstarquivos = runs;
    s.commands.enable({Cmd::cmbcalcular, Cmd::cmbcalcularm});
    return s;
}

QString state(const Session &s)
{
    return s.txtflag + QLatin1Char(':') +
           QLatin1Char(s.commands.enabled(Cmd::cmbvoltar) ? '+' : '-') +
           QLatin1Char(s.commands.enabled(Cmd::cmbavancar) ? '+' : '-');
}

} // namespace

class TestRunBrowser : public QObject
{
    Q_OBJECT

private slots:
    void clicks_data();
    void clicks();
    void selectionFollowsClicks();
    void backCountSaturates();
    void browsingShowsStoredValues();
    void showRunFromTable();
};

void TestRunBrowser::clicks_data()
{
    // The file's run list; then steps: a run number analyses that run, < is back,
    // > is forward, tN is a double-click on run N in the results table; after each step the run on
    // show and whether back/forward are enabled.
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("states");
    QTest::newRow("one run: both disabled") << "1"
                                            << "1"
                                            << "1:--";
    QTest::newRow("two runs, to each end and one click past") << "1 2"
                                                              << "1 2 < < > >"
                                                              << "1:-- 2:+- 1:++ 1:-+ 2:++ 2:+-";
    QTest::newRow("first back from the newest") << "1 2 3"
                                                << "1 2 3 <"
                                                << "1:-- 2:+- 3:+- 2:++";
    QTest::newRow("three runs, there and back") << "1 2 3"
                                                << "1 2 3 < < < > > >"
                                                << "1:-- 2:+- 3:+- 2:++ 1:++ 1:-+ 2:++ 3:++ 3:+-";
    QTest::newRow("back after a new run steps from the selection")
        << "1 2 3"
        << "1 2 < > 3 <"
        << "1:-- 2:+- 1:++ 2:++ 3:++ 1:++";
    QTest::newRow("forward after a new run steps from the selection")
        << "1 2 3"
        << "1 2 < > 3 >"
        << "1:-- 2:+- 1:++ 2:++ 3:++ 3:++";
    QTest::newRow("new run enables back at entry 0") << "1 2 3"
                                                     << "1 2 < < 3 <"
                                                     << "1:-- 2:+- 1:++ 1:-+ 3:++ 3:-+";
    QTest::newRow("back from the last entry after forward") << "1 2"
                                                            << "1 2 < > > <"
                                                            << "1:-- 2:+- 1:++ 2:++ 2:+- 1:++";
    QTest::newRow("disabled forward enabled again by back") << "1 2"
                                                            << "1 2 < > > < >"
                                                            << "1:-- 2:+- 1:++ 2:++ 2:+- 1:++ 2:++";
    QTest::newRow("run analysed twice has two entries") << "1 2 1"
                                                        << "1 2 1 < <"
                                                        << "1:-- 2:+- 1:+- 2:++ 1:++";
    QTest::newRow("order of analysis, not of run numbers") << "12 3"
                                                           << "12 3 <"
                                                           << "12:-- 3:+- 12:++";
    QTest::newRow("forward from a run chosen in the table") << "1 2 3"
                                                            << "1 2 3 t1 > >"
                                                            << "1:-- 2:+- 3:+- 1:-+ 2:++ 3:++";
    QTest::newRow("back from a run chosen in the table") << "1 2 3"
                                                         << "1 2 3 t2 < >"
                                                         << "1:-- 2:+- 3:+- 2:++ 1:++ 2:++";
    QTest::newRow("the newest chosen in the table after browsing") << "1 2 3"
                                                                   << "1 2 3 < < t3 <"
                                                                   << "1:-- 2:+- 3:+- 2:++ 1:++ "
                                                                      "3:+- 2:++";
    QTest::newRow("a run analysed twice: its latest entry") << "1 2 1 3"
                                                            << "1 2 1 3 t1 < >"
                                                            << "1:-- 2:+- 1:+- 3:+- 1:++ 2:++ "
                                                               "1:++";
}

void TestRunBrowser::clicks()
{
    QFETCH(QString, list);
    QFETCH(QString, steps);
    QFETCH(QString, states);
    Session s = imported(list.split(QLatin1Char(' ')));
    const QStringList expected = states.split(QLatin1Char(' '));
    const QStringList clicks = steps.split(QLatin1Char(' '));
    QCOMPARE(clicks.size(), expected.size());
    for (int i = 0; i < clicks.size(); ++i) {
        const QString &step = clicks.at(i);
        if (step == QLatin1String("<")) {
            const Session before = s;
            RunBrowser::back(s, kPt);
            for (int run = 0; run < TestTable::kRunCount; ++run)
                QVERIFY(SessionCompare::rowDifference(before.table.row(run), s.table.row(run))
                            .isEmpty());
        } else if (step == QLatin1String(">")) {
            RunBrowser::forward(s, kPt);
        } else if (step.startsWith(QLatin1Char('t'))) {
            RunBrowser::showRun(s, step.mid(1).toInt(), kPt);
        } else {
            s.lstarquivosSel = s.lstarquivos.indexOf(step);
            QVERIFY(!AnalysisCommand::run(s, inputs(), kPt));
        }
        QVERIFY2(state(s) == expected.at(i),
                 qPrintable(QStringLiteral("after step %1 (%2): %3, expected %4")
                                .arg(i + 1)
                                .arg(step, state(s), expected.at(i))));
        // The panel shows the run in txtflag.
        QCOMPARE(s.panel->txtflag, s.txtflag);
        QCOMPARE(s.panel->forcamedia, NumberText::f2(1000.0 * s.txtflag.toInt(), kPt));
    }
}

void TestRunBrowser::selectionFollowsClicks()
{
    Session s = imported({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    for (const char *run : {"1", "2", "3"}) {
        s.lstarquivosSel = s.lstarquivos.indexOf(QLatin1String(run));
        QVERIFY(!AnalysisCommand::run(s, inputs(), kPt));
        QCOMPARE(s.lstboxflagsSel, -1); // the analysis never moves it
    }
    RunBrowser::back(s, kPt);
    QCOMPARE(s.lstboxflagsSel, 1);
    QCOMPARE(int(s.svoltar), 1);
    RunBrowser::back(s, kPt);
    QCOMPARE(s.lstboxflagsSel, 0);
    RunBrowser::back(s, kPt);
    QCOMPARE(s.lstboxflagsSel, 0);
    QCOMPARE(int(s.svoltar), 3);
    RunBrowser::forward(s, kPt);
    RunBrowser::forward(s, kPt);
    RunBrowser::forward(s, kPt);
    QCOMPARE(s.lstboxflagsSel, 2);
    QCOMPARE(int(s.svoltar), 3);
    // Only the browse state moved: lists, counters of the others and the table are as before.
    QCOMPARE(s.lstboxflags,
             QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    QCOMPARE(int(s.posicao), 3);
}

void TestRunBrowser::backCountSaturates()
{
    Session s = imported({QStringLiteral("1"), QStringLiteral("2")});
    for (const char *run : {"1", "2"}) {
        s.lstarquivosSel = s.lstarquivos.indexOf(QLatin1String(run));
        QVERIFY(!AnalysisCommand::run(s, inputs(), kPt));
    }
    RunBrowser::back(s, kPt); // to entry 0
    s.svoltar = std::numeric_limits<qint16>::max();
    RunBrowser::forward(s, kPt);
    RunBrowser::back(s, kPt); // still a later click: from the selection, not posicao - 2
    QCOMPARE(int(s.svoltar), 32767);
    QCOMPARE(s.txtflag, QStringLiteral("1"));
    RunBrowser::back(s, kPt);
    QCOMPARE(int(s.svoltar), 32767);
    QCOMPARE(state(s), QStringLiteral("1:-+"));
}

void TestRunBrowser::browsingShowsStoredValues()
{
    // Run 1 analysed with zero capacity: the analysis says 0,00 whatever the row held;
    // browsing back shows the row's value from before.
    Session s = imported({QStringLiteral("1"), QStringLiteral("2")});
    s.table.row(1).consumoarea = 5.5;
    AnalysisInputs zero = inputs();
    zero.txteficiencia = QStringLiteral("0");
    s.lstarquivosSel = 0;
    QVERIFY(!AnalysisCommand::run(s, zero, kPt));
    QCOMPARE(s.panel->lblconsarea, QStringLiteral("0,00"));
    s.lstarquivosSel = 0;
    QVERIFY(!AnalysisCommand::run(s, inputs(), kPt));
    RunBrowser::back(s, kPt);
    QCOMPARE(s.txtflag, QStringLiteral("1"));
    QCOMPARE(s.panel->lblconsarea, QStringLiteral("5,50"));
}

void TestRunBrowser::showRunFromTable()
{
    // The results table's double-click: an analysed run onto the panel as browsing shows it,
    // the browsing state at that run; a run not analysed (or none) changes nothing.
    Session s = imported({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    for (int i = 0; i < 2; ++i) {
        s.lstarquivosSel = 0;
        QVERIFY(!AnalysisCommand::run(s, inputs(), kPt));
    }
    RunBrowser::showRun(s, 1, kPt);
    QCOMPARE(s.txtflag, QStringLiteral("1"));
    QCOMPARE(s.panel->forcamedia, QStringLiteral("1.000,00"));
    QCOMPARE(s.lstboxflagsSel, 0);
    QCOMPARE(s.svoltar, qint16(1));
    const Session chosen = s;
    for (int run : {3, -1, 5000}) {
        RunBrowser::showRun(s, run, kPt);
        QCOMPARE(s.txtflag, QStringLiteral("1"));
        QCOMPARE(s.lstboxflagsSel, 0);
        QVERIFY(s.commands == chosen.commands);
    }
}

QTEST_GUILESS_MAIN(TestRunBrowser)
#include "tst_runbrowser.moc"
