// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/paneltexts.h"
#include "model/slipband.h"

namespace tarvek
{

// The lamp of a wheel: none without a measured distance, else yellow up to 7 %,
// green above 7 up to 15 %, red above 15 % (on the stored value, not its text).
Lamp lampFor(double distance, double slip);
// The same rule on `band`: yellow up to its lower limit, green above it up to its upper
// limit, red above that.
Lamp lampFor(double distance, double slip, const SlipBand &band);

} // namespace tarvek
