// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "signals/signalparameters.h"

#include <QByteArray>
#include <QtGlobal>

#include <utility>

namespace tarvek
{

// The signals of a run as CSV, one row per record of the run in file order: registro, tempo,
// velocidade, forca, tracao, potencia, combustivel, the four pulse counts and, with the
// perimeters, the four wheel speeds. '.' decimals, shortest round-trip numbers, LF line ends.
// The run view's export and "tarvek-batch sinais" both write it through here.
class SignalCsv
{
public:
    // Rows for the records `first` to `last` of the run (last < 0: to the end).
    explicit SignalCsv(const SignalParameters &parameters, qint64 first = 0, qint64 last = -1);

    // The run's next record, in file order.
    void add(const double (&fields)[11]);
    // The header and the rows so far.
    const QByteArray &csv() const { return m_csv; }
    QByteArray take() { return std::move(m_csv); }
    // Forgets the text so far, once written out, keeping its memory for the rows to come: a
    // writer that streams holds a block of rows at a time, never the whole run.
    void restart() { m_csv.resize(0); }

    static QByteArray header(const SignalParameters &parameters);
    // `record` is the record's index within the run (0, 1, ...).
    static void appendRow(QByteArray &csv, qint64 record, const double (&fields)[11],
                          const SignalParameters &parameters);

private:
    SignalParameters m_parameters;
    qint64 m_first;
    qint64 m_last;
    qint64 m_record = 0;
    QByteArray m_csv;
};

} // namespace tarvek
