// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/recordpower.h"

namespace tarvek
{

// Mean and sum of squared deviations of one per-record signal over a run's records (the
// count is the run's `nmostras`): a spread that pieces of a file read apart combine exactly,
// where sums of squares would lose the digits to cancellation.
struct SignalSpread {
    double mean = 0;
    double m2 = 0; // sum of (x - mean)^2

    // Welford's update for the n-th record, given 1 / n.
    void add(double x, double inverseCount)
    {
        const double delta = x - mean;
        mean += delta * inverseCount;
        m2 += delta * (x - mean);
    }
    // Chan's pairwise combination of `count` records with `laterCount` later ones.
    void merge(const SignalSpread &later, double count, double laterCount);
};

// What the import adds up for one run number. Units as the datalogger gives
// them, except speeds (km/h) and powers (kW), which the import converts. A new field takes a
// row of RunColumns (model/runcolumns.cpp), which names it for every file.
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

    // Beyond the designed sums: the spread of speed (km/h), force (kgf) and power (kW),
    // and how many records read a speed or a force of exactly zero.
    SignalSpread velspread;
    SignalSpread forcaspread;
    SignalSpread potspread;
    double nvelzero = 0;
    double nforcazero = 0;

    // The extra statistics of one record, after `nmostras` has counted it.
    void addSpread(double speed, double force, double power)
    {
        const double inverse = 1 / nmostras;
        velspread.add(speed, inverse);
        forcaspread.add(force, inverse);
        potspread.add(power, inverse);
        nvelzero += speed == 0 ? 1 : 0;
        nforcazero += force == 0 ? 1 : 0;
    }

    // A datalogger record's speed (km/h) and drawbar power (kW), as the sums take them.
    static double recordSpeed(const double (&f)[11]) { return 3.6 * f[5]; }
    static double power(const double (&f)[11]) { return recordPower(f[3], f[5]); }

    // Adds one record (its 11 fields, with recordSpeed() and power() of it): the one way a
    // record enters the sums, whether the import reads it or a stretch of a run is summed.
    inline void add(const double (&f)[11], double speed, double power);
    void add(const double (&f)[11]) { add(f, recordSpeed(f), power(f)); }

    // Adds the records summed in `later` (which came after this one's in the file).
    void merge(const RunAccumulators &later);
};

inline void RunAccumulators::add(const double (&f)[11], double speed, double power)
{
    const double force = f[3];
    somaforca += force;
    somavel += f[5];
    somapulsosrde += f[6];
    somapulsosrdd += f[7];
    somapulsosrte += f[8];
    somapulsosrtd += f[9];
    nmostras += 1;
    somacol1 += f[0];
    somacomb += f[4];
    somapot += power;
    addSpread(speed, force, power);
    ultimacol1 = f[0];
    if (forcamax < force)
        forcamax = force;
    if (velmax < speed)
        velmax = speed;
    if (potmax < power)
        potmax = power;
    if (nmostras == 1) {
        velmin = speed;
        forcamin = force;
        potmin = power;
    } else {
        if (forcamin > force)
            forcamin = force;
        if (velmin > speed)
            velmin = speed;
        if (potmin > power)
            potmin = power;
    }
}

} // namespace tarvek
