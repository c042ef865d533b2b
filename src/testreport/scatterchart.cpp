// SPDX-License-Identifier: GPL-3.0-or-later
#include "testreport/scatterchart.h"

#include "testreport/chartframe.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tarvek
{

namespace
{

// The colours of the comparison window's scatter.
const QColor kPoints(0x4f, 0x81, 0xbd);
const QColor kCurve(0xc0, 0x50, 0x4d);
constexpr int kCurveSteps = 120;

// The range from `from` to `to`; a single value gets a step each side.
std::pair<double, double> widened(double from, double to)
{
    if (to > from)
        return {from, to};
    const double around = std::isfinite(from) ? from : 0;
    const double spread = around == 0 ? 1 : std::abs(around) * 0.1;
    return {around - spread, around + spread};
}

struct ScatterAxis : ChartAxis {
    explicit ScatterAxis(std::pair<double, double> range) : ChartAxis(range.first, range.second) {}
    // The frame a little wider than the outer ticks, so that no point sits on it.
    double first() const { return low - 0.03 * (high - low); }
    double last() const { return high + 0.03 * (high - low); }
    int ticks() const { return int(std::lround((high - low) / step)); }
    double tick(int i) const { return low + i * step; }
    QString text(int i, const QLocale &locale) const { return ChartAxis::text(tick(i), locale); }
};

double curveAt(const RegressionFit &fit, double x)
{
    return fit.a + fit.b * x + fit.c * x * x;
}

} // namespace

bool ScatterChartPainter::drawable(const ScatterChart &chart)
{
    const size_t n = std::min(chart.xs.size(), chart.ys.size());
    if (n == 0)
        return false;
    const auto [xLow, xHigh] = std::minmax_element(chart.xs.begin(), chart.xs.begin() + long(n));
    const auto [yLow, yHigh] = std::minmax_element(chart.ys.begin(), chart.ys.begin() + long(n));
    return std::isfinite(*xHigh - *xLow) && std::isfinite(*yHigh - *yLow);
}

void ScatterChartPainter::paint(QPainter &p, const QRectF &area, double unit,
                                const ScatterChart &chart, const QFont &font, const QLocale &locale)
{
    if (!drawable(chart))
        return;
    p.save();
    const ChartFrame frame(p, unit, font, 11);
    const QFontMetricsF &labelMetrics = frame.labelMetrics;
    const QFontMetricsF &tickMetrics = frame.tickMetrics;

    const size_t n = std::min(chart.xs.size(), chart.ys.size());
    double xLow = INFINITY;
    double xHigh = -INFINITY;
    double yLow = INFINITY;
    double yHigh = -INFINITY;
    for (size_t i = 0; i < n; ++i) {
        xLow = std::min(xLow, chart.xs[i]);
        xHigh = std::max(xHigh, chart.xs[i]);
        yLow = std::min(yLow, chart.ys[i]);
        yHigh = std::max(yHigh, chart.ys[i]);
    }
    // The curve over the points' x range; a parabola may turn beyond the points' y.
    std::vector<QPointF> curve;
    if (chart.fit.ok() && n > 0 && xHigh > xLow) {
        double low = yLow;
        double high = yHigh;
        for (int k = 0; k <= kCurveSteps; ++k) {
            const double x = xLow + (xHigh - xLow) * k / kCurveSteps;
            const double y = curveAt(chart.fit, x);
            curve.emplace_back(x, y);
            low = std::min(low, y);
            high = std::max(high, y);
        }
        // A curve that runs off past any axis is left out rather than the points with it.
        if (std::isfinite(high - low)) {
            yLow = low;
            yHigh = high;
        } else {
            curve.clear();
        }
    }
    const ScatterAxis xAxis(widened(n > 0 ? xLow : 0, n > 0 ? xHigh : 1));
    const ScatterAxis yAxis(widened(n > 0 ? yLow : 0, n > 0 ? yHigh : 1));

    double tickWidth = 0;
    for (int i = 0; i <= yAxis.ticks(); ++i)
        tickWidth = std::max(tickWidth, tickMetrics.horizontalAdvance(yAxis.text(i, locale)));
    const double titleHeight = frame.titleMetrics.lineSpacing() + 6 * unit;
    const double left = frame.plotLeft(area, tickWidth);
    const double right = area.right() - 4 * unit;
    const QRectF plot(left, area.top() + titleHeight, right - left,
                      area.height() - titleHeight - tickMetrics.lineSpacing() -
                          labelMetrics.lineSpacing() - 10 * unit);
    const auto at = [&](double x, double y) {
        return QPointF(
            plot.left() + (x - xAxis.first()) / (xAxis.last() - xAxis.first()) * plot.width(),
            plot.bottom() - (y - yAxis.first()) / (yAxis.last() - yAxis.first()) * plot.height());
    };

    frame.drawTitle(area, titleHeight, chart.title);

    // Grid and numbers; the x numbers thinned out where they would touch.
    p.setFont(frame.tickFont);
    for (int i = 0; i <= yAxis.ticks(); ++i)
        frame.drawYTick(plot, at(xAxis.low, yAxis.tick(i)).y(), yAxis.text(i, locale));
    double widest = 0;
    for (int i = 0; i <= xAxis.ticks(); ++i)
        widest = std::max(widest, tickMetrics.horizontalAdvance(xAxis.text(i, locale)));
    const double spacing = at(xAxis.low + xAxis.step, 0).x() - at(xAxis.low, 0).x();
    const int every = std::max(1, int(std::ceil((widest + 6 * unit) / spacing)));
    for (int i = 0; i <= xAxis.ticks(); ++i) {
        const double x = at(xAxis.tick(i), yAxis.low).x();
        frame.drawXGridLine(plot, x);
        if (i % every != 0)
            continue;
        p.setPen(Qt::black);
        p.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 2 * unit));
        frame.drawXTickText(x, plot.bottom(), xAxis.text(i, locale));
    }

    p.save();
    p.setClipRect(plot);
    p.setPen(QPen(kPoints.darker(140), 0.5 * unit));
    p.setBrush(kPoints);
    const double radius = 2.4 * unit;
    for (size_t i = 0; i < n; ++i)
        p.drawEllipse(at(chart.xs[i], chart.ys[i]), radius, radius);
    // Over the points, as the comparison window draws it: many runs would hide it.
    if (!curve.empty()) {
        QPainterPath path(at(curve.front().x(), curve.front().y()));
        for (size_t k = 1; k < curve.size(); ++k)
            path.lineTo(at(curve[k].x(), curve[k].y()));
        p.setPen(QPen(kCurve, 1.4 * unit));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    p.restore();

    p.setPen(QPen(Qt::black, 0.8 * unit));
    p.setBrush(Qt::NoBrush);
    p.drawRect(plot);

    frame.drawXLabel(plot, 5, chart.xLabel);
    frame.drawSideLabel(area.left() + labelMetrics.ascent(), plot, chart.yLabel);
    p.restore();
}

} // namespace tarvek
