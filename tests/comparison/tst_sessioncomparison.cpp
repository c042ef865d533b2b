// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison over a session: which runs and values it takes from the analysed runs and the
// trial design, the indices it compares by default, and the regression across runs.

#include "analysis/analysiscommand.h"
#include "common/sampleinputs.h"
#include "comparison/sessioncomparison.h"
#include "model/session.h"

#include <QtTest>

#include <cmath>

using namespace tarvek;

namespace
{

const QLocale kPt(QLocale::Portuguese, QLocale::Brazil);

// Runs 1..6 of 10 records each, analysed under the sample conditions: the mean force of run k
// is 1000 + 10·k kgf and its mean speed k km/h (somavel in m/s: k / 3.6 a record).
Session analysed()
{
    Session s;
    for (int run = 1; run <= 6; ++run) {
        RunRow &r = s.table.row(run);
        r.nmostras = 10;
        r.somacol1 = 10;
        r.ultimacol1 = 1;
        r.somavel = 10 * run / 3.6;
        r.somaforca = 10 * (1000.0 + 10 * run);
        r.somapulsosrtd = 800;
        r.velmin = r.velmax = run / 3.6;
        s.lstarquivos << QString::number(run);
    }
    s.commands.enable({Cmd::cmbcalcular, Cmd::cmbcalcularm});
    const auto refused = AnalysisCommand::runEntries(s, sampleInputs(), kPt, {0, 1, 2, 3, 4, 5});
    if (refused && !refused->done)
        qFatal("the sample runs were not analysed");
    return s;
}

} // namespace

class TestSessionComparison : public QObject
{
    Q_OBJECT

private slots:
    void defaultIndicesAreThePanels();
    void observationsFollowTheDesign();
    void meansOfTreatments();
    void regressionAcrossRuns();
};

void TestSessionComparison::defaultIndicesAreThePanels()
{
    const QList<QByteArray> panel{
        "tempoensaio", "consumohora", "capacidade", "consumoarea", "ritmo",    "velmin",
        "velmed",      "velmax",      "forcamin",   "forcamed",    "forcamax", "potmin",
        "potmed",      "potmax",      "patrde",     "patrdd",      "patrte",   "patrtd"};
    QList<QByteArray> got = SessionComparison::defaultIndices();
    QCOMPARE(got.size(), panel.size());
    for (const QByteArray &name : panel)
        QVERIFY2(got.contains(name), name.constData());
    // Every default can be compared; texts and the run number cannot.
    for (const QByteArray &name : got)
        QVERIFY(SessionComparison::comparableIndices().contains(name));
    QVERIFY(!SessionComparison::comparableIndices().contains("avisos"));
    QVERIFY(!SessionComparison::comparableIndices().contains("ensaio"));
}

void TestSessionComparison::observationsFollowTheDesign()
{
    Session s = analysed();
    s.design.tratamento[1] = QStringLiteral("A");
    s.design.tratamento[2] = QStringLiteral("A");
    s.design.tratamento[4] = QStringLiteral("B");
    s.design.bloco[4] = QStringLiteral("I");
    // Run 7 has a treatment but was never analysed.
    s.design.tratamento[7] = QStringLiteral("B");
    const QVector<ComparisonObservation> got = SessionComparison::observations(s, "forcamed");
    QCOMPARE(got.size(), 3);
    QCOMPARE(got.at(0).run, 1);
    QCOMPARE(got.at(1).run, 2);
    QCOMPARE(got.at(2).run, 4);
    QCOMPARE(got.at(2).treatment, QStringLiteral("B"));
    QCOMPARE(got.at(2).block, QStringLiteral("I"));
    QVERIFY(got.at(0).value.has_value());
    QCOMPARE(*got.at(0).value, 1010.0);
    QVERIFY(SessionComparison::observations(s, "naoexiste").isEmpty());
    QVERIFY(SessionComparison::observations(s, "avisos").isEmpty());
}

void TestSessionComparison::meansOfTreatments()
{
    Session s = analysed();
    for (int run = 1; run <= 6; ++run)
        s.design.tratamento[run] = run <= 3 ? QStringLiteral("leve") : QStringLiteral("pesado");
    const QVector<IndexComparison> got =
        SessionComparison::compare(s, {"forcamed", "naoexiste"}, 0.05);
    QCOMPARE(got.size(), 2);
    QCOMPARE(got.at(0).index, QByteArray("forcamed"));
    const ComparisonResult &r = got.at(0).result;
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(r.means.size(), 2);
    // Largest mean first: (1040 + 1050 + 1060) / 3 and (1010 + 1020 + 1030) / 3.
    QCOMPARE(r.means.at(0).treatment, QStringLiteral("pesado"));
    QCOMPARE(r.means.at(0).mean, 1050.0);
    QCOMPARE(r.means.at(1).mean, 1020.0);
    QCOMPARE(r.means.at(0).n, 3);
    // An index that is not there is named, the others analysed all the same.
    QVERIFY(!got.at(1).result.ok());
}

void TestSessionComparison::regressionAcrossRuns()
{
    const Session s = analysed();
    // Mean force = 1000 + 10·(mean speed) over the six runs.
    const RegressionFit line = SessionComparison::regression(s, "velmed", "forcamed", 1);
    QVERIFY2(line.ok(), qPrintable(line.error));
    QCOMPARE(line.n, 6);
    QVERIFY(std::abs(line.a - 1000.0) < 1e-9);
    QVERIFY(std::abs(line.b - 10.0) < 1e-9);
    QVERIFY(std::abs(line.rSquared - 1.0) < 1e-12);
    // Only the runs named.
    QCOMPARE(SessionComparison::regression(s, "velmed", "forcamed", 1, {1, 2, 3}).n, 3);
    QVERIFY(!SessionComparison::regression(s, "naoexiste", "forcamed", 1).ok());
}

QTEST_GUILESS_MAIN(TestSessionComparison)
#include "tst_sessioncomparison.moc"
