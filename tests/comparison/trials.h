// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Published data sets of the comparison tests, as observations in their documented order.

#include "comparison/comparisontypes.h"

#include <QString>
#include <QVector>

#include <initializer_list>
#include <utility>

namespace tarvek::trials
{

// Runs numbered from 1: `values` in order, the treatments in runs of the given lengths.
inline QVector<ComparisonObservation>
oneWay(std::initializer_list<double> values,
       std::initializer_list<std::pair<const char *, int>> treatments)
{
    QVector<ComparisonObservation> obs;
    auto v = values.begin();
    for (const auto &[name, count] : treatments)
        for (int i = 0; i < count; ++i) {
            ComparisonObservation o;
            o.run = obs.size() + 1;
            o.treatment = QString::fromUtf8(name);
            o.value = *v++;
            obs.push_back(o);
        }
    return obs;
}

// R's datasets::PlantGrowth, plant dry weight (g) under a control and two treatments,
// 10 plants each (after Dobson 1983), as R documents it.
inline QVector<ComparisonObservation> plantGrowth()
{
    return oneWay({4.17, 5.58, 5.18, 6.11, 4.50, 4.61, 5.17, 4.53, 5.33, 5.14,
                   4.81, 4.17, 4.41, 3.59, 5.87, 3.83, 6.03, 4.89, 4.32, 4.69,
                   6.31, 5.12, 5.54, 5.50, 5.37, 5.29, 4.92, 6.15, 5.80, 5.26},
                  {{"ctrl", 10}, {"trt1", 10}, {"trt2", 10}});
}

// R's datasets::chickwts, chick weight (g) after six weeks by feed: 10 to 14 chicks a feed.
inline QVector<ComparisonObservation> chickWeights()
{
    return oneWay({179, 160, 136, 227, 217, 168, 108, 124, 143, 140, 309, 229, 181, 141, 260,
                   203, 148, 169, 213, 257, 244, 271, 243, 230, 248, 327, 329, 250, 193, 271,
                   316, 267, 199, 171, 158, 248, 423, 340, 392, 339, 341, 226, 320, 295, 334,
                   322, 297, 318, 325, 257, 303, 315, 380, 153, 263, 242, 206, 344, 258, 368,
                   390, 379, 260, 404, 318, 352, 359, 216, 222, 283, 332},
                  {{"horsebean", 10},
                   {"linseed", 12},
                   {"soybean", 14},
                   {"sunflower", 12},
                   {"meatmeal", 11},
                   {"casein", 12}});
}

// Montgomery, Design and Analysis of Experiments, Example 4.1: yield of vascular grafts at
// four extrusion pressures (psi), one graft of each in each of six batches of resin.
inline QVector<ComparisonObservation> vascularGrafts()
{
    const double yields[4][6] = {{90.3, 89.2, 98.2, 93.9, 87.4, 97.9},
                                 {92.5, 89.5, 90.6, 94.7, 87.0, 95.8},
                                 {85.5, 90.8, 89.6, 86.2, 88.0, 93.4},
                                 {82.5, 89.5, 85.6, 87.4, 78.9, 90.7}};
    const char *pressures[4] = {"8500", "8700", "8900", "9100"};
    QVector<ComparisonObservation> obs;
    for (int p = 0; p < 4; ++p)
        for (int b = 0; b < 6; ++b) {
            ComparisonObservation o;
            o.run = obs.size() + 1;
            o.treatment = QString::fromUtf8(pressures[p]);
            o.block = QString::number(b + 1);
            o.value = yields[p][b];
            obs.push_back(o);
        }
    return obs;
}

inline QVector<ComparisonObservation> byName(const QString &name)
{
    if (name == QLatin1String("PlantGrowth"))
        return plantGrowth();
    if (name == QLatin1String("chickwts"))
        return chickWeights();
    return vascularGrafts();
}

} // namespace tarvek::trials
