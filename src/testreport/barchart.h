// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QLocale>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>

class QPainter;

namespace tarvek
{

// A chart of bars as vector graphics: one group of bars per category, one bar per series.
struct BarChart {
    QString title;
    QString xLabel;
    QString yLabel;
    QStringList categories;
    QStringList series;              // named in a legend when there are several
    QVector<QVector<double>> values; // [series][category]; NaN: no bar
    QVector<double> errors;          // optional, of the first series: a bar of ± that much
    QStringList labels;              // optional, above each category's bars (Tukey's letters)
};

class BarChartPainter
{
public:
    // Draws `chart` into `area` (device units, `unit` of them a point) with `font`'s family,
    // the axis numbers in `locale`.
    static void paint(QPainter &painter, const QRectF &area, double unit, const BarChart &chart,
                      const QFont &font, const QLocale &locale);
};

} // namespace tarvek
