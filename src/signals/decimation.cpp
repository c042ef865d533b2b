// SPDX-License-Identifier: GPL-3.0-or-later
#include "signals/decimation.h"

#include <algorithm>
#include <cmath>

namespace tarvek
{

namespace Decimation
{

namespace
{

double bucketTime(const Buckets &b, qint64 bucket)
{
    return static_cast<double>(bucket * b.bucketSize) / b.frequency;
}

void appendBucket(QList<QPointF> &points, const Buckets &b, qint64 bucket)
{
    const double t = bucketTime(b, bucket);
    points.append(QPointF(t, static_cast<double>(b.low[bucket])));
    if (b.high[bucket] != b.low[bucket])
        points.append(QPointF(t, static_cast<double>(b.high[bucket])));
}

} // namespace

std::pair<qint64, qint64> bucketsInView(const Buckets &b, double from, double to)
{
    if (b.count <= 0 || !(to >= from))
        return {0, -1};
    const double seconds = static_cast<double>(b.bucketSize) / b.frequency;
    const double firstAt = std::floor(from / seconds) - 1;
    const double lastAt = std::ceil(to / seconds) + 1;
    const qint64 last = b.count - 1;
    const qint64 first =
        firstAt <= 0 ? 0
                     : (firstAt >= static_cast<double>(last) ? last : static_cast<qint64>(firstAt));
    const qint64 end =
        lastAt <= 0 ? 0
                    : (lastAt >= static_cast<double>(last) ? last : static_cast<qint64>(lastAt));
    return {first, end};
}

QList<QPointF> minMax(const Buckets &b, double from, double to, int columns)
{
    QList<QPointF> points;
    const auto [first, last] = bucketsInView(b, from, to);
    if (first > last)
        return points;
    columns = std::max(columns, 1);
    const qint64 inView = last - first + 1;
    if (inView <= columns) {
        points.reserve(2 * inView);
        for (qint64 i = first; i <= last; ++i)
            appendBucket(points, b, i);
        return points;
    }
    points.reserve(2 * columns + 4);
    const double width = (to - from) / columns;
    qint64 i = first;
    while (i <= last) {
        // The column of bucket i; the buckets outside [from, to] get one of their own.
        const double t = bucketTime(b, i);
        const double column = std::floor((t - from) / width);
        qint64 lowAt = i;
        qint64 highAt = i;
        qint64 j = i + 1;
        if (t >= from && t <= to) {
            const double columnEnd = from + (column + 1) * width;
            for (; j <= last && bucketTime(b, j) < columnEnd && bucketTime(b, j) <= to; ++j) {
                if (b.low[j] < b.low[lowAt])
                    lowAt = j;
                if (b.high[j] > b.high[highAt])
                    highAt = j;
            }
        }
        const QPointF low(bucketTime(b, lowAt), static_cast<double>(b.low[lowAt]));
        const QPointF high(bucketTime(b, highAt), static_cast<double>(b.high[highAt]));
        if (lowAt == highAt) {
            appendBucket(points, b, lowAt);
        } else if (lowAt < highAt) {
            points.append(low);
            points.append(high);
        } else {
            points.append(high);
            points.append(low);
        }
        i = j;
    }
    return points;
}

std::vector<std::pair<double, double>> flaggedSpans(const quint8 *flags, qint64 count,
                                                    qint64 bucketSize, double frequency,
                                                    quint8 mask, double from, double to,
                                                    int columns)
{
    std::vector<std::pair<double, double>> spans;
    if (mask == 0)
        return spans;
    Buckets b;
    b.count = count;
    b.bucketSize = bucketSize;
    b.frequency = frequency;
    const auto [first, last] = bucketsInView(b, from, to);
    const double seconds = static_cast<double>(bucketSize) / frequency;
    const double gap = (to - from) / std::max(columns, 1);
    for (qint64 i = first; i <= last; ++i) {
        if (!(flags[i] & mask))
            continue;
        const double start = static_cast<double>(i * bucketSize) / frequency;
        const double end = start + seconds;
        if (!spans.empty() && start - spans.back().second <= gap)
            spans.back().second = end;
        else
            spans.emplace_back(start, end);
    }
    return spans;
}

} // namespace Decimation

} // namespace tarvek
