// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>

#include <vector>

namespace tarvek
{

// A least squares fit y = a + b·x (+ c·x²) over the runs.
struct RegressionFit {
    QString error; // not empty: no fit, and why
    int degree = 1;
    int n = 0; // points used
    double a = 0.0;
    double b = 0.0;
    double c = 0.0; // 0 for a straight line
    double rSquared = 0.0;

    bool ok() const { return error.isEmpty(); }
};

class Regression
{
public:
    // Degree 1 or 2. Points where x or y is not finite are left out. Needs degree + 2 points
    // (a residual degree of freedom), x taking degree + 1 distinct values and y not constant.
    // x is centred and scaled and the least squares problem solved by Householder's QR, so
    // an x far from zero (a run number, a date) loses no digits.
    static RegressionFit fit(const std::vector<double> &x, const std::vector<double> &y,
                             int degree);

    // "y = 1,23 + 4,56·x − 0,78·x²" in the locale's format, each coefficient to
    // `significantDigits` significant digits; an error text as it is.
    static QString equation(const RegressionFit &fit, const QLocale &locale,
                            int significantDigits = 4);
};

} // namespace tarvek
