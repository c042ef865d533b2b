// SPDX-License-Identifier: GPL-3.0-or-later
#include "comparison/sessioncomparison.h"

#include "analysis/extraindices.h"
#include "analysis/resultcolumns.h"
#include "comparison/treatmentcomparison.h"
#include "model/session.h"

#include <algorithm>
#include <cmath>

namespace tarvek
{

namespace
{

// The analysed runs, in the order of analysis; a run analysed again counts once.
QVector<int> analysedRuns(const Session &session)
{
    QVector<int> runs;
    std::vector<bool> seen(TestTable::kRunCount, false);
    for (const QString &text : session.lstboxflags) {
        bool ok = false;
        const int run = text.toInt(&ok);
        if (!ok || run < 0 || run >= TestTable::kRunCount || seen[static_cast<size_t>(run)])
            continue;
        seen[static_cast<size_t>(run)] = true;
        runs << run;
    }
    return runs;
}

const ResultColumn *comparable(const QByteArray &name)
{
    const ResultColumn *column = ResultColumns::named(name);
    return column && !column->isText() && column->rule != RunColumn::Run ? column : nullptr;
}

std::optional<double> valueOf(const Session &session, const ResultColumn &column, int run)
{
    const RunRow &row = session.table.row(run);
    const ExtraIndices extra = ExtraIndices::of(row, session.extras);
    return ResultColumns::value(column, ColumnSource{run, row, extra});
}

} // namespace

QList<QByteArray> SessionComparison::defaultIndices()
{
    std::vector<const ResultColumn *> panel;
    for (const ResultColumn &column : ResultColumns::all()) {
        if (column.onPanel())
            panel.push_back(&column);
    }
    std::sort(panel.begin(), panel.end(), [](const ResultColumn *a, const ResultColumn *b) {
        return a->tableFirst < b->tableFirst;
    });
    QList<QByteArray> names;
    for (const ResultColumn *column : panel)
        names << QByteArray(column->name);
    return names;
}

QList<QByteArray> SessionComparison::comparableIndices()
{
    QList<QByteArray> names;
    for (const ResultColumn &column : ResultColumns::all()) {
        if (comparable(column.name))
            names << QByteArray(column.name);
    }
    return names;
}

QVector<ComparisonObservation> SessionComparison::observations(const Session &session,
                                                               const QByteArray &index)
{
    QVector<ComparisonObservation> list;
    const ResultColumn *column = comparable(index);
    if (!column)
        return list;
    for (const int run : analysedRuns(session)) {
        if (!session.design.inDesign(run))
            continue;
        const auto r = static_cast<size_t>(run);
        list.push_back({run, session.design.tratamento[r], session.design.bloco[r],
                        valueOf(session, *column, run)});
    }
    return list;
}

QVector<IndexComparison> SessionComparison::compare(const Session &session,
                                                    const QList<QByteArray> &indices, double alpha)
{
    QVector<IndexComparison> all;
    for (const QByteArray &index : indices)
        all.push_back({index, TreatmentComparison::analyse(observations(session, index), alpha)});
    return all;
}

void SessionComparison::points(const Session &session, const QByteArray &x, const QByteArray &y,
                               const QVector<int> &runs, std::vector<double> *xs,
                               std::vector<double> *ys)
{
    const ResultColumn *xColumn = comparable(x);
    const ResultColumn *yColumn = comparable(y);
    if (!xColumn || !yColumn)
        return;
    for (const int run : runs.isEmpty() ? analysedRuns(session) : runs) {
        if (!TestTable::isValidRun(run))
            continue;
        const auto vx = valueOf(session, *xColumn, run);
        const auto vy = valueOf(session, *yColumn, run);
        if (vx && vy && std::isfinite(*vx) && std::isfinite(*vy)) {
            xs->push_back(*vx);
            ys->push_back(*vy);
        }
    }
}

RegressionFit SessionComparison::regression(const Session &session, const QByteArray &x,
                                            const QByteArray &y, int degree,
                                            const QVector<int> &runs)
{
    std::vector<double> xs;
    std::vector<double> ys;
    points(session, x, y, runs, &xs, &ys);
    return Regression::fit(xs, ys, degree);
}

} // namespace tarvek
