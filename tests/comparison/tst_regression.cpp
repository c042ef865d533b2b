// SPDX-License-Identifier: GPL-3.0-or-later
#include "comparison/regression.h"

#include "closeto.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <vector>

using namespace tarvek;

namespace
{

// R's datasets::cars: speed (mph) and stopping distance (ft) of 50 cars (Ezekiel 1930).
const std::vector<double> speed = {4,  4,  7,  7,  8,  9,  10, 10, 10, 11, 11, 12, 12,
                                   12, 12, 13, 13, 13, 13, 14, 14, 14, 14, 15, 15, 15,
                                   16, 16, 17, 17, 17, 18, 18, 18, 18, 19, 19, 19, 20,
                                   20, 20, 20, 20, 22, 23, 24, 24, 24, 24, 25};
const std::vector<double> dist = {2,  10, 4,  22, 16, 10, 18, 26, 34, 17,  28, 14, 20,
                                  24, 28, 26, 34, 34, 46, 26, 36, 60, 80,  20, 26, 54,
                                  32, 40, 32, 40, 50, 42, 56, 76, 84, 36,  46, 68, 32,
                                  48, 52, 56, 64, 66, 54, 70, 92, 93, 120, 85};

} // namespace

class TestRegression : public QObject
{
    Q_OBJECT

private slots:
    void cars_data();
    void cars();
    void farFromZero();
    void equation_data();
    void equation();
    void errors_data();
    void errors();
};

void TestRegression::cars_data()
{
    QTest::addColumn<int>("degree");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("c");
    QTest::addColumn<double>("r2");

    // R 4.2: coef(lm(dist ~ speed, cars)) and summary(...)$r.squared
    QTest::newRow("straight line")
        << 1 << -17.579094890510895 << 3.9324087591240855 << 0.0 << 0.65107938075825089;
    // R 4.2: lm(dist ~ speed + I(speed^2), cars)
    QTest::newRow("second degree") << 2 << 2.470137785066298 << 0.91328761424258498
                                   << 0.099959302069843881 << 0.66733081652620951;
}

void TestRegression::cars()
{
    QFETCH(int, degree);
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, c);
    QFETCH(double, r2);
    const RegressionFit fit = Regression::fit(speed, dist, degree);
    QVERIFY2(fit.ok(), qPrintable(fit.error));
    QCOMPARE(fit.degree, degree);
    QCOMPARE(fit.n, 50);
    COMPARE_RELATIVE(fit.a, a, 1e-9);
    COMPARE_RELATIVE(fit.b, b, 1e-9);
    if (degree == 1)
        QCOMPARE(fit.c, 0.0);
    else
        COMPARE_RELATIVE(fit.c, c, 1e-9);
    COMPARE_RELATIVE(fit.rSquared, r2, 1e-9);
}

void TestRegression::farFromZero()
{
    // The cars with speed + 1000 (x as a run number or a day would be): the same curve,
    // moved. Normal equations in raw powers of x lose the digits here (x⁴ near 1e12).
    std::vector<double> shifted = speed;
    for (double &x : shifted)
        x += 1000.0;
    const double a = 2.470137785066298;
    const double b = 0.91328761424258498;
    const double c = 0.099959302069843881;
    const RegressionFit fit = Regression::fit(shifted, dist, 2);
    QVERIFY2(fit.ok(), qPrintable(fit.error));
    COMPARE_RELATIVE(fit.c, c, 1e-9);
    COMPARE_RELATIVE(fit.b, b - 2.0 * c * 1000.0, 1e-9);
    COMPARE_RELATIVE(fit.a, a - b * 1000.0 + c * 1e6, 1e-9);
    COMPARE_RELATIVE(fit.rSquared, 0.66733081652620951, 1e-9);
}

