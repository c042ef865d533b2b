// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/runaccumulators.h"

#include <algorithm>

namespace tarvek
{

void SignalSpread::merge(const SignalSpread &later, double count, double laterCount)
{
    const double total = count + laterCount;
    const double delta = later.mean - mean;
    mean += delta * (laterCount / total);
    m2 += later.m2 + delta * delta * (count * laterCount / total);
}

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
    if (first) {
        velspread = later.velspread;
        forcaspread = later.forcaspread;
        potspread = later.potspread;
    } else {
        velspread.merge(later.velspread, nmostras, later.nmostras);
        forcaspread.merge(later.forcaspread, nmostras, later.nmostras);
        potspread.merge(later.potspread, nmostras, later.nmostras);
    }
    nvelzero += later.nvelzero;
    nforcazero += later.nforcazero;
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

} // namespace tarvek
