// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/descriptiontext.h"

namespace tarvek
{

namespace
{

// Control characters (C0, DEL, C1) and the Unicode line and paragraph separators.
bool forbidden(QChar c)
{
    return c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
}

QString nameOf(QChar c)
{
    switch (c.unicode()) {
    case '\n':
        return QStringLiteral("quebra de linha");
    case '\r':
        return QStringLiteral("retorno de carro");
    case '\t':
        return QStringLiteral("tabulação");
    case '\f':
        return QStringLiteral("quebra de página");
    default:
        return QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    }
}

} // namespace

std::optional<QString> DescriptionText::forbiddenCharacter(const QString &text)
{
    for (QChar c : text) {
        if (forbidden(c))
            return nameOf(c);
    }
    return std::nullopt;
}

QString DescriptionText::cleaned(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (forbidden(c))
            c = QLatin1Char(' ');
    }
    return out;
}

} // namespace tarvek
