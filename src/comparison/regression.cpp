// SPDX-License-Identifier: GPL-3.0-or-later
#include "regression.h"

#include "common/numbertext.h"

#include <algorithm>
#include <cmath>

namespace tarvek
{

namespace
{

// Least squares solution of A·beta = y by Householder reflections; A is n × p by columns,
// overwritten. False when a column is (numerically) a combination of the ones before it.
bool solveQr(std::vector<std::vector<double>> &A, std::vector<double> y, std::vector<double> &beta)
{
    const size_t n = y.size();
    const size_t p = A.size();
    for (size_t k = 0; k < p; ++k) {
        std::vector<double> &col = A[k];
        double colNorm = 0.0;
        for (size_t i = 0; i < n; ++i)
            colNorm += col[i] * col[i];
        double norm = 0.0;
        for (size_t i = k; i < n; ++i)
            norm += col[i] * col[i];
        norm = std::sqrt(norm);
        if (!(norm > 1e-10 * std::sqrt(colNorm)))
            return false;
        const double alpha = col[k] > 0 ? -norm : norm;
        // v = col[k..] - alpha·e1, kept in col[k..]
        col[k] -= alpha;
        double vv = 0.0;
        for (size_t i = k; i < n; ++i)
            vv += col[i] * col[i];
        auto reflect = [&](std::vector<double> &target) {
            double dot = 0.0;
            for (size_t i = k; i < n; ++i)
                dot += col[i] * target[i];
            const double f = 2.0 * dot / vv;
            for (size_t i = k; i < n; ++i)
                target[i] -= f * col[i];
        };
        for (size_t j = k + 1; j < p; ++j)
            reflect(A[j]);
        reflect(y);
        // R's diagonal; the column below it is no longer needed.
        col[k] = alpha;
    }
    beta.assign(p, 0.0);
    for (size_t k = p; k-- > 0;) {
        double s = y[k];
        for (size_t j = k + 1; j < p; ++j)
            s -= A[j][k] * beta[j];
        beta[k] = s / A[k][k];
    }
    return true;
}

QString number(double value, const QLocale &locale, int digits)
{
    QLocale l = locale;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    const double magnitude = std::fabs(value);
    // Past what fixed decimals show: a slope of 1e-298 is no zero, 1e300 no 301 digits.
    if (magnitude > 0.0 &&
        (magnitude >= 1e15 || digits - 1 - int(std::floor(std::log10(magnitude))) > 15))
        return NumberText::powerOfTen(magnitude, l, digits);
    int decimals = 0;
    if (magnitude > 0.0) {
        decimals = digits - 1 - int(std::floor(std::log10(magnitude)));
        // 0.09996 to three digits is 0.100, not 0.1000.
        const double scaled = std::round(magnitude * std::pow(10.0, decimals));
        if (scaled >= std::pow(10.0, digits))
            --decimals;
    }
    return l.toString(magnitude, 'f', std::clamp(decimals, 0, 15));
}

} // namespace

RegressionFit Regression::fit(const std::vector<double> &xs, const std::vector<double> &ys,
                              int degree)
{
    RegressionFit fit;
    fit.degree = degree;
    std::vector<double> x;
    std::vector<double> y;
    for (size_t i = 0; i < std::min(xs.size(), ys.size()); ++i) {
        if (std::isfinite(xs[i]) && std::isfinite(ys[i])) {
            x.push_back(xs[i]);
            y.push_back(ys[i]);
        }
    }
    const int n = int(x.size());
    fit.n = n;
    if (degree != 1 && degree != 2) {
        fit.error = QStringLiteral("grau de regressão %1 não previsto").arg(degree);
        return fit;
    }
    if (n < degree + 2) {
        fit.error = QStringLiteral("a regressão de grau %1 precisa de %2 pontos (há %3)")
                        .arg(degree)
                        .arg(degree + 2)
                        .arg(n);
        return fit;
    }
    std::vector<double> distinct = x;
    std::sort(distinct.begin(), distinct.end());
    const int distinctCount = int(std::unique(distinct.begin(), distinct.end()) - distinct.begin());
    if (distinctCount == 1) {
        fit.error = QStringLiteral("x é constante");
        return fit;
    }
    if (distinctCount < degree + 1) {
        fit.error = QStringLiteral("a regressão de grau %1 precisa de %2 valores distintos de x")
                        .arg(degree)
                        .arg(degree + 1);
        return fit;
    }
    double meanY = 0.0;
    for (double v : y)
        meanY += v;
    meanY /= n;
    double ssTotal = 0.0;
    double ySpread = 0.0;
    for (double v : y) {
        ssTotal += (v - meanY) * (v - meanY);
        ySpread = std::max(ySpread, std::fabs(v - meanY));
    }
    if (!std::isfinite(ssTotal)) {
        fit.error = QStringLiteral("os valores são grandes demais para a regressão");
        return fit;
    }
    if (!(ySpread > 0.0)) {
        fit.error = QStringLiteral("y é constante");
        return fit;
    }
    // The sums of squares over the spread of y: values near 1e-300 vary though their
    // squares are lost below the smallest double.
    ssTotal = 0.0;
    for (double v : y)
        ssTotal += ((v - meanY) / ySpread) * ((v - meanY) / ySpread);

    double meanX = 0.0;
    for (double v : x)
        meanX += v;
    meanX /= n;
    double scale = 0.0;
    for (double v : x)
        scale = std::max(scale, std::fabs(v - meanX));
    if (!std::isfinite(scale)) {
        fit.error = QStringLiteral("os valores são grandes demais para a regressão");
        return fit;
    }
    std::vector<std::vector<double>> A(degree + 1, std::vector<double>(n));
    for (int i = 0; i < n; ++i) {
        const double u = (x[i] - meanX) / scale;
        A[0][i] = 1.0;
        A[1][i] = u;
        if (degree == 2)
            A[2][i] = u * u;
    }
    std::vector<double> beta;
    if (!solveQr(A, y, beta)) {
        fit.error =
            QStringLiteral("os valores de x não permitem a regressão de grau %1").arg(degree);
        return fit;
    }
    const double gamma = degree == 2 ? beta[2] : 0.0;
    double ssResidual = 0.0;
    for (int i = 0; i < n; ++i) {
        const double u = (x[i] - meanX) / scale;
        const double r = (y[i] - (beta[0] + beta[1] * u + gamma * u * u)) / ySpread;
        ssResidual += r * r;
    }
    // y = b0 + b1·(x - m)/s + b2·(x - m)²/s², expanded in powers of x.
    fit.c = gamma / (scale * scale);
    fit.b = beta[1] / scale - 2.0 * gamma * meanX / (scale * scale);
    fit.a = beta[0] - beta[1] * meanX / scale + gamma * meanX * meanX / (scale * scale);
    fit.rSquared = 1.0 - ssResidual / ssTotal;
    if (!std::isfinite(fit.a) || !std::isfinite(fit.b) || !std::isfinite(fit.c) ||
        !std::isfinite(fit.rSquared))
        fit.error = QStringLiteral("os valores são grandes demais para a regressão");
    return fit;
}

QString Regression::equation(const RegressionFit &fit, const QLocale &locale, int significantDigits)
{
    if (!fit.ok())
        return fit.error;
    const QString minus = QStringLiteral("\u2212");
    auto term = [&](double value, const QString &power) {
        return (value < 0 ? QStringLiteral(" %1 ").arg(minus) : QStringLiteral(" + ")) +
               number(value, locale, significantDigits) + power;
    };
    QString text = QStringLiteral("y = ");
    if (fit.a < 0)
        text += minus;
    text += number(fit.a, locale, significantDigits);
    text += term(fit.b, QStringLiteral("\u00b7x"));
    if (fit.degree == 2)
        text += term(fit.c, QStringLiteral("\u00b7x\u00b2"));
    return text;
}

} // namespace tarvek
