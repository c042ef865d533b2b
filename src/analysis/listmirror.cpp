#include "analysis/listmirror.h"

#include <QListWidget>
#include <QSignalBlocker>

void mirrorList(QListWidget *list, const QStringList &items, int selected)
{
    const QSignalBlocker blocker(list);
    bool same = list->count() == items.size();
    for (int i = 0; same && i < list->count(); ++i)
        same = list->item(i)->text() == items.at(i);
    if (!same) {
        list->clear();
        list->addItems(items);
    }
    if (selected >= 0 && selected < list->count()) {
        if (list->currentRow() != selected || !list->item(selected)->isSelected())
            list->setCurrentRow(selected);
    } else {
        list->clearSelection();
        list->setCurrentRow(-1);
    }
}
