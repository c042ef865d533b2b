// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPointF>
#include <QtGlobal>

#include <utility>
#include <vector>

namespace tarvek
{

// What a plot draws of a long signal: never more than two points per pixel column, the
// column's minimum and maximum in the order they come, so that a one-record spike stays
// visible at any zoom.
namespace Decimation
{

// A signal held as buckets of `bucketSize` records each (bucket b starts at record
// b × bucketSize), every bucket with its lowest and highest value.
struct Buckets {
    const float *low = nullptr;
    const float *high = nullptr;
    qint64 count = 0;
    qint64 bucketSize = 1;
    double frequency = 1; // records/s: record r is at r / frequency s
};

// The points of the plot over [from, to] s with `columns` pixel columns: every bucket in view
// and the nearest one either side (so the line reaches the edges); when there are more
// buckets than columns, per column its minimum and maximum, each at its own time.
QList<QPointF> minMax(const Buckets &buckets, double from, double to, int columns);

// The index range [first, last] of the buckets minMax() looks at; first > last for none.
std::pair<qint64, qint64> bucketsInView(const Buckets &buckets, double from, double to);

// Spans [start, end) in s where `mask` meets the buckets' flags, within [from, to]; spans
// closer than one column are joined, so there are never more spans than columns.
std::vector<std::pair<double, double>> flaggedSpans(const quint8 *flags, qint64 count,
                                                    qint64 bucketSize, double frequency,
                                                    quint8 mask, double from, double to,
                                                    int columns);

} // namespace Decimation

} // namespace tarvek
