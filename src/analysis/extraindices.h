// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/extraparameters.h"
#include "model/extravalues.h"

#include <optional>

namespace tarvek
{

struct RunRow;

// Indices beyond the designed ones, from an analysed run's row (accumulators, conditions
// and designed results) and the optional parameters. An index whose divisor is zero, whose
// optional parameter is missing or whose result is not finite is not computable: empty.
struct ExtraIndices : ExtraValues {
    // kgf to N: standard gravity, m/s^2.
    static constexpr double kStandardGravity = 9.80665;

    static ExtraIndices of(const RunRow &row, const ExtraParameters &parameters);

    // The value, empty when it is not finite.
    static std::optional<double> known(double value);
};

} // namespace tarvek
