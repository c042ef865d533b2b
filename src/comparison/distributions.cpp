// SPDX-License-Identifier: GPL-3.0-or-later
#include "distributions.h"

#define MATHLIB_STANDALONE
#include <Rmath.h>

namespace tarvek
{

double Distributions::fUpper(double f, double df1, double df2)
{
    return pf(f, df1, df2, 0, 0);
}

double Distributions::chiSquareUpper(double x, double df)
{
    return pchisq(x, df, 0, 0);
}

double Distributions::normalLower(double x)
{
    return pnorm(x, 0.0, 1.0, 1, 0);
}

double Distributions::normalUpper(double x, double mean, double sd)
{
    return pnorm(x, mean, sd, 0, 0);
}

double Distributions::normalQuantile(double p)
{
    return qnorm(p, 0.0, 1.0, 1, 0);
}

double Distributions::rangeUpper(double q, double means, double df)
{
    if (means == 2.0 && df < 2.0 && q >= 0.0)
        return 2.0 * pt(q / M_SQRT2, df, 0, 0);
    return ptukey(q, 1.0, means, df, 0, 0);
}

double Distributions::rangeQuantile(double p, double means, double df)
{
    if (means == 2.0 && df < 2.0)
        return M_SQRT2 * qt((1.0 + p) / 2.0, df, 1, 0);
    return qtukey(p, 1.0, means, df, 1, 0);
}

} // namespace tarvek
