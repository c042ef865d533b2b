// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QTimer>

#include <functional>

// Runs `action` inside the application's own event loop, as the program does, and tells
// whether the program then ended by itself (its last window closed) within `settleMs`.
inline bool programEnds(const std::function<void()> &action, int settleMs = 100)
{
    bool ended = true;
    QTimer stop;
    stop.setSingleShot(true);
    QObject::connect(&stop, &QTimer::timeout, [&] {
        ended = false;
        QCoreApplication::exit(0);
    });
    QTimer start;
    start.setSingleShot(true);
    QObject::connect(&start, &QTimer::timeout, [&] {
        action();
        stop.start(settleMs);
    });
    start.start(0);
    QApplication::exec();
    return ended;
}
