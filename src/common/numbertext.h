// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>

namespace tarvek
{

// Number texts shown to people. Stored values are never rounded; only these texts are.
class NumberText
{
public:
    // Brazilian Portuguese, the program's language, under any system locale.
    static QLocale displayLocale();

    // Two decimals in the regional format, with grouping: 1234.5 -> "1.234,50" (pt_BR).
    // Infinity and NaN, which no index may be, read "N/A" in this and general().
    static QString f2(double value, const QLocale &locale);

    // The regional default count of decimals; this platform has no such setting, so two.
    static QString fd(double value, const QLocale &locale);

    // Up to 15 significant digits, no fixed decimals, no grouping: 12.4 -> "12,4", 40 -> "40".
    static QString general(double value, const QLocale &locale);

    // `significantDigits` digits and a power of ten, where fixed decimals show none or too
    // many: 1.602e-298 -> "1,602·10⁻²⁹⁸", -1.5e20 -> "-1,500·10²⁰" (pt_BR, 4 digits).
    static QString powerOfTen(double value, const QLocale &locale, int significantDigits);

    // Tooltip of a power label: its two-decimal kW text read back, in cv ("1,47" -> "2,00 cv").
    static QString cvTooltip(const QString &kwText, const QLocale &locale);

    // A typed number in the regional format. Group separators are refused, so a pasted "1.5"
    // under Portuguese settings is not read as fifteen. nullopt-like: *ok false on failure.
    static double parse(const QString &text, const QLocale &locale, bool *ok);
};

} // namespace tarvek
