// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/listmirror.h"

#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>

#include <algorithm>

namespace tarvek
{

namespace
{

// Where `shown` and `items` differ: `removed` rows of `shown` from `first` on give way to
// `inserted` rows of `items`.
struct Change {
    qsizetype first = 0;
    qsizetype removed = 0;
    qsizetype inserted = 0;
};

Change changeBetween(const QStringList &shown, const QStringList &items)
{
    const qsizetype common = std::min(shown.size(), items.size());
    qsizetype head = 0;
    while (head < common && shown.at(head) == items.at(head))
        ++head;
    qsizetype tail = 0;
    while (tail < common - head &&
           shown.at(shown.size() - 1 - tail) == items.at(items.size() - 1 - tail))
        ++tail;
    return Change{head, shown.size() - head - tail, items.size() - head - tail};
}

} // namespace

template <typename Widget> void ListMirror::sync(Widget *widget, const QStringList &items)
{
    // Rows that came from elsewhere: what was kept no longer describes the widget.
    if (widget->count() != m_shown.size()) {
        widget->clear();
        m_shown.clear();
    }
    if (m_shown == items)
        return;
    const Change c = changeBetween(m_shown, items);
    if (c.removed > 0)
        widget->model()->removeRows(static_cast<int>(c.first), static_cast<int>(c.removed));
    if (c.inserted > 0)
        widget->insertItems(static_cast<int>(c.first), items.mid(c.first, c.inserted));
    m_shown = items;
}

void ListMirror::show(QListWidget *list, const QStringList &items, int selected)
{
    const QSignalBlocker blocker(list);
    sync(list, items);
    if (selected >= 0 && selected < list->count()) {
        if (list->currentRow() != selected || !list->item(selected)->isSelected())
            list->setCurrentRow(selected);
    } else {
        list->clearSelection();
        list->setCurrentRow(-1);
    }
}

void ListMirror::show(QComboBox *combo, const QStringList &items, int selected)
{
    const QSignalBlocker blocker(combo);
    // Into an empty box this picks the first item; the session says what is chosen.
    sync(combo, items);
    combo->setCurrentIndex(selected >= 0 && selected < combo->count() ? selected : -1);
}

} // namespace tarvek
