// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tarvek
{

// Drawbar power of one datalogger record in kW, from its force (kgf) and its speed (m/s):
// force × speed in km/h / 366.97. The import sums it; the run view plots it.
inline double recordPower(double force, double speed)
{
    return force * (3.6 * speed) / 366.97;
}

} // namespace tarvek
