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

const std::vector<AccumulatorColumn> &accumulatorColumns()
{
    using A = RunAccumulators;
#define TARVEK_FIELD(name, path)                                                                   \
    AccumulatorColumn                                                                              \
    {                                                                                              \
        name, [](A &a) { return &a.path; }                                                         \
    }
    static const std::vector<AccumulatorColumn> columns = {
        TARVEK_FIELD("somacol1", somacol1),
        TARVEK_FIELD("ultimacol1", ultimacol1),
        TARVEK_FIELD("somaforca", somaforca),
        TARVEK_FIELD("somacomb", somacomb),
        TARVEK_FIELD("somavel", somavel),
        TARVEK_FIELD("somapulsosrde", somapulsosrde),
        TARVEK_FIELD("somapulsosrdd", somapulsosrdd),
        TARVEK_FIELD("somapulsosrte", somapulsosrte),
        TARVEK_FIELD("somapulsosrtd", somapulsosrtd),
        TARVEK_FIELD("somapot", somapot),
        TARVEK_FIELD("nmostras", nmostras),
        TARVEK_FIELD("forcamin", forcamin),
        TARVEK_FIELD("forcamax", forcamax),
        TARVEK_FIELD("velmin", velmin),
        TARVEK_FIELD("velmax", velmax),
        TARVEK_FIELD("potmin", potmin),
        TARVEK_FIELD("potmax", potmax),
        TARVEK_FIELD("velspread.mean", velspread.mean),
        TARVEK_FIELD("velspread.m2", velspread.m2),
        TARVEK_FIELD("forcaspread.mean", forcaspread.mean),
        TARVEK_FIELD("forcaspread.m2", forcaspread.m2),
        TARVEK_FIELD("potspread.mean", potspread.mean),
        TARVEK_FIELD("potspread.m2", potspread.m2),
        TARVEK_FIELD("nvelzero", nvelzero),
        TARVEK_FIELD("nforcazero", nforcazero),
    };
#undef TARVEK_FIELD
    return columns;
}

} // namespace tarvek
