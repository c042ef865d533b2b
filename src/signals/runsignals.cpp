// SPDX-License-Identifier: GPL-3.0-or-later
#include "signals/runsignals.h"

#include "signals/recordquality.h"

#include <algorithm>
#include <cmath>

namespace tarvek
{

RunSignals::RunSignals(const SignalParameters &parameters) : m_parameters(parameters)
{
    // Reserved whole, so that growing never copies nor leaves freed blocks behind; pages
    // never written take no memory.
    for (int k = 0; k < SignalKinds::kCount; ++k) {
        m_low[k].reserve(static_cast<size_t>(kMaxBuckets));
        m_high[k].reserve(static_cast<size_t>(kMaxBuckets));
    }
    m_flags.reserve(static_cast<size_t>(kMaxBuckets));
}

void RunSignals::add(const double (&fields)[11])
{
    if (m_inLastBucket == m_bucketSize && bucketCount() == kMaxBuckets)
        mergePairs();
    const bool newBucket = m_inLastBucket == m_bucketSize;
    double value[SignalKinds::kCount];
    SignalKinds::values(fields, m_parameters, value);
    const quint8 flags = RecordQuality::flags(fields);
    if (newBucket) {
        for (int k = 0; k < SignalKinds::kCount; ++k) {
            const auto narrow = static_cast<float>(value[k]);
            m_low[k].push_back(narrow);
            m_high[k].push_back(narrow);
        }
        m_flags.push_back(flags);
        m_inLastBucket = 1;
    } else {
        for (int k = 0; k < SignalKinds::kCount; ++k) {
            const auto narrow = static_cast<float>(value[k]);
            float &low = m_low[k].back();
            float &high = m_high[k].back();
            low = std::min(low, narrow);
            high = std::max(high, narrow);
        }
        m_flags.back() |= flags;
        ++m_inLastBucket;
    }
    if (m_records == 0) {
        for (int k = 0; k < SignalKinds::kCount; ++k)
            m_min[k] = m_max[k] = value[k];
    }
    for (int k = 0; k < SignalKinds::kCount; ++k) {
        m_sum[k] += value[k];
        m_min[k] = std::min(m_min[k], value[k]);
        m_max[k] = std::max(m_max[k], value[k]);
    }
    ++m_records;
}

void RunSignals::mergePairs()
{
    const size_t half = m_flags.size() / 2;
    for (int k = 0; k < SignalKinds::kCount; ++k) {
        std::vector<float> &low = m_low[k];
        std::vector<float> &high = m_high[k];
        for (size_t i = 0; i < half; ++i) {
            low[i] = std::min(low[2 * i], low[2 * i + 1]);
            high[i] = std::max(high[2 * i], high[2 * i + 1]);
        }
        low.resize(half);
        high.resize(half);
    }
    for (size_t i = 0; i < half; ++i)
        m_flags[i] = m_flags[2 * i] | m_flags[2 * i + 1];
    m_flags.resize(half);
    m_bucketSize *= 2;
    // kMaxBuckets is even, so every bucket left is full.
    m_inLastBucket = m_bucketSize;
}

double RunSignals::mean(SignalKind kind) const
{
    return m_records > 0 ? m_sum[index(kind)] / static_cast<double>(m_records) : 0;
}

qint64 RunSignals::recordAt(double time) const
{
    if (m_records == 0)
        return -1;
    const double position = std::round(time * m_parameters.frequency);
    if (!(position > 0))
        return 0;
    if (position >= static_cast<double>(m_records - 1))
        return m_records - 1;
    return static_cast<qint64>(position);
}

qint64 RunSignals::memoryBytes() const
{
    // The reserve as far as it was ever written: a merge leaves the pages behind it in use.
    const qint64 written =
        m_records >= kMaxBuckets ? kMaxBuckets : static_cast<qint64>(m_flags.size());
    return written * (1 + 2 * SignalKinds::kCount * static_cast<qint64>(sizeof(float)));
}

} // namespace tarvek
