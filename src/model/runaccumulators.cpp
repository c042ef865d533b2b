// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/runaccumulators.h"

#include <algorithm>

void RunAccumulators::merge(const RunAccumulators &later)
{
    if (later.nmostras == 0)
        return;
    const bool first = nmostras == 0;
    somacol1 += later.somacol1;
    ultimacol1 = later.ultimacol1;
    somaforca += later.somaforca;
    somacomb += later.somacomb;
    somavel += later.somavel;
    somapulsosrde += later.somapulsosrde;
    somapulsosrdd += later.somapulsosrdd;
    somapulsosrte += later.somapulsosrte;
    somapulsosrtd += later.somapulsosrtd;
    somapot += later.somapot;
    nmostras += later.nmostras;
    forcamax = std::max(forcamax, later.forcamax);
    velmax = std::max(velmax, later.velmax);
    potmax = std::max(potmax, later.potmax);
    if (first) {
        forcamin = later.forcamin;
        velmin = later.velmin;
        potmin = later.potmin;
    } else {
        forcamin = std::min(forcamin, later.forcamin);
        velmin = std::min(velmin, later.velmin);
        potmin = std::min(potmin, later.potmin);
    }
}
