// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tarvek
{

// What a saved session may hold, checked on its bytes before the parser builds anything
// (values that multiply in memory, texts too long, numbers out of range) and on each of its
// texts (control characters). Each check gives the message that names the field, or nothing.
class SessionLimits
{
public:
    // How many values (the parsed form of "1," costs far more than its two bytes) and how
    // long each text may be: SessionFile::kMaxJsonValues and kMaxLineChars.
    static std::optional<QString> scanValues(const QByteArray &json);
    // The parser refuses a number that does not fit a double as "illegal": `end` is where it
    // stopped. The message names the field when the number is one, well formed.
    static std::optional<QString> outOfRange(const QByteArray &json, qsizetype end);
    // The first control character of `text` (C0, DEL, C1), by name.
    static std::optional<QString> controlCharacter(const QString &text);
};

} // namespace tarvek
