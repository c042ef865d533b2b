// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/numberfieldfilter.h"

#include "common/keystrokefilter.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace tarvek
{

NumberFieldFilter::NumberFieldFilter(const QLocale &locale, Sign sign, QObject *parent)
    : QValidator(parent), m_rule(locale), m_sign(sign)
{
}

NumberFieldFilter *NumberFieldFilter::attach(QLineEdit *field, const QLocale &locale, Sign sign)
{
    auto *filter = new NumberFieldFilter(locale, sign, field);
    field->setValidator(filter);
    field->installEventFilter(filter);
    return filter;
}

bool NumberFieldFilter::accepts(QChar c) const
{
    return KeystrokeFilter::accepts(c, m_rule) && (m_sign == Sign::Any || c != u'-');
}

QValidator::State NumberFieldFilter::validate(QString &input, int &pos) const
{
    input = KeystrokeFilter::strip(input, m_rule, &pos);
    return m_sign == Sign::NonNegative && input.contains(u'-') ? Invalid : Acceptable;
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
        if (!accepts(c))
            return true; // discarded before the field sees it
    }
    return false;
}

} // namespace tarvek
