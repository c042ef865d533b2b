// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "comparison/comparisontypes.h"

#include <vector>

namespace tarvek
{

// The checks on the assumptions of the analysis of variance.
class AssumptionTests
{
public:
    // Shapiro-Wilk's W and its p-value by Royston's approximation (algorithm AS R94, Applied
    // Statistics 44(4), 1995), for 3 to 5000 values in any order. Not computed (with the
    // reason) for fewer or more values, or when all are equal.
    static AssumptionTest shapiroWilk(std::vector<double> values);

    // Bartlett's test of equal variances between groups: K², k - 1 degrees of freedom and
    // the chi-square p-value. `names` gives each group's treatment for the reasons: every
    // group needs 2 values or more and a variance above zero; at least 2 groups.
    static AssumptionTest bartlett(const std::vector<std::vector<double>> &groups,
                                   const QStringList &names);
};

} // namespace tarvek
