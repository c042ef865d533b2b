// SPDX-License-Identifier: GPL-3.0-or-later
#include "signals/gui/signalchartview.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace tarvek
{

SignalChartView::SignalChartView(QChart *chart, QWidget *parent) : QChartView(chart, parent)
{
    setRubberBand(QChartView::NoRubberBand);
    setDragMode(QGraphicsView::NoDrag);
    setMouseTracking(true);
    setRenderHint(QPainter::Antialiasing, false);
    setCursor(Qt::CrossCursor);
}

void SignalChartView::setTimeRange(double from, double to)
{
    m_from = from;
    m_to = to;
}

int SignalChartView::columns() const
{
    const int width = static_cast<int>(chart()->plotArea().width());
    return width > 10 ? width : std::max(viewport()->width(), 100);
}

double SignalChartView::timeAt(double x) const
{
    const QRectF area = chart()->plotArea();
    if (area.width() <= 0)
        return m_from;
    const QPointF scene = mapToScene(QPoint(static_cast<int>(x), 0));
    const double share = (chart()->mapFromScene(scene).x() - area.left()) / area.width();
    return m_from + share * (m_to - m_from);
}

void SignalChartView::wheelEvent(QWheelEvent *event)
{
    const int steps = event->angleDelta().y();
    if (!(event->modifiers() & Qt::ControlModifier)) {
        // The wheel scrolls the page of plots around this one. Handed on rather than left
        // to propagate: Qt does not propagate a wheel event that did not come from the
        // system.
        for (QWidget *up = parentWidget(); up; up = up->parentWidget()) {
            auto *area = qobject_cast<QAbstractScrollArea *>(up);
            if (!area)
                continue;
            const QPointF at = area->viewport()->mapFromGlobal(event->globalPosition());
            QWheelEvent handed(at, event->globalPosition(), event->pixelDelta(),
                               event->angleDelta(), event->buttons(), event->modifiers(),
                               event->phase(), event->inverted(), event->source());
            QCoreApplication::sendEvent(area->viewport(), &handed);
            event->setAccepted(handed.isAccepted());
            return;
        }
        event->ignore();
        return;
    }
    if (steps == 0) {
        event->ignore();
        return;
    }
    // Ctrl + one notch in: 80 % of the span, about the time under the pointer.
    const double factor = std::pow(0.8, steps / 120.0);
    const double at = timeAt(event->position().x());
    emit rangeRequested(at - (at - m_from) * factor, at + (m_to - at) * factor);
    event->accept();
}

void SignalChartView::mousePressEvent(QMouseEvent *event)
{
    m_pressAt = event->pos();
    m_pressFrom = m_from;
    m_pressTo = m_to;
    const bool stretch =
        event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier);
    const bool band =
        stretch || event->button() == Qt::RightButton ||
        (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier));
    if (band) {
        m_drag = stretch ? Drag::Stretch : Drag::Band;
        if (!m_band)
            m_band = new QRubberBand(QRubberBand::Rectangle, viewport());
        const QRectF area = chart()->plotArea();
        m_band->setGeometry(
            QRect(m_pressAt.x(), static_cast<int>(area.top()), 1, static_cast<int>(area.height())));
        m_band->show();
    } else if (event->button() == Qt::LeftButton) {
        m_drag = Drag::Pan;
        setCursor(Qt::ClosedHandCursor);
    }
    event->accept();
}

void SignalChartView::mouseMoveEvent(QMouseEvent *event)
{
    emit cursorMoved(timeAt(event->pos().x()));
    if (m_drag == Drag::Pan) {
        const double width = chart()->plotArea().width();
        if (width > 0) {
            const double shift =
                (event->pos().x() - m_pressAt.x()) * (m_pressTo - m_pressFrom) / width;
            emit rangeRequested(m_pressFrom - shift, m_pressTo - shift);
        }
    } else if ((m_drag == Drag::Band || m_drag == Drag::Stretch) && m_band) {
        const QRectF area = chart()->plotArea();
        const int left = std::min(m_pressAt.x(), event->pos().x());
        const int right = std::max(m_pressAt.x(), event->pos().x());
        m_band->setGeometry(QRect(left, static_cast<int>(area.top()), std::max(right - left, 1),
                                  static_cast<int>(area.height())));
    }
    event->accept();
}

void SignalChartView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_drag == Drag::Band || m_drag == Drag::Stretch) {
        if (m_band)
            m_band->hide();
        const int left = std::min(m_pressAt.x(), event->pos().x());
        const int right = std::max(m_pressAt.x(), event->pos().x());
        // A click is no band.
        if (right - left > 3) {
            if (m_drag == Drag::Stretch)
                emit stretchMarked(timeAt(left), timeAt(right));
            else
                emit rangeRequested(timeAt(left), timeAt(right));
        }
    }
    m_drag = Drag::None;
    setCursor(Qt::CrossCursor);
    event->accept();
}

void SignalChartView::setStretch(double from, double to)
{
    m_stretchFrom = from;
    m_stretchTo = to;
    viewport()->update();
}

void SignalChartView::drawForeground(QPainter *painter, const QRectF &rect)
{
    QChartView::drawForeground(painter, rect);
    if (!(m_stretchFrom < m_stretchTo) || !(m_to > m_from))
        return;
    const QRectF area = chart()->mapToScene(chart()->plotArea()).boundingRect();
    const double scale = area.width() / (m_to - m_from);
    const double left = area.left() + (std::max(m_stretchFrom, m_from) - m_from) * scale;
    const double right = area.left() + (std::min(m_stretchTo, m_to) - m_from) * scale;
    if (right <= left)
        return;
    painter->save();
    QColor shade = palette().color(QPalette::Highlight);
    shade.setAlpha(50);
    painter->fillRect(QRectF(left, area.top(), right - left, area.height()), shade);
    painter->restore();
}

void SignalChartView::resizeEvent(QResizeEvent *event)
{
    QChartView::resizeEvent(event);
    emit resized();
}

} // namespace tarvek
