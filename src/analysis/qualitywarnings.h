// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/extraparameters.h"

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
        // The radar distance may differ from the plot length by this much, %, unless told
        // otherwise: slip moves by about (1 - slip) times a length error, so a few percent
        // already moves a lamp.
        static constexpr double kRadarDeviationPercent = 3;
        // A wheel's slip below this is negative: it travelled less than the plot length.
        static constexpr double kLowestSlipPercent = 0;
        // Fewer records than this make a run too short to trust its means.
        static constexpr double kFewestRecords = 10;
        // A shorter test time makes a run too short, s.
        static constexpr double kShortestTestTime = 5;
        // A larger share of records with a speed or a pull of exactly zero is a sensor
        // dropout, %.
        static constexpr double kZeroSharePercent = 20;
        // Diesel and its blends lie in this range, kg/L.
        static constexpr double kLightestFuel = 0.70;
        static constexpr double kHeaviestFuel = 0.95;
        // No wheeled tractor pulls more than this share of its weight, kgf/kg.
        static constexpr double kHighestPullToWeight = 0.8;
        // A wheel slipping more: it did not count, or the plot length is wrong, %.
        static constexpr double kHighestSlipPercent = 30;
        // The two wheels of one axle may differ by this many points of slip.
        static constexpr double kAxleSlipDifference = 5;
        // A force varying more is not a steady pull, %.
        static constexpr double kHighestForceCvPercent = 15;
        // The front axle's lead over the rear, %.
        static constexpr double kLowestLeadPercent = -5;
        static constexpr double kHighestLeadPercent = 10;
    };

    // What the checks need beside the row.
    struct Context {
        ExtraParameters extras;
        double radarTolerance = Limits::kRadarDeviationPercent; // %
    };

    // Texts in check order; empty when the run passes every check. Numbers in `locale`.
    static QStringList texts(const RunRow &row, const QLocale &locale);
    static QStringList texts(const RunRow &row, const QLocale &locale, const Context &context);

    // How many texts texts() would give, without writing them.
    static int count(const RunRow &row);
    static int count(const RunRow &row, const Context &context);

    // The texts as one CSV field or tooltip: joined by " | ".
    static QString joined(const QStringList &texts);
};

} // namespace tarvek
