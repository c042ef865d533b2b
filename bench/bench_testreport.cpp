// SPDX-License-Identifier: GPL-3.0-or-later
// The test report's PDF of a whole session, as "Exportar relatório PDF…" and tarvek-batch pdf
// make it (offscreen).
//
//   bench_testreport comparison   20 analysed runs under 4 treatments: every section, the
//                                 panel's 18 indices compared, the 8 charts of the 20 runs
//   bench_testreport table        5000 analysed runs: the results table only
//   bench_testreport signals [N]  20 runs of N records (3000) in a datalogger file, imported and
//                                 analysed under 4 treatments: every section as in comparison,
//                                 and the signals of runs 2, 9 and 17 read again from the file
//   bench_testreport regression   5000 analysed runs: the comparison section alone, which
//                                 without a design is the regression's scatter of them all
//                                 and its parabola
//   bench_testreport MODE FILE    also writes the PDF as FILE (signals: MODE N FILE)
//
// Prints the time of each of 3 repetitions, the PDF's size and pages, and the peak memory.

#include "analysis/analysiscommand.h"
#include "common/reportsession.h"
#include "common/sampleinputs.h"
#include "model/regressionchoice.h"
#include "model/session.h"
#include "model/sessionfile.h"
#include "testreport/testreport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

using namespace tarvek;

namespace
{

// `count` runs of 200 records with values that differ run by run, numbered from 1 (from 0 when
// they are all 5000); 4 treatments.
Session session(int count)
{
    Session s;
    std::mt19937 random(20);
    std::uniform_real_distribution<double> spread(0.9, 1.1);
    const int first = count >= TestTable::kRunCount ? 0 : 1;
    for (int run = first; run < first + count; ++run) {
        RunRow &r = s.table.row(run);
        const double n = 200;
        r.nmostras = n;
        r.somacol1 = n;
        r.ultimacol1 = n;
        const double speed = (4 + run % 4) / 3.6 * spread(random);
        r.somavel = n * speed;
        r.velmin = speed * 0.9;
        r.velmax = speed * 1.1;
        r.somaforca = n * (1500 + 40 * (run % 4)) * spread(random);
        r.forcamin = 1200;
        r.forcamax = 2100;
        r.somacomb = n * 0.5 * spread(random);
        r.somapot = n * 20 * spread(random);
        r.potmin = 15;
        r.potmax = 30;
        for (double *pulses :
             {&r.somapulsosrtd, &r.somapulsosrte, &r.somapulsosrdd, &r.somapulsosrde})
            *pulses = 14 * spread(random);
        s.lstarquivos << QString::number(run);
        s.design.tratamento[size_t(run)] = QStringLiteral("T%1").arg(run % 4 + 1);
    }
    s.commands.enable({Cmd::cmbcalcular, Cmd::cmbcalcularm});
    QList<int> entries;
    for (int i = 0; i < count; ++i)
        entries << i;
    const auto refused = AnalysisCommand::runEntries(
        s, sampleInputs(), QLocale(QLocale::Portuguese, QLocale::Brazil), entries);
    if (refused && !refused->done)
        qFatal("the runs were not analysed");
    return s;
}

// A datalogger file of 20 runs of `records` records each at 5 Hz, imported and analysed as
// session() analyses, 4 treatments, every run in the chart list.
Session fileSession(const QString &path, int records)
{
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("the datalogger file could not be written");
        std::mt19937 random(20);
        std::uniform_real_distribution<double> noise(-1, 1);
        QByteArray lines;
        for (int run = 1; run <= 20; ++run) {
            for (int i = 0; i < records; ++i) {
                const double force = 1500 + 40 * (run % 4) + 150 * noise(random);
                const double fuel = 0.45 + 0.05 * noise(random);
                const double speed = (4 + run % 4) / 3.6 * (1 + 0.05 * noise(random));
                lines += "1," + QByteArray::number(i * 0.2, 'f', 1) + ',' + QByteArray::number(i) +
                         ',' + QByteArray::number(force, 'f', 1) + ',' +
                         QByteArray::number(fuel, 'f', 3) + ',' +
                         QByteArray::number(speed, 'f', 3) + ",5,5,4,4," + QByteArray::number(run) +
                         '\n';
                if (lines.size() > (1 << 20)) {
                    file.write(lines);
                    lines.clear();
                }
            }
        }
        file.write(lines);
    }
    Session s;
    ReportSession::importAndAnalyse(s, path);
    for (int run = 1; run <= 20; ++run)
        s.design.tratamento[size_t(run)] = QStringLiteral("T%1").arg(run % 4 + 1);
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const bool table = argc > 1 && std::strcmp(argv[1], "table") == 0;
    const bool withSignals = argc > 1 && std::strcmp(argv[1], "signals") == 0;
    const bool regression = argc > 1 && std::strcmp(argv[1], "regression") == 0;
    // The signals' mode takes the run's length before the PDF's name.
    const int records = withSignals && argc > 2 ? std::atoi(argv[2]) : 3000;
    const int fileArgument = withSignals ? 3 : 2;
    QTemporaryDir dir;
    Session s = withSignals ? fileSession(dir.filePath(QStringLiteral("ensaios.dat")), records)
                            : session(table || regression ? 5000 : 20);
    TestReportOptions options = ReportSession::options();
    if (withSignals)
        options.signalRuns = {2, 9, 17};
    if (table) {
        options.sections = TestReportOptions::Results;
    } else if (regression) {
        s.design = TrialDesign();
        s.regressao = RegressionChoice{"velmed", "forcamed", 2};
        options.sections = TestReportOptions::Comparison;
    } else {
        ReportSession::chartEveryRun(s);
    }
    QByteArray pdf;
    for (int repetition = 0; repetition < 3; ++repetition) {
        QElapsedTimer timer;
        timer.start();
        pdf = TestReport::pdf(s, options);
        std::printf("repetition %d: %lld ms\n", repetition + 1, timer.elapsed());
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf(
        "PDF: %lld bytes, %lld pages; peak memory %ld MB\n", qint64(pdf.size()),
        qint64(pdf.count("/Type /Page\n") + pdf.count("/Type /Page ") + pdf.count("/Type /Page>")),
        usage.ru_maxrss / 1024);
    if (argc > fileArgument) {
        QFile file(QString::fromLocal8Bit(argv[fileArgument]));
        if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
            return 1;
    }
    return pdf.isEmpty() ? 1 : 0;
}
