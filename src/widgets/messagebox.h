// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/usermessage.h"

class QWidget;

namespace tarvek
{

// The program's one kind of message: modal, information icon, OK, caption "TARVEK".
// Afterwards the focus goes to the control named in the message, looked up in the
// parent's window.
void showUserMessage(QWidget *parent, const UserMessage &message);

} // namespace tarvek
