// SPDX-License-Identifier: GPL-3.0-or-later
#include "testreport/barchart.h"

#include "testreport/chartframe.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tarvek
{

namespace
{

// The series' fills, told apart also in grey print.
const QColor kFills[] = {QColor(0x4c, 0x72, 0xb0), QColor(0xdd, 0x84, 0x52),
                         QColor(0x55, 0xa8, 0x68), QColor(0xc4, 0x4e, 0x52)};

} // namespace

void BarChartPainter::paint(QPainter &p, const QRectF &area, double unit, const BarChart &chart,
                            const QFont &font, const QLocale &locale)
{
    p.save();
    const ChartFrame frame(p, unit, font, 11);
    const QFontMetricsF &labelMetrics = frame.labelMetrics;
    const QFontMetricsF &tickMetrics = frame.tickMetrics;

    // The range, 0 always inside it, as the plotter's charts have it.
    double low = 0;
    double high = 0;
    for (const QVector<double> &values : chart.values) {
        for (int i = 0; i < values.size(); ++i) {
            const double v = values.at(i);
            if (!std::isfinite(v))
                continue;
            const double e = chart.errors.value(i, 0);
            const double spread = &values == &chart.values.first() && std::isfinite(e) ? e : 0;
            low = std::min(low, v - spread);
            high = std::max(high, v + spread);
        }
    }
    if (high == low)
        high = low + 1;
    const ChartAxis axis(low, high);
    const double step = axis.step;
    const double top = axis.high;
    const double bottom = axis.low;

    double tickWidth = 0;
    for (double t = bottom; t <= top + step / 2; t += step)
        tickWidth = std::max(tickWidth,
                             tickMetrics.horizontalAdvance(locale.toString(t, 'f', axis.decimals)));
    const bool legend = chart.series.size() > 1;
    const double titleHeight = frame.titleMetrics.lineSpacing() + 4 * unit;
    const double legendHeight = legend ? labelMetrics.lineSpacing() + 6 * unit : 0;
    const double left = frame.plotLeft(area, tickWidth);
    const double labelRoom = chart.labels.isEmpty() ? 0 : tickMetrics.lineSpacing();
    const QRectF plot(left, area.top() + titleHeight + labelRoom, area.right() - left - 4 * unit,
                      area.height() - titleHeight - labelRoom - legendHeight -
                          2 * tickMetrics.lineSpacing() - labelMetrics.lineSpacing() - 8 * unit);
    const auto yOf = [&](double v) {
        return plot.bottom() - (v - bottom) / (top - bottom) * plot.height();
    };

    frame.drawTitle(area, titleHeight, chart.title);

    // Grid and the y axis' numbers.
    p.setFont(frame.tickFont);
    for (double t = bottom; t <= top + step / 2; t += step)
        frame.drawYTick(plot, yOf(t), axis.text(t, locale));

    // The bars.
    const int categories = int(chart.categories.size());
    const int seriesCount = std::max(1, int(chart.values.size()));
    const double slot = categories > 0 ? plot.width() / categories : plot.width();
    const double groupWidth = slot * (seriesCount > 1 ? 0.8 : 0.5);
    const double barWidth = groupWidth / seriesCount;
    for (int s = 0; s < chart.values.size(); ++s) {
        const QVector<double> &values = chart.values.at(s);
        const QColor fill = kFills[s % 4];
        for (int c = 0; c < categories && c < values.size(); ++c) {
            const double v = values.at(c);
            if (!std::isfinite(v))
                continue;
            const double x = plot.left() + slot * c + (slot - groupWidth) / 2 + barWidth * s;
            const QRectF bar = QRectF(QPointF(x, yOf(std::max(v, 0.0))),
                                      QPointF(x + barWidth, yOf(std::min(v, 0.0))));
            p.fillRect(bar, fill);
            p.setPen(QPen(fill.darker(140), 0.5 * unit));
            p.drawRect(bar);
        }
    }
    // Error bars and labels over the first series.
    p.setPen(QPen(Qt::black, 0.8 * unit));
    for (int c = 0; c < categories; ++c) {
        const double v = chart.values.value(0).value(c, std::nan(""));
        if (!std::isfinite(v))
            continue;
        const double centre = plot.left() + slot * c + (slot - groupWidth) / 2 + barWidth / 2;
        double labelY = yOf(std::max(v, 0.0));
        const double e = chart.errors.value(c, 0);
        if (e > 0 && std::isfinite(e)) {
            const double cap = std::min(barWidth / 4, 4 * unit);
            p.drawLine(QPointF(centre, yOf(v - e)), QPointF(centre, yOf(v + e)));
            p.drawLine(QPointF(centre - cap, yOf(v + e)), QPointF(centre + cap, yOf(v + e)));
            p.drawLine(QPointF(centre - cap, yOf(v - e)), QPointF(centre + cap, yOf(v - e)));
            labelY = std::min(labelY, yOf(v + e));
        }
        const QString label = chart.labels.value(c);
        if (!label.isEmpty()) {
            p.setFont(frame.labelFont);
            p.drawText(
                QPointF(centre - labelMetrics.horizontalAdvance(label) / 2, labelY - 2 * unit),
                label);
        }
    }

    // Axes.
    p.setPen(QPen(Qt::black, 0.8 * unit));
    p.drawLine(plot.bottomLeft(), plot.topLeft());
    p.drawLine(QPointF(plot.left(), yOf(0)), QPointF(plot.right(), yOf(0)));
    p.drawRect(plot);

    // The categories under the axis, as many as fit side by side.
    p.setFont(frame.tickFont);
    double widest = 0;
    for (const QString &c : chart.categories)
        widest = std::max(widest, tickMetrics.horizontalAdvance(c));
    const int every = std::max(1, int(std::ceil((widest + 3 * unit) / std::max(slot, 1e-9))));
    for (int c = 0; c < categories; c += every) {
        const QString text = chart.categories.at(c);
        const double centre = plot.left() + slot * (c + 0.5);
        p.drawLine(QPointF(centre, plot.bottom()), QPointF(centre, plot.bottom() + 2 * unit));
        frame.drawXTickText(centre, plot.bottom(), text);
    }
    const double xLabelTop = frame.drawXLabel(plot, 4, chart.xLabel);
    // The y axis' label, turned up the side.
    frame.drawSideLabel(area.left() + labelMetrics.ascent(), plot, chart.yLabel);

    if (legend) {
        const double y = xLabelTop + labelMetrics.lineSpacing() + 4 * unit;
        double total = 0;
        for (const QString &name : chart.series)
            total += 14 * unit + labelMetrics.horizontalAdvance(name) + 12 * unit;
        double x = plot.center().x() - total / 2;
        for (int s = 0; s < chart.series.size(); ++s) {
            const QRectF sample(x, y + 1 * unit, 10 * unit, labelMetrics.ascent() - 1 * unit);
            p.fillRect(sample, kFills[s % 4]);
            x += 14 * unit;
            p.drawText(QPointF(x, y + labelMetrics.ascent()), chart.series.at(s));
            x += labelMetrics.horizontalAdvance(chart.series.at(s)) + 12 * unit;
        }
    }
    p.restore();
}

} // namespace tarvek
