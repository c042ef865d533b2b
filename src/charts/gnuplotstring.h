// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace tarvek
{

// A text from outside (a file name, a tick label) as a string constant of a gnuplot script.
//
// Measured against gnuplot 5.4 for every byte value and for runs of the special ones: inside
// single quotes every byte but a line feed stands for itself, except that gnuplot cannot read
// two quotes in a row (`'x'''''` ends after the first pair) nor a quote right after the opening
// one. Inside double quotes a backslash makes any next byte stand for itself, and an unescaped
// backtick runs a shell command. So a text without a single quote goes inside single quotes as
// it is, any other inside double quotes with `\`, `"` and the backtick escaped; a line feed
// fits neither and is refused.
class GnuplotString
{
public:
    // The Portuguese name of the first character that cannot go into a script so that gnuplot
    // reads back exactly that text ("quebra de linha"); empty when there is none.
    static QString refusedCharacter(const QString &text);
    // The string constant; empty for a text refusedCharacter() refuses.
    static QByteArray quoted(const QString &text);
    // "O nome do arquivo contém um caractere que o gnuplot não aceita (<character>)."
    static QString refusalMessage(const QString &character);
};

} // namespace tarvek
