// SPDX-License-Identifier: GPL-3.0-or-later
// The treatment comparison of a whole session: 5000 runs under 50 treatments, 18 indices,
// each compared (analysis of variance, Tukey's pairs and letters, Shapiro-Wilk, Bartlett).
//
//   bench_comparison [REPETITIONS] [dic|varied|dbc]
//                     dic: 100 runs a treatment, one in 47 not computable (left out), the
//                          same runs in every index;
//                     varied: each index leaves out other runs, so no two indices share
//                          their residual df (nor the studentized range figures);
//                     dbc: 100 blocks, each treatment once in each
//
// Prints the time of each repetition of all 18 indices and the median, in ms. The first
// repetition is the one without any studentized range figures kept from before.

#include "comparison/treatmentcomparison.h"

#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

using namespace tarvek;

int main(int argc, char **argv)
{
    const int repetitions = argc > 1 ? std::atoi(argv[1]) : 10;
    const bool blocks = argc > 2 && std::strcmp(argv[2], "dbc") == 0;
    const bool varied = argc > 2 && std::strcmp(argv[2], "varied") == 0;
    const int runs = 5000;
    const int treatments = 50;
    const int indices = 18;

    std::mt19937 random(5000);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::vector<QVector<ComparisonObservation>> data(indices);
    for (int index = 0; index < indices; ++index) {
        const double scale = 1.0 + index; // indices of their own sizes and effects
        for (int run = 0; run < runs; ++run) {
            ComparisonObservation o;
            o.run = run + 1;
            const int t = run % treatments;
            o.treatment = QStringLiteral("T%1").arg(t + 1);
            if (blocks)
                o.block = QString::number(run / treatments + 1);
            o.value = scale * (10.0 + 0.02 * t * (index % 4) + noise(random));
            if (!blocks && run % (varied ? 30 + index : 47) == 7)
                o.value.reset();
            data[index].push_back(o);
        }
    }

    std::vector<double> times;
    int groups = 0;
    for (int r = 0; r < repetitions; ++r) {
        QElapsedTimer timer;
        timer.start();
        for (const QVector<ComparisonObservation> &obs : data) {
            const ComparisonResult result = TreatmentComparison::analyse(obs);
            if (!result.ok()) {
                std::fprintf(stderr, "%s\n", qPrintable(result.error));
                return 1;
            }
            groups += result.means.size();
        }
        times.push_back(timer.nsecsElapsed() / 1e6);
        std::printf("repetition %d: %.1f ms\n", r + 1, times.back());
    }
    const double first = times.front();
    std::sort(times.begin(), times.end());
    std::printf("%s, %d runs, %d treatments, %d indices: first %.1f ms, median %.1f ms "
                "(%.1f-%.1f) of %d\n",
                blocks   ? "dbc"
                : varied ? "varied"
                         : "dic",
                runs, treatments, indices, first, times[times.size() / 2], times.front(),
                times.back(), repetitions);
    return groups > 0 ? 0 : 1;
}
