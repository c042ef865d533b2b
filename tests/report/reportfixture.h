// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/session.h"
#include "report/reportdescription.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QString>

namespace ReportFixture
{

inline QLocale ptBR()
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

// 6 December 2026, 21:05:09, the clock of the worked example.
inline QDateTime exampleClock()
{
    return QDateTime(QDate(2026, 12, 6), QTime(21, 5, 9));
}

// The values that print as the worked example's results.
inline void fillExampleRow(RunRow &row)
{
    row.tempoensaio = 25.4;
    row.consumohora = 8.52;
    row.consumoarea = 12.35;
    row.capacidade = 0.69;
    row.ritmo = 1.45;
    row.velmin = 4.1;
    row.velmed = 4.95;
    row.velmax = 5.6;
    row.forcamin = 1020;
    row.somaforca = 6121; // 4 records, mean 1530.25
    row.nmostras = 4;
    row.forcamax = 2010.5;
    row.potmin = 11.4;
    row.potmed = 20.63;
    row.potmax = 30.12;
    row.patrte = 8.2;
    row.patrtd = 7.95;
    row.patrde = 5.1;
    row.patrdd = 4.88;
}

inline ReportDescription exampleDescription()
{
    ReportDescription d;
    d.txttrator = QStringLiteral("Trator A");
    d.txtrotacao = QStringLiteral("1900");
    d.txtmarcha = QStringLiteral("B2");
    d.txtimplemento = QStringLiteral("Grade aradora");
    return d;
}

// Runs offered by the analysis, as the analysis leaves them in the session.
inline void offer(Session &session, int run)
{
    const QString text = QString::number(run);
    session.lstboxflags.append(text);
    session.comboarq.append(text);
    session.comboarqgraficos.append(text);
}

inline void choose(Session &session, int run)
{
    session.comboarqSel = static_cast<int>(session.comboarq.indexOf(QString::number(run)));
}

inline QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(TARVEK_TEST_DATA "/report/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

} // namespace ReportFixture
