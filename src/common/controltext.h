// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace tarvek
{

// The one rule for characters that would act instead of being shown where a text goes (a
// report line, its file, a terminal): control characters (C0, DEL, C1) and the Unicode line
// and paragraph separators. Typed or pasted texts have them replaced by blanks; texts read
// from a command line or a file are refused naming the first.
class ControlText
{
public:
    static bool forbidden(QChar c);
    // "quebra de linha", "tabulação", "U+001B".
    static QString name(QChar c);
    // The name of the first forbidden character of `text`, or nothing.
    static std::optional<QString> firstForbidden(const QString &text);
    // `text` with each forbidden character replaced by a blank.
    static QString cleaned(const QString &text);
};

} // namespace tarvek
