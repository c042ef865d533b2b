// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

// Closes every message box that comes up while it lives and keeps what each said.
class MessageCatcher : public QObject
{
public:
    struct Message {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        bool modal;
    };

    MessageCatcher()
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] { closeOpenBoxes(); });
        m_timer.start();
    }

    const QList<Message> &messages() const { return m_messages; }
    QStringList texts() const
    {
        QStringList out;
        for (const Message &m : m_messages)
            out << m.text;
        return out;
    }

private:
    void closeOpenBoxes()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (!box || !box->isVisible())
                continue;
            m_messages.append({box->windowTitle(), box->text(), box->icon(), box->isModal()});
            if (QAbstractButton *ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->reject();
        }
    }

    QTimer m_timer;
    QList<Message> m_messages;
};
