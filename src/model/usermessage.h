// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tarvek
{

// A message box the command wants shown, and the control that gets the focus after it.
struct UserMessage {
    QString text;
    QString focus;     // objectName; empty: leave the focus where it is
    bool done = false; // the command went ahead; the message says what it left undone
};

} // namespace tarvek
