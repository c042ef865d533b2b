// SPDX-License-Identifier: GPL-3.0-or-later
#include "signals/signalkind.h"

#include "model/recordpower.h"

namespace tarvek
{

namespace SignalKinds
{

void values(const double (&f)[11], const SignalParameters &p, double (&out)[kCount])
{
    out[0] = speedKmh(f);
    out[1] = f[3];
    out[2] = recordPower(f[3], f[5]);
    out[3] = fuelLitresPerHour(f[4], p.frequency);
    if (p.hasPerimeters) {
        out[4] = wheelSpeedKmh(f[6], p.perimetrord, p.frequency);
        out[5] = wheelSpeedKmh(f[7], p.perimetrord, p.frequency);
        out[6] = wheelSpeedKmh(f[8], p.perimetrort, p.frequency);
        out[7] = wheelSpeedKmh(f[9], p.perimetrort, p.frequency);
    } else {
        out[4] = f[6];
        out[5] = f[7];
        out[6] = f[8];
        out[7] = f[9];
    }
}

double value(SignalKind kind, const double (&f)[11], const SignalParameters &p)
{
    switch (kind) {
    case SignalKind::Speed:
        return speedKmh(f);
    case SignalKind::Force:
        return f[3];
    case SignalKind::Power:
        return recordPower(f[3], f[5]);
    case SignalKind::Fuel:
        return fuelLitresPerHour(f[4], p.frequency);
    case SignalKind::WheelFrontLeft:
        return p.hasPerimeters ? wheelSpeedKmh(f[6], p.perimetrord, p.frequency) : f[6];
    case SignalKind::WheelFrontRight:
        return p.hasPerimeters ? wheelSpeedKmh(f[7], p.perimetrord, p.frequency) : f[7];
    case SignalKind::WheelRearLeft:
        return p.hasPerimeters ? wheelSpeedKmh(f[8], p.perimetrort, p.frequency) : f[8];
    case SignalKind::WheelRearRight:
        return p.hasPerimeters ? wheelSpeedKmh(f[9], p.perimetrort, p.frequency) : f[9];
    }
    return 0;
}

QString shortName(SignalKind kind)
{
    switch (kind) {
    case SignalKind::Speed:
        return QStringLiteral("Velocidade");
    case SignalKind::Force:
        return QStringLiteral("Força");
    case SignalKind::Power:
        return QStringLiteral("Potência");
    case SignalKind::Fuel:
        return QStringLiteral("Combustível");
    case SignalKind::WheelFrontLeft:
        return QStringLiteral("RDE");
    case SignalKind::WheelFrontRight:
        return QStringLiteral("RDD");
    case SignalKind::WheelRearLeft:
        return QStringLiteral("RTE");
    case SignalKind::WheelRearRight:
        return QStringLiteral("RTD");
    }
    return {};
}

QString unit(SignalKind kind, const SignalParameters &p)
{
    switch (kind) {
    case SignalKind::Speed:
        return QStringLiteral("km/h");
    case SignalKind::Force:
        return QStringLiteral("kgf");
    case SignalKind::Power:
        return QStringLiteral("kW");
    case SignalKind::Fuel:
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
    case SignalKind::Speed:
        return QStringLiteral("Velocidade (km/h)");
    case SignalKind::Force:
        return QStringLiteral("Força na barra (kgf; kN à direita)");
    case SignalKind::Power:
        return QStringLiteral("Potência na barra (kW)");
    case SignalKind::Fuel:
        return QStringLiteral("Combustível (L/h)");
    case SignalKind::WheelFrontLeft:
        return QStringLiteral("Roda dianteira esquerda, RDE (%1)").arg(wheelUnit);
    case SignalKind::WheelFrontRight:
        return QStringLiteral("Roda dianteira direita, RDD (%1)").arg(wheelUnit);
    case SignalKind::WheelRearLeft:
        return QStringLiteral("Roda traseira esquerda, RTE (%1)").arg(wheelUnit);
    case SignalKind::WheelRearRight:
        return QStringLiteral("Roda traseira direita, RTD (%1)").arg(wheelUnit);
    }
    return {};
}

} // namespace SignalKinds

} // namespace tarvek
