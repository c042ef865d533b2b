// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/testtable.h"

using namespace tarvek;

// Whole runs to start a case from, so that a test writes only the fields its case is about.

// A run as the import leaves it, the analysis's worked example: 50 records, 100 m/s summed,
// 50000 kgf, 300 kW, fuel 200 mL; with the wheel perimeters of the worked example (4 m rear,
// 3,2 m front) on a 50 m plot the slips are 3,846 %, 11,76 %, none and 21,875 %.
inline RunRow sampleImportedRow()
{
    RunRow r;
    r.nmostras = 50;
    r.somavel = 100;
    r.somaforca = 50000;
    r.somapot = 300;
    r.somacol1 = 50;
    r.ultimacol1 = 1;
    r.somacomb = 200;
    r.somapulsosrtd = 780;  // 52 m
    r.somapulsosrte = 850;  // 56.67 m
    r.somapulsosrdd = 0;    // no counts
    r.somapulsosrde = 1200; // 64 m
    r.forcamin = 900;
    r.forcamax = 1100;
    r.velmin = 6.5;
    r.velmax = 7.9;
    r.potmin = 5.5;
    r.potmax = 6.3;
    return r;
}

// A run as an analysis leaves it: the values that print as the report's worked example.
inline RunRow sampleAnalysedRow()
{
    RunRow r;
    r.tempoensaio = 25.4;
    r.consumohora = 8.52;
    r.consumoarea = 12.35;
    r.capacidade = 0.69;
    r.ritmo = 1.45;
    r.velmin = 4.1;
    r.velmed = 4.95;
    r.velmax = 5.6;
    r.forcamin = 1020;
    r.somaforca = 6121; // 4 records, mean 1530.25
    r.forcamed = 1530.25;
    r.nmostras = 4;
    r.forcamax = 2010.5;
    r.potmin = 11.4;
    r.potmed = 20.63;
    r.potmax = 30.12;
    r.patrte = 8.2;
    r.patrtd = 7.95;
    r.patrde = 5.1;
    r.patrdd = 4.88;
    return r;
}