void TestRegression::equation_data()
{
    QTest::addColumn<QString>("xs");
    QTest::addColumn<QString>("ys");
    QTest::addColumn<int>("degree");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("text");

    const QString speeds = QStringLiteral("cars");
    QTest::newRow("cars line, pt_BR") << speeds << speeds << 1 << "pt_BR" << 4
                                      << QStringLiteral("y = \u221217,58 + 3,932\u00b7x");
    QTest::newRow("cars parabola, pt_BR")
        << speeds << speeds << 2 << "pt_BR" << 4
        << QStringLiteral("y = 2,470 + 0,9133\u00b7x + 0,09996\u00b7x\u00b2");
    // 0.09996 rounds up to a digit more: three digits read 0.100.
    QTest::newRow("cars parabola, en_US, 3 digits")
        << speeds << speeds << 2 << "en_US" << 3
        << QStringLiteral("y = 2.47 + 0.913\u00b7x + 0.100\u00b7x\u00b2");
    QTest::newRow("falling parabola")
        << "0 1 2 3 4"
        << "1 2.5 3 2.5 1" << 2 << "pt_BR" << 4
        << QStringLiteral("y = 1,000 + 2,000\u00b7x \u2212 0,5000\u00b7x\u00b2");
    // No group separator: a regional "12.346" would read as twelve.
    QTest::newRow("no grouping") << "0 1 2"
                                 << "12345.6 13345.6 14345.6" << 1 << "pt_BR" << 4
                                 << QStringLiteral("y = 12346 + 1000\u00b7x");
    // Coefficients past fixed decimals take a power of ten: a slope of 1.5e-300 is no zero,
    // nor one of 1.5e20 twenty-one digits.
    QTest::newRow("slope far below one")
        << "1e300 2e300 3e300"
        << "1 2 4" << 1 << "pt_BR" << 4
        << QStringLiteral("y = \u22120,6667 + "
                          "1,500\u00b710\u207b\u00b3\u2070\u2070\u00b7x");
    QTest::newRow("values far above one")
        << "1 2 3"
        << "1e20 2e20 4e20" << 1 << "en_US" << 4
        << QStringLiteral("y = \u22126.667\u00b710\u00b9\u2079 + 1.500\u00b710\u00b2\u2070\u00b7x");
    // Their squares are below the smallest double; the values are not the same for that.
    QTest::newRow("values near the smallest double")
        << "1 2 3"
        << "1e-300 2e-300 4e-300" << 1 << "pt_BR" << 4
        << QStringLiteral("y = \u22126,667\u00b710\u207b\u00b3\u2070\u00b9 + "
                          "1,500\u00b710\u207b\u00b3\u2070\u2070\u00b7x");
}

void TestRegression::equation()
{
    QFETCH(QString, xs);
    QFETCH(QString, ys);
    QFETCH(int, degree);
    QFETCH(QString, locale);
    QFETCH(int, digits);
    QFETCH(QString, text);
    std::vector<double> x = speed;
    std::vector<double> y = dist;
    if (xs != QLatin1String("cars")) {
        x.clear();
        y.clear();
        for (const QString &v : xs.split(u' '))
            x.push_back(v.toDouble());
        for (const QString &v : ys.split(u' '))
            y.push_back(v.toDouble());
    }
    const RegressionFit fit = Regression::fit(x, y, degree);
    QVERIFY2(fit.ok(), qPrintable(fit.error));
    QCOMPARE(Regression::equation(fit, QLocale(locale), digits), text);
}

void TestRegression::errors_data()
{
    QTest::addColumn<std::vector<double>>("x");
    QTest::addColumn<std::vector<double>>("y");
    QTest::addColumn<int>("degree");
    QTest::addColumn<QString>("error");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("line through two points")
        << std::vector<double>{1, 2} << std::vector<double>{3, 5} << 1
        << "a regressão de grau 1 precisa de 3 pontos (há 2)";
    QTest::newRow("parabola through three points")
        << std::vector<double>{1, 2, 3} << std::vector<double>{3, 5, 4} << 2
        << "a regressão de grau 2 precisa de 4 pontos (há 3)";
    QTest::newRow("points not computable left out")
        << std::vector<double>{1, 2, nan, 4} << std::vector<double>{3, 5, 4, nan} << 1
        << "a regressão de grau 1 precisa de 3 pontos (há 2)";
    QTest::newRow("x constant") << std::vector<double>{2, 2, 2, 2}
                                << std::vector<double>{1, 2, 3, 4} << 1 << "x é constante";
    QTest::newRow("parabola on two x values")
        << std::vector<double>{1, 1, 2, 2} << std::vector<double>{1, 2, 3, 4} << 2
        << "a regressão de grau 2 precisa de 3 valores distintos de x";
    QTest::newRow("y constant") << std::vector<double>{1, 2, 3} << std::vector<double>{5, 5, 5} << 1
                                << "y é constante";
    QTest::newRow("y too large") << std::vector<double>{1, 2, 3}
                                 << std::vector<double>{1e200, -1e200, 2e200} << 1
                                 << "os valores são grandes demais para a regressão";
    // Their sum, hence their mean, is past the largest double.
    QTest::newRow("x too large") << std::vector<double>{1e308, 1.5e308, 1.7e308}
                                 << std::vector<double>{1, 2, 4} << 1
                                 << "os valores são grandes demais para a regressão";
    QTest::newRow("degree 3") << std::vector<double>{1, 2, 3, 4, 5}
                              << std::vector<double>{1, 2, 3, 5, 4} << 3
                              << "grau de regressão 3 não previsto";
}

void TestRegression::errors()
{
    QFETCH(std::vector<double>, x);
    QFETCH(std::vector<double>, y);
    QFETCH(int, degree);
    QFETCH(QString, error);
    const RegressionFit fit = Regression::fit(x, y, degree);
    QVERIFY(!fit.ok());
    QCOMPARE(fit.error, error);
    QCOMPARE(Regression::equation(fit, QLocale(QLocale::Portuguese, QLocale::Brazil)), error);
}

QTEST_GUILESS_MAIN(TestRegression)
#include "tst_regression.moc"
