// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace tarvek
{

// The five descriptions of a run each stand on one line of the report: a line break in one
// would put a bare line end into the CR LF file and could forge a line such as "Ensaio: 99".
// Line breaks and other control characters are what a description cannot hold.
class DescriptionText
{
public:
    // The first character `text` cannot hold, named in Portuguese ("quebra de linha",
    // "retorno de carro", "tabulação", "U+001B"); nothing when it holds none.
    static std::optional<QString> forbiddenCharacter(const QString &text);
    // `text` with each such character replaced by a blank, as a pasted text is taken.
    static QString cleaned(const QString &text);
};

} // namespace tarvek
