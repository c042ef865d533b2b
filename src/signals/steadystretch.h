// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/runstretch.h"

#include <optional>
#include <vector>

namespace tarvek
{

// "Sugerir trecho": the steady stretch of a run, where the tractor works at its working speed
// and pull, leaving out the acceleration at the start and the stop at the end.
//
// The rule, on samples of equal duration (records, or buckets of records taken at the middle
// of their minimum and maximum):
//  1. The working level of speed and of force is the median of all the run's samples.
//  2. The running median of each signal at a sample is the median of the samples within
//     kWindowSeconds centred on it (fewer at the run's ends); a median of an even count is the
//     lower of its two middle values. It follows the signal but not its spikes.
//  3. A sample is steady when the running medians of speed and of force both lie within
//     kBandPercent % of their working levels.
//  4. The suggestion is the longest unbroken row of steady samples (the earliest of equal
//     ones), from its first sample's start to its last one's end; to the end of the run when it
//     reaches the last sample. None when no sample is steady or the working speed is not above
//     zero (a run that never moves).
// Part of an acceleration or a stop already within the band may be kept: it is steady enough.
class SteadyStretch
{
public:
    static constexpr double kWindowSeconds = 5;
    static constexpr double kBandPercent = 10;

    // `speed` and `force` hold one value per sample (the same count), each sample lasting
    // `sampleSeconds`.
    static std::optional<RunStretch> suggest(const std::vector<double> &speed,
                                             const std::vector<double> &force,
                                             double sampleSeconds);

    // The running medians of rule 2, one per sample.
    static std::vector<double> runningMedian(const std::vector<double> &values,
                                             double sampleSeconds);
};

} // namespace tarvek
