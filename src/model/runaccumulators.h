// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the import adds up for one run number. Units as the datalogger gives
// them, except speeds (km/h) and powers (kW), which the import converts.
struct RunAccumulators {
    double somacol1 = 0;      // sum of column 1
    double ultimacol1 = 0;    // column 1 of the run's latest record
    double somaforca = 0;     // kgf
    double somacomb = 0;      // mL
    double somavel = 0;       // m/s, summed
    double somapulsosrde = 0; // front-left wheel counts
    double somapulsosrdd = 0; // front-right wheel counts
    double somapulsosrte = 0; // rear-left wheel counts
    double somapulsosrtd = 0; // rear-right wheel counts
    double somapot = 0;       // kW, sum of per-record powers
    double nmostras = 0;      // records
    double forcamin = 0;      // kgf, seeded by the run's first record
    double forcamax = 0;      // kgf, starts at 0
    double velmin = 0;        // km/h, seeded by the run's first record
    double velmax = 0;        // km/h, starts at 0
    double potmin = 0;        // kW, seeded by the run's first record
    double potmax = 0;        // kW, starts at 0

    // Adds the records summed in `later` (which came after this one's in the file).
    void merge(const RunAccumulators &later);
};
