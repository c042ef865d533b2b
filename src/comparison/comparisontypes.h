// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace tarvek
{

// One run's value of one index, with the treatment (and the block, in a block design) it
// belongs to. A value that could not be computed is nullopt (or NaN, or infinite).
struct ComparisonObservation {
    int run = 0;
    QString treatment;
    QString block; // empty: no blocks (completely randomised design)
    std::optional<double> value;
};

// The design the observations describe: no block anywhere, or a block on every run.
enum class ComparisonDesign {
    CompletelyRandomised, // one-way analysis of variance ("DIC")
    RandomisedBlocks,     // every treatment once in every block ("DBC")
};

// One line of the analysis of variance table; f and p only for treatments and blocks.
struct AnovaRow {
    QString source; // "Tratamentos", "Blocos", "Resíduo", "Total"
    int df = 0;
    double sumOfSquares = 0.0;
    std::optional<double> meanSquare; // not on the Total line
    std::optional<double> f;
    std::optional<double> p;
};

// A treatment's computable values: count, mean, sample standard deviation (n - 1), and its
// letters of Tukey's test ("a", "ab" ...).
struct TreatmentSummary {
    QString treatment;
    int n = 0;
    double mean = 0.0;
    double standardDeviation = 0.0;
    QString letters;
};

// Tukey's test (Tukey-Kramer with unequal counts) of one pair, the larger mean first:
// difference >= 0, its interval at 1 - alpha, the smallest difference that separates the two,
// and the adjusted p-value (from 17 treatments on, within 1e-7 of the library's, and a p under
// 1e-7 may be given as that bound: see RangeTail).
struct TukeyPair {
    QString first;
    QString second;
    double difference = 0.0;
    double lower = 0.0;
    double upper = 0.0;
    double minimumDifference = 0.0;
    double p = 1.0;
    bool separated = false;
};

// A test on the model's assumptions, or the reason it could not be made.
struct AssumptionTest {
    bool computed = false;
    double statistic = 0.0; // W (Shapiro-Wilk) or K² (Bartlett)
    int df = 0;             // Bartlett: number of treatments - 1; Shapiro-Wilk: 0
    double p = 0.0;
    QString reason;
};

// Everything the comparison of one index gives. When `error` is not empty the index could not
// be analysed and only `error` and `leftOutRuns` mean anything.
struct ComparisonResult {
    QString error;
    ComparisonDesign design = ComparisonDesign::CompletelyRandomised;
    QVector<int> leftOutRuns; // runs whose value is not computable, in input order
    QVector<AnovaRow> anova;  // Tratamentos, [Blocos,] Resíduo, Total
    int observations = 0;
    double overallMean = 0.0;
    std::optional<double> cv; // 100·√QMres / overall mean, %; none when the mean is 0
    double alpha = 0.05;
    double studentizedRange = 0.0; // q(1 - alpha; treatments, residual df)
    // By mean, decreasing; equal means by treatment name.
    QVector<TreatmentSummary> means;
    // Every pair, in the order of `means`: (0,1), (0,2) ... (1,2) ...
    QVector<TukeyPair> pairs;
    AssumptionTest shapiroWilk; // on the model's residuals
    AssumptionTest bartlett;    // on the values grouped by treatment

    bool ok() const { return error.isEmpty(); }
};

} // namespace tarvek
