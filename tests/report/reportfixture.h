// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/samplerow.h"
#include "model/reportdescription.h"
#include "model/session.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QString>

using namespace tarvek;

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
