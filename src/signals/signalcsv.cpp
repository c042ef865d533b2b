// SPDX-License-Identifier: GPL-3.0-or-later
#include "signals/signalcsv.h"

#include "common/csvnumber.h"
#include "signals/signalkind.h"

namespace tarvek
{

namespace
{

void appendNumber(QByteArray &csv, double value)
{
    csv += ',';
    csv += csvNumber(value);
}

} // namespace

QByteArray SignalCsv::header(const SignalParameters &parameters)
{
    QByteArray header = "registro,tempo,velocidade,forca,tracao,potencia,combustivel,"
                        "pulsosrde,pulsosrdd,pulsosrte,pulsosrtd";
    if (parameters.hasPerimeters)
        header += ",velrde,velrdd,velrte,velrtd";
    return header + '\n';
}

void SignalCsv::appendRow(QByteArray &csv, qint64 record, const double (&f)[11],
                          const SignalParameters &p)
{
    using namespace SignalKinds;
    csv += QByteArray::number(record);
    appendNumber(csv, static_cast<double>(record) / p.frequency);
    appendNumber(csv, value(SignalKind::Speed, f, p));
    appendNumber(csv, value(SignalKind::Force, f, p));
    appendNumber(csv, pullKn(f[3]));
    appendNumber(csv, value(SignalKind::Power, f, p));
    appendNumber(csv, value(SignalKind::Fuel, f, p));
    for (int wheel = 0; wheel < 4; ++wheel)
        appendNumber(csv, f[6 + wheel]);
    if (p.hasPerimeters) {
        appendNumber(csv, value(SignalKind::WheelFrontLeft, f, p));
        appendNumber(csv, value(SignalKind::WheelFrontRight, f, p));
        appendNumber(csv, value(SignalKind::WheelRearLeft, f, p));
        appendNumber(csv, value(SignalKind::WheelRearRight, f, p));
    }
    csv += '\n';
}

SignalCsv::SignalCsv(const SignalParameters &parameters, qint64 first, qint64 last)
    : m_parameters(parameters), m_first(first), m_last(last), m_csv(header(parameters))
{
}

void SignalCsv::add(const double (&fields)[11])
{
    if (m_record >= m_first && (m_last < 0 || m_record <= m_last))
        appendRow(m_csv, m_record, fields, m_parameters);
    ++m_record;
}

} // namespace tarvek
