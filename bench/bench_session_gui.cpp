// SPDX-License-Identifier: GPL-3.0-or-later
// The whole-session workloads through the windows: every click goes to the screen's slot,
// which runs the core operation and lets the main window mirror the session into every
// screen, as a user's click does. With --shown the window is on the (offscreen) screen and
// every click ends with the events it posted handled, painting included.
// One pass per size (a pass at 5000 runs takes long when a step is quadratic).
//
//   bench_session_gui [--shown] [RUNS...]    (default: 500 1000 2000; offscreen platform)

#include "analysis/gui/analysisscreen.h"
#include "analysis/gui/resultspanel.h"
#include "benchkit.h"
#include "charts/gui/chartscreen.h"
#include "datalogger/datalogreader.h"
#include "datalogger/importcommand.h"
#include "model/session.h"
#include "report/gui/reportentryscreen.h"
#include "shell/mainwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace tarvek;
using bench::fail;

namespace
{

using bench::Clock;

bool g_shown = false;

template <typename T> T *child(QObject *parent, const char *name = nullptr)
{
    T *found = name ? parent->findChild<T *>(QString::fromLatin1(name)) : parent->findChild<T *>();
    if (!found)
        fail(name ? name : "a screen is missing");
    return found;
}

// Milliseconds of `clicks` calls of `click`, and of the slowest single one.
void time(const char *name, int runs, int clicks, const std::function<void(int)> &click)
{
    double slowest = 0;
    const auto start = Clock::now();
    for (int i = 0; i < clicks; ++i) {
        const auto t = Clock::now();
        click(i);
        if (g_shown)
            QCoreApplication::processEvents();
        slowest =
            std::max(slowest, std::chrono::duration<double, std::milli>(Clock::now() - t).count());
    }
    const double total = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::printf("%-36s %5d %11.1f %9.3f %9.3f\n", name, runs, total, total / clicks, slowest);
    std::fflush(stdout);
}

void benchSize(int runs)
{
    Session session;
    MainWindow window(session);
    if (g_shown) {
        window.show();
        QCoreApplication::processEvents();
    }
    auto *analysis = child<AnalysisScreen>(&window);
    auto *entries = child<ReportEntryScreen>(&window);
    auto *charts = child<ChartScreen>(&window);
    auto *panel = child<ResultsPanel>(&window);

    const std::string bytes = bench::manyRuns(runs);
    time("import + refresh", runs, 1, [&](int) {
        ImportCommand::apply(session, DatalogReader::readBytes(bytes));
        window.refreshAll();
    });
    if (session.lstarquivos.size() != runs)
        fail("the file did not give one list entry per run");

    const std::pair<const char *, const char *> fields[] = {
        {"txtraiord", "3,2"}, {"txtraiort", "4,1"},    {"txtdt", "1,5"},
        {"txtlargtrab", "3"}, {"txteficiencia", "80"}, {"txtfreq", "5"}};
    for (const auto &[name, text] : fields)
        child<QLineEdit>(analysis, name)->setText(QString::fromLatin1(text));
    auto *runList = child<QListWidget>(analysis, "lstarquivos");
    time("analyse (F5), per run", runs, runs, [&](int) {
        runList->setCurrentRow(0);
        if (session.lstarquivos.size() != runList->count())
            fail("the run list is out of step");
        analysis->analyse();
    });
    if (!session.lstarquivos.isEmpty() || session.posicao != runs)
        fail("not every run was analysed");

    window.showReportEntryScreen(); // the entry screen, as its toolbar button shows it
    auto *reportChoice = child<QComboBox>(entries, "comboarq");
    time("report include (F6), per run", runs, runs, [&](int i) {
        reportChoice->setCurrentIndex(i);
        entries->include();
    });
    if (session.flags != runs)
        fail("not every run went into the report");
    time("report generate (F11) + show", runs, 1, [&](int) { entries->generate(); });

    window.showChartScreen();
    auto *chartChoice = child<QComboBox>(charts, "comboarqgraficos");
    time("chart include (F7), per run", runs, runs, [&](int i) {
        chartChoice->setCurrentIndex(i);
        charts->include();
    });
    if (session.graficos != runs)
        fail("not every run went into the chart");

    window.showAnalysisScreen();
    time("browse back, per click", runs, runs, [&](int) { panel->back(); });
    time("browse forward, per click", runs, runs, [&](int) { panel->forward(); });
    if (session.lstboxflagsSel != runs - 1)
        fail("browsing did not come back to the last run");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]) == "--shown")
            g_shown = true;
        else
            sizes.push_back(std::clamp(std::atoi(argv[i]), 2, TestTable::kRunCount));
    if (sizes.empty())
        sizes = {500, 1000, 2000};

    std::printf("one pass per size, %d records per run, window %s; times in ms\n",
                bench::kRecordsPerRun, g_shown ? "shown" : "hidden");
    std::printf("%-36s %5s %11s %9s %9s\n", "workload", "runs", "total", "per click", "slowest");
    for (int runs : sizes)
        benchSize(runs);
    return 0;
}
