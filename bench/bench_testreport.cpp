// SPDX-License-Identifier: GPL-3.0-or-later
// The test report's PDF of a whole session, as "Exportar relatório PDF…" and tarvek-batch pdf
// make it (offscreen).
//
//   bench_testreport comparison   20 analysed runs under 4 treatments: every section, the
//                                 panel's 18 indices compared, the 8 charts of the 20 runs
//   bench_testreport table        5000 analysed runs: the results table only
//   bench_testreport regression   5000 analysed runs: the comparison section alone, which
//                                 without a design is the regression's scatter of them all
//                                 and its parabola
//   bench_testreport MODE FILE    also writes the PDF as FILE
//
// Prints the time of each of 3 repetitions, the PDF's size and pages, and the peak memory.

#include "analysis/analysiscommand.h"
#include "common/sampleinputs.h"
#include "model/regressionchoice.h"
#include "model/session.h"
#include "testreport/testreport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>

#include <sys/resource.h>

#include <cstdio>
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

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const bool table = argc > 1 && std::strcmp(argv[1], "table") == 0;
    const bool regression = argc > 1 && std::strcmp(argv[1], "regression") == 0;
    Session s = session(table || regression ? 5000 : 20);
    TestReportOptions options;
    options.dateTime = QDateTime(QDate(2026, 12, 6), QTime(21, 5, 9));
    if (table) {
        options.sections = TestReportOptions::Results;
    } else if (regression) {
        s.design = TrialDesign();
        s.regressao = RegressionChoice{"velmed", "forcamed", 2};
        options.sections = TestReportOptions::Comparison;
    } else {
        s.lstboxgraficos = s.lstboxflags;
        s.graficos = qint16(s.lstboxgraficos.size());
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
    if (argc > 2) {
        QFile file(QString::fromLocal8Bit(argv[2]));
        if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
            return 1;
    }
    return pdf.isEmpty() ? 1 : 0;
}
