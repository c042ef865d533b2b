// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/sessionvaluereader.h"

#include <cmath>
#include <limits>

namespace tarvek
{

namespace
{

QString typeName(QJsonValue::Type type)
{
    switch (type) {
    case QJsonValue::Null:
        return QStringLiteral("nulo");
    case QJsonValue::Bool:
        return QStringLiteral("verdadeiro ou falso");
    case QJsonValue::Double:
        return QStringLiteral("um número");
    case QJsonValue::String:
        return QStringLiteral("um texto");
    case QJsonValue::Array:
        return QStringLiteral("uma lista");
    case QJsonValue::Object:
        return QStringLiteral("um objeto");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("indefinido");
}

} // namespace

bool SessionValueReader::fail(const QString &text)
{
    if (error.isEmpty())
        error = text;
    return false;
}

bool SessionValueReader::wrongType(const QString &where, const QString &expected,
                                   const QJsonValue &v)
{
    return fail(QStringLiteral("o campo \"%1\" deveria ser %2, não %3")
                    .arg(where, expected, typeName(v.type())));
}

bool SessionValueReader::object(const QJsonObject &o, const char *key, const QString &where,
                                QJsonObject *out, bool *present)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (present)
        *present = !v.isUndefined() && !v.isNull();
    if (v.isUndefined() || v.isNull())
        return true;
    if (!v.isObject())
        return wrongType(where, QStringLiteral("um objeto"), v);
    *out = v.toObject();
    return true;
}

bool SessionValueReader::array(const QJsonObject &o, const char *key, const QString &where,
                               QJsonArray *out)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return true;
    if (!v.isArray())
        return wrongType(where, QStringLiteral("uma lista"), v);
    *out = v.toArray();
    return true;
}

bool SessionValueReader::text(const QJsonValue &v, const QString &where, QString *out)
{
    return textOf(
        v, [&where] { return where; }, out);
}

bool SessionValueReader::text(const QJsonObject &o, const char *key, const QString &where,
                              QString *out)
{
    return text(o.value(QLatin1String(key)), where, out);
}

bool SessionValueReader::lines(const QJsonObject &o, const char *key, const QString &where,
                               QString *out)
{
    return linesOf(
        o.value(QLatin1String(key)), [&where] { return where; }, out);
}

bool SessionValueReader::boolean(const QJsonObject &o, const char *key, const QString &where,
                                 bool *out)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return true;
    if (!v.isBool())
        return wrongType(where, QStringLiteral("verdadeiro ou falso"), v);
    *out = v.toBool();
    return true;
}

bool SessionValueReader::integer(const QJsonValue &v, const QString &where, qint64 min, qint64 max,
                                 qint64 *out)
{
    if (v.isUndefined())
        return true;
    const double d = v.toDouble();
    if (!v.isDouble() || std::floor(d) != d)
        return wrongType(where, QStringLiteral("um número inteiro"), v);
    if (d < static_cast<double>(min) || d > static_cast<double>(max))
        return fail(QStringLiteral("o campo \"%1\" vale %2, fora do intervalo de %3 a %4")
                        .arg(where, QString::number(d, 'g', 17), QString::number(min),
                             QString::number(max)));
    *out = static_cast<qint64>(d);
    return true;
}

bool SessionValueReader::integer(const QJsonObject &o, const char *key, const QString &where,
                                 qint64 min, qint64 max, qint64 *out)
{
    return integer(o.value(QLatin1String(key)), where, min, max, out);
}

bool SessionValueReader::number(const QJsonValue &v, const QString &where, double *out)
{
    if (v.isDouble()) {
        *out = v.toDouble();
        return true;
    }
    if (v.isString()) {
        const QString s = v.toString();
        if (s == QLatin1String("nan")) {
            *out = std::numeric_limits<double>::quiet_NaN();
            return true;
        }
        if (s == QLatin1String("inf") || s == QLatin1String("-inf")) {
            *out = s.startsWith(QLatin1Char('-')) ? -std::numeric_limits<double>::infinity()
                                                  : std::numeric_limits<double>::infinity();
            return true;
        }
        if (s == QLatin1String("-0")) {
            *out = -0.0;
            return true;
        }
    }
    return wrongType(where, QStringLiteral("um número"), v);
}

bool SessionValueReader::number(const QJsonObject &o, const char *key, const QString &where,
                                double *out)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isUndefined() || number(v, where, out);
}

QString SessionValueReader::field(const char *a, const char *b)
{
    return QString::fromUtf8(a) + QLatin1Char('.') + QString::fromUtf8(b);
}

} // namespace tarvek
