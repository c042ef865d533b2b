// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/extraindices.h"

#include "analysis/analysiscommand.h"
#include "model/testtable.h"

#include <cmath>

namespace tarvek
{

namespace
{

using Value = std::optional<double>;

const auto known = ExtraIndices::known;

// a / b, not computable when b is zero or either side is.
Value ratio(const Value &a, const Value &b)
{
    if (!a || !b || *b == 0)
        return std::nullopt;
    return known(*a / *b);
}

Value times(const Value &a, const Value &b)
{
    if (!a || !b)
        return std::nullopt;
    return known(*a * *b);
}

// Sample standard deviation, n - 1 in the divisor.
Value deviation(const SignalSpread &spread, double count)
{
    if (!(count >= 2) || !std::isfinite(spread.m2))
        return std::nullopt;
    return known(std::sqrt(std::max(spread.m2, 0.0) / (count - 1)));
}

Value percentOf(const Value &sd, double mean)
{
    if (!sd || mean == 0)
        return std::nullopt;
    return known(*sd / mean * 100);
}

// Slip of an axle from the mean distance of its two wheels, as the designed slip of a wheel.
Value axleSlip(double right, double left, double comprimento)
{
    const double d = (right + left) / 2;
    if (d == 0)
        return std::nullopt;
    return known((d - comprimento) / d * 100);
}

} // namespace

std::optional<double> ExtraIndices::known(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

ExtraIndices ExtraIndices::of(const RunRow &r, const ExtraParameters &p)
{
    ExtraIndices x;
    x.tracaomin = known(r.forcamin * kStandardGravity / 1000);
    x.tracaomed = known(r.forcamed * kStandardGravity / 1000);
    x.tracaomax = known(r.forcamax * kStandardGravity / 1000);
    x.trabalho = known(r.potmed * r.tempoensaio / 3.6);

    // Area of the plot the run worked, ha.
    const Value area = known(r.comprimento * r.largura / 1e4);
    x.energiaarea = ratio(x.trabalho ? Value(*x.trabalho / 1000) : std::nullopt, area);
    x.consumoespecifico = ratio(known(r.consumohora), known(r.potmed));
    x.rendimentocombustivel = ratio(known(r.potmed), known(r.consumohora));
    x.consumoparcela = ratio(known(r.somacomb / 1000), area);
    x.capacidadeteorica = known(r.velmed * r.largura / 10);

    const Value meanSpeed = ratio(known(r.somavel), known(r.nmostras)); // m/s
    x.distradar = times(meanSpeed, known(r.tempoensaio));
    if (x.distradar && r.comprimento != 0)
        x.desvioradar = known((*x.distradar - r.comprimento) / r.comprimento * 100);

    // The radar's ground distance as the reference, the wheel's own distance the divisor.
    const auto radarSlip = [&x](double wheel) -> Value {
        // No speed at all is no radar reading: nothing to compare the wheel with.
        if (!x.distradar || *x.distradar == 0 || wheel == 0)
            return std::nullopt;
        return known((wheel - *x.distradar) / wheel * 100);
    };
    x.patradarrde = radarSlip(r.distrde);
    x.patradarrdd = radarSlip(r.distrdd);
    x.patradarrte = radarSlip(r.distrte);
    x.patradarrtd = radarSlip(r.distrtd);

    x.patdianteiro = axleSlip(r.distrdd, r.distrde, r.comprimento);
    x.pattraseiro = axleSlip(r.distrtd, r.distrte, r.comprimento);
    x.avanco = ratio(known((r.distrdd + r.distrde) / 2), known((r.distrtd + r.distrte) / 2));
    if (x.avanco)
        x.avanco = known((*x.avanco - 1) * 100);

    x.velsd = deviation(r.velspread, r.nmostras);
    x.forcasd = deviation(r.forcaspread, r.nmostras);
    x.potsd = deviation(r.potspread, r.nmostras);
    x.velcv = percentOf(x.velsd, r.velmed);
    x.forcacv = percentOf(x.forcasd, r.forcamed);
    x.potcv = percentOf(x.potsd, r.potmed);

    if (p.densidade && x.consumoespecifico)
        x.consumoespecificomassa = known(*x.consumoespecifico * *p.densidade * 1000);
    x.tracaopeso = ratio(known(r.forcamed), p.massa);
    // The designed fuel per area exists only where it was computed.
    if (AnalysisCommand::areaComputed(r))
        x.custoarea = times(known(r.consumoarea), p.precocombustivel);
    return x;
}

} // namespace tarvek
