// SPDX-License-Identifier: GPL-3.0-or-later
// "Comparar tratamentos" on a session of analysed runs in randomised blocks (offscreen): the
// window's recomputation of the indices checked by default, its tables and both charts,
// painted.
//
//   bench_comparewindow [REPETITIONS] [RUNS] [TREATMENTS]
//   bench_comparewindow --screenshot FILE.png      (the picture of the tutorial, on a display)

#include "analysis/analysiscommand.h"
#include "benchkit.h"
#include "common/sampleinputs.h"
#include "comparison/gui/comparewindow.h"
#include "model/session.h"

#include <QApplication>
#include <QPixmap>
#include <QStandardPaths>
#include <QThread>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace tarvek;
using namespace tarvek::bench;

namespace
{

// `runs` runs, treatment t of `treatments` in block (run - 1) / treatments; force, speed and
// slip vary with the treatment, the block and a little noise.
void designed(Session &s, int runs, int treatments, const QStringList &names)
{
    QVector<int> entries;
    for (int run = 1; run <= runs; ++run) {
        const int t = (run - 1) % treatments;
        const int block = (run - 1) / treatments;
        const double noise = std::sin(run * 12.9898) * 8;
        RunRow &r = s.table.row(run);
        const int n = 48 + run % 5; // records: the run's time varies too
        r.nmostras = n;
        r.somacol1 = n;
        r.ultimacol1 = 1;
        const double speed = 3.5 + 0.6 * t + 0.02 * (run % 7);
        r.somavel = n * speed / 3.6;
        r.somaforca = n * (1400 - 60 * t + 3 * (block % 5) + noise);
        r.somapot = n * (14 + t + 0.1 * noise);
        r.somacomb = 200 + 5 * t + block % 3;
        r.somapulsosrtd = 780 + t * 4 + run % 3;
        r.somapulsosrte = 790 + t * 4 + run % 5;
        r.velmin = (speed - 0.2) / 3.6;
        r.velmax = (speed + 0.2) / 3.6;
        s.lstarquivos << QString::number(run);
        s.design.tratamento[size_t(run)] = names.at(t);
        s.design.bloco[size_t(run)] = QString::number(block + 1);
        entries << run - 1;
    }
    s.commands.enable({Cmd::cmbcalcular, Cmd::cmbcalcularm});
    const auto refused = AnalysisCommand::runEntries(
        s, sampleInputs(), QLocale(QLocale::Portuguese, QLocale::Brazil), entries);
    if (refused && !refused->done)
        fail("the runs were not analysed");
}

} // namespace

int main(int argc, char **argv)
{
    const bool screenshot = argc == 3 && std::strcmp(argv[1], "--screenshot") == 0;
    if (!screenshot)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);

    if (screenshot) {
        Session session;
        designed(session, 12, 4,
                 {QStringLiteral("2ª marcha"), QStringLiteral("3ª marcha"),
                  QStringLiteral("4ª marcha"), QStringLiteral("5ª marcha")});
        CompareWindow window(session);
        window.setCheckedIndices({"forcamed", "velmed", "consumohora"});
        window.setChartIndex("forcamed");
        window.resize(1400, 820);
        window.show();
        for (int i = 0; i < 20; ++i) {
            QApplication::processEvents();
            QThread::msleep(50);
        }
        if (!window.grab().save(QString::fromLocal8Bit(argv[2]), "PNG"))
            fail("the picture was not saved");
        return 0;
    }

    const int repetitions = argc > 1 ? std::atoi(argv[1]) : 15;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 200;
    const int treatments = argc > 3 ? std::atoi(argv[3]) : 5;
    if (repetitions < 1 || runs < 2 * treatments || treatments < 2 || runs % treatments != 0)
        fail("REPETITIONS >= 1, RUNS a multiple of TREATMENTS, two blocks at least");
    QStringList names;
    for (int t = 0; t < treatments; ++t)
        names << QStringLiteral("T%1").arg(t + 1);
    Session session;
    designed(session, runs, treatments, names);
    CompareWindow window(session);
    window.resize(1280, 760);
    window.show();
    QApplication::processEvents();
    int compared = 0;
    for (const IndexComparison &c : window.comparisons())
        compared += c.result.ok() ? 1 : 0;
    if (compared == 0)
        fail("no index was compared");

    const Figures figures = measure(repetitions, [&](int) {
        window.recompute();
        // Laid out and painted, as the user sees it.
        window.repaint();
        QApplication::processEvents();
    });
    std::printf(
        "%d runs, %d treatments in %d blocks, %d indices (%d compared): recompute and paint median "
        "%.1f ms (fastest %.1f, slowest %.1f) over %d repetitions\n",
        runs, treatments, runs / treatments, int(window.comparisons().size()), compared,
        figures.median, figures.fastest, figures.slowest, repetitions);
    return 0;
}
