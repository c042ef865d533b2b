// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QLocale>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

class QPainter;

namespace tarvek
{

// A signal over time as a vector line: its points (time, value) as few as the plot needs.
struct LineChart {
    QString title;
    QString xLabel;
    QString yLabel;
    QVector<QPointF> points;
    // A second scale on the right, the left one's values times `rightFactor` (0: none).
    double rightFactor = 0;
    QString rightLabel;
    // A span of time shaded behind the line (the stretch analysed); none when end <= start.
    double spanStart = 0;
    double spanEnd = 0;
};

class LineChartPainter
{
public:
    // Draws `chart` into `area` (device units, `unit` of them a point) with `font`'s family,
    // the axis numbers in `locale`.
    static void paint(QPainter &painter, const QRectF &area, double unit, const LineChart &chart,
                      const QFont &font, const QLocale &locale);
};

} // namespace tarvek
