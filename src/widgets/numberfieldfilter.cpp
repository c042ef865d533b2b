// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/numberfieldfilter.h"

#include "common/keystrokefilter.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace tarvek
{

NumberFieldFilter::NumberFieldFilter(const QLocale &locale, QObject *parent)
    : QValidator(parent), m_rule(locale)
{
}

NumberFieldFilter *NumberFieldFilter::attach(QLineEdit *field, const QLocale &locale)
{
    auto *filter = new NumberFieldFilter(locale, field);
    field->setValidator(filter);
    field->installEventFilter(filter);
    return filter;
}

QValidator::State NumberFieldFilter::validate(QString &input, int &pos) const
{
    input = KeystrokeFilter::strip(input, m_rule, &pos);
    return Acceptable;
}

bool NumberFieldFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QValidator::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Shortcuts (copy, paste, undo, select all...) are not typed characters. Ctrl+Alt is
    // AltGr on some systems and does type characters.
    const Qt::KeyboardModifiers mods = key->modifiers();
    if (((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier)) || (mods & Qt::MetaModifier))
        return false;
    const QString text = key->text();
    if (text.isEmpty())
        return false; // arrows, Home, End, function keys
    for (const QChar c : text) {
        // Backspace, Delete, Tab, Return, Escape: editing and navigation keys.
        if (c.category() == QChar::Other_Control)
            return false;
    }
    for (const QChar c : text) {
        if (!KeystrokeFilter::accepts(c, m_rule))
            return true; // discarded before the field sees it
    }
    return false;
}

} // namespace tarvek
