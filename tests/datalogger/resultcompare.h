// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datalogger/importresult.h"
#include "model/testtable.h"

#include <QList>
#include <QString>
#include <QTest>

#include <cmath>
#include <cstring>

using namespace tarvek;

namespace ResultCompare
{

inline QList<int> runList(const ImportResult &result)
{
    QList<int> list;
    for (qint16 run : result.runList)
        list << run;
    return list;
}

inline QList<qint64> skippedLineNumbers(const ImportResult &result)
{
    return QList<qint64>(result.skippedLineNumbers.begin(), result.skippedLineNumbers.end());
}

// Sums added up in another order may differ in their last bits, nothing more.
inline bool closeSums(double a, double b)
{
    return a == b || std::fabs(a - b) <= 1e-9 * std::max(std::fabs(a), std::fabs(b));
}

// The spreads merged from pieces against one pass: the zero counts exactly, means and sums of
// squared deviations within rounding.
inline bool sameSpread(const RunAccumulators &e, const RunAccumulators &a)
{
    if (e.nvelzero != a.nvelzero || e.nforcazero != a.nforcazero)
        return false;
    const auto close = [](const SignalSpread &x, const SignalSpread &y) {
        return closeSums(x.mean, y.mean) && closeSums(x.m2, y.m2);
    };
    return close(e.velspread, a.velspread) && close(e.forcaspread, a.forcaspread) &&
           close(e.potspread, a.potspread);
}

// Empty when `actual` is what one sequential pass (`expected`) gives: everything
// exactly, the sums within rounding.
inline QString difference(const ImportResult &expected, const ImportResult &actual)
{
    if (expected.ok != actual.ok || expected.cancelled != actual.cancelled)
        return QStringLiteral("ok/cancelled differ");
    if (runList(expected) != runList(actual))
        return QStringLiteral("run lists differ: %1 entries against %2")
            .arg(expected.runList.size())
            .arg(actual.runList.size());
    if (expected.records != actual.records || expected.skippedLines != actual.skippedLines ||
        expected.outOfRange != actual.outOfRange)
        return QStringLiteral("counts differ: %1/%2/%3 against %4/%5/%6")
            .arg(expected.records)
            .arg(expected.skippedLines)
            .arg(expected.outOfRange)
            .arg(actual.records)
            .arg(actual.skippedLines)
            .arg(actual.outOfRange);
    if (expected.skippedLineNumbers != actual.skippedLineNumbers)
        return QStringLiteral("skipped line numbers differ");
    if (expected.runs.size() != actual.runs.size())
        return QStringLiteral("table sizes differ");
    for (size_t r = 0; r < expected.runs.size(); ++r) {
        const RunAccumulators &e = expected.runs[r];
        const RunAccumulators &a = actual.runs[r];
        const bool exact = e.nmostras == a.nmostras && e.ultimacol1 == a.ultimacol1 &&
                           e.forcamin == a.forcamin && e.forcamax == a.forcamax &&
                           e.velmin == a.velmin && e.velmax == a.velmax && e.potmin == a.potmin &&
                           e.potmax == a.potmax;
        const bool sums =
            closeSums(e.somacol1, a.somacol1) && closeSums(e.somaforca, a.somaforca) &&
            closeSums(e.somacomb, a.somacomb) && closeSums(e.somavel, a.somavel) &&
            closeSums(e.somapulsosrde, a.somapulsosrde) &&
            closeSums(e.somapulsosrdd, a.somapulsosrdd) &&
            closeSums(e.somapulsosrte, a.somapulsosrte) &&
            closeSums(e.somapulsosrtd, a.somapulsosrtd) && closeSums(e.somapot, a.somapot);
        if (!exact || !sums)
            return QStringLiteral("run %1 differs").arg(r);
        if (!sameSpread(e, a))
            return QStringLiteral("run %1: spreads differ").arg(r);
    }
    return QString();
}

// Empty when both results hold the same bits: every count, list and accumulator.
inline QString bitDifference(const ImportResult &expected, const ImportResult &actual)
{
    if (const QString d = difference(expected, actual); !d.isEmpty())
        return d;
    for (size_t r = 0; r < expected.runs.size(); ++r) {
        if (std::memcmp(&expected.runs[r], &actual.runs[r], sizeof(RunAccumulators)) != 0)
            return QStringLiteral("run %1 differs in its last bits").arg(r);
    }
    return QString();
}

} // namespace ResultCompare
