// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtCharts/QChartView>

class QRubberBand;

namespace tarvek
{

// One plot of the run view. It does not change its own time range: Ctrl + wheel, a rubber band
// (Shift + drag, or drag with the right button) and dragging ask the window for a new range,
// which the window then gives to every plot, so that their time axes move together. Ctrl +
// drag marks a stretch the same way (stretchMarked()); the window's stretch is drawn shaded.
// The wheel alone scrolls the scroll area the plot is in.
class SignalChartView : public QChartView
{
    Q_OBJECT
public:
    explicit SignalChartView(QChart *chart, QWidget *parent = nullptr);

    // The time range shown, s.
    void setTimeRange(double from, double to);
    double timeFrom() const { return m_from; }
    double timeTo() const { return m_to; }
    // The time under a viewport x coordinate.
    double timeAt(double x) const;
    // Pixel columns of the plot area.
    int columns() const;
    // The stretch drawn over the plot, s (an end of infinity: to the end); from > to: none.
    void setStretch(double from, double to);

signals:
    void rangeRequested(double from, double to);
    void stretchMarked(double from, double to);
    void cursorMoved(double time);
    void resized();

protected:
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;

private:
    enum class Drag { None, Pan, Band, Stretch };

    double m_from = 0;
    double m_to = 1;
    Drag m_drag = Drag::None;
    QPoint m_pressAt;
    double m_pressFrom = 0;
    double m_pressTo = 1;
    QRubberBand *m_band = nullptr;
    double m_stretchFrom = 1;
    double m_stretchTo = 0;
};

} // namespace tarvek
