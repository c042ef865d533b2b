// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/sessionfile.h"
#include "model/sessionlimits.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <utility>

namespace tarvek
{

// Reads the values of a saved session's JSON, each checked for its type and, a text, for
// the limits of a line. A getter that finds its value wrong returns false; `error` keeps the
// first message, which names the field ("o campo \"largura\" deveria ser um número, não um
// texto").
class SessionValueReader
{
public:
    QString error;

    bool fail(const QString &text);
    bool wrongType(const QString &where, const QString &expected, const QJsonValue &v);
    // Each getter leaves *out alone when the key is absent: an older or newer file may
    // lack a field or carry one this version does not know, which is then ignored.
    bool object(const QJsonObject &o, const char *key, const QString &where, QJsonObject *out,
                bool *present = nullptr);
    bool array(const QJsonObject &o, const char *key, const QString &where, QJsonArray *out);
    // One line of text: no control character, at most kMaxLineChars. `where` makes the
    // field's name, only for a message.
    template <class Where> bool line(const QString &value, const Where &where)
    {
        if (const auto c = SessionLimits::controlCharacter(value))
            return fail(QStringLiteral("o campo \"%1\" contém um caractere de controle (%2)")
                            .arg(where(), *c));
        if (value.size() > SessionFile::kMaxLineChars)
            return fail(QStringLiteral("o campo \"%1\" tem uma linha de mais de %2 caracteres, o "
                                       "limite de uma linha")
                            .arg(where())
                            .arg(SessionFile::kMaxLineChars));
        return true;
    }
    template <class Where> bool textOf(const QJsonValue &v, const Where &where, QString *out)
    {
        if (v.isUndefined())
            return true;
        if (!v.isString())
            return wrongType(where(), QStringLiteral("um texto"), v);
        QString value = v.toString();
        if (!line(value, where))
            return false;
        *out = std::move(value);
        return true;
    }
    bool text(const QJsonValue &v, const QString &where, QString *out);
    bool text(const QJsonObject &o, const char *key, const QString &where, QString *out);
    // A text written by SessionWriter::lines(), or as one string of one line.
    template <class Where> bool linesOf(const QJsonValue &v, const Where &where, QString *out)
    {
        if (v.isUndefined() || v.isString())
            return textOf(v, where, out);
        if (!v.isArray())
            return wrongType(where(), QStringLiteral("um texto"), v);
        const QJsonArray parts = v.toArray();
        QStringList lines;
        lines.reserve(parts.size());
        qint64 chars = 0;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const auto part = [&where, i] { return QStringLiteral("%1[%2]").arg(where()).arg(i); };
            QString value;
            if (!parts.at(i).isString())
                return wrongType(part(), QStringLiteral("um texto"), parts.at(i));
            if (!textOf(parts.at(i), part, &value))
                return false;
            chars += value.size() + 2;
            if (chars > SessionFile::kMaxReportChars)
                return fail(QStringLiteral("o campo \"%1\" tem mais de %2 caracteres, o limite do "
                                           "relatório")
                                .arg(where())
                                .arg(SessionFile::kMaxReportChars));
            lines << value;
        }
        *out = lines.join(QLatin1String("\r\n"));
        return true;
    }
    bool lines(const QJsonObject &o, const char *key, const QString &where, QString *out);
    bool boolean(const QJsonObject &o, const char *key, const QString &where, bool *out);
    bool integer(const QJsonValue &v, const QString &where, qint64 min, qint64 max, qint64 *out);
    bool integer(const QJsonObject &o, const char *key, const QString &where, qint64 min,
                 qint64 max, qint64 *out);
    bool number(const QJsonValue &v, const QString &where, double *out);
    bool number(const QJsonObject &o, const char *key, const QString &where, double *out);

    // "a.b", a field's name in a message.
    static QString field(const char *a, const char *b);
};

} // namespace tarvek
