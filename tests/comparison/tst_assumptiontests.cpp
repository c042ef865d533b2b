// SPDX-License-Identifier: GPL-3.0-or-later
#include "comparison/assumptiontests.h"

#include "closeto.h"
#include "comparison/distributions.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace tarvek;

namespace
{

// The residuals of aov(weight ~ group, PlantGrowth), in R's order.
const std::vector<double> plantGrowthResiduals = {
    -0.86199999999999832, 0.54799999999999949,  0.14799999999999944,  1.0780000000000001,
    -0.53200000000000014, -0.42199999999999982, 0.13799999999999976,  -0.50199999999999989,
    0.29799999999999993,  0.10799999999999951,  0.1489999999999996,   -0.49099999999999999,
    -0.25099999999999983, -1.0710000000000002,  1.2090000000000003,   -0.83099999999999996,
    1.3690000000000004,   0.22899999999999962,  -0.34099999999999969, 0.029000000000000387,
    0.78399999999999959,  -0.40599999999999981, 0.014000000000000096, -0.02599999999999994,
    -0.15599999999999983, -0.23599999999999988, -0.60600000000000009, 0.62400000000000044,
    0.27399999999999991,  -0.26600000000000013};

// qnorm((i - 0.5)/5000) + 0.3·sin(i), i = 1..5000: the largest sample the test takes.
std::vector<double> largest()
{
    std::vector<double> x;
    for (int i = 1; i <= 5000; ++i)
        x.push_back(Distributions::normalQuantile((i - 0.5) / 5000) + 0.3 * std::sin(double(i)));
    return x;
}

} // namespace

class TestAssumptionTests : public QObject
{
    Q_OBJECT

private slots:
    void shapiroWilk_data();
    void shapiroWilk();
    void shapiroWilkFarFromZero();
    void shapiroWilkReasons_data();
    void shapiroWilkReasons();
    void bartlett();
    void bartlettReasons_data();
    void bartlettReasons();
};

void TestAssumptionTests::shapiroWilk_data()
{
    QTest::addColumn<std::vector<double>>("values");
    QTest::addColumn<double>("w");
    QTest::addColumn<double>("p");

    // W and p from R 4.2's shapiro.test, which runs the same algorithm (AS R94). Each size
    // band of the approximation has a row: 3 (exact p), 4-5, 6-11, 12 and more, 5000.
    QTest::newRow("n = 3") << std::vector<double>{1, 2, 4} << 0.96428571428571419
                           << 0.6368868450289632;
    QTest::newRow("n = 4") << std::vector<double>{2.1, 3.5, 3.9, 7.2} << 0.91197147440848503
                           << 0.49290968274205593;
    QTest::newRow("n = 5") << std::vector<double>{10, 11, 11.5, 14, 20} << 0.83833127726678291
                           << 0.16036188879902388;
    QTest::newRow("n = 6") << std::vector<double>{0.3, 1.2, 1.9, 2.2, 2.9, 4.8}
                           << 0.96582505195172363 << 0.86330722399985171;
    // Shapiro and Wilk's (1965) worked example, the weights (lb) of 11 men: W = 0.79.
    QTest::newRow("n = 11, Shapiro and Wilk's example")
        << std::vector<double>{148, 154, 158, 160, 161, 162, 166, 170, 182, 195, 236}
        << 0.78881469483538735 << 0.0067038140565029254;
    QTest::newRow("n = 10, PlantGrowth ctrl")
        << std::vector<double>{4.17, 5.58, 5.18, 6.11, 4.50, 4.61, 5.17, 4.53, 5.33, 5.14}
        << 0.95668149041173489 << 0.74747344382962133;
    QTest::newRow("n = 12") << std::vector<double>{4.2, 4.4, 4.9, 5.0, 5.1, 5.3,
                                                   5.4, 5.8, 6.0, 6.3, 7.1, 8.9}
                            << 0.88371882001621049 << 0.097823449406774732;
    QTest::newRow("n = 30, PlantGrowth residuals")
        << plantGrowthResiduals << 0.96606811887418476 << 0.43789859550620958;
    QTest::newRow("n = 5000") << largest() << 0.99988777780073768 << 0.99910708556018646;
}

void TestAssumptionTests::shapiroWilk()
{
    QFETCH(std::vector<double>, values);
    QFETCH(double, w);
    QFETCH(double, p);

    const AssumptionTest test = AssumptionTests::shapiroWilk(values);
    QVERIFY2(test.computed, qPrintable(test.reason));
    COMPARE_RELATIVE(test.statistic, w, 1e-9);
    COMPARE_ABSOLUTE(test.p, p, 1e-6);
    // The order of the values is not the test's business.
    std::reverse(values.begin(), values.end());
    std::rotate(values.begin(), values.begin() + values.size() / 3, values.end());
    COMPARE_RELATIVE(AssumptionTests::shapiroWilk(values).statistic, w, 1e-9);
}

