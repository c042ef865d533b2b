// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QRectF>
#include <QString>

class QPainter;

namespace tarvek
{

// An axis from `from` to `to` widened to whole round steps, its numbers shown with as many
// decimals as the step needs.
struct ChartAxis {
    double low;
    double high;
    double step;
    int decimals;

    ChartAxis(double from, double to);
    // `t`'s number; a tick a rounding error away from 0 shows as 0, not -0.
    QString text(double t, const QLocale &locale) const;
};

// What the report's charts draw alike around their plots: a bold title over them, numbers
// beside the grid lines, the axes' labels under and up the side, in `font`'s family with
// `unit` device units a point.
class ChartFrame
{
public:
    ChartFrame(QPainter &painter, double unit, const QFont &font, double titlePoints);

    // Round steps for an axis from `low` to `high`: 1, 2 or 5 times a power of ten, about five
    // of them.
    static double tickStep(double low, double high);
    // Decimals that show a step of `step` exactly enough.
    static int decimalsOf(double step);

    // The plot's left edge in `area`: room for the label up the side and numbers
    // `numbersWidth` wide.
    double plotLeft(const QRectF &area, double numbersWidth) const;

    // The title centred at the top of `area`, in a band `height` high.
    void drawTitle(const QRectF &area, double height, const QString &title) const;
    // A grid line across `plot` at `y` and its number on the left, in the tick font.
    void drawYTick(const QRectF &plot, double y, const QString &text) const;
    // A grid line down `plot` at `x`.
    void drawXGridLine(const QRectF &plot, double x) const;
    // A number centred under `x`, below `bottom`, in the tick font.
    void drawXTickText(double x, double bottom, const QString &text) const;
    // The x axis' label, `gap` points and a line of numbers under `plot`, in the label font;
    // returns its top.
    double drawXLabel(const QRectF &plot, double gap, const QString &label) const;
    // A label turned up the side of `plot`, its baseline `at` across.
    void drawSideLabel(double at, const QRectF &plot, const QString &label) const;

    const QFont titleFont;
    const QFont labelFont;
    const QFont tickFont;
    const QFontMetricsF titleMetrics;
    const QFontMetricsF labelMetrics;
    const QFontMetricsF tickMetrics;

private:
    QPainter &m_painter;
    const double m_unit;
};

} // namespace tarvek
