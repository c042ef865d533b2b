// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/keystrokefilter.h"

namespace tarvek
{

bool KeystrokeFilter::accepts(QChar c, const QLocale &locale)
{
    const char16_t u = c.unicode();
    if (u == u'\b' || u == u',' || u == u'-' || (u >= u'0' && u <= u'9'))
        return true;
    const QString decimal = locale.decimalPoint();
    return decimal.size() == 1 && decimal.at(0) == c;
}

QString KeystrokeFilter::strip(const QString &text, const QLocale &locale, int *cursor)
{
    QString kept;
    kept.reserve(text.size());
    int newCursor = cursor ? *cursor : 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Backspace is a key, not content: it never stays in a field.
        if (c != u'\b' && accepts(c, locale))
            kept.append(c);
        else if (cursor && i < *cursor)
            --newCursor;
    }
    if (cursor)
        *cursor = newCursor;
    return kept;
}

} // namespace tarvek
