// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/sessionscreen.h"

namespace tarvek
{

SessionScreen::SessionScreen(Session &session, QWidget *parent) : QFrame(parent), m_session(session)
{
}

} // namespace tarvek
