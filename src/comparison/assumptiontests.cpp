// SPDX-License-Identifier: GPL-3.0-or-later
#include "assumptiontests.h"

#include "comparison/distributions.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace tarvek
{

namespace
{

// c[0] + c[1]·x + ... + c[n-1]·x^(n-1)
double poly(const double *c, int n, double x)
{
    double result = 0.0;
    for (int i = n - 1; i >= 0; --i)
        result = result * x + c[i];
    return result;
}

AssumptionTest notComputed(const QString &reason)
{
    AssumptionTest test;
    test.reason = reason;
    return test;
}

} // namespace

AssumptionTest AssumptionTests::shapiroWilk(std::vector<double> x)
{
    const int n = int(x.size());
    if (n < 3 || n > 5000)
        return notComputed(QStringLiteral("o teste de Shapiro-Wilk precisa de 3 a 5000 valores "
                                          "(há %1)")
                               .arg(n));
    std::sort(x.begin(), x.end());
    const double range = x[n - 1] - x[0];
    if (!std::isfinite(range))
        return notComputed(
            QStringLiteral("os valores são grandes demais para o teste de Shapiro-Wilk"));
    if (!(range > 0.0))
        return notComputed(QStringLiteral("todos os valores são iguais"));

    // The coefficients a[1..n/2] of the largest values (Royston 1992, as in AS R94).
    const int half = n / 2;
    std::vector<double> a(half + 1, 0.0);
    if (n == 3) {
        a[1] = std::sqrt(0.5);
    } else {
        static const double c1[] = {0.0, 0.221157, -0.147981, -2.07119, 4.434685, -2.706056};
        static const double c2[] = {0.0, 0.042981, -0.293762, -1.752461, 5.682633, -3.582633};
        std::vector<double> m(half + 1, 0.0);
        double summ2 = 0.0;
        for (int i = 1; i <= half; ++i) {
            m[i] = Distributions::normalQuantile((i - 0.375) / (n + 0.25));
            summ2 += m[i] * m[i];
        }
        summ2 *= 2.0;
        const double ssumm2 = std::sqrt(summ2);
        const double rsn = 1.0 / std::sqrt(double(n));
        const double a1 = poly(c1, 6, rsn) - m[1] / ssumm2;
        int first = 2;
        double fac;
        if (n > 5) {
            first = 3;
            const double a2 = -m[2] / ssumm2 + poly(c2, 6, rsn);
            fac = std::sqrt((summ2 - 2.0 * m[1] * m[1] - 2.0 * m[2] * m[2]) /
                            (1.0 - 2.0 * a1 * a1 - 2.0 * a2 * a2));
            a[2] = a2;
        } else {
            fac = std::sqrt((summ2 - 2.0 * m[1] * m[1]) / (1.0 - 2.0 * a1 * a1));
        }
        a[1] = a1;
        for (int i = first; i <= half; ++i)
            a[i] = -m[i] / fac;
    }

    // W as the squared correlation of the values with the coefficients, taken as 1 - W
    // from the centred sums so that a W near 1 keeps its digits; the values from the
    // smallest, in ranges, so that values far from zero keep theirs.
    double meanA = 0.0;
    double meanX = 0.0;
    auto coefficient = [&](int i) {
        const int j = n - 1 - i;
        if (i == j)
            return 0.0;
        return i < j ? -a[i + 1] : a[j + 1];
    };
    for (int i = 0; i < n; ++i) {
        meanA += coefficient(i);
        meanX += (x[i] - x[0]) / range;
    }
    meanA /= n;
    meanX /= n;
    double ssa = 0.0;
    double ssx = 0.0;
    double sax = 0.0;
    for (int i = 0; i < n; ++i) {
        const double da = coefficient(i) - meanA;
        const double dx = (x[i] - x[0]) / range - meanX;
        ssa += da * da;
        ssx += dx * dx;
        sax += da * dx;
    }
    const double root = std::sqrt(ssa * ssx);
    const double oneMinusW = (root - sax) * (root + sax) / (ssa * ssx);
    const double w = 1.0 - oneMinusW;

    AssumptionTest test;
    test.computed = true;
    test.statistic = w;
    if (n == 3) {
        // Exact for three values.
        const double pi6 = 6.0 / M_PI;
        const double stqr = M_PI / 3.0;
        test.p = std::max(0.0, pi6 * (std::asin(std::sqrt(w)) - stqr));
        return test;
    }
    double y = std::log(oneMinusW);
    double mu;
    double sigma;
    if (n <= 11) {
        static const double g[] = {-2.273, 0.459};
        static const double c3[] = {0.544, -0.39978, 0.025054, -6.714e-4};
        static const double c4[] = {1.3822, -0.77857, 0.062767, -0.0020322};
        const double gamma = poly(g, 2, n);
        if (y >= gamma) {
            test.p = 1e-99; // beyond the approximation: as small as it gets
            return test;
        }
        y = -std::log(gamma - y);
        mu = poly(c3, 4, n);
        sigma = std::exp(poly(c4, 4, n));
    } else {
        static const double c5[] = {-1.5861, -0.31082, -0.083751, 0.0038915};
        static const double c6[] = {-0.4803, -0.082676, 0.0030302};
        const double ln = std::log(double(n));
        mu = poly(c5, 4, ln);
        sigma = std::exp(poly(c6, 3, ln));
    }
    test.p = Distributions::normalUpper(y, mu, sigma);
    return test;
}

AssumptionTest AssumptionTests::bartlett(const std::vector<std::vector<double>> &groups,
                                         const QStringList &names)
{
    const int k = int(groups.size());
    if (k < 2)
        return notComputed(QStringLiteral("o teste de Bartlett precisa de 2 tratamentos"));
    double pooled = 0.0;
    double sumLog = 0.0;
    double sumInverse = 0.0;
    int totalDf = 0;
    for (int g = 0; g < k; ++g) {
        const std::vector<double> &values = groups[g];
        const int n = int(values.size());
        if (n == 0)
            return notComputed(
                QStringLiteral("o tratamento %1 não tem ensaio").arg(names.value(g)));
        if (n == 1)
            return notComputed(
                QStringLiteral("o tratamento %1 tem só 1 ensaio").arg(names.value(g)));
        double mean = 0.0;
        for (double v : values)
            mean += v;
        mean /= n;
        double ss = 0.0;
        for (double v : values)
            ss += (v - mean) * (v - mean);
        const double variance = ss / (n - 1);
        if (!std::isfinite(variance))
            return notComputed(
                QStringLiteral("os valores são grandes demais para o teste de Bartlett"));
        if (!(variance > 0.0))
            return notComputed(
                QStringLiteral("o tratamento %1 tem variância nula").arg(names.value(g)));
        pooled += ss;
        sumLog += (n - 1) * std::log(variance);
        sumInverse += 1.0 / (n - 1);
        totalDf += n - 1;
    }
    pooled /= totalDf;
    const double correction = 1.0 + (sumInverse - 1.0 / totalDf) / (3.0 * (k - 1));
    AssumptionTest test;
    test.computed = true;
    test.statistic = (totalDf * std::log(pooled) - sumLog) / correction;
    test.df = k - 1;
    test.p = Distributions::chiSquareUpper(test.statistic, k - 1);
    return test;
}

} // namespace tarvek
