// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

// Answers every message box that comes up while it lives (OK, or Escape where there is no
// OK) and keeps what each said. A modal box is answered from inside its own event loop, so
// right after the click that showed it the messages are all there.
class MessageCatcher : public QObject
{
public:
    struct Message {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        bool modal;
        int buttons;
    };

    MessageCatcher()
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] { answerOpenBoxes(); });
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
    QStringList titles() const
    {
        QStringList out;
        for (const Message &m : m_messages)
            out << m.title;
        return out;
    }
    QList<QMessageBox::Icon> icons() const
    {
        QList<QMessageBox::Icon> out;
        for (const Message &m : m_messages)
            out << m.icon;
        return out;
    }

private:
    void answerOpenBoxes()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (!box || !box->isVisible())
                continue;
            m_messages.append({box->windowTitle(), box->text(), box->icon(), box->isModal(),
                               int(box->buttons().size())});
            if (QAbstractButton *ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->reject();
        }
    }

    QTimer m_timer;
    QList<Message> m_messages;
};
