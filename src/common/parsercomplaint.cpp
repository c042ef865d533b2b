// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/parsercomplaint.h"

#include <QRegularExpression>

namespace tarvek
{

QString ParserComplaint::inPortuguese(const QString &text)
{
    static const QRegularExpression missing(QStringLiteral("^Missing value after '(.*)'\\.$"));
    static const QRegularExpression unexpected(
        QStringLiteral("^Unexpected value after '(.*)'\\.$"));
    if (const auto m = missing.match(text); m.hasMatch())
        return QStringLiteral("Falta o valor da opção %1.").arg(m.captured(1));
    if (const auto m = unexpected.match(text); m.hasMatch())
        return QStringLiteral("A opção %1 não aceita valor.").arg(m.captured(1));
    return text;
}

} // namespace tarvek
