// SPDX-License-Identifier: GPL-3.0-or-later
#include "testreport/chartframe.h"

#include "common/numbertext.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tarvek
{

namespace
{

const QColor kGrid(0xd8, 0xd8, 0xd8);

QFont sized(QFont font, double points, bool bold = false)
{
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace

ChartAxis::ChartAxis(double from, double to)
{
    step = ChartFrame::tickStep(from, to);
    // Values so large that the step is lost in their rounding (a signal of 1e17 with a few
    // units of spread) take a step they keep, so that counting from low to high ends.
    const double size = std::max(std::abs(from), std::abs(to));
    while (std::isfinite(size) && std::isfinite(step) && size + step == size)
        step *= 10;
    low = std::floor(from / step) * step;
    high = std::ceil(to / step) * step;
    decimals = ChartFrame::decimalsOf(step);
}

QString ChartAxis::text(double t, const QLocale &locale) const
{
    if (std::abs(t) < step / 1e6)
        t = 0.0;
    // Past six decimals every tick would read 0,000000; past 1e15 it would run across the
    // page: as many digits as tell the ticks apart, and a power of ten.
    if (t != 0 && (step >= 1e15 || step < 1e-6)) {
        const int digits = int(std::floor(std::log10(std::max(std::abs(low), std::abs(high))))) -
                           int(std::floor(std::log10(step))) + 1;
        return NumberText::powerOfTen(t, locale, std::clamp(digits, 1, 15));
    }
    return locale.toString(t, 'f', decimals);
}

ChartFrame::ChartFrame(QPainter &painter, double unit, const QFont &font, double titlePoints)
    : titleFont(sized(font, titlePoints, true)), labelFont(sized(font, 8.5)),
      tickFont(sized(font, 7.5)), titleMetrics(titleFont, painter.device()),
      labelMetrics(labelFont, painter.device()), tickMetrics(tickFont, painter.device()),
      m_painter(painter), m_unit(unit)
{
}

double ChartFrame::tickStep(double low, double high)
{
    const double range = high - low;
    if (!(range > 0) || !std::isfinite(range))
        return 1;
    const double rough = range / 5;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= rough)
            return factor * power;
    }
    return 10 * power;
}

int ChartFrame::decimalsOf(double step)
{
    int decimals = 0;
    while (decimals < 6 && std::abs(step * std::pow(10.0, decimals) -
                                    std::round(step * std::pow(10.0, decimals))) > 1e-6)
        ++decimals;
    return decimals;
}

double ChartFrame::plotLeft(const QRectF &area, double numbersWidth) const
{
    return area.left() + labelMetrics.lineSpacing() + numbersWidth + 8 * m_unit;
}

void ChartFrame::drawTitle(const QRectF &area, double height, const QString &title) const
{
    m_painter.setPen(Qt::black);
    m_painter.setFont(titleFont);
    m_painter.drawText(QRectF(area.left(), area.top(), area.width(), height),
                       Qt::AlignHCenter | Qt::AlignTop, title);
}

void ChartFrame::drawYTick(const QRectF &plot, double y, const QString &text) const
{
    m_painter.setPen(QPen(kGrid, 0.5 * m_unit));
    m_painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    m_painter.setPen(Qt::black);
    m_painter.drawText(QPointF(plot.left() - 3 * m_unit - tickMetrics.horizontalAdvance(text),
                               y + tickMetrics.ascent() / 2 - tickMetrics.descent() / 2),
                       text);
}

void ChartFrame::drawXGridLine(const QRectF &plot, double x) const
{
    m_painter.setPen(QPen(kGrid, 0.5 * m_unit));
    m_painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
}

void ChartFrame::drawXTickText(double x, double bottom, const QString &text) const
{
    m_painter.drawText(QPointF(x - tickMetrics.horizontalAdvance(text) / 2,
                               bottom + 3 * m_unit + tickMetrics.ascent()),
                       text);
}

double ChartFrame::drawXLabel(const QRectF &plot, double gap, const QString &label) const
{
    m_painter.setFont(labelFont);
    const double top = plot.bottom() + gap * m_unit + tickMetrics.lineSpacing();
    m_painter.drawText(QRectF(plot.left(), top, plot.width(), labelMetrics.lineSpacing()),
                       Qt::AlignHCenter | Qt::AlignTop, label);
    return top;
}

void ChartFrame::drawSideLabel(double at, const QRectF &plot, const QString &label) const
{
    m_painter.save();
    m_painter.translate(at, plot.center().y());
    m_painter.rotate(-90);
    m_painter.drawText(QRectF(-plot.height() / 2 - 40 * m_unit, -labelMetrics.ascent(),
                              plot.height() + 80 * m_unit, labelMetrics.lineSpacing()),
                       Qt::AlignHCenter | Qt::AlignTop, label);
    m_painter.restore();
}

} // namespace tarvek
