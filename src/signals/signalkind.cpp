// SPDX-License-Identifier: GPL-3.0-or-later
#include "signals/signalkind.h"

#include "model/recordpower.h"

namespace SignalKinds
{

double speedKmh(const double (&fields)[11])
{
    return 3.6 * fields[5];
}

double pullKn(double forceKgf)
{
    return forceKgf * 9.80665 / 1000;
}

double fuelLitresPerHour(double millilitres, double frequency)
{
    // mL per record times records per second is mL/s; × 3600 / 1000 gives L/h.
    return millilitres * frequency * 3.6;
}

double wheelSpeedKmh(double pulses, double perimeter, double frequency)
{
    // 60 pulses per wheel turn.
    return pulses / 60 * perimeter * frequency * 3.6;
}

double value(SignalKind kind, const double (&f)[11], const SignalParameters &p)
{
    switch (kind) {
    case SignalKind::Velocidade:
        return speedKmh(f);
    case SignalKind::Forca:
        return f[3];
    case SignalKind::Potencia:
        return recordPower(f[3], f[5]);
    case SignalKind::Combustivel:
        return fuelLitresPerHour(f[4], p.frequency);
    case SignalKind::RodaRde:
        return p.hasPerimeters ? wheelSpeedKmh(f[6], p.perimetrord, p.frequency) : f[6];
    case SignalKind::RodaRdd:
        return p.hasPerimeters ? wheelSpeedKmh(f[7], p.perimetrord, p.frequency) : f[7];
    case SignalKind::RodaRte:
        return p.hasPerimeters ? wheelSpeedKmh(f[8], p.perimetrort, p.frequency) : f[8];
    case SignalKind::RodaRtd:
        return p.hasPerimeters ? wheelSpeedKmh(f[9], p.perimetrort, p.frequency) : f[9];
    }
    return 0;
}

QString shortName(SignalKind kind)
{
    switch (kind) {
    case SignalKind::Velocidade:
        return QStringLiteral("Velocidade");
    case SignalKind::Forca:
        return QStringLiteral("Força");
    case SignalKind::Potencia:
        return QStringLiteral("Potência");
    case SignalKind::Combustivel:
        return QStringLiteral("Combustível");
    case SignalKind::RodaRde:
        return QStringLiteral("RDE");
    case SignalKind::RodaRdd:
        return QStringLiteral("RDD");
    case SignalKind::RodaRte:
        return QStringLiteral("RTE");
    case SignalKind::RodaRtd:
        return QStringLiteral("RTD");
    }
    return {};
}

QString unit(SignalKind kind, const SignalParameters &p)
{
    switch (kind) {
    case SignalKind::Velocidade:
        return QStringLiteral("km/h");
    case SignalKind::Forca:
        return QStringLiteral("kgf");
    case SignalKind::Potencia:
        return QStringLiteral("kW");
    case SignalKind::Combustivel:
        return QStringLiteral("L/h");
    default:
        return p.hasPerimeters ? QStringLiteral("km/h") : QStringLiteral("pulsos");
    }
}

QString title(SignalKind kind, const SignalParameters &p)
{
    const QString wheelUnit =
        p.hasPerimeters ? QStringLiteral("km/h") : QStringLiteral("pulsos/registro");
    switch (kind) {
    case SignalKind::Velocidade:
        return QStringLiteral("Velocidade (km/h)");
    case SignalKind::Forca:
        return QStringLiteral("Força na barra (kgf; kN à direita)");
    case SignalKind::Potencia:
        return QStringLiteral("Potência na barra (kW)");
    case SignalKind::Combustivel:
        return QStringLiteral("Combustível (L/h)");
    case SignalKind::RodaRde:
        return QStringLiteral("Roda dianteira esquerda, RDE (%1)").arg(wheelUnit);
    case SignalKind::RodaRdd:
        return QStringLiteral("Roda dianteira direita, RDD (%1)").arg(wheelUnit);
    case SignalKind::RodaRte:
        return QStringLiteral("Roda traseira esquerda, RTE (%1)").arg(wheelUnit);
    case SignalKind::RodaRtd:
        return QStringLiteral("Roda traseira direita, RTD (%1)").arg(wheelUnit);
    }
    return {};
}

} // namespace SignalKinds
