// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QLocale>
#include <QString>

namespace tarvek
{

// The characters the six analysis fields take from the keyboard: Backspace, the comma,
// the minus sign and the digits. Where the regional decimal separator is not the comma,
// that separator is taken as well, or decimals could not be typed at all.
class KeystrokeFilter
{
public:
    static bool accepts(QChar c, const QLocale &locale);

    // `text` without the characters a keystroke could not have brought in. When `cursor` is
    // given, it is a position in `text` and is moved to the same place in the result.
    static QString strip(const QString &text, const QLocale &locale, int *cursor = nullptr);
};

} // namespace tarvek
