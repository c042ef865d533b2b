// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "signals/signalkind.h"
#include "signals/signalparameters.h"

#include <QtGlobal>

#include <array>
#include <vector>

namespace tarvek
{

// The signals of one run as the view keeps them: for every signal the minimum and maximum of
// each bucket of consecutive records, and the data-quality rules that fired in it. A bucket is
// one record until the run outgrows kMaxBuckets; then neighbouring buckets are merged, so a run
// of any length takes bounded memory and a spike still shows as its bucket's extreme.
class RunSignals
{
public:
    // 8 signals × 2 floats + 1 byte per bucket: at most 4.3 MB, whatever the run's length, and
    // still some 45 buckets per pixel column when a long run is seen whole.
    static constexpr qint64 kMaxBuckets = qint64(1) << 16;

    explicit RunSignals(const SignalParameters &parameters = {});

    void add(const double (&fields)[11]);

    const SignalParameters &parameters() const { return m_parameters; }
    qint64 records() const { return m_records; }
    qint64 bucketSize() const { return m_bucketSize; } // records per bucket, a power of 2
    qint64 bucketCount() const { return static_cast<qint64>(m_flags.size()); }

    const std::vector<float> &lows(SignalKind kind) const { return m_low[index(kind)]; }
    const std::vector<float> &highs(SignalKind kind) const { return m_high[index(kind)]; }
    const std::vector<quint8> &flags() const { return m_flags; }

    // Over the whole run.
    double mean(SignalKind kind) const;
    double minimum(SignalKind kind) const { return m_min[index(kind)]; }
    double maximum(SignalKind kind) const { return m_max[index(kind)]; }

    // Time of a record, s: its index in the run over the frequency.
    double timeOf(qint64 record) const
    {
        return static_cast<double>(record) / m_parameters.frequency;
    }
    // Time of the last record (0 without records).
    double duration() const { return m_records > 0 ? timeOf(m_records - 1) : 0; }
    // The record nearest to `time`, within the run; -1 without records.
    qint64 recordAt(double time) const;
    // The bucket holding a record.
    qint64 bucketOf(qint64 record) const { return record / m_bucketSize; }

    // Bytes held, for the memory figures.
    qint64 memoryBytes() const;

private:
    static int index(SignalKind kind) { return SignalKinds::indexOf(kind); }
    void mergePairs();

    SignalParameters m_parameters;
    qint64 m_records = 0;
    qint64 m_bucketSize = 1;
    qint64 m_inLastBucket = 1; // records in the last bucket so far (full: a new one begins)
    std::array<std::vector<float>, SignalKinds::kCount> m_low;
    std::array<std::vector<float>, SignalKinds::kCount> m_high;
    std::vector<quint8> m_flags;
    std::array<double, SignalKinds::kCount> m_sum{};
    std::array<double, SignalKinds::kCount> m_min{};
    std::array<double, SignalKinds::kCount> m_max{};
};

} // namespace tarvek
