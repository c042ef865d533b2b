// SPDX-License-Identifier: GPL-3.0-or-later
#include "signals/steadystretch.h"

#include <algorithm>
#include <cmath>

namespace tarvek
{

namespace
{

// The lower middle value of `values` (reordered).
double lowerMedian(std::vector<double> &values)
{
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>((values.size() - 1) / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

bool withinBand(double value, double level)
{
    return std::abs(value - level) <= SteadyStretch::kBandPercent / 100 * std::abs(level);
}

} // namespace

std::vector<double> SteadyStretch::runningMedian(const std::vector<double> &values,
                                                 double sampleSeconds)
{
    const auto count = static_cast<std::ptrdiff_t>(values.size());
    // Samples on each side of the centre within half the window.
    const auto half = static_cast<std::ptrdiff_t>(std::floor(kWindowSeconds / 2 / sampleSeconds));
    std::vector<double> medians(values.size());
    std::vector<double> window;
    for (std::ptrdiff_t k = 0; k < count; ++k) {
        const std::ptrdiff_t first = std::max<std::ptrdiff_t>(0, k - half);
        const std::ptrdiff_t last = std::min(count - 1, k + half);
        window.assign(values.begin() + first, values.begin() + last + 1);
        medians[static_cast<size_t>(k)] = lowerMedian(window);
    }
    return medians;
}

std::optional<RunStretch> SteadyStretch::suggest(const std::vector<double> &speed,
                                                 const std::vector<double> &force,
                                                 double sampleSeconds)
{
    if (speed.empty() || speed.size() != force.size() || !(sampleSeconds > 0))
        return std::nullopt;
    std::vector<double> all = speed;
    const double speedLevel = lowerMedian(all);
    all = force;
    const double forceLevel = lowerMedian(all);
    if (!(speedLevel > 0))
        return std::nullopt;
    const std::vector<double> speedMedian = runningMedian(speed, sampleSeconds);
    const std::vector<double> forceMedian = runningMedian(force, sampleSeconds);

    size_t bestFirst = 0;
    size_t bestLength = 0;
    size_t first = 0;
    for (size_t k = 0; k <= speed.size(); ++k) {
        const bool steady = k < speed.size() && withinBand(speedMedian[k], speedLevel) &&
                            withinBand(forceMedian[k], forceLevel);
        if (steady)
            continue;
        if (k - first > bestLength) {
            bestFirst = first;
            bestLength = k - first;
        }
        first = k + 1;
    }
    if (bestLength == 0)
        return std::nullopt;
    RunStretch stretch;
    stretch.start = static_cast<double>(bestFirst) * sampleSeconds;
    if (bestFirst + bestLength < speed.size())
        stretch.end = static_cast<double>(bestFirst + bestLength) * sampleSeconds;
    return stretch;
}

} // namespace tarvek
