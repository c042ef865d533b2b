// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

class QComboBox;
class QListWidget;

namespace tarvek
{

// Keeps one list box or drop-down showing a session list. It remembers what it put in the
// widget, so an unchanged list costs nothing to check and a changed one costs only the rows
// that differ: runs are appended and taken out one at a time, and rebuilding thousands of
// rows for each would make a session's clicks cost the square of its runs.
// One mirror per widget; the widget's rows are changed only through it.
class ListMirror
{
public:
    // Shows `items` with row `selected` (-1: none) chosen. The widget's signals are held
    // back meanwhile, so the screen does not take this for the user's choice.
    void show(QListWidget *list, const QStringList &items, int selected);
    // -1 leaves nothing chosen, also after items are appended.
    void show(QComboBox *combo, const QStringList &items, int selected);

private:
    template <typename Widget> void sync(Widget *widget, const QStringList &items);

    // Shares the session's list while that is unchanged, which makes the check cheap.
    QStringList m_shown;
};

} // namespace tarvek
