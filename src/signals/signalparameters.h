// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tarvek
{

// What turns a run's records into signals over time: the acquisition frequency and, when
// they are known, the wheel perimeters (else the wheels stay in pulses per record).
struct SignalParameters {
    static constexpr double kDefaultFrequency = 5; // records/s, as the analysis field starts

    double frequency = kDefaultFrequency; // records/s
    bool hasPerimeters = false;
    double perimetrord = 0; // m, front wheels
    double perimetrort = 0; // m, rear wheels
};

} // namespace tarvek
