// SPDX-License-Identifier: GPL-3.0-or-later
#include "signals/recordquality.h"

namespace tarvek
{

namespace RecordQuality
{

bool isZeroSpeed(const double (&f)[11])
{
    return !(f[5] > 0);
}

bool isZeroPull(const double (&f)[11])
{
    return !(f[3] > 0);
}

bool isIdleWheel(const double (&f)[11], int wheel)
{
    if (f[6 + wheel] > 0)
        return false;
    for (int other = 0; other < 4; ++other) {
        if (other != wheel && f[6 + other] > 0)
            return true;
    }
    return false;
}

quint8 flags(const double (&f)[11])
{
    quint8 result = 0;
    if (isZeroSpeed(f))
        result |= ZeroSpeed;
    if (isZeroPull(f))
        result |= ZeroPull;
    for (int wheel = 0; wheel < 4; ++wheel) {
        if (isIdleWheel(f, wheel))
            result |= static_cast<quint8>(IdleRde << wheel);
    }
    return result;
}

quint8 shownOn(SignalKind kind)
{
    switch (kind) {
    case SignalKind::Speed:
        return ZeroSpeed;
    case SignalKind::Force:
        return ZeroPull;
    case SignalKind::Power:
        return ZeroSpeed | ZeroPull;
    case SignalKind::Fuel:
        return 0;
    case SignalKind::WheelFrontLeft:
        return IdleRde;
    case SignalKind::WheelFrontRight:
        return IdleRdd;
    case SignalKind::WheelRearLeft:
        return IdleRte;
    case SignalKind::WheelRearRight:
        return IdleRtd;
    }
    return 0;
}

} // namespace RecordQuality

} // namespace tarvek
