// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/csvnumber.h"

#include <charconv>
#include <cmath>

namespace tarvek
{

QByteArray csvNumber(double value)
{
    // A value that is not a number is an empty field, as an index not computed.
    if (!std::isfinite(value))
        return QByteArray();
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QByteArray(buffer, static_cast<int>(result.ptr - buffer));
}

} // namespace tarvek
