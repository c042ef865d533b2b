// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>

namespace tarvek
{

class Session;

// A screen of the main window (or its results panel) over the session. After a command
// it emits sessionChanged(); the window then re-applies the command states and asks every
// screen to refresh() itself from the session.
class SessionScreen : public QFrame
{
    Q_OBJECT
public:
    SessionScreen(Session &session, QWidget *parent);

    virtual void refresh() = 0;

signals:
    void sessionChanged();

protected:
    Session &m_session;
};

} // namespace tarvek
