// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/lampband.h"

#include <cmath>

namespace tarvek
{

Lamp lampFor(double distance, double slip)
{
    return lampFor(distance, slip, SlipBand());
}

Lamp lampFor(double distance, double slip, const SlipBand &band)
{
    // Without a measured distance the slip column holds nothing of this run.
    if (distance == 0 || std::isnan(slip))
        return Lamp::None;
    if (slip <= band.min)
        return Lamp::Yellow;
    if (slip <= band.max)
        return Lamp::Green;
    return Lamp::Red;
}

} // namespace tarvek
