// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "comparison/comparisontypes.h"

#include <QStringList>
#include <QVector>

#include <vector>

namespace tarvek
{

// Tukey's test between treatment means and the letters that show its result.
class TukeyTest
{
public:
    // Every pair of `means` (treatment, n and mean filled, sorted by mean, decreasing) after
    // the analysis of variance's residual mean square and degrees of freedom: Tukey-Kramer's
    // |mi - mj| >= q(1 - alpha; k, df)·√(QMres/2·(1/ni + 1/nj)) separates the two, the
    // p-value from the studentized range. `q` receives q(1 - alpha; k, df).
    static QVector<TukeyPair> pairs(const QVector<TreatmentSummary> &means, double residualMs,
                                    int residualDf, double alpha, double *q);

    // The compact letter display of `count` treatments in the order of decreasing means, from
    // `separated` (count × count, row by row; only i < j is read): two treatments share a
    // letter exactly when they are not separated. Piepho's insert-absorb (2004) finds the
    // groups, so overlapping ones read "a", "ab", "b"; letters go to the groups in the order
    // their first treatment appears, the largest mean getting "a".
    static QStringList letters(int count, const std::vector<char> &separated);

    // The name of the n-th letter: a-z, then A-Z, then the same followed by a count of primes.
    static QString letterName(int index);
};

} // namespace tarvek
