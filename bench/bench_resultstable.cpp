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
#include "benchkit.h"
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
using bench::fail;
using bench::measure;

namespace
{

void report(const char *what, const bench::Figures &f)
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
    if (!ImportCommand::apply(session, DatalogReader::readBytes(bench::manyRuns(runs))))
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

    report("model alone: built over the session", measure(repeats, [&](int) {
               ResultsTableModel model(session, locale);
               if (model.rowCount() != runs)
                   fail("rows missing");
           }));

    std::unique_ptr<ResultsTableWindow> window;
    report("window: built, shown and painted", measure(repeats, [&](int) {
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
        report(what.c_str(), measure(repeats, [&](int i) {
                   view->sortByColumn(c, i % 2 ? Qt::DescendingOrder : Qt::AscendingOrder);
                   view->viewport()->repaint();
               }));
    }
    view->sortByColumn(model->columnNamed("velmed"), Qt::AscendingOrder);

    QScrollBar *bar = view->verticalScrollBar();
    const int pages = std::max(1, repeats * 4);
    report("scroll one page down, with the repaint", measure(pages, [&](int i) {
               bar->setValue(bar->minimum() + (bar->maximum() - bar->minimum()) * i / pages);
               view->viewport()->repaint();
           }));
    report("scroll to the end and back to the top", measure(repeats, [&](int) {
               bar->setValue(bar->maximum());
               view->viewport()->repaint();
               bar->setValue(bar->minimum());
               view->viewport()->repaint();
           }));
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
    report("scroll sideways to the last columns", measure(repeats, [&](int i) {
               QScrollBar *side = view->horizontalScrollBar();
               side->setValue(i % 2 ? side->minimum() : side->maximum());
               view->viewport()->repaint();
           }));
    report("new analysis: refresh (reset) and repaint", measure(repeats, [&](int) {
               session.lstboxflags << session.lstboxflags.first();
               window->refresh();
               view->viewport()->repaint();
           }));
    view->selectAll();
    report("copy every row (Ctrl+C)",
           measure(std::max(1, repeats / 3), [&](int) { window->copySelection(); }));
    return 0;
}
