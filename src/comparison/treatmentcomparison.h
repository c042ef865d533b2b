// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "comparison/comparisontypes.h"

#include <QVector>

namespace tarvek
{

// The comparison of treatments on one index: analysis of variance, means with Tukey's test
// and its letters, and the checks on the residuals and the variances.
class TreatmentComparison
{
public:
    // Without blocks, a one-way analysis (treatments may have different counts; each needs 2
    // computable runs); runs without a computable value are left out and listed. With a
    // block on every run, randomised complete blocks: each treatment exactly once in each
    // block, with a computable value. Treatments are taken in the order they first appear;
    // the result depends only on the observations and alpha (0 < alpha < 1). An index that
    // cannot be analysed gives a result with `error` (in Portuguese) set.
    static ComparisonResult analyse(const QVector<ComparisonObservation> &observations,
                                    double alpha = 0.05);
};

} // namespace tarvek
