// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The session the report's tests and benchmarks print: a datalogger file imported, with its
// hash as "Salvar sessão" takes it, and every run analysed under the sample conditions; in the
// chart list and under two treatments where the case wants them. Also the report's options
// they print with.

#include "analysis/analysiscommand.h"
#include "common/sampleinputs.h"
#include "datalogger/datalogreader.h"
#include "datalogger/filefingerprint.h"
#include "datalogger/importcommand.h"
#include "datalogger/sessionfingerprint.h"
#include "model/session.h"
#include "testreport/testreport.h"

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QtGlobal>

using namespace tarvek;

namespace ReportSession
{

// `file` imported into `s` and every run it holds analysed, in Brazilian Portuguese; a file
// that is not imported or runs that are not analysed end the program.
inline void importAndAnalyse(Session &s, const QString &file)
{
    const ImportResult result = DatalogReader::readFile(file);
    if (!result.ok || !ImportCommand::apply(s, result, file))
        qFatal("the datalogger file was not imported");
    SessionFingerprint::complete(s, FileFingerprint());
    s.commands.enable({Cmd::cmbcalcular, Cmd::cmbcalcularm});
    QList<int> entries;
    for (int i = 0; i < s.lstarquivos.size(); ++i)
        entries << i;
    const auto refused = AnalysisCommand::runEntries(
        s, sampleInputs(), QLocale(QLocale::Portuguese, QLocale::Brazil), entries);
    if (refused && !refused->done)
        qFatal("the runs were not analysed");
}

// Every analysed run in the chart list.
inline void chartEveryRun(Session &s)
{
    s.lstboxgraficos = s.lstboxflags;
    s.graficos = qint16(s.lstboxgraficos.size());
}

// Runs 1 and 2 one treatment, 3 and 4 another.
inline void twoTreatments(Session &s)
{
    for (int run = 1; run <= 4; ++run)
        s.design.tratamento[size_t(run)] = run <= 2 ? QStringLiteral("A") : QStringLiteral("B");
}

#ifdef TARVEK_EXAMPLES
// The example datalogger file: four runs.
inline QString exampleFile()
{
    return QStringLiteral(TARVEK_EXAMPLES "/ensaio-exemplo.dat");
}

// The example file imported and analysed, every run in the chart list, under two treatments.
inline void prepareExample(Session &s)
{
    importAndAnalyse(s, exampleFile());
    chartEveryRun(s);
    twoTreatments(s);
}
#endif

// The options the tests print with: 2026-12-06 21:05:09 in Brazilian Portuguese, every
// section.
inline TestReportOptions options()
{
    TestReportOptions options;
    options.dateTime = QDateTime(QDate(2026, 12, 6), QTime(21, 5, 9));
    options.locale = QLocale(QLocale::Portuguese, QLocale::Brazil);
    return options;
}

// `s`'s report with `options`; empty, with a warning that says why, when it is not made.
inline QByteArray pdf(const Session &s, const TestReportOptions &options = ReportSession::options())
{
    QString error;
    const QByteArray pdf = TestReport::pdf(s, options, &error);
    if (pdf.isEmpty())
        qWarning("no PDF: %s", qPrintable(error));
    return pdf;
}

} // namespace ReportSession
