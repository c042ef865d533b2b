// SPDX-License-Identifier: GPL-3.0-or-later
// The run view on long runs: the time to open it, the time of each zoom step and the memory of
// the program before and after, through the real window (offscreen or on a display).
//
//   bench_signals make OUTPUT RECORDS      one run (run 1) of RECORDS records at 5 Hz: a start
//                                          from standstill, work with noise, a wheel sensor
//                                          that stops counting and a short loss of pull
//   bench_signals open FILE RUN [STEPS] [--show]
//                                          opens the view, then STEPS wheel notches in and as
//                                          many out (default 20); --show keeps the window open

#include "datalogger/filefingerprint.h"
#include "signals/gui/signalchartview.h"
#include "signals/gui/signalwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <time.h>
#include <vector>

using namespace tarvek;

namespace
{

// VmRSS or VmHWM of this process, in kB.
long statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return std::atol(
                line.mid(static_cast<int>(std::strlen(field)) + 1).trimmed().constData());
    }
    return -1;
}

int make(const char *path, long long records)
{
    std::FILE *file = std::fopen(path, "wb");
    if (!file) {
        std::perror(path);
        return 1;
    }
    unsigned long long state = 20261224;
    const auto noise = [&state] { // about -1..1
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state >> 11) / 4503599627370496.0 - 1;
    };
    std::string out;
    char line[160];
    double force = 0;
    for (long long r = 0; r < records; ++r) {
        const double t = static_cast<double>(r) / 5;
        const double share = static_cast<double>(r) / static_cast<double>(records);
        // Moving off over the first 6 s, then about 1.4 m/s with a slow swell.
        double speed = std::min(t / 6, 1.0) * (1.4 + 0.12 * std::sin(share * 18) + 0.03 * noise());
        if (r == 0)
            speed = 0;
        double target = std::min(t / 4, 1.0) * (1650 + 180 * std::sin(share * 11)) + 60 * noise();
        force += (target - force) * 0.35;
        // The hitch slips at 62 % of the run: no pull for 2 s.
        const bool noPull = share > 0.62 && share < 0.62 + 10.0 / static_cast<double>(records);
        const double pull = noPull ? 0 : force;
        const double fuel = 0.30 + 0.00011 * pull + 0.01 * noise();
        const int front = static_cast<int>(std::lround(speed / 3.2 * 60 / 5 + 0.4 * noise()));
        const int rear = static_cast<int>(std::lround(speed * 1.08 / 4.1 * 60 / 5 + 0.4 * noise()));
        // The rear left sensor stops counting for 6 s at 35 % of the run.
        const bool stalled = share > 0.35 && share < 0.35 + 30.0 / static_cast<double>(records);
        std::snprintf(line, sizeof line, "1,%.1f,%lld,%.1f,%.3f,%.3f,%d,%d,%d,%d,1\n", t, r, pull,
                      std::max(fuel, 0.0), speed, std::max(front, 0), std::max(front, 0),
                      stalled ? 0 : std::max(rear, 0), std::max(rear, 0));
        out += line;
        if (out.size() > (1 << 20)) {
            std::fwrite(out.data(), 1, out.size(), file);
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), file);
    return std::fclose(file) == 0 ? 0 : 1;
}

// Every plot painted now, as the screen would show it.
void paintAll(SignalWindow &window)
{
    for (int k = 0; k < SignalKinds::kCount; ++k)
        window.chartView(SignalKinds::at(k))->viewport()->repaint();
}

