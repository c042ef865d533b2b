// SPDX-License-Identifier: GPL-3.0-or-later
// "Tabela de resultados" at 5000 analysed runs, in its window on the offscreen screen:
// building the window and its model, sorting by a column, scrolling a page with the
// repaint it causes, copying every row. Each step is timed several times; the median and
// the slowest are printed.
//
//   bench_resultstable [RUNS] [REPEATS]    (default 5000 and 15; offscreen platform)

#include "analysis/analysiscommand.h"
#include "analysis/gui/resultstablemodel.h"
#include "analysis/gui/resultstablewindow.h"
#include "common/sampleinputs.h"
#include "datalogger/datalogreader.h"
#include "datalogger/importcommand.h"
#include "model/session.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTableView>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace tarvek;

namespace
{

using Clock = std::chrono::steady_clock;

const int kRecordsPerRun = 20;

// Runs 1..runs-1 and run 0, speeds, forces and wheel counts varying from run to run.
std::string datalog(int runs)
{
    std::string out;
    for (int k = 1; k <= runs; ++k)
        for (int i = 0; i < kRecordsPerRun; ++i) {
            const int run = k % runs;
            out += "1,0,0," + std::to_string(1000 + (run * 7 + i * 13) % 900) + ".5,0.5,1." +
                   std::to_string(200 + (run * 3 + i * 11) % 600) + ',' +
                   std::to_string(10 + run % 5) + ",12,11," + std::to_string(9 + run % 7) + ',' +
                   std::to_string(run) + '\n';
        }
    return out;
}

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "bench_resultstable: %s\n", what);
    std::exit(1);
}

struct Figures {
    double median = 0;
    double slowest = 0;
};

Figures timed(int repeats, const std::function<void(int)> &step)
{
    std::vector<double> ms;
    for (int i = 0; i < repeats; ++i) {
        const auto start = Clock::now();
        step(i);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

void report(const char *what, const Figures &f)
{
    std::printf("| %s | %.2f | %.2f |\n", what, f.median, f.slowest);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The column choice goes to a test folder, never the user's settings.
    QStandardPaths::setTestModeEnabled(true);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int repeats = argc > 2 ? std::atoi(argv[2]) : 15;
    if (runs < 1 || runs > 5000 || repeats < 1)
        fail("usage: bench_resultstable [RUNS 1..5000] [REPEATS]");

    const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    Session session;
    if (!ImportCommand::apply(session, DatalogReader::readBytes(datalog(runs))))
        fail("import failed");
    const AnalysisInputs inputs = sampleInputs();
    while (!session.lstarquivos.isEmpty()) {
        session.lstarquivosSel = 0;
        if (AnalysisCommand::run(session, inputs, locale))
            fail("an analysis was refused");
    }
    session.extras = {0.84, 5200.0, 6.2};
    std::printf("%d analysed runs, %d repeats\n\n", runs, repeats);
    std::printf("| step | median (ms) | slowest (ms) |\n|---|---|---|\n");

    report("model alone: built over the session", timed(repeats, [&](int) {
               ResultsTableModel model(session, locale);
               if (model.rowCount() != runs)
                   fail("rows missing");
           }));

    std::unique_ptr<ResultsTableWindow> window;
    report("window: built, shown and painted", timed(repeats, [&](int) {
               window = std::make_unique<ResultsTableWindow>(session);
               window->show();
               window->view()->viewport()->repaint();
           }));
    QTableView *view = window->view();
    ResultsTableModel *model = window->model();
    QApplication::processEvents();

    for (const char *column : {"velmed", "velsd", "custoarea", "avisos"}) {
        const int c = model->columnNamed(column);
        const std::string what = std::string("sort by ") + column + ", with the repaint";
        report(what.c_str(), timed(repeats, [&](int i) {
                   view->sortByColumn(c, i % 2 ? Qt::DescendingOrder : Qt::AscendingOrder);
                   view->viewport()->repaint();
               }));
    }
    view->sortByColumn(model->columnNamed("velmed"), Qt::AscendingOrder);

    QScrollBar *bar = view->verticalScrollBar();
    const int pages = std::max(1, repeats * 4);
    report("scroll one page down, with the repaint", timed(pages, [&](int i) {
               bar->setValue(bar->minimum() + (bar->maximum() - bar->minimum()) * i / pages);
               view->viewport()->repaint();
           }));
    report("scroll to the end and back to the top", timed(repeats, [&](int) {
               bar->setValue(bar->maximum());
               view->viewport()->repaint();
               bar->setValue(bar->minimum());
               view->viewport()->repaint();
           }));
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
    report("scroll sideways to the last columns", timed(repeats, [&](int i) {
               QScrollBar *side = view->horizontalScrollBar();
               side->setValue(i % 2 ? side->minimum() : side->maximum());
               view->viewport()->repaint();
           }));
    report("new analysis: refresh (reset) and repaint", timed(repeats, [&](int) {
               session.lstboxflags << session.lstboxflags.first();
               window->refresh();
               view->viewport()->repaint();
           }));
    view->selectAll();
    report("copy every row (Ctrl+C)",
           timed(std::max(1, repeats / 3), [&](int) { window->copySelection(); }));
    return 0;
}
