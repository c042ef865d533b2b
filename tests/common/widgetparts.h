// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

// The parts a compound widget is made of (a list's viewport and scroll bars, a combo box's
// own line edit) belong to that widget: a user reaches and hears them as that widget. A
// QScrollArea holding whole panes is no compound widget; its scroll bars are parts.
inline bool isPartOfAnother(const QWidget *w, const QWidget *top)
{
    if (qobject_cast<const QScrollBar *>(w))
        return true;
    for (const QWidget *p = w->parentWidget(); p && p != top; p = p->parentWidget()) {
        if (qobject_cast<const QComboBox *>(p))
            return true;
        if (qobject_cast<const QAbstractScrollArea *>(p) && !qobject_cast<const QScrollArea *>(p))
            return true;
    }
    return false;
}
