// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>

class QWidget;

namespace tarvek
{

// What a window manager's title bar and side frames may take around a window.
constexpr int kTitleBarAllowance = 40;
constexpr int kSideFrameAllowance = 8;

// The client size a top-level window may have on its screen (the available area, less the
// frame around it); invalid when there is no screen.
QSize roomOnScreen(const QWidget *window);

// Puts a top-level window in the middle of the available area of its screen.
void centreOnScreen(QWidget *window);

} // namespace tarvek
