// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace tarvek
{

// Shortest text that reads back as the same double, '.' decimal point, no grouping; empty
// for infinity and NaN.
QByteArray csvNumber(double value);

} // namespace tarvek
