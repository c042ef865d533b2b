// SPDX-License-Identifier: GPL-3.0-or-later
#include "testreport/scatterchart.h"

#include "common/numbertext.h"
#include "testreport/barchart.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tarvek
{

namespace
{

// The colours of the comparison window's scatter.
const QColor kPoints(0x4f, 0x81, 0xbd);
const QColor kCurve(0xc0, 0x50, 0x4d);
const QColor kGrid(0xd8, 0xd8, 0xd8);
constexpr int kCurveSteps = 120;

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

// An axis from `low` to `high` widened to whole steps; a single value gets a step each side.
struct Axis {
    double low;
    double high;
    double step;
    int decimals;

    Axis(double from, double to)
    {
        if (!(to > from)) {
            const double around = std::isfinite(from) ? from : 0;
            const double spread = around == 0 ? 1 : std::abs(around) * 0.1;
            from = around - spread;
            to = around + spread;
        }
        step = BarChartPainter::tickStep(from, to);
        low = std::floor(from / step) * step;
        high = std::ceil(to / step) * step;
        decimals = decimalsOf(step);
    }
    // The frame a little wider than the outer ticks, so that no point sits on it.
    double first() const { return low - 0.03 * (high - low); }
    double last() const { return high + 0.03 * (high - low); }
    int ticks() const { return int(std::lround((high - low) / step)); }
    double tick(int i) const { return low + i * step; }
    QString text(int i, const QLocale &locale) const
    {
        const double t = std::abs(tick(i)) < step / 1e6 ? 0.0 : tick(i);
        // Past six decimals every tick would read 0,000000; past 1e15 it would run across the
        // page: as many digits as tell the ticks apart, and a power of ten.
        if (t != 0 && (step >= 1e15 || step < 1e-6)) {
            const int digits =
                int(std::floor(std::log10(std::max(std::abs(low), std::abs(high))))) -
                int(std::floor(std::log10(step))) + 1;
            return NumberText::powerOfTen(t, locale, std::clamp(digits, 1, 15));
        }
        return locale.toString(t, 'f', decimals);
    }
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
    const QFont titleFont = sized(font, 11, true);
    const QFont labelFont = sized(font, 8.5);
    const QFont tickFont = sized(font, 7.5);
    const QFontMetricsF titleMetrics(titleFont, p.device());
    const QFontMetricsF labelMetrics(labelFont, p.device());
    const QFontMetricsF tickMetrics(tickFont, p.device());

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
    const Axis xAxis(n > 0 ? xLow : 0, n > 0 ? xHigh : 1);
    const Axis yAxis(n > 0 ? yLow : 0, n > 0 ? yHigh : 1);

    double tickWidth = 0;
    for (int i = 0; i <= yAxis.ticks(); ++i)
        tickWidth = std::max(tickWidth, tickMetrics.horizontalAdvance(yAxis.text(i, locale)));
    const double titleHeight = titleMetrics.lineSpacing() + 6 * unit;
    const double left = area.left() + labelMetrics.lineSpacing() + tickWidth + 8 * unit;
    const double right = area.right() - 4 * unit;
    const QRectF plot(left, area.top() + titleHeight, right - left,
                      area.height() - titleHeight - tickMetrics.lineSpacing() -
                          labelMetrics.lineSpacing() - 10 * unit);
    const auto at = [&](double x, double y) {
        return QPointF(
            plot.left() + (x - xAxis.first()) / (xAxis.last() - xAxis.first()) * plot.width(),
            plot.bottom() - (y - yAxis.first()) / (yAxis.last() - yAxis.first()) * plot.height());
    };

    p.setPen(Qt::black);
    p.setFont(titleFont);
    p.drawText(QRectF(area.left(), area.top(), area.width(), titleHeight),
               Qt::AlignHCenter | Qt::AlignTop, chart.title);

    // Grid and numbers; the x numbers thinned out where they would touch.
    p.setFont(tickFont);
    for (int i = 0; i <= yAxis.ticks(); ++i) {
        const double y = at(xAxis.low, yAxis.tick(i)).y();
        p.setPen(QPen(kGrid, 0.5 * unit));
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        p.setPen(Qt::black);
        const QString text = yAxis.text(i, locale);
        p.drawText(QPointF(plot.left() - 3 * unit - tickMetrics.horizontalAdvance(text),
                           y + tickMetrics.ascent() / 2 - tickMetrics.descent() / 2),
                   text);
    }
    double widest = 0;
    for (int i = 0; i <= xAxis.ticks(); ++i)
        widest = std::max(widest, tickMetrics.horizontalAdvance(xAxis.text(i, locale)));
    const double spacing = at(xAxis.low + xAxis.step, 0).x() - at(xAxis.low, 0).x();
    const int every = std::max(1, int(std::ceil((widest + 6 * unit) / spacing)));
    for (int i = 0; i <= xAxis.ticks(); ++i) {
        const double x = at(xAxis.tick(i), yAxis.low).x();
        p.setPen(QPen(kGrid, 0.5 * unit));
        p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        if (i % every != 0)
            continue;
        p.setPen(Qt::black);
        p.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 2 * unit));
        const QString text = xAxis.text(i, locale);
        p.drawText(QPointF(x - tickMetrics.horizontalAdvance(text) / 2,
                           plot.bottom() + 3 * unit + tickMetrics.ascent()),
                   text);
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

    p.setFont(labelFont);
    const double xLabelTop = plot.bottom() + 5 * unit + tickMetrics.lineSpacing();
    p.drawText(QRectF(plot.left(), xLabelTop, plot.width(), labelMetrics.lineSpacing()),
               Qt::AlignHCenter | Qt::AlignTop, chart.xLabel);
    p.save();
    p.translate(area.left() + labelMetrics.ascent(), plot.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-plot.height() / 2 - 40 * unit, -labelMetrics.ascent(),
                      plot.height() + 80 * unit, labelMetrics.lineSpacing()),
               Qt::AlignHCenter | Qt::AlignTop, chart.yLabel);
    p.restore();
    p.restore();
}

} // namespace tarvek
