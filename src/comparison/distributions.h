// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tarvek
{

// The probability distributions of the treatment comparison, taken from R's standalone
// mathematics library so that the figures are those of a statistics package. Only this
// file's .cpp includes Rmath.h: its macros (pnorm, qnorm ...) stay out of the rest.
class Distributions
{
public:
    // Upper tail P(F > f) of Fisher's F with df1 and df2 degrees of freedom.
    static double fUpper(double f, double df1, double df2);
    // Upper tail P(X > x) of the chi-square with df degrees of freedom.
    static double chiSquareUpper(double x, double df);
    // Standard normal: lower tail, upper tail of N(mean, sd), and the quantile.
    static double normalLower(double x);
    static double normalUpper(double x, double mean, double sd);
    static double normalQuantile(double p);
    // Studentized range of `means` means with df degrees of freedom: upper tail P(Q > q) and
    // the quantile of the lower tail probability p (R's ptukey/qtukey, one range). The library
    // wants 2 df or more; with 1 df (2 treatments in 2 blocks) the range of two means is
    // √2·|t|, so Student's t with that df answers.
    static double rangeUpper(double q, double means, double df);
    static double rangeQuantile(double p, double means, double df);
};

} // namespace tarvek
