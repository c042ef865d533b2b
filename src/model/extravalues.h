// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

namespace tarvek
{

// The additional indices of one analysed run (computed by ExtraIndices::of). An index whose
// divisor is zero, whose optional parameter is missing or whose result is not finite is not
// computable: empty. Kept apart from the analysis so that RunColumns can point at each one.
struct ExtraValues {
    std::optional<double> tracaomin;              // kN
    std::optional<double> tracaomed;              // kN
    std::optional<double> tracaomax;              // kN
    std::optional<double> trabalho;               // Wh, drawbar work of the run
    std::optional<double> energiaarea;            // kWh/ha of the plot
    std::optional<double> consumoespecifico;      // L/kWh
    std::optional<double> rendimentocombustivel;  // kWh/L
    std::optional<double> consumoparcela;         // L/ha of the plot
    std::optional<double> capacidadeteorica;      // ha/h
    std::optional<double> distradar;              // m, from the speed signal
    std::optional<double> desvioradar;            // %, against the plot length
    std::optional<double> patdianteiro;           // %, front axle
    std::optional<double> pattraseiro;            // %, rear axle
    std::optional<double> avanco;                 // %, front-to-rear lead
    std::optional<double> velsd;                  // km/h
    std::optional<double> forcasd;                // kgf
    std::optional<double> potsd;                  // kW
    std::optional<double> velcv;                  // %
    std::optional<double> forcacv;                // %
    std::optional<double> potcv;                  // %
    std::optional<double> consumoespecificomassa; // g/kWh, needs the density
    std::optional<double> tracaopeso;             // kgf/kg, needs the mass
    std::optional<double> custoarea;              // R$/ha, needs the price
    // Slip of each wheel against the radar distance instead of the plot length, %.
    std::optional<double> patradarrde;
    std::optional<double> patradarrdd;
    std::optional<double> patradarrte;
    std::optional<double> patradarrtd;
};

} // namespace tarvek
