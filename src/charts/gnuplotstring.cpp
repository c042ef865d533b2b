// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/gnuplotstring.h"

namespace tarvek
{

QString GnuplotString::refusedCharacter(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n'))
            return QStringLiteral("quebra de linha");
        // A C string, and so a file name, ends there.
        if (c.unicode() == 0)
            return QStringLiteral("caractere nulo");
        // What Qt puts for bytes of a file name that are not UTF-8: the real bytes are lost,
        // and the name would be another file's.
        if (c.unicode() == 0xfffd)
            return QStringLiteral("caractere inválido em UTF-8");
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            return QStringLiteral("caractere inválido em UTF-8");
    }
    return QString();
}

QByteArray GnuplotString::quoted(const QString &text)
{
    if (!refusedCharacter(text).isEmpty())
        return QByteArray();
    const QByteArray bytes = text.toUtf8();
    if (!bytes.contains('\''))
        return '\'' + bytes + '\'';
    QByteArray out = "\"";
    for (const char c : bytes) {
        if (c == '\\' || c == '"' || c == '`')
            out += '\\';
        out += c;
    }
    return out + '"';
}

QString GnuplotString::refusalMessage(const QString &character)
{
    return QStringLiteral("O nome do arquivo contém um caractere que o gnuplot não aceita (%1).")
        .arg(character);
}

} // namespace tarvek
