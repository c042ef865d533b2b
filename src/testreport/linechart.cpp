// SPDX-License-Identifier: GPL-3.0-or-later
#include "testreport/linechart.h"

#include "testreport/barchart.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace tarvek
{

namespace
{

const QColor kLine(0x4c, 0x72, 0xb0);
const QColor kGrid(0xd8, 0xd8, 0xd8);
const QColor kSpan(0xf8, 0xef, 0xdc);

QFont sized(QFont font, double points, bool bold = false)
{
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

int decimalsOf(double step)
{
    int decimals = 0;
    while (decimals < 6 && std::abs(step * std::pow(10.0, decimals) -
                                    std::round(step * std::pow(10.0, decimals))) > 1e-6)
        ++decimals;
    return decimals;
}

// An axis from `low` to `high` widened to whole steps.
struct Axis {
    double low = 0;
    double high = 1;
    double step = 1;
    int decimals = 0;

    Axis(double from, double to)
    {
        if (!(to > from)) {
            from -= 1;
            to += 1;
        }
        step = BarChartPainter::tickStep(from, to);
        low = std::floor(from / step) * step;
        high = std::ceil(to / step) * step;
        decimals = decimalsOf(step);
    }
    QString text(double t, const QLocale &locale) const
    {
        return locale.toString(std::abs(t) < step / 1e6 ? 0.0 : t, 'f', decimals);
    }
};

} // namespace

void LineChartPainter::paint(QPainter &p, const QRectF &area, double unit, const LineChart &chart,
                             const QFont &font, const QLocale &locale)
{
    p.save();
    const QFont titleFont = sized(font, 10, true);
    const QFont labelFont = sized(font, 8.5);
    const QFont tickFont = sized(font, 7.5);
    const QFontMetricsF titleMetrics(titleFont, p.device());
    const QFontMetricsF labelMetrics(labelFont, p.device());
    const QFontMetricsF tickMetrics(tickFont, p.device());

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
    Axis x(std::min(0.0, xLow), xHigh);
    x.low = std::min(0.0, xLow);
    x.high = xHigh > x.low ? xHigh : x.low + 1;
    const Axis y(yLow, yHigh);
    // The right scale's own round numbers, placed where the left one has their values.
    const double factor = chart.rightFactor;
    const Axis r(y.low * factor, y.high * factor);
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
    const double titleHeight = titleMetrics.lineSpacing() + 3 * unit;
    // The same room beside every chart, so that the time axes of the charts of a page line
    // up; wider numbers than the room push the plot in.
    const double room =
        std::max(tickWidth, tickMetrics.horizontalAdvance(QStringLiteral("8.888,8")));
    const double left = area.left() + labelMetrics.lineSpacing() + room + 8 * unit;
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

    p.setPen(Qt::black);
    p.setFont(titleFont);
    p.drawText(QRectF(area.left(), area.top(), area.width(), titleHeight),
               Qt::AlignHCenter | Qt::AlignTop, chart.title);

    // Grid and numbers.
    p.setFont(tickFont);
    for (double t = y.low; t <= y.high + y.step / 2; t += y.step) {
        const double at = yOf(t);
        p.setPen(QPen(kGrid, 0.5 * unit));
        p.drawLine(QPointF(plot.left(), at), QPointF(plot.right(), at));
        p.setPen(Qt::black);
        const double baseline = at + tickMetrics.ascent() / 2 - tickMetrics.descent() / 2;
        const QString text = y.text(t, locale);
        p.drawText(QPointF(plot.left() - 3 * unit - tickMetrics.horizontalAdvance(text), baseline),
                   text);
    }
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
        p.setPen(QPen(kGrid, 0.5 * unit));
        p.drawLine(QPointF(at, plot.top()), QPointF(at, plot.bottom()));
        p.setPen(Qt::black);
        const QString text = x.text(t, locale);
        p.drawText(QPointF(at - tickMetrics.horizontalAdvance(text) / 2,
                           plot.bottom() + 3 * unit + tickMetrics.ascent()),
                   text);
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
    p.setFont(labelFont);
    p.drawText(QRectF(plot.left(), plot.bottom() + 4 * unit + tickMetrics.lineSpacing(),
                      plot.width(), labelMetrics.lineSpacing()),
               Qt::AlignHCenter | Qt::AlignTop, chart.xLabel);
    const auto upTheSide = [&](double at, const QString &text) {
        p.save();
        p.translate(at, plot.center().y());
        p.rotate(-90);
        p.drawText(QRectF(-plot.height() / 2 - 40 * unit, -labelMetrics.ascent(),
                          plot.height() + 80 * unit, labelMetrics.lineSpacing()),
                   Qt::AlignHCenter | Qt::AlignTop, text);
        p.restore();
    };
    upTheSide(area.left() + labelMetrics.ascent(), chart.yLabel);
    if (chart.rightFactor > 0)
        upTheSide(area.right() - labelMetrics.descent(), chart.rightLabel);
    p.restore();
}

} // namespace tarvek
