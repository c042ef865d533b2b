// SPDX-License-Identifier: GPL-3.0-or-later
#include "comparison/distributions.h"
#include "comparison/rangetail.h"
#include "comparison/treatmentcomparison.h"

#include "closeto.h"

#include <QTest>

#include <algorithm>
#include <cmath>

using namespace tarvek;

class TestStudentizedRange : public QObject
{
    Q_OBJECT

private slots:
    void tableAgreesWithLibrary_data();
    void tableAgreesWithLibrary();
    void manyTreatments_data();
    void manyTreatments();
};

void TestStudentizedRange::tableAgreesWithLibrary_data()
{
    QTest::addColumn<int>("means");
    QTest::addColumn<int>("df");

    // From the fewest treatments that use the table (17, with the least df a design allows)
    // to a large session.
    QTest::newRow("17 means, 16 df") << 17 << 16;
    QTest::newRow("20 means, 40 df") << 20 << 40;
    QTest::newRow("30 means, 30 df") << 30 << 30;
    QTest::newRow("50 means, 4850 df") << 50 << 4850;
    QTest::newRow("100 means, 100 df") << 100 << 100;
    QTest::newRow("200 means, 4800 df") << 200 << 4800;
}

void TestStudentizedRange::tableAgreesWithLibrary()
{
    QFETCH(int, means);
    QFETCH(int, df);
    const double critical = Distributions::rangeQuantile(0.95, means, df);
    const RangeTail tail(means, df, critical, true);
    QVERIFY(tail.interpolated());
    double worst = 0.0;
    double at = 0.0;
    for (int i = 0; i <= 400; ++i) {
        const double q = 0.1 * i;
        const double miss = std::fabs(tail.upper(q) - Distributions::rangeUpper(q, means, df));
        if (miss > worst) {
            worst = miss;
            at = q;
        }
    }
    QVERIFY2(worst <= 1e-7, qPrintable(QStringLiteral("%1 at q = %2").arg(worst).arg(at)));
    // Without the table, the library's own figure.
    const RangeTail exact(means, df, critical, false);
    QVERIFY(!exact.interpolated());
    QCOMPARE(exact.upper(critical), Distributions::rangeUpper(critical, means, df));
}

void TestStudentizedRange::manyTreatments_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<double>("difference");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::addColumn<double>("p");

    // 20 treatments of 3 runs, y = 10 + 0.15·t + sin(7·i + 3·t) (t = 0..19, i = 1..3):
    // 190 pairs. R 4.2: TukeyHSD(aov(y ~ g)); R's smaller mean first is turned around here.
    QTest::newRow("p near 0.001") << "T16"
                                  << "T8" << 2.0902042914198571 << 0.55050630351182872
                                  << 3.6299022793278857 << 0.0010874412166533842;
    QTest::newRow("p near 0.05") << "T16"
                                 << "T5" << 1.5448223083019457 << 0.0051243203939173032
                                 << 3.0845202962099743 << 0.048443687873276242;
    QTest::newRow("p near 0.07") << "T18"
                                 << "T12" << 1.4878758186545742 << -0.051822169253454176
                                 << 3.0275738065626028 << 0.068423425342009181;
    QTest::newRow("R: T2-T1") << "T1"
                              << "T2" << 1.4817488525750822 << -0.057949135332946211
                              << 3.0214468404831107 << 0.070954700631991052;
    QTest::newRow("p near 1") << "T20"
                              << "T18" << 0.40384481903400449 << -1.1358531688740239
                              << 1.9435428069420329 << 0.99995723891308097;
    QTest::newRow("p 1") << "T13"
                         << "T11" << 0.065874063774504776 << -1.4738239241335236
                         << 1.6055720516825331 << 1.0;
    QTest::newRow("p 7e-11") << "T20"
                             << "T2" << 4.2986853707380845 << 2.758987382830056
                             << 5.8383833586461131 << 6.8870686931177261e-11;
}

void TestStudentizedRange::manyTreatments()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(double, difference);
    QFETCH(double, lower);
    QFETCH(double, upper);
    QFETCH(double, p);

    QVector<ComparisonObservation> obs;
    for (int t = 0; t < 20; ++t)
        for (int i = 1; i <= 3; ++i) {
            ComparisonObservation o;
            o.run = obs.size() + 1;
            o.treatment = QStringLiteral("T%1").arg(t + 1);
            o.value = 10.0 + 0.15 * t + std::sin(7.0 * i + 3.0 * t);
            obs.push_back(o);
        }
    const ComparisonResult r = TreatmentComparison::analyse(obs);
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(r.pairs.size(), 190);
    COMPARE_RELATIVE(r.studentizedRange, 5.3575115656475232, 1e-9);
    auto it = std::find_if(r.pairs.cbegin(), r.pairs.cend(), [&](const TukeyPair &pair) {
        return pair.first == first && pair.second == second;
    });
    QVERIFY(it != r.pairs.cend());
    COMPARE_RELATIVE(it->difference, difference, 1e-9);
    COMPARE_RELATIVE(it->lower, lower, 1e-9);
    COMPARE_RELATIVE(it->upper, upper, 1e-9);
    COMPARE_ABSOLUTE(it->p, p, 1e-6);
}

QTEST_GUILESS_MAIN(TestStudentizedRange)
#include "tst_studentizedrange.moc"
