// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/sessionlimits.h"

#include "common/controltext.h"
#include "model/sessionfile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <vector>

namespace tarvek
{

namespace
{

// Where the value starting at `offset` stands ("contadores.posicao", "tabela[3][5]"), from
// the bytes before it, which the parser took as JSON.
QString pathAt(const QByteArray &json, qsizetype offset)
{
    struct Level {
        bool object;
        bool expectKey;
        qsizetype index;
        QByteArray key;
    };
    std::vector<Level> stack;
    qsizetype stringStart = -1;
    for (qsizetype i = 0; i < offset && i < json.size(); ++i) {
        const char c = json.at(i);
        if (stringStart >= 0) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                if (!stack.empty() && stack.back().object && stack.back().expectKey) {
                    stack.back().key = json.mid(stringStart, i - stringStart);
                    stack.back().expectKey = false;
                }
                stringStart = -1;
            }
            continue;
        }
        switch (c) {
        case '"':
            stringStart = i + 1;
            break;
        case '{':
            stack.push_back({true, true, 0, {}});
            break;
        case '[':
            stack.push_back({false, false, 0, {}});
            break;
        case '}':
        case ']':
            if (!stack.empty())
                stack.pop_back();
            break;
        case ',':
            if (!stack.empty()) {
                if (stack.back().object)
                    stack.back().expectKey = true;
                else
                    ++stack.back().index;
            }
            break;
        default:
            break;
        }
    }
    QString path;
    for (const Level &level : stack) {
        if (level.object) {
            QString key = QString::fromUtf8(level.key);
            // The path goes into a message: no character of the key acts on a terminal.
            for (QChar &c : key) {
                if (ControlText::forbidden(c))
                    c = QChar::ReplacementCharacter;
            }
            if (!path.isEmpty())
                path += QLatin1Char('.');
            path += key;
        } else {
            path += QStringLiteral("[%1]").arg(level.index);
        }
    }
    return path;
}

} // namespace

std::optional<QString> SessionLimits::scanValues(const QByteArray &json)
{
    // A character written as \uXXXX takes six bytes: a text over six bytes a character of
    // the limit is over the limit whatever it holds.
    const qsizetype longestString = qsizetype(SessionFile::kMaxLineChars) * 6;
    qint64 values = 1;
    const char *const begin = json.constData();
    const char *const end = begin + json.size();
    for (const char *p = begin; p < end; ++p) {
        const char c = *p;
        if (c == '"') {
            const char *const start = p + 1;
            for (++p; p < end && *p != '"'; ++p) {
                if (*p == '\\' && p + 1 < end)
                    ++p;
            }
            if (p - start > longestString)
                return QStringLiteral("o campo \"%1\" tem uma linha de mais de %2 caracteres, o "
                                      "limite de uma linha")
                    .arg(pathAt(json, start - 1 - begin))
                    .arg(SessionFile::kMaxLineChars);
        } else if (c == ',' || c == '[' || c == '{') {
            if (++values > SessionFile::kMaxJsonValues)
                return QStringLiteral("a sessão tem mais de %1 valores, o limite de uma sessão")
                    .arg(SessionFile::kMaxJsonValues);
        }
    }
    return std::nullopt;
}

std::optional<QString> SessionLimits::outOfRange(const QByteArray &json, qsizetype end)
{
    end = std::clamp<qsizetype>(end, 0, json.size());
    while (end > 0 && std::isspace(static_cast<unsigned char>(json.at(end - 1))))
        --end;
    qsizetype start = end;
    while (start > 0 && std::strchr("0123456789+-.eE", json.at(start - 1)) != nullptr)
        --start;
    if (start == end)
        return std::nullopt;
    const char *first = json.constData() + start;
    const char *last = json.constData() + end;
    double value = 0;
    const auto result = std::from_chars(first, last, value);
    if (result.ec != std::errc::result_out_of_range || result.ptr != last)
        return std::nullopt;
    QString shown = QString::fromLatin1(first, end - start);
    if (shown.size() > 24)
        shown = shown.left(24) + QStringLiteral("…");
    return QStringLiteral("o campo \"%1\" vale %2, número fora do intervalo")
        .arg(pathAt(json, start), shown);
}

std::optional<QString> SessionLimits::controlCharacter(const QString &text)
{
    // The rule of typed and command-line texts: a session's texts reach the same places.
    return ControlText::firstForbidden(text);
}

} // namespace tarvek
