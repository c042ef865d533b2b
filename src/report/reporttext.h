// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/reportdescription.h"

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>

namespace tarvek
{

struct RunRow;

// The texts of the report: the blocks of one run, the header and the saved file.
// Every line ends with CR LF, as the report file has them.
class ReportText
{
public:
    static const QString kLineEnd; // CR LF

    // "Ensaio: " ... "Observação: ", six lines, each ending with CR LF.
    static QString characterisationBlock(const QString &runText, const ReportDescription &d);
    // Test time to maximum speed; the last line without a line break.
    static QString partialBlock(const RunRow &row, const QLocale &locale);
    // The partial block, then force, power and slip, then three empty lines; for a run
    // analysed over a stretch, stretchLine() before the empty lines.
    static QString resultsBlock(const QString &partial, const RunRow &row, const QLocale &locale);
    // "Trecho analisado: de 5,0 s a 60,0 s" and CR LF; empty for a run analysed whole.
    static QString stretchLine(const RunRow &row, const QLocale &locale);

    // Institution lines, an empty line, date and time; no line break after the time.
    static QString header(const QDateTime &now, const QLocale &locale);
    // The regional short date, always with a four-digit year.
    static QString dateText(const QDate &date, const QLocale &locale);
    // The regional time with seconds, without the time zone.
    static QString timeText(const QTime &time, const QLocale &locale);

    // What "Salvar" writes: header, three empty lines, body, each part closed by CR LF.
    // UTF-8, the encoding of the system's texts here.
    static QByteArray fileContent(const QString &header, const QString &body);
};

} // namespace tarvek
