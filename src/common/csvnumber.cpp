// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/csvnumber.h"

#include <charconv>

QByteArray csvNumber(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QByteArray(buffer, static_cast<int>(result.ptr - buffer));
}
