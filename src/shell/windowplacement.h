// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace tarvek
{

// Puts a top-level window in the middle of the available area of its screen.
void centreOnScreen(QWidget *window);

} // namespace tarvek
