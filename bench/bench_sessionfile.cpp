// SPDX-License-Identifier: GPL-3.0-or-later
// Times saving and opening a session of many analysed runs and report entries: every run
// of a synthetic file analysed, each included in the report with its five descriptions, the
// report generated and every run in the chart list. Prints the median, fastest and slowest
// of the repetitions and the file's size, against the goals (under 200 ms each way, under
// 10 MB); exits 1 when a goal is missed.
//
//   bench_sessionfile [REPETITIONS [RUNS]]    (defaults: 7, 5000)

#include "analysis/analysiscommand.h"
#include "benchkit.h"
#include "charts/chartlist.h"
#include "common/sampleinputs.h"
#include "datalogger/datalogreader.h"
#include "datalogger/importcommand.h"
#include "model/session.h"
#include "model/sessionfile.h"
#include "report/reportentries.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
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

Session workOfMany(int runs, const QLocale &locale)
{
    Session s;
    if (!ImportCommand::apply(s, DatalogReader::readBytes(bench::manyRuns(runs))))
        fail("the import failed");
    s.importedFile = QStringLiteral("/home/usuario/ensaios/campo-grande.dat");
    s.importedFileSize = 123456789;
    s.importedFileSha256 = QByteArray(64, 'a');
    AnalysisInputs in = sampleInputs();
    in.txtdt = QStringLiteral("1,5");
    while (!s.lstarquivos.isEmpty()) {
        s.lstarquivosSel = 0;
        if (AnalysisCommand::run(s, in, locale))
            fail("an analysis was refused");
    }
    for (int i = 0; i < s.comboarq.size(); ++i) {
        s.comboarqSel = i;
        const ReportDescription d{QStringLiteral("Trator A %1").arg(i), QStringLiteral("1900"),
                                  QStringLiteral("B2"), QStringLiteral("Grade aradora"),
                                  QStringLiteral("Solo úmido, parcela %1").arg(i)};
        if (ReportEntries::include(s, d, locale))
            fail("a report entry was refused");
    }
    ReportEntries::generate(s, QDateTime(QDate(2026, 12, 6), QTime(21, 5, 9)), locale);
    for (int i = 0; i < s.comboarqgraficos.size(); ++i) {
        s.comboarqgraficosSel = i;
        if (ChartList::include(s))
            fail("a chart entry was refused");
    }
    ChartList::setKind(s, 4);
    return s;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const int runs = argc > 2 ? std::clamp(std::atoi(argv[2]), 1, 5000) : 5000;
    const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    Session session = workOfMany(runs, locale);
    std::printf("%d runs analysed, %lld report entries, %lld chart entries\n", runs,
                static_cast<long long>(session.lstrelatorio.size()),
                static_cast<long long>(session.lstboxgraficos.size()));

    QTemporaryDir dir;
    // BENCH_KEEP=FILE keeps a copy of the session written, to look at.
    const QString kept = qEnvironmentVariable("BENCH_KEEP");
    const QString path = kept.isEmpty() ? dir.filePath(QStringLiteral("sessao.tarvek")) : kept;
    const bench::Figures save = measure(repetitions, [&](int) {
        QString error;
        if (!SessionFile::write(path, session, &error))
            fail("the session could not be saved");
    });
    Session reopened;
    const bench::Figures open = measure(repetitions, [&](int) {
        QString error;
        if (!SessionFile::read(path, &reopened, &error))
            fail("the session could not be opened");
    });
    if (SessionFile::toJson(reopened) != SessionFile::toJson(session)) {
        QFile a(path + QStringLiteral(".reaberta"));
        if (a.open(QIODevice::WriteOnly))
            a.write(SessionFile::toJson(reopened));
        fail("the reopened session differs (written beside it, .reaberta)");
    }
    const qint64 bytes = QFileInfo(path).size();

    const bool fast = save.median < 200 && open.median < 200;
    const bool small = bytes < 10LL * 1000 * 1000;
    std::printf("%-30s %10s %10s %10s\n", "ms", "median", "fastest", "slowest");
    std::printf("%-30s %10.1f %10.1f %10.1f\n", "save (toJson + WholeFile)", save.median,
                save.fastest, save.slowest);
    std::printf("%-30s %10.1f %10.1f %10.1f\n", "open (read + fromJson)", open.median, open.fastest,
                open.slowest);
    std::printf("file: %lld bytes (%.2f MB)\n", static_cast<long long>(bytes), bytes / 1e6);
    std::printf("goals: under 200 ms each way %s, under 10 MB %s\n", fast ? "met" : "MISSED",
                small ? "met" : "MISSED");
    return fast && small ? 0 : 1;
}