void TestAssumptionTests::shapiroWilkFarFromZero()
{
    // Residuals around a large value (an index in its own units) have the same W.
    std::vector<double> shifted = plantGrowthResiduals;
    for (double &v : shifted)
        v += 1e9;
    COMPARE_RELATIVE(AssumptionTests::shapiroWilk(shifted).statistic, 0.96606811887418476, 1e-9);
}

void TestAssumptionTests::shapiroWilkReasons_data()
{
    QTest::addColumn<std::vector<double>>("values");
    QTest::addColumn<QString>("reason");

    QTest::newRow("two values") << std::vector<double>{1, 2}
                                << "o teste de Shapiro-Wilk precisa de 3 a 5000 valores (há 2)";
    std::vector<double> many = largest();
    many.push_back(0.5);
    QTest::newRow("5001 values") << many
                                 << "o teste de Shapiro-Wilk precisa de 3 a 5000 valores (há 5001)";
    QTest::newRow("all equal") << std::vector<double>{3, 3, 3, 3} << "todos os valores são iguais";
    QTest::newRow("range past the largest double")
        << std::vector<double>{-1e308, 0, 1e308}
        << "os valores são grandes demais para o teste de Shapiro-Wilk";
}

void TestAssumptionTests::shapiroWilkReasons()
{
    QFETCH(std::vector<double>, values);
    QFETCH(QString, reason);
    const AssumptionTest test = AssumptionTests::shapiroWilk(values);
    QVERIFY(!test.computed);
    QCOMPARE(test.reason, reason);
}

void TestAssumptionTests::bartlett()
{
    // R's datasets::InsectSprays, insects counted by spray, 12 plots each:
    // bartlett.test(count ~ spray, InsectSprays) gives K² = 25.96, df = 5, p = 9.085e-05.
    const std::vector<std::vector<double>> counts = {
        {10, 7, 20, 14, 14, 12, 10, 23, 17, 20, 14, 13},
        {11, 17, 21, 11, 16, 14, 17, 17, 19, 21, 7, 13},
        {0, 1, 7, 2, 3, 1, 2, 1, 3, 0, 1, 4},
        {3, 5, 12, 6, 4, 3, 5, 5, 5, 5, 2, 4},
        {3, 5, 3, 5, 3, 6, 1, 1, 3, 2, 6, 4},
        {11, 9, 15, 22, 15, 16, 13, 10, 26, 26, 24, 13}};
    const AssumptionTest test = AssumptionTests::bartlett(counts, {"A", "B", "C", "D", "E", "F"});
    QVERIFY2(test.computed, qPrintable(test.reason));
    COMPARE_RELATIVE(test.statistic, 25.959825320368687, 1e-9);
    QCOMPARE(test.df, 5);
    COMPARE_ABSOLUTE(test.p, 9.0851223329453131e-05, 1e-6);
    COMPARE_RELATIVE(test.p, 9.0851223329453131e-05, 1e-6);
}

void TestAssumptionTests::bartlettReasons_data()
{
    QTest::addColumn<std::vector<std::vector<double>>>("groups");
    QTest::addColumn<QString>("reason");

    QTest::newRow("one group") << std::vector<std::vector<double>>{{1, 2, 3}}
                               << "o teste de Bartlett precisa de 2 tratamentos";
    QTest::newRow("a group of one")
        << std::vector<std::vector<double>>{{1, 2, 3}, {4}} << "o tratamento B tem só 1 ensaio";
    QTest::newRow("an empty group")
        << std::vector<std::vector<double>>{{1, 2, 3}, {}} << "o tratamento B não tem ensaio";
    QTest::newRow("variance past the largest double")
        << std::vector<std::vector<double>>{{1, 2, 3}, {-1e200, 1e200}}
        << "os valores são grandes demais para o teste de Bartlett";
    QTest::newRow("no variance") << std::vector<std::vector<double>>{{1, 2, 3}, {4, 4}}
                                 << "o tratamento B tem variância nula";
}

void TestAssumptionTests::bartlettReasons()
{
    QFETCH(std::vector<std::vector<double>>, groups);
    QFETCH(QString, reason);
    const AssumptionTest test = AssumptionTests::bartlett(groups, {"A", "B"});
    QVERIFY(!test.computed);
    QCOMPARE(test.reason, reason);
}

QTEST_GUILESS_MAIN(TestAssumptionTests)
#include "tst_assumptiontests.moc"
