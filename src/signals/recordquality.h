// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "signals/signalkind.h"

#include <QtGlobal>

namespace tarvek
{

// Per-record data-quality rules of the run view: where one fires the plot is shaded, so that
// a sensor dropout or a standstill shows before the run's indices are trusted.
namespace RecordQuality
{

enum Flag : quint8 {
    ZeroSpeed = 1 << 0, // the tractor stands (or the speed sensor gives nothing)
    ZeroPull = 1 << 1,  // no drawbar pull (or the load cell gives nothing)
    // One wheel without pulses while another wheel turns: a stalled sensor or a locked wheel.
    IdleRde = 1 << 2,
    IdleRdd = 1 << 3,
    IdleRte = 1 << 4,
    IdleRtd = 1 << 5,
};

// Speed (field 6, m/s) not above 0.
bool isZeroSpeed(const double (&fields)[11]);
// Drawbar force (field 4, kgf) not above 0.
bool isZeroPull(const double (&fields)[11]);
// Wheel `wheel` (0 RDE, 1 RDD, 2 RTE, 3 RTD: fields 7..10) counted no pulse while at least
// one of the other three counted some.
bool isIdleWheel(const double (&fields)[11], int wheel);

// Every rule that fires on the record.
quint8 flags(const double (&fields)[11]);
// The rules shaded on a signal's plot.
quint8 shownOn(SignalKind kind);

} // namespace RecordQuality

} // namespace tarvek
