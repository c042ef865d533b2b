// SPDX-License-Identifier: GPL-3.0-or-later
#include "testreport/linechart.h"

#include "testreport/chartframe.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace tarvek
{

namespace
{

const QColor kLine(0x4c, 0x72, 0xb0);
const QColor kSpan(0xf8, 0xef, 0xdc);

// An axis over `from` to `to`; a single value gets a unit each side, or a billionth of
// itself when a unit is lost in its rounding.
ChartAxis axisOver(double from, double to)
{
    if (!(to > from)) {
        const double pad = std::max(1.0, std::abs(from) * 1e-9);
        from -= pad;
        to += pad;
    }
    return ChartAxis(from, to);
}

} // namespace

void LineChartPainter::paint(QPainter &p, const QRectF &area, double unit, const LineChart &chart,
                             const QFont &font, const QLocale &locale)
{
    p.save();
    const ChartFrame frame(p, unit, font, 10);
    const QFontMetricsF &labelMetrics = frame.labelMetrics;
    const QFontMetricsF &tickMetrics = frame.tickMetrics;

    double xLow = 0;
    double xHigh = 0;
    double yLow = 0;
    double yHigh = 0;
    bool any = false;
    for (const QPointF &point : chart.points) {
        if (!std::isfinite(point.x()) || !std::isfinite(point.y()))
            continue;
        xLow = any ? std::min(xLow, point.x()) : point.x();
        xHigh = any ? std::max(xHigh, point.x()) : point.x();
        yLow = any ? std::min(yLow, point.y()) : point.y();
        yHigh = any ? std::max(yHigh, point.y()) : point.y();
        any = true;
    }
    // Time from 0 to the last record, the run's whole length and no more.
    ChartAxis x = axisOver(std::min(0.0, xLow), xHigh);
    x.low = std::min(0.0, xLow);
    x.high = xHigh > x.low ? xHigh : x.low + 1;
    const ChartAxis y = axisOver(yLow, yHigh);
    // The right scale's own round numbers, placed where the left one has their values.
    const double factor = chart.rightFactor;
    const ChartAxis r = axisOver(y.low * factor, y.high * factor);
    const auto onRight = [&](double t) {
        return factor > 0 && t >= y.low * factor - r.step / 1e6 &&
               t <= y.high * factor + r.step / 1e6;
    };
    double tickWidth = 0;
    double rightWidth = 0;
    for (double t = y.low; t <= y.high + y.step / 2; t += y.step)
        tickWidth = std::max(tickWidth, tickMetrics.horizontalAdvance(y.text(t, locale)));
    for (double t = r.low; factor > 0 && t <= r.high + r.step / 2; t += r.step) {
        if (onRight(t))
            rightWidth = std::max(rightWidth, tickMetrics.horizontalAdvance(r.text(t, locale)));
    }
    const double titleHeight = frame.titleMetrics.lineSpacing() + 3 * unit;
    // The same room beside every chart, so that the time axes of the charts of a page line
    // up; wider numbers than the room push the plot in.
    const double room =
        std::max(tickWidth, tickMetrics.horizontalAdvance(QStringLiteral("8.888,8")));
    const double left = frame.plotLeft(area, room);
    const double right =
        area.right() - labelMetrics.lineSpacing() - std::max(rightWidth, room) - 8 * unit;
    const QRectF plot(left, area.top() + titleHeight, right - left,
                      area.height() - titleHeight - tickMetrics.lineSpacing() -
                          labelMetrics.lineSpacing() - 8 * unit);
    const auto xOf = [&](double v) {
        return plot.left() + (v - x.low) / (x.high - x.low) * plot.width();
    };
    const auto yOf = [&](double v) {
        return plot.bottom() - (v - y.low) / (y.high - y.low) * plot.height();
    };

    frame.drawTitle(area, titleHeight, chart.title);

    // Grid and numbers.
    p.setFont(frame.tickFont);
    for (double t = y.low; t <= y.high + y.step / 2; t += y.step)
        frame.drawYTick(plot, yOf(t), y.text(t, locale));
    for (double t = r.low; factor > 0 && t <= r.high + r.step / 2; t += r.step) {
        if (!onRight(t))
            continue;
        const double at = yOf(t / factor);
        p.drawLine(QPointF(plot.right(), at), QPointF(plot.right() + 2 * unit, at));
        p.drawText(QPointF(plot.right() + 3 * unit,
                           at + tickMetrics.ascent() / 2 - tickMetrics.descent() / 2),
                   r.text(t, locale));
    }
    for (double t = std::ceil(x.low / x.step) * x.step; t <= x.high + x.step / 1e6; t += x.step) {
        const double at = xOf(t);
        frame.drawXGridLine(plot, at);
        p.setPen(Qt::black);
        frame.drawXTickText(at, plot.bottom(), x.text(t, locale));
    }

    // The stretch analysed, shaded under the line.
    if (chart.spanEnd > chart.spanStart) {
        const double from = xOf(std::max(chart.spanStart, x.low));
        const double to = xOf(std::min(chart.spanEnd, x.high));
        if (to > from)
            p.fillRect(QRectF(from, plot.top(), to - from, plot.height()), kSpan);
    }

    // The line, inside the plot.
    QPolygonF line;
    line.reserve(chart.points.size());
    for (const QPointF &point : chart.points) {
        if (std::isfinite(point.x()) && std::isfinite(point.y()))
            line << QPointF(xOf(point.x()), yOf(point.y()));
    }
    p.save();
    p.setClipRect(plot);
    p.setPen(QPen(kLine, 0.7 * unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(line);
    p.restore();

    p.setPen(QPen(Qt::black, 0.8 * unit));
    p.setBrush(Qt::NoBrush);
    p.drawRect(plot);

    // Axis labels: time under the plot, the units up the sides.
    frame.drawXLabel(plot, 4, chart.xLabel);
    frame.drawSideLabel(area.left() + labelMetrics.ascent(), plot, chart.yLabel);
    if (chart.rightFactor > 0)
        frame.drawSideLabel(area.right() - labelMetrics.descent(), plot, chart.rightLabel);
    p.restore();
}

} // namespace tarvek
