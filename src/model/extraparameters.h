// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

namespace tarvek
{

// The optional values some additional indices need; without one, its indices are not
// computable. Not part of the analysis: typed on the results table or given to the batch.
struct ExtraParameters {
    std::optional<double> densidade;        // fuel density, kg/L
    std::optional<double> massa;            // tractor mass, kg
    std::optional<double> precocombustivel; // fuel price, R$/L
};

} // namespace tarvek
