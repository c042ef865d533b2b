// SPDX-License-Identifier: GPL-3.0-or-later
#include "treatmentcomparison.h"

#include "comparison/assumptiontests.h"
#include "comparison/distributions.h"
#include "comparison/tukeytest.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tarvek
{

namespace
{

bool computable(const ComparisonObservation &o)
{
    return o.value.has_value() && std::isfinite(*o.value);
}

ComparisonResult failed(ComparisonResult result, const QString &reason)
{
    result.error = reason;
    return result;
}

// Names in the order they first appear, and each observation's position among them.
struct Levels {
    QStringList names;
    std::vector<int> of;
};

template <typename Name> Levels levels(const QVector<ComparisonObservation> &obs, Name name)
{
    Levels l;
    QHash<QString, int> index;
    l.of.reserve(obs.size());
    for (const ComparisonObservation &o : obs) {
        const QString &n = name(o);
        auto it = index.constFind(n);
        if (it == index.constEnd()) {
            it = index.insert(n, l.names.size());
            l.names.push_back(n);
        }
        l.of.push_back(it.value());
    }
    return l;
}

double meanOf(const std::vector<double> &v)
{
    double s = 0.0;
    for (double x : v)
        s += x;
    return s / double(v.size());
}

AnovaRow effectRow(const QString &source, int df, double ss, double residualMs)
{
    AnovaRow row;
    row.source = source;
    row.df = df;
    row.sumOfSquares = ss;
    row.meanSquare = ss / df;
    row.f = *row.meanSquare / residualMs;
    return row;
}

} // namespace

ComparisonResult TreatmentComparison::analyse(const QVector<ComparisonObservation> &obs,
                                              double alpha)
{
    ComparisonResult result;
    result.alpha = alpha;
    if (!(alpha > 0.0 && alpha < 1.0))
        return failed(result, QStringLiteral("o nível de significância deve estar entre 0 e 1"));
    if (obs.isEmpty())
        return failed(result, QStringLiteral("não há ensaios"));

    bool anyBlock = false;
    for (const ComparisonObservation &o : obs) {
        if (o.treatment.isEmpty())
            return failed(result, QStringLiteral("o ensaio %1 não tem tratamento").arg(o.run));
        anyBlock = anyBlock || !o.block.isEmpty();
    }
    if (anyBlock) {
        for (const ComparisonObservation &o : obs)
            if (o.block.isEmpty())
                return failed(result, QStringLiteral("o ensaio %1 não tem bloco").arg(o.run));
    }
    result.design =
        anyBlock ? ComparisonDesign::RandomisedBlocks : ComparisonDesign::CompletelyRandomised;
    for (const ComparisonObservation &o : obs)
        if (!computable(o))
            result.leftOutRuns.push_back(o.run);

    const Levels treatments =
        levels(obs, [](const ComparisonObservation &o) -> const QString & { return o.treatment; });
    const int k = treatments.names.size();
    if (k < 2)
        return failed(result, QStringLiteral("é preciso pelo menos 2 tratamentos (há %1)").arg(k));

    // The computable values of each treatment, and in blocks each one's block.
    std::vector<std::vector<double>> values(k);
    std::vector<std::vector<int>> blockOf(k);
    int b = 0;
    if (!anyBlock) {
        for (int i = 0; i < obs.size(); ++i)
            if (computable(obs[i]))
                values[treatments.of[i]].push_back(*obs[i].value);
        for (int t = 0; t < k; ++t) {
            if (values[t].empty())
                return failed(result, QStringLiteral("o tratamento %1 não tem ensaio calculável")
                                          .arg(treatments.names[t]));
            if (values[t].size() == 1)
                return failed(
                    result,
                    QStringLiteral("o tratamento %1 tem só 1 ensaio").arg(treatments.names[t]));
        }
    } else {
        const Levels blocks =
            levels(obs, [](const ComparisonObservation &o) -> const QString & { return o.block; });
        b = blocks.names.size();
        if (b < 2)
            return failed(result, QStringLiteral("é preciso pelo menos 2 blocos (há 1)"));
        // cell[t·b + j]: the observation of treatment t in block j, -1 none, -2 repeated
        std::vector<int> cell(size_t(k) * b, -1);
        std::vector<int> count(size_t(k) * b, 0);
        for (int i = 0; i < obs.size(); ++i) {
            const size_t c = size_t(treatments.of[i]) * b + blocks.of[i];
            cell[c] = i;
            ++count[c];
        }
        for (int t = 0; t < k; ++t) {
            for (int j = 0; j < b; ++j) {
                const size_t c = size_t(t) * b + j;
                if (count[c] == 0)
                    return failed(result, QStringLiteral("falta o tratamento %1 no bloco %2")
                                              .arg(treatments.names[t], blocks.names[j]));
                if (count[c] > 1)
                    return failed(result,
                                  QStringLiteral("o tratamento %1 aparece %2 vezes no bloco %3")
                                      .arg(treatments.names[t])
                                      .arg(count[c])
                                      .arg(blocks.names[j]));
            }
        }
        for (int t = 0; t < k; ++t) {
            for (int j = 0; j < b; ++j) {
                const ComparisonObservation &o = obs[cell[size_t(t) * b + j]];
                if (!computable(o))
                    return failed(result,
                                  QStringLiteral("o tratamento %1 no bloco %2 não tem valor "
                                                 "calculável (ensaio %3)")
                                      .arg(treatments.names[t], blocks.names[j])
                                      .arg(o.run));
                values[t].push_back(*o.value);
                blockOf[t].push_back(j);
            }
        }
    }

    // Sums of squares from the centred values, each from its own definition.
    int n = 0;
    double total = 0.0;
    double lowest = INFINITY;
    double highest = -INFINITY;
    for (const std::vector<double> &v : values) {
        n += int(v.size());
        for (double x : v) {
            total += x;
            lowest = std::min(lowest, x);
            highest = std::max(highest, x);
        }
    }
    if (lowest == highest)
        return failed(result, QStringLiteral("todos os valores são iguais"));
    const double grand = total / n;
    std::vector<double> treatmentMean(k);
    for (int t = 0; t < k; ++t)
        treatmentMean[t] = meanOf(values[t]);
    std::vector<double> blockMean(b, 0.0);
    if (anyBlock) {
        for (int t = 0; t < k; ++t)
            for (int j = 0; j < b; ++j)
                blockMean[blockOf[t][j]] += values[t][j];
        for (double &m : blockMean)
            m /= k;
    }
    double ssTotal = 0.0;
    double ssTreatments = 0.0;
    double ssBlocks = 0.0;
    double ssResidual = 0.0;
    std::vector<double> residuals;
    residuals.reserve(n);
    for (int t = 0; t < k; ++t) {
        const double dt = treatmentMean[t] - grand;
        ssTreatments += double(values[t].size()) * dt * dt;
        for (size_t r = 0; r < values[t].size(); ++r) {
            const double x = values[t][r];
            ssTotal += (x - grand) * (x - grand);
            double e = x - treatmentMean[t];
            if (anyBlock)
                e -= blockMean[blockOf[t][r]] - grand;
            residuals.push_back(e);
            ssResidual += e * e;
        }
    }
    for (int j = 0; j < b; ++j)
        ssBlocks += k * (blockMean[j] - grand) * (blockMean[j] - grand);

    // Squares past the largest double: no figure of the table would mean anything.
    if (!std::isfinite(ssTotal) || !std::isfinite(ssTreatments) || !std::isfinite(ssBlocks) ||
        !std::isfinite(ssResidual))
        return failed(result, QStringLiteral("os valores são grandes demais para a análise"));
    // Differences so small that their squares are below the smallest double.
    if (!(ssTotal > 0.0))
        return failed(result, QStringLiteral("os valores são pequenos demais para a análise"));
    const int dfTreatments = k - 1;
    const int dfBlocks = anyBlock ? b - 1 : 0;
    const int dfResidual = anyBlock ? (k - 1) * (b - 1) : n - k;
    // What is left of exactly equal values within each treatment is rounding alone.
    if (!(ssResidual > 1e-20 * ssTotal))
        return failed(result, QStringLiteral("o resíduo é nulo: não há variação além dos efeitos"));
    const double msResidual = ssResidual / dfResidual;

    AnovaRow treatmentsRow =
        effectRow(QStringLiteral("Tratamentos"), dfTreatments, ssTreatments, msResidual);
    treatmentsRow.p = Distributions::fUpper(*treatmentsRow.f, dfTreatments, dfResidual);
    result.anova.push_back(treatmentsRow);
    if (anyBlock) {
        AnovaRow blocksRow = effectRow(QStringLiteral("Blocos"), dfBlocks, ssBlocks, msResidual);
        blocksRow.p = Distributions::fUpper(*blocksRow.f, dfBlocks, dfResidual);
        result.anova.push_back(blocksRow);
    }
    AnovaRow residualRow;
    residualRow.source = QStringLiteral("Resíduo");
    residualRow.df = dfResidual;
    residualRow.sumOfSquares = ssResidual;
    residualRow.meanSquare = msResidual;
    result.anova.push_back(residualRow);
    AnovaRow totalRow;
    totalRow.source = QStringLiteral("Total");
    totalRow.df = n - 1;
    totalRow.sumOfSquares = ssTotal;
    result.anova.push_back(totalRow);

    result.observations = n;
    result.overallMean = grand;
    if (grand != 0.0)
        result.cv = 100.0 * std::sqrt(msResidual) / grand;

    // Means, largest first; equal means by name, so the order is the input's own.
    std::vector<int> order(k);
    for (int t = 0; t < k; ++t)
        order[t] = t;
    std::sort(order.begin(), order.end(), [&](int l, int r) {
        if (treatmentMean[l] != treatmentMean[r])
            return treatmentMean[l] > treatmentMean[r];
        return treatments.names[l] < treatments.names[r];
    });
    for (int t : order) {
        TreatmentSummary s;
        s.treatment = treatments.names[t];
        s.n = int(values[t].size());
        s.mean = treatmentMean[t];
        double ss = 0.0;
        for (double x : values[t])
            ss += (x - s.mean) * (x - s.mean);
        s.standardDeviation = std::sqrt(ss / (s.n - 1));
        result.means.push_back(s);
    }
    result.pairs =
        TukeyTest::pairs(result.means, msResidual, dfResidual, alpha, &result.studentizedRange);
    std::vector<char> separated(size_t(k) * k, 0);
    int p = 0;
    for (int i = 0; i < k; ++i)
        for (int j = i + 1; j < k; ++j)
            separated[size_t(i) * k + j] = result.pairs[p++].separated;
    const QStringList letters = TukeyTest::letters(k, separated);
    for (int i = 0; i < k; ++i)
        result.means[i].letters = letters[i];

    result.shapiroWilk = AssumptionTests::shapiroWilk(std::move(residuals));
    result.bartlett = AssumptionTests::bartlett(values, treatments.names);
    return result;
}

} // namespace tarvek
