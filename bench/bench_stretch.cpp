// SPDX-License-Identifier: GPL-3.0-or-later
// Re-analysis of a stretch of one long run inside a large file: the run's records read again
// from the file (checked against the import's fingerprint), the stretch summed and analysed.
//
//   bench_stretch make OUTPUT TOTAL RUN_RECORDS
//       TOTAL records at 5 Hz: runs 1..4998 of 2000 records each, with run 4999 of RUN_RECORDS
//       records in the middle of the file
//   bench_stretch run FILE START:END [REPETITIONS]
//       imports FILE as the window does (with its XXH3 fingerprint, untimed), then times
//       RunRecords::stretch() of run 4999 and AnalysisCommand::runStretch()

#include "analysis/analysiscommand.h"
#include "datalogger/datalogreader.h"
#include "datalogger/filefingerprint.h"
#include "datalogger/importcommand.h"
#include "datalogger/runrecords.h"
#include "model/runstretch.h"
#include "model/session.h"

#include "common/sampleinputs.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace tarvek;

namespace
{

constexpr int kLongRun = 4999;

void put(std::string &out, long value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, static_cast<size_t>(end - digits));
}

// A record of a tractor at work; `i` is its index in its run.
void record(std::string &out, int run, long i)
{
    const long wobble = (i * 7919 + run * 104729) % 201 - 100;
    put(out, i % 3 + 1);
    out += ',';
    put(out, i / 5);
    out += ".";
    put(out, (i % 5) * 2);
    out += ',';
    put(out, i);
    out += ',';
    put(out, 1500 + wobble);
    out += ".5,0.4";
    put(out, 10 + wobble % 9);
    out += ",1.";
    put(out, 900 + wobble);
    out += ',';
    put(out, 5 + i % 2);
    out += ',';
    put(out, 5 + i % 3);
    out += ",4,4,";
    put(out, run);
    out += '\n';
}

int make(const char *path, long long total, long long longRun)
{
    std::FILE *file = std::fopen(path, "wb");
    if (!file) {
        std::perror(path);
        return 1;
    }
    std::string out;
    const long long before = (total - longRun) / 2;
    int run = 1;
    long inRun = 0;
    const auto flush = [&] {
        if (out.size() > (1 << 20)) {
            std::fwrite(out.data(), 1, out.size(), file);
            out.clear();
        }
    };
    for (long long n = 0; n < total; ++n) {
        if (n >= before && n < before + longRun) {
            record(out, kLongRun, static_cast<long>(n - before));
        } else {
            record(out, run, inRun);
            if (++inRun == 2000) {
                inRun = 0;
                run = run % 4998 + 1;
            }
        }
        flush();
    }
    std::fwrite(out.data(), 1, out.size(), file);
    return std::fclose(file) == 0 ? 0 : 1;
}

int runBench(const QString &path, const QString &text, int repetitions)
{
    const std::optional<RunStretch> stretch = RunStretch::parse(text);
    if (!stretch) {
        std::fprintf(stderr, "bad stretch\n");
        return 2;
    }
    Session imported;
    const ImportResult result = DatalogReader::readFile(path);
    if (!result.ok || !ImportCommand::apply(imported, result, path)) {
        std::fprintf(stderr, "import failed\n");
        return 1;
    }
    const FileFingerprint fingerprint =
        FileFingerprint::ofFile(path, {}, FileFingerprint::HashXxh3);
    const int entry = int(imported.lstarquivos.indexOf(QString::number(kLongRun)));
    std::printf("file: %lld records, run %d: %.0f records\n", result.records, kLongRun,
                imported.table.row(kLongRun).nmostras);
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i) {
        Session s = imported;
        s.lstarquivosSel = entry;
        QElapsedTimer timer;
        timer.start();
        const RunRecords::StretchSums read =
            RunRecords::stretch(path, {kLongRun}, *stretch, 5, {}, fingerprint);
        if (!read.read.ok) {
            std::fprintf(stderr, "%s\n", qPrintable(read.read.error));
            return 1;
        }
        const auto message = AnalysisCommand::runStretch(s, sampleInputs(), QLocale::c(), *stretch,
                                                         read.sums.front());
        const double ms = timer.nsecsElapsed() / 1e6;
        if (message && !message->done) {
            std::fprintf(stderr, "%s\n", qPrintable(message->text));
            return 1;
        }
        times.push_back(ms);
        std::printf("re-analysis %d: %.1f ms (%lld records kept, velmed %.4f)\n", i + 1, ms,
                    read.read.records, s.table.row(kLongRun).velmed);
    }
    std::sort(times.begin(), times.end());
    std::printf("median %.1f ms, best %.1f ms, worst %.1f ms\n", times[times.size() / 2],
                times.front(), times.back());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc >= 5 && std::string(argv[1]) == "make")
        return make(argv[2], std::atoll(argv[3]), std::atoll(argv[4]));
    if (argc >= 4 && std::string(argv[1]) == "run")
        return runBench(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                        argc >= 5 ? std::atoi(argv[4]) : 5);
    std::fprintf(stderr, "usage: bench_stretch make OUTPUT TOTAL RUN_RECORDS | run FILE "
                         "START:END [REPETITIONS]\n");
    return 2;
}
