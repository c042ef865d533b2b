// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/messagebox.h"

#include <QMessageBox>
#include <QWidget>

namespace tarvek
{

void showUserMessage(QWidget *parent, const UserMessage &message)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("TARVEK"), message.text,
                    QMessageBox::Ok, parent);
    box.exec();
    if (message.focus.isEmpty() || !parent)
        return;
    if (QWidget *target = parent->window()->findChild<QWidget *>(message.focus))
        target->setFocus(Qt::OtherFocusReason);
}

} // namespace tarvek