// CPU time of this thread or of the whole process, ms: less disturbed by other work on the
// machine than the wall clock.
double cpuMs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int open(const QString &path, int run, int steps, bool show)
{
    // The program as it stands before the view: a window of text and buttons up and painted,
    // the platform and the fonts loaded.
    QWidget before;
    auto *layout = new QVBoxLayout(&before);
    layout->addWidget(new QLabel(QStringLiteral("Resultados do ensaio 1: 179 registros, 35,8 s")));
    layout->addWidget(new QPushButton(QStringLiteral("ANALISAR")));
    before.resize(1000, 700);
    before.show();
    before.repaint();
    QApplication::processEvents();
    const long rssBefore = statusKb("VmRSS:");

    QElapsedTimer clock;
    clock.start();
    SignalSource source;
    source.path = path;
    source.fingerprint = FileFingerprint::ofFile(path); // the import's share
    source.run = run;
    source.parameters.hasPerimeters = true;
    source.parameters.perimetrord = 3.2;
    source.parameters.perimetrort = 4.1;
    const double fingerprintMs = clock.nsecsElapsed() / 1e6;

    auto *window = new SignalWindow(source);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->resize(1400, 900);
    window->show();
    QApplication::processEvents();
    clock.restart();
    const double openCpu = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
    QEventLoop loop;
    bool ok = false;
    double loadedMs = 0;
    QObject::connect(window, &SignalWindow::loaded, &loop, [&](bool loaded) {
        ok = loaded;
        loadedMs = clock.nsecsElapsed() / 1e6;
        loop.quit();
    });
    window->load();
    loop.exec();
    if (!ok) {
        std::fprintf(stderr, "not opened: %s\n", qPrintable(window->message()));
        return 1;
    }
    QApplication::processEvents();
    paintAll(*window);
    const double openMs = clock.nsecsElapsed() / 1e6;
    const double openCpuMs = cpuMs(CLOCK_PROCESS_CPUTIME_ID) - openCpu;
    QApplication::processEvents();
    const long rssAfter = statusKb("VmRSS:");

    SignalChartView *view = window->chartView(SignalKind::Speed);
    const QPointF at(view->viewport()->width() * 0.37, view->viewport()->height() / 2.0);
    std::vector<double> zoomIn;
    std::vector<double> zoomOut;
    std::vector<double> zoomCpu;
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < steps; ++i) {
            clock.restart();
            const double cpu = cpuMs(CLOCK_THREAD_CPUTIME_ID);
            QWheelEvent wheel(at, view->viewport()->mapToGlobal(at), QPoint(),
                              QPoint(0, pass == 0 ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(view->viewport(), &wheel);
            paintAll(*window);
            (pass == 0 ? zoomIn : zoomOut).push_back(clock.nsecsElapsed() / 1e6);
            zoomCpu.push_back(cpuMs(CLOCK_THREAD_CPUTIME_ID) - cpu);
        }
    }
    const auto worst = [](const std::vector<double> &v) {
        return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
    };
    std::printf("file %s, run %d: %lld records, buckets of %lld\n", qPrintable(path), run,
                static_cast<long long>(window->runSignals().records()),
                static_cast<long long>(window->runSignals().bucketSize()));
    std::printf("fingerprint at import (SHA-256 of the file): %.1f ms\n", fingerprintMs);
    std::printf("open (read, hash, build, first paint): %.1f ms (%.1f ms until drawn, not painted; "
                "CPU %.1f ms)\n",
                openMs, loadedMs, openCpuMs);
    std::printf("zoom in, %d steps: median %.1f ms, worst %.1f ms\n", steps, median(zoomIn),
                worst(zoomIn));
    std::printf("zoom out, %d steps: median %.1f ms, worst %.1f ms\n", steps, median(zoomOut),
                worst(zoomOut));
    std::printf("zoom steps, CPU of the window's thread: median %.1f ms, worst %.1f ms\n",
                median(zoomCpu), worst(zoomCpu));
    std::printf("memory: VmRSS %.1f MB before, %.1f MB after (+%.1f MB); peak VmHWM %.1f MB; "
                "signals held %.1f MB\n",
                rssBefore / 1024.0, rssAfter / 1024.0, (rssAfter - rssBefore) / 1024.0,
                statusKb("VmHWM:") / 1024.0, window->runSignals().memoryBytes() / 1048576.0);
    std::fflush(stdout);
    if (show) {
        window->fitAll();
        return QApplication::exec();
    }
    window->close();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 4 && std::string(argv[1]) == "make")
        return make(argv[2], std::atoll(argv[3]));
    if (argc >= 4 && std::string(argv[1]) == "open") {
        QApplication app(argc, argv);
        const int steps = argc >= 5 && argv[4][0] != '-' ? std::atoi(argv[4]) : 20;
        const bool show = std::string(argv[argc - 1]) == "--show";
        return open(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]), steps, show);
    }
    std::fprintf(stderr, "usage: bench_signals make OUTPUT RECORDS\n"
                         "       bench_signals open FILE RUN [STEPS] [--show]\n");
    return 2;
}
