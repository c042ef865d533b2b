// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "comparison/comparisontypes.h"
#include "comparison/regression.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVector>

namespace tarvek
{

class Session;

// One index compared over the analysed runs of a session.
struct IndexComparison {
    QByteArray index; // the column's name, as analisar's CSV names it ("forcamed")
    ComparisonResult result;
};

// The comparison of treatments over a session: the analysed runs that the trial design gives a
// treatment, each index read as the results table and the CSV show it (not computable where
// they show nothing).
class SessionComparison
{
public:
    // The indices of the results panel, compared when none are named.
    static QList<QByteArray> defaultIndices();
    // The column names that can be compared (the number columns of the analysed runs), in CSV
    // order.
    static QList<QByteArray> comparableIndices();

    // The observations of `index` (a comparable column's name): one per analysed run with a
    // treatment, in the order of analysis. Empty for an unknown name.
    static QVector<ComparisonObservation> observations(const Session &session,
                                                       const QByteArray &index);

    // Each of `indices` compared at `alpha`; an index that cannot be analysed has its
    // result's error set, the others are analysed all the same.
    static QVector<IndexComparison> compare(const Session &session,
                                            const QList<QByteArray> &indices, double alpha);

    // The points (x, y) of two comparable columns over the analysed runs (all of them when
    // `runs` is empty, else those listed), where both are computable and finite.
    static void points(const Session &session, const QByteArray &x, const QByteArray &y,
                       const QVector<int> &runs, std::vector<double> *xs, std::vector<double> *ys);

    // `y` against `x` over those points, of degree 1 or 2.
    static RegressionFit regression(const Session &session, const QByteArray &x,
                                    const QByteArray &y, int degree, const QVector<int> &runs = {});
};

} // namespace tarvek
