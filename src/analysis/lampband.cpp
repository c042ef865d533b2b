// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/lampband.h"

#include <cmath>

namespace tarvek
{

Lamp lampFor(double distance, double slip)
{
    // Without a measured distance the slip column holds nothing of this run.
    if (distance == 0 || std::isnan(slip))
        return Lamp::None;
    if (slip <= 7)
        return Lamp::Yellow;
    if (slip <= 15)
        return Lamp::Green;
    return Lamp::Red;
}

} // namespace tarvek
