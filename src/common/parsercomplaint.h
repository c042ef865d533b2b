// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tarvek
{

// QCommandLineParser's complaints, which Qt words in English, in the programs' Portuguese.
class ParserComplaint
{
public:
    // "Falta o valor da opção --x." for "Missing value after '--x'.", "A opção --x não aceita
    // valor." for "Unexpected value after '--x'."; any other text as Qt gave it.
    static QString inPortuguese(const QString &errorText);
};

} // namespace tarvek
