// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>
#include <QString>

#include <utility>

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

// The size a window of its own opens at: the one it was left at, kept in the program's
// settings under a key (the designed one before there is any), never more than its screen
// holds; in the middle of the screen's free area the first time it shows.
class RememberedSize
{
public:
    RememberedSize(QString key, QSize designed) : m_key(std::move(key)), m_designed(designed) {}

    // From the window's constructor.
    void restore(QWidget *window) const;
    // From its showEvent(): placed the first time only, then where the user puts it.
    void placeOnce(QWidget *window);
    // From its hideEvent(), and from its destructor while it is still shown (the program
    // ending does not hide it first).
    void save(const QWidget *window) const;

private:
    QString m_key;
    QSize m_designed;
    bool m_placed = false;
};

} // namespace tarvek
