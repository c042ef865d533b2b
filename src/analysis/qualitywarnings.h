// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QStringList>

namespace tarvek
{

struct RunRow;

// Checks of an analysed run's data that never change its results: each failed check is one
// Portuguese text for the status bar, the results table and the CSV.
class QualityWarnings
{
public:
    // Every threshold, here and nowhere else.
    struct Limits {
        // The radar distance may differ from the plot length by this much, %.
        static constexpr double kRadarDeviationPercent = 10;
        // A wheel's slip below this is negative: it travelled less than the plot length.
        static constexpr double kLowestSlipPercent = 0;
        // Fewer records than this make a run too short to trust its means.
        static constexpr double kFewestRecords = 10;
        // A shorter test time makes a run too short, s.
        static constexpr double kShortestTestTime = 5;
        // A larger share of records with a speed or a pull of exactly zero is a sensor
        // dropout, %.
        static constexpr double kZeroSharePercent = 20;
    };

    // Texts in check order; empty when the run passes every check. Numbers in `locale`.
    static QStringList texts(const RunRow &row, const QLocale &locale);

    // How many texts texts() would give, without writing them.
    static int count(const RunRow &row);

    // The texts as one CSV field or tooltip: joined by " | ".
    static QString joined(const QStringList &texts);
};

} // namespace tarvek
