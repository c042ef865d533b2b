// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSvgRenderer>
#include <QTimer>
#include <QWidget>

namespace tarvek
{

// "Form2": the picture shown while the program starts. Its timer runs from the moment
// the window is made and ticks once; then the main window is shown and the splash closes.
class SplashWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDefaultInterval = 2000; // ms

    explicit SplashWindow(int intervalMs = kDefaultInterval, QWidget *parent = nullptr);

    int intervalMs() const { return m_timer.interval(); }
    bool isTicking() const { return m_timer.isActive(); }

signals:
    // The splash time is over: show the main window now (the splash closes right after,
    // so the program never runs without a window).
    void finished();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void tick();

    QTimer m_timer;
    QSvgRenderer m_picture;
};

} // namespace tarvek
