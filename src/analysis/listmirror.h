#pragma once

#include <QStringList>

class QListWidget;

// Shows `items` in `list` with row `selected` (-1: none) chosen, without emitting the
// list's signals. The rows are rebuilt only when the texts changed.
void mirrorList(QListWidget *list, const QStringList &items, int selected);
