// SPDX-License-Identifier: GPL-3.0-or-later
// The window's import end to end: an ImportJob started on a file until its finished() comes,
// the reading and the fingerprint's hashing together, as "Importar" runs them.
//
//   bench_importjob FILE [REPEATS] [--sha256]
//       prints one line per repetition: the wall time in seconds. --sha256 times what the job
//       did before its fingerprint moved to XXH3: the same import beside a SHA-256 of the file.

#include "datalogger/datalogreader.h"
#include "datalogger/filefingerprint.h"
#include "shell/importjob.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

using namespace tarvek;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_importjob FILE [REPEATS] [--sha256]\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int repeats = argc > 2 && std::strcmp(argv[2], "--sha256") != 0 ? std::atoi(argv[2]) : 1;
    bool sha256 = false;
    for (int i = 2; i < argc; ++i)
        sha256 = sha256 || std::strcmp(argv[i], "--sha256") == 0;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer clock;
        clock.start();
        qint64 records = 0;
        bool valid = false;
        if (sha256) {
            FileFingerprint fingerprint;
            std::thread hashing([&] { fingerprint = FileFingerprint::ofFile(path); });
            records = DatalogReader::readFile(path).records;
            hashing.join();
            valid = fingerprint.isValid();
        } else {
            ImportJob job(path);
            QEventLoop loop;
            QObject::connect(&job, &ImportJob::finished, &loop, &QEventLoop::quit);
            job.start();
            loop.exec();
            records = job.takeResult().records;
            valid = job.fingerprint().isValid();
        }
        const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        if (!valid || records <= 0) {
            std::fprintf(stderr, "import or fingerprint failed\n");
            return 1;
        }
        std::printf("%.4f\n", seconds);
    }
    return 0;
}
