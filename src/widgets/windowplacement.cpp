// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/windowplacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace tarvek
{

QSize roomOnScreen(const QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QSize();
    return screen->availableGeometry().size() - QSize(kSideFrameAllowance, kTitleBarAllowance);
}

void centreOnScreen(QWidget *window)
{
    QScreen *screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Before the first show the frame is not known yet; the client size is close enough.
    const QSize size = window->frameGeometry().size();
    QPoint topLeft = area.center() - QPoint(size.width() / 2, size.height() / 2);
    topLeft.setX(qMax(area.left(), topLeft.x()));
    topLeft.setY(qMax(area.top(), topLeft.y()));
    window->move(topLeft);
}

namespace
{

QSettings settings()
{
    return QSettings(QStringLiteral("tarvek"), QStringLiteral("tarvek"));
}

} // namespace

void RememberedSize::restore(QWidget *window) const
{
    QSize size = settings().value(m_key).toSize();
    if (!size.isValid() || size.isEmpty())
        size = m_designed;
    if (const QSize room = roomOnScreen(window); room.isValid())
        size = size.boundedTo(room);
    window->resize(size);
}

void RememberedSize::placeOnce(QWidget *window)
{
    if (m_placed)
        return;
    m_placed = true;
    centreOnScreen(window);
}

void RememberedSize::save(const QWidget *window) const
{
    QSettings s = settings();
    s.setValue(m_key, window->size());
}

} // namespace tarvek
