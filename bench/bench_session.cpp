// SPDX-License-Identifier: GPL-3.0-or-later
// Times the whole-session workloads on a synthetic file of many runs: analysing every
// run, the report of all of them, the chart of all of them and browsing through them.
// Each workload starts from a fresh copy of the session it needs; only the workload
// itself is timed. Prints the median, fastest and slowest of the repetitions.
//
//   bench_session [REPETITIONS [RUNS...]]    (defaults: 7, then 1250 2500 5000)
//
// The smaller sizes are there to show how each time grows: about double for twice the
// runs is linear, about four times is quadratic.

#include "analysis/analysiscommand.h"
#include "analysis/runbrowser.h"
#include "benchkit.h"
#include "charts/chartlist.h"
#include "charts/plotterfiles.h"
#include "common/sampleinputs.h"
#include "datalogger/datalogreader.h"
#include "datalogger/importcommand.h"
#include "datalogger/importresult.h"
#include "model/session.h"
#include "report/reportentries.h"
#include "report/reporttext.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace tarvek;
using bench::fail;
using bench::measure;

namespace
{

// On a 1,5 m plot.
AnalysisInputs inputs()
{
    AnalysisInputs in = sampleInputs();
    in.txtdt = QStringLiteral("1,5");
    return in;
}

ReportDescription description()
{
    return ReportDescription{QStringLiteral("Trator A"), QStringLiteral("1900"),
                             QStringLiteral("B2"), QStringLiteral("Grade aradora"),
                             QStringLiteral("")};
}

void print(const char *name, int runs, const bench::Figures &f)
{
    std::printf("%-34s %5d %10.2f %10.2f %10.2f\n", name, runs, f.median, f.fastest, f.slowest);
    std::fflush(stdout);
}

void analyseAll(Session &s, const QLocale &locale)
{
    const AnalysisInputs in = inputs();
    while (!s.lstarquivos.isEmpty()) {
        s.lstarquivosSel = 0;
        if (AnalysisCommand::run(s, in, locale))
            fail("an analysis was refused");
    }
}

void includeAllInReport(Session &s, const QLocale &locale)
{
    const ReportDescription d = description();
    for (int i = 0; i < s.comboarq.size(); ++i) {
        s.comboarqSel = i;
        if (ReportEntries::include(s, d, locale))
            fail("a report entry was refused");
    }
}

void includeAllInChart(Session &s)
{
    for (int i = 0; i < s.comboarqgraficos.size(); ++i) {
        s.comboarqgraficosSel = i;
        if (ChartList::include(s))
            fail("a chart entry was refused");
    }
}

void writeChart(const Session &s, const QString &folder, int kind)
{
    if (!PlotterFiles::write(folder, s.table, s.lstboxgraficos, kind, QString()))
        fail("the plotter files could not be written");
}

void benchSize(int runs, int repetitions, const QLocale &locale, const QString &folder)
{
    const std::string bytes = bench::manyRuns(runs);
    const QDateTime now(QDate(2026, 12, 6), QTime(21, 5, 9));

    Session imported;
    Session analysed;
    Session reported;
    Session charted;
    Session s;

    print("import (readBytes + apply)", runs,
          measure(
              repetitions, [&] { s = Session(); },
              [&] { ImportCommand::apply(s, DatalogReader::readBytes(bytes)); }));
    imported = s;
    if (imported.lstarquivos.size() != runs)
        fail("the file did not give one list entry per run");

    print("analyse every run (F5 x n)", runs,
          measure(
              repetitions, [&] { s = imported; }, [&] { analyseAll(s, locale); }));
    analysed = s;

    print("report: include every run (F6 x n)", runs,
          measure(
              repetitions, [&] { s = analysed; }, [&] { includeAllInReport(s, locale); }));
    reported = s;
    print(
        "report: generate (F11)", runs,
        measure(
            repetitions, [&] { s = reported; }, [&] { ReportEntries::generate(s, now, locale); }));
    print("report: file content (Salvar)", runs,
          measure(
              repetitions, [&] { s = reported; },
              [&] {
                  ReportEntries::generate(s, now, locale);
                  if (ReportText::fileContent(s.txtcabecalho, s.txtrelatorio).isEmpty())
                      fail("empty report file");
              }));

    print("chart: include every run (F7 x n)", runs,
          measure(
              repetitions, [&] { s = analysed; }, [&] { includeAllInChart(s); }));
    charted = s;
    print("chart: plotter files, kind 1", runs,
          measure(
              repetitions, [] {}, [&] { writeChart(charted, folder, 1); }));
    print("chart: plotter files, kind 4", runs,
          measure(
              repetitions, [] {}, [&] { writeChart(charted, folder, 4); }));

    print("browse: back x n, then forward x n", runs,
          measure(
              repetitions, [&] { s = analysed; },
              [&] {
                  for (int i = 0; i < runs; ++i)
                      RunBrowser::back(s, locale);
                  if (s.lstboxflagsSel != 0)
                      fail("back did not reach the first run");
                  for (int i = 0; i < runs; ++i)
                      RunBrowser::forward(s, locale);
                  if (s.lstboxflagsSel != runs - 1)
                      fail("forward did not reach the last run");
              }));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i)
        sizes.push_back(std::clamp(std::atoi(argv[i]), 2, TestTable::kRunCount));
    if (sizes.empty())
        sizes = {1250, 2500, 5000};

    const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    QTemporaryDir folder;
    if (!folder.isValid())
        fail("no temporary folder");

    std::printf("%d repetitions, %d records per run; times in ms\n", repetitions,
                bench::kRecordsPerRun);
    std::printf("%-34s %5s %10s %10s %10s\n", "workload", "runs", "median", "fastest", "slowest");
    for (int runs : sizes)
        benchSize(runs, repetitions, locale, folder.path());
    return 0;
}
