// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/controltext.h"

namespace tarvek
{

bool ControlText::forbidden(QChar c)
{
    return c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
}

QString ControlText::name(QChar c)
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

std::optional<QString> ControlText::firstForbidden(const QString &text)
{
    for (QChar c : text) {
        if (forbidden(c))
            return name(c);
    }
    return std::nullopt;
}

QString ControlText::cleaned(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (forbidden(c))
            c = QLatin1Char(' ');
    }
    return out;
}

} // namespace tarvek
