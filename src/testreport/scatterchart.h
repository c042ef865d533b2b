// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "comparison/regression.h"

#include <QFont>
#include <QLocale>
#include <QRectF>
#include <QString>

#include <vector>

class QPainter;

namespace tarvek
{

// A scatter of points with the fitted line or parabola, as vector graphics.
struct ScatterChart {
    QString title;
    QString xLabel;
    QString yLabel;
    std::vector<double> xs;
    std::vector<double> ys;
    RegressionFit fit; // drawn over the points' x range when ok()
};

class ScatterChartPainter
{
public:
    // Draws `chart` into `area` (device units, `unit` of them a point) with `font`'s family,
    // the axis numbers in `locale`.
    static void paint(QPainter &painter, const QRectF &area, double unit, const ScatterChart &chart,
                      const QFont &font, const QLocale &locale);
    // Whether the points have an axis to go on: some, and from the least to the greatest of
    // each coordinate a finite span (-1e308 to 1e308 has none).
    static bool drawable(const ScatterChart &chart);
};

} // namespace tarvek
