// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "signals/signalparameters.h"

#include <QString>

namespace tarvek
{

// The signals the run view plots, one plot each, top to bottom.
enum class SignalKind {
    Speed,          // km/h
    Force,          // kgf (kN on the plot's second axis)
    Power,          // kW
    Fuel,           // L/h
    WheelFrontLeft, // each wheel: km/h with perimeters, else pulses per record
    WheelFrontRight,
    WheelRearLeft,
    WheelRearRight,
};

namespace SignalKinds
{

constexpr int kCount = 8;

inline SignalKind at(int index)
{
    return static_cast<SignalKind>(index);
}
inline int indexOf(SignalKind kind)
{
    return static_cast<int>(kind);
}
inline bool isWheel(SignalKind kind)
{
    return indexOf(kind) >= indexOf(SignalKind::WheelFrontLeft);
}

// The value of one record (the 11 fields as logged) in the plot's unit. The CSV's columns
// use the same formulas, so that the plot and the export never disagree.
double value(SignalKind kind, const double (&fields)[11], const SignalParameters &parameters);

// Every signal of one record at once, in SignalKind order (the same values as value()).
void values(const double (&fields)[11], const SignalParameters &parameters, double (&out)[kCount]);

inline double speedKmh(const double (&fields)[11])
{
    return 3.6 * fields[5];
}
inline double pullKn(double forceKgf)
{
    return forceKgf * 9.80665 / 1000;
}
inline double fuelLitresPerHour(double millilitres, double frequency)
{
    // mL per record times records per second is mL/s; × 3600 / 1000 gives L/h.
    return millilitres * frequency * 3.6;
}
inline double wheelSpeedKmh(double pulses, double perimeter, double frequency)
{
    // 60 pulses per wheel turn.
    return pulses / 60 * perimeter * frequency * 3.6;
}

// "Velocidade (km/h)", "Roda dianteira esquerda (pulsos/registro)", ...
QString title(SignalKind kind, const SignalParameters &parameters);
// The value's unit as the readout writes it after a number: "km/h", "pulsos".
QString unit(SignalKind kind, const SignalParameters &parameters);
// The short name of the readout: "Velocidade", "RDE".
QString shortName(SignalKind kind);

} // namespace SignalKinds

} // namespace tarvek
