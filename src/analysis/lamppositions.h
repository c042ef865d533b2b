// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/paneltexts.h"

#include <QByteArray>
#include <QRect>

#include <array>

namespace tarvek
{

// Where each wheel lies on the chassis picture, in its pixels; the lamps are laid on it.
// The picture ships with lines "<rtd|rte|rdd|rde> x y w h"; a wheel that has no valid
// line keeps its place in the design.
class LampPositions
{
public:
    using Rects = std::array<QRect, 4>; // indexed by Wheel

    static Rects defaults();
    static Rects parse(const QByteArray &text);
    // From :/lamps/positions.txt, or the defaults when it cannot be read.
    static Rects load();
};

} // namespace tarvek
