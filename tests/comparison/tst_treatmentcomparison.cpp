// SPDX-License-Identifier: GPL-3.0-or-later
#include "comparison/treatmentcomparison.h"

#include "closeto.h"
#include "trials.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace tarvek;

namespace
{

// "run:treatment:block:value;..." with "-" for a value that could not be computed, "nan"
// and "inf" as such, an empty block for none.
QVector<ComparisonObservation> parse(const QString &text)
{
    QVector<ComparisonObservation> obs;
    for (const QString &item : text.split(u';', Qt::SkipEmptyParts)) {
        const QStringList f = item.split(u':');
        ComparisonObservation o;
        o.run = f[0].toInt();
        o.treatment = f[1];
        o.block = f[2];
        if (f[3] == QLatin1String("nan"))
            o.value = std::numeric_limits<double>::quiet_NaN();
        else if (f[3] == QLatin1String("inf"))
            o.value = std::numeric_limits<double>::infinity();
        else if (f[3] != QLatin1String("-"))
            o.value = f[3].toDouble();
        obs.push_back(o);
    }
    return obs;
}

const AnovaRow *row(const ComparisonResult &r, const QString &source)
{
    for (const AnovaRow &a : r.anova)
        if (a.source == source)
            return &a;
    return nullptr;
}

} // namespace

class TestTreatmentComparison : public QObject
{
    Q_OBJECT

private slots:
    void anovaTable_data();
    void anovaTable();
    void means_data();
    void means();
    void tukeyPairs_data();
    void tukeyPairs();
    void alpha_data();
    void alpha();
    void twoBlocksOfTwo();
    void checks_data();
    void checks();
    void leftOutRuns();
    void inputOrder();
    void equalMeansByName();
    void errors_data();
    void errors();
    void figuresOrReason();
};

void TestTreatmentComparison::anovaTable_data()
{
    QTest::addColumn<QString>("trial");
    QTest::addColumn<int>("dfTreatments");
    QTest::addColumn<double>("ssTreatments");
    QTest::addColumn<double>("fTreatments");
    QTest::addColumn<double>("pTreatments");
    QTest::addColumn<int>("dfBlocks"); // -1: no blocks line
    QTest::addColumn<double>("ssBlocks");
    QTest::addColumn<double>("fBlocks");
    QTest::addColumn<double>("pBlocks");
    QTest::addColumn<int>("dfResidual");
    QTest::addColumn<double>("ssResidual");
    QTest::addColumn<double>("ssTotal");
    QTest::addColumn<double>("mean");
    QTest::addColumn<double>("cv");

    // R 4.2: summary(aov(weight ~ group, PlantGrowth)); CV = 100·sqrt(QMres)/mean(weight)
    QTest::newRow("balanced one-way, PlantGrowth")
        << "PlantGrowth" << 2 << 3.7663399999999987 << 4.8460878623801351 << 0.015909958325622937
        << -1 << 0.0 << 0.0 << 0.0 << 27 << 10.492089999999997 << 14.258430000000001 << 5.073
        << 12.288086482782091;
    // R 4.2: summary(aov(weight ~ feed, chickwts))
    QTest::newRow("unbalanced one-way, chickwts")
        << "chickwts" << 5 << 231129.16210292038 << 15.364799774712539 << 5.9364198534713305e-10
        << -1 << 0.0 << 0.0 << 0.0 << 65 << 195556.0209956709 << 426685.18309859157
        << 261.3098591549296 << 20.990516341576445;
    // Montgomery's Table 4.4 (SS 178.17, 192.25, 109.89, 480.31; F0 = 8.11, P = 0.0019);
    // the full digits from R 4.2: summary(aov(y ~ pressure + batch))
    QTest::newRow("randomised blocks, vascular grafts")
        << "grafts" << 3 << 178.17125000000004 << 8.1070766360668447 << 0.0019162997296540646 << 5
        << 192.25208333333336 << 5.2486662344014841 << 0.0055317374532760219 << 15
        << 109.88624999999999 << 480.30958333333336 << 89.795833333333334 << 3.0141847045688763;
}

void TestTreatmentComparison::anovaTable()
{
    QFETCH(QString, trial);
    const ComparisonResult r = TreatmentComparison::analyse(trials::byName(trial));
    QVERIFY2(r.ok(), qPrintable(r.error));

    QFETCH(int, dfBlocks);
    QCOMPARE(r.design, dfBlocks < 0 ? ComparisonDesign::CompletelyRandomised
                                    : ComparisonDesign::RandomisedBlocks);
    QCOMPARE(r.anova.size(), dfBlocks < 0 ? 3 : 4);
    const AnovaRow *treatments = row(r, QStringLiteral("Tratamentos"));
    const AnovaRow *blocks = row(r, QStringLiteral("Blocos"));
    const AnovaRow *residual = row(r, QStringLiteral("Resíduo"));
    const AnovaRow *total = row(r, QStringLiteral("Total"));
    QVERIFY(treatments && residual && total);
    QCOMPARE(r.anova.first().source, QStringLiteral("Tratamentos"));
    QCOMPARE(r.anova.last().source, QStringLiteral("Total"));

    QFETCH(int, dfTreatments);
    QFETCH(double, ssTreatments);
    QFETCH(double, fTreatments);
    QFETCH(double, pTreatments);
    QFETCH(int, dfResidual);
    QFETCH(double, ssResidual);
    QCOMPARE(treatments->df, dfTreatments);
    COMPARE_RELATIVE(treatments->sumOfSquares, ssTreatments, 1e-9);
    COMPARE_RELATIVE(*treatments->meanSquare, ssTreatments / dfTreatments, 1e-9);
    COMPARE_RELATIVE(*treatments->f, fTreatments, 1e-9);
    COMPARE_ABSOLUTE(*treatments->p, pTreatments, 1e-6);
    // The tiny p-values keep their digits too, not only their first six decimals.
    COMPARE_RELATIVE(*treatments->p, pTreatments, 1e-6);
    if (dfBlocks >= 0) {
        QFETCH(double, ssBlocks);
        QFETCH(double, fBlocks);
        QFETCH(double, pBlocks);
        QVERIFY(blocks);
        QCOMPARE(blocks->df, dfBlocks);
        COMPARE_RELATIVE(blocks->sumOfSquares, ssBlocks, 1e-9);
        COMPARE_RELATIVE(*blocks->f, fBlocks, 1e-9);
        COMPARE_ABSOLUTE(*blocks->p, pBlocks, 1e-6);
    } else {
        QVERIFY(!blocks);
    }
    QCOMPARE(residual->df, dfResidual);
    COMPARE_RELATIVE(residual->sumOfSquares, ssResidual, 1e-9);
    COMPARE_RELATIVE(*residual->meanSquare, ssResidual / dfResidual, 1e-9);
    QVERIFY(!residual->f && !residual->p);

    QFETCH(double, ssTotal);
    QFETCH(double, mean);
    QFETCH(double, cv);
    QCOMPARE(total->df, r.observations - 1);
    COMPARE_RELATIVE(total->sumOfSquares, ssTotal, 1e-9);
    QVERIFY(!total->meanSquare && !total->f && !total->p);
    COMPARE_RELATIVE(r.overallMean, mean, 1e-9);
    QVERIFY(r.cv);
    COMPARE_RELATIVE(*r.cv, cv, 1e-9);
}

void TestTreatmentComparison::means_data()
{
    QTest::addColumn<QString>("trial");
    QTest::addColumn<QStringList>("treatments");
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<QList<double>>("means");
    QTest::addColumn<QList<double>>("deviations");
    QTest::addColumn<QStringList>("letters");
    QTest::addColumn<double>("q");

    // Means and sd from R's tapply; q = qtukey(0.95, k, df). The letters follow from
    // TukeyHSD's intervals: for PlantGrowth only trt2-trt1 is separated (p = 0.012), so ctrl
    // shares a letter with both.
    QTest::newRow("PlantGrowth: a, ab, b")
        << "PlantGrowth" << QStringList{"trt2", "ctrl", "trt1"} << QList<int>{10, 10, 10}
        << QList<double>{5.526, 5.032, 4.661}
        << QList<double>{0.44257328332278606, 0.58309137839240566, 0.79367569643470326}
        << QStringList{"a", "ab", "b"} << 3.5064261233926857;
    // Three overlapping groups: {sunflower, casein, meatmeal}, {meatmeal, soybean, linseed},
    // {linseed, horsebean} from the p-values of TukeyHSD(aov(weight ~ feed, chickwts)).
    QTest::newRow("chickwts: a, a, ab, b, bc, c")
        << "chickwts"
        << QStringList{"sunflower", "casein", "meatmeal", "soybean", "linseed", "horsebean"}
        << QList<int>{12, 12, 11, 14, 12, 10} << QList<double>{328.91666666666669,
                                                               323.58333333333331,
                                                               276.90909090909093,
                                                               246.42857142857142,
                                                               218.75,
                                                               160.2}
        << QList<double>{48.836384225722774, 64.433839688239104, 64.900623333608351,
                         54.129068382487837, 52.235698347185732, 38.625840515845809}
        << QStringList{"a", "a", "ab", "b", "bc", "c"} << 4.1527417794076564;
    // Only 9100 is separated from 8500 and 8700 (TukeyHSD(fit, "pressure")).
    QTest::newRow("vascular grafts in blocks: a, a, ab, b")
        << "grafts" << QStringList{"8500", "8700", "8900", "9100"} << QList<int>{6, 6, 6, 6}
        << QList<double>{92.816666666666663, 91.683333333333337, 88.916666666666671,
                         85.766666666666666}
        << QList<double>{4.5770805833704387, 3.3041892601161131, 2.9667602981479089,
                         4.4450721778916771}
        << QStringList{"a", "a", "ab", "b"} << 4.0759737224295112;
}

void TestTreatmentComparison::means()
{
    QFETCH(QString, trial);
    QFETCH(QStringList, treatments);
    QFETCH(QList<int>, counts);
    QFETCH(QList<double>, means);
    QFETCH(QList<double>, deviations);
    QFETCH(QStringList, letters);
    QFETCH(double, q);

    const ComparisonResult r = TreatmentComparison::analyse(trials::byName(trial));
    QVERIFY2(r.ok(), qPrintable(r.error));
    COMPARE_RELATIVE(r.studentizedRange, q, 1e-9);
    QCOMPARE(r.means.size(), treatments.size());
    for (int i = 0; i < treatments.size(); ++i) {
        QCOMPARE(r.means[i].treatment, treatments[i]);
        QCOMPARE(r.means[i].n, counts[i]);
        COMPARE_RELATIVE(r.means[i].mean, means[i], 1e-9);
        COMPARE_RELATIVE(r.means[i].standardDeviation, deviations[i], 1e-9);
        QCOMPARE(r.means[i].letters, letters[i]);
    }
}

void TestTreatmentComparison::tukeyPairs_data()
{
    QTest::addColumn<QString>("trial");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<double>("difference");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::addColumn<double>("p");

    // R 4.2 TukeyHSD; where R gives the smaller mean first, its difference and interval are
    // negated here (the larger mean comes first).
    QTest::newRow("PlantGrowth trt2-trt1") << "PlantGrowth"
                                           << "trt2"
                                           << "trt1" << 0.86500000000000021 << 0.17378394858954183
                                           << 1.5562160514104586 << 0.012006423979452729;
    QTest::newRow("PlantGrowth ctrl-trt1 (R: trt1-ctrl)")
        << "PlantGrowth"
        << "ctrl"
        << "trt1" << 0.371 << -0.32021605141045795 << 1.0622160514104588 << 0.39087114420212465;
    QTest::newRow("PlantGrowth trt2-ctrl")
        << "PlantGrowth"
        << "trt2"
        << "ctrl" << 0.494 << -0.19721605141045861 << 1.1852160514104582 << 0.19799599129970824;
    // Tukey-Kramer: 12 and 10 chicks, 11 and 12 ...
    QTest::newRow("chickwts casein-horsebean")
        << "chickwts"
        << "casein"
        << "horsebean" << 163.38333333333321 << 94.419790462219865 << 232.34687620444657
        << 3.0701967970000001e-08;
    QTest::newRow("chickwts sunflower-casein")
        << "chickwts"
        << "sunflower"
        << "casein" << 5.3333333333333144 << -60.42082481610781 << 71.087491482774439
        << 0.99989021739326889;
    QTest::newRow("chickwts meatmeal-linseed")
        << "chickwts"
        << "meatmeal"
        << "linseed" << 58.159090909090764 << -9.0728732897185296 << 125.39105510790006
        << 0.12769648174904236;
    QTest::newRow("grafts 8500-9100 in blocks")
        << "grafts"
        << "8500"
        << "9100" << 7.05 << 2.5461719938605105 << 11.55382800613954 << 0.0020883182465248895;
    QTest::newRow("grafts 8700-8900 in blocks")
        << "grafts"
        << "8700"
        << "8900" << 2.7666666666666657 << -1.7371613394728493 << 7.2704946728061808
        << 0.32456440784874241;
}

void TestTreatmentComparison::tukeyPairs()
{
    QFETCH(QString, trial);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(double, difference);
    QFETCH(double, lower);
    QFETCH(double, upper);
    QFETCH(double, p);

    const ComparisonResult r = TreatmentComparison::analyse(trials::byName(trial));
    QVERIFY2(r.ok(), qPrintable(r.error));
    const int k = r.means.size();
    QCOMPARE(r.pairs.size(), k * (k - 1) / 2);
    auto it = std::find_if(r.pairs.cbegin(), r.pairs.cend(), [&](const TukeyPair &pair) {
        return pair.first == first && pair.second == second;
    });
    QVERIFY(it != r.pairs.cend());
    COMPARE_RELATIVE(it->difference, difference, 1e-9);
    COMPARE_RELATIVE(it->lower, lower, 1e-9);
    COMPARE_RELATIVE(it->upper, upper, 1e-9);
    COMPARE_ABSOLUTE(it->p, p, 1e-6);
    COMPARE_RELATIVE(it->minimumDifference, (upper - lower) / 2, 1e-9);
    QCOMPARE(it->separated, p < 0.05);
}

void TestTreatmentComparison::alpha_data()
{
    QTest::addColumn<double>("alpha");
    QTest::addColumn<double>("q");
    QTest::addColumn<QStringList>("letters");

    // PlantGrowth (trt2, ctrl, trt1): trt2-trt1 has p = 0.012, so at 1 % nothing is
    // separated. q = qtukey(1 - alpha, 3, 27) from R. The rows run one after the other in
    // one process: a figure kept from the row before must not answer for this one.
    QTest::newRow("1 %") << 0.01 << 4.4948421335716811 << QStringList{"a", "a", "a"};
    QTest::newRow("5 %") << 0.05 << 3.5064261233926857 << QStringList{"a", "ab", "b"};
    QTest::newRow("10 %") << 0.10 << 3.0304551561637845 << QStringList{"a", "ab", "b"};
}

void TestTreatmentComparison::alpha()
{
    QFETCH(double, alpha);
    QFETCH(double, q);
    QFETCH(QStringList, letters);
    const ComparisonResult r = TreatmentComparison::analyse(trials::plantGrowth(), alpha);
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(r.alpha, alpha);
    COMPARE_RELATIVE(r.studentizedRange, q, 1e-9);
    QStringList got;
    for (const TreatmentSummary &s : r.means)
        got << s.letters;
    QCOMPARE(got, letters);
    for (const TukeyPair &pair : r.pairs)
        QCOMPARE(pair.separated, pair.p < alpha);
}

void TestTreatmentComparison::twoBlocksOfTwo()
{
    // One residual df, which R's studentized range refuses (NaN). With two treatments Tukey's
    // test is the paired t test: R 4.2, t.test(c(4, 3), c(1, 2), paired = TRUE) gives
    // p = 0.2952 and the interval -10.706 to 14.706; q = sqrt(2)·qt(0.975, 1).
    const ComparisonResult r =
        TreatmentComparison::analyse(parse("1:A:1:1;2:B:1:4;3:A:2:2;4:B:2:3"));
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(r.anova[2].df, 1);
    COMPARE_RELATIVE(r.studentizedRange, 17.969287064187508, 1e-9);
    QCOMPARE(r.pairs.size(), 1);
    QCOMPARE(r.pairs[0].first, QStringLiteral("B"));
    COMPARE_RELATIVE(r.pairs[0].difference, 2.0, 1e-9);
    COMPARE_RELATIVE(r.pairs[0].lower, -10.706204736174694, 1e-9);
    COMPARE_RELATIVE(r.pairs[0].upper, 14.706204736174694, 1e-9);
    COMPARE_ABSOLUTE(r.pairs[0].p, 0.29516723530086642, 1e-6);
    QCOMPARE(r.means[0].letters, QStringLiteral("a"));
    QCOMPARE(r.means[1].letters, QStringLiteral("a"));
}

void TestTreatmentComparison::checks_data()
{
    QTest::addColumn<QString>("trial");
    QTest::addColumn<double>("w");
    QTest::addColumn<double>("pW");
    QTest::addColumn<double>("k2");
    QTest::addColumn<int>("df");
    QTest::addColumn<double>("pK2");

    // R 4.2: shapiro.test(residuals(fit)) and bartlett.test(y ~ treatment)
    QTest::newRow("PlantGrowth") << "PlantGrowth" << 0.96606811887418476 << 0.43789859550620958
                                 << 2.8785737872360935 << 2 << 0.23709677363455817;
    QTest::newRow("chickwts") << "chickwts" << 0.9861643713916014 << 0.62722332740550835
                              << 3.2596890844321562 << 5 << 0.66001868981224288;
    // In blocks the residuals are those of the additive model y ~ pressure + batch.
    QTest::newRow("vascular grafts") << "grafts" << 0.9563109130233417 << 0.36887160868103558
                                     << 1.2441806150517258 << 3 << 0.74242862925161157;
}

void TestTreatmentComparison::checks()
{
    QFETCH(QString, trial);
    QFETCH(double, w);
    QFETCH(double, pW);
    QFETCH(double, k2);
    QFETCH(int, df);
    QFETCH(double, pK2);

    const ComparisonResult r = TreatmentComparison::analyse(trials::byName(trial));
    QVERIFY2(r.ok(), qPrintable(r.error));
    QVERIFY2(r.shapiroWilk.computed, qPrintable(r.shapiroWilk.reason));
    COMPARE_RELATIVE(r.shapiroWilk.statistic, w, 1e-9);
    COMPARE_ABSOLUTE(r.shapiroWilk.p, pW, 1e-6);
    QVERIFY2(r.bartlett.computed, qPrintable(r.bartlett.reason));
    COMPARE_RELATIVE(r.bartlett.statistic, k2, 1e-9);
    QCOMPARE(r.bartlett.df, df);
    COMPARE_ABSOLUTE(r.bartlett.p, pK2, 1e-6);
}

void TestTreatmentComparison::leftOutRuns()
{
    // PlantGrowth with three runs whose value could not be computed, among the others.
    QVector<ComparisonObservation> obs = trials::plantGrowth();
    ComparisonObservation none;
    none.run = 31;
    none.treatment = QStringLiteral("trt1");
    obs.insert(3, none);
    ComparisonObservation nan = none;
    nan.run = 32;
    nan.treatment = QStringLiteral("ctrl");
    nan.value = std::numeric_limits<double>::quiet_NaN();
    obs.insert(12, nan);
    ComparisonObservation inf = none;
    inf.run = 33;
    inf.treatment = QStringLiteral("trt2");
    inf.value = -std::numeric_limits<double>::infinity();
    obs.push_back(inf);

    const ComparisonResult r = TreatmentComparison::analyse(obs);
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(r.leftOutRuns, (QVector<int>{31, 32, 33}));
    QCOMPARE(r.observations, 30);
    COMPARE_RELATIVE(*r.anova[0].f, 4.8460878623801351, 1e-9);
    QCOMPARE(r.means[2].n, 10);
}

void TestTreatmentComparison::inputOrder()
{
    // The same runs in the reverse order: the same figures and the same output order.
    const ComparisonResult forward = TreatmentComparison::analyse(trials::chickWeights());
    QVector<ComparisonObservation> reversed = trials::chickWeights();
    std::reverse(reversed.begin(), reversed.end());
    const ComparisonResult backward = TreatmentComparison::analyse(reversed);
    QVERIFY(forward.ok() && backward.ok());
    QCOMPARE(backward.means.size(), forward.means.size());
    for (int i = 0; i < forward.means.size(); ++i) {
        QCOMPARE(backward.means[i].treatment, forward.means[i].treatment);
        QCOMPARE(backward.means[i].letters, forward.means[i].letters);
    }
    for (int i = 0; i < forward.pairs.size(); ++i) {
        QCOMPARE(backward.pairs[i].first, forward.pairs[i].first);
        QCOMPARE(backward.pairs[i].second, forward.pairs[i].second);
    }
    COMPARE_RELATIVE(*backward.anova[0].f, *forward.anova[0].f, 1e-12);
}

void TestTreatmentComparison::equalMeansByName()
{
    // B appears first, A has the same mean: A comes first all the same.
    const ComparisonResult r =
        TreatmentComparison::analyse(parse("1:B::1;2:B::3;3:A::3;4:A::1;5:C::7;6:C::8"));
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(r.means[0].treatment, QStringLiteral("C"));
    QCOMPARE(r.means[1].treatment, QStringLiteral("A"));
    QCOMPARE(r.means[2].treatment, QStringLiteral("B"));
    QCOMPARE(r.pairs[2].first, QStringLiteral("A"));
    QCOMPARE(r.pairs[2].second, QStringLiteral("B"));
}

void TestTreatmentComparison::errors_data()
{
    QTest::addColumn<QString>("observations");
    QTest::addColumn<double>("alpha");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QList<int>>("leftOut");

    QTest::newRow("no runs") << "" << 0.05 << "não há ensaios" << QList<int>{};
    QTest::newRow("one treatment") << "1:A::1;2:A::2;3:A::4" << 0.05
                                   << "é preciso pelo menos 2 tratamentos (há 1)" << QList<int>{};
    QTest::newRow("run without treatment")
        << "1:A::1;2:::2;3:B::4" << 0.05 << "o ensaio 2 não tem tratamento" << QList<int>{};
    QTest::newRow("treatment with one run") << "1:A::1;2:A::2;3:B::4;4:C::5;5:C::6" << 0.05
                                            << "o tratamento B tem só 1 ensaio" << QList<int>{};
    QTest::newRow("treatment left with one run")
        << "1:A::1;2:A::2;3:B::4;4:B::-" << 0.05 << "o tratamento B tem só 1 ensaio"
        << QList<int>{4};
    QTest::newRow("treatment with no computable run")
        << "1:A::1;2:A::2;3:B::-;4:B::nan" << 0.05 << "o tratamento B não tem ensaio calculável"
        << QList<int>{3, 4};
    QTest::newRow("all values equal") << "1:A::2.5;2:A::2.5;3:B::2.5;4:B::2.5" << 0.05
                                      << "todos os valores são iguais" << QList<int>{};
    // 0.1 three times does not sum to exactly 0.3: the residual is rounding, not variation.
    QTest::newRow("no variation within treatments")
        << "1:A::0.1;2:A::0.1;3:A::0.1;4:B::0.7;5:B::0.7;6:B::0.7" << 0.05
        << "o resíduo é nulo: não há variação além dos efeitos" << QList<int>{};
    QTest::newRow("alpha zero") << "1:A::1;2:A::2;3:B::4;4:B::5" << 0.0
                                << "o nível de significância deve estar entre 0 e 1"
                                << QList<int>{};
    QTest::newRow("alpha one") << "1:A::1;2:A::2;3:B::4;4:B::5" << 1.0
                               << "o nível de significância deve estar entre 0 e 1" << QList<int>{};
    QTest::newRow("a run without block among blocks")
        << "1:A:1:1;2:B:1:2;3:A::3;4:B:2:4" << 0.05 << "o ensaio 3 não tem bloco" << QList<int>{};
    QTest::newRow("one block") << "1:A:1:1;2:B:1:2" << 0.05
                               << "é preciso pelo menos 2 blocos (há 1)" << QList<int>{};
    QTest::newRow("missing cell") << "1:A:1:1;2:B:1:2;3:A:2:3" << 0.05
                                  << "falta o tratamento B no bloco 2" << QList<int>{};
    QTest::newRow("repeated cell") << "1:A:1:1;2:B:1:2;3:A:2:3;4:B:2:4;5:A:1:5" << 0.05
                                   << "o tratamento A aparece 2 vezes no bloco 1" << QList<int>{};
    QTest::newRow("cell not computable")
        << "1:A:I:1;2:B:I:2;3:A:II:3;4:B:II:-;5:A:III:4;6:B:III:inf" << 0.05
        << "o tratamento B no bloco II não tem valor calculável (ensaio 4)" << QList<int>{4, 6};
    // Squares of 1e200 are past the largest double.
    QTest::newRow("values too large")
        << "1:A::1e200;2:A::-1e200;3:B::2e200;4:B::3e200" << 0.05
        << "os valores são grandes demais para a análise" << QList<int>{};
    // Squares of 1e-200 are below the smallest double: not a residual of zero.
    QTest::newRow("values too small")
        << "1:A::1e-200;2:A::2e-200;3:B::3e-200;4:B::5e-200" << 0.05
        << "os valores são pequenos demais para a análise" << QList<int>{};
    // y = treatment + block exactly: nothing is left for the residual.
    QTest::newRow("additive blocks, no residual")
        << "1:A:1:1;2:B:1:3;3:A:2:2;4:B:2:4;5:A:3:5;6:B:3:7" << 0.05
        << "o resíduo é nulo: não há variação além dos efeitos" << QList<int>{};
}

void TestTreatmentComparison::errors()
{
    QFETCH(QString, observations);
    QFETCH(double, alpha);
    QFETCH(QString, error);
    QFETCH(QList<int>, leftOut);

    const ComparisonResult r = TreatmentComparison::analyse(parse(observations), alpha);
    QCOMPARE(r.error, error);
    QVERIFY(!r.ok());
    QVERIFY(r.anova.isEmpty() && r.means.isEmpty() && r.pairs.isEmpty());
    QVERIFY(!r.shapiroWilk.computed && !r.bartlett.computed);
    if (alpha > 0.0 && alpha < 1.0)
        QCOMPARE(r.leftOutRuns, leftOut);
}

void TestTreatmentComparison::figuresOrReason()
{
    // Odd inputs of every kind (few runs, repeated and missing cells, values not computable,
    // equal values, tiny and huge scales): a result is a reason, or figures that are all
    // numbers, with p-values between 0 and 1 and a letter for every treatment.
    QRandomGenerator random(5000);
    const double scales[] = {1.0, 1e-300, 1e-150, 1e150, 1e300};
    auto check = [](bool good, const QString &what, int round) {
        if (!good)
            QTest::qFail(qPrintable(QStringLiteral("round %1: %2").arg(round).arg(what)), __FILE__,
                         __LINE__);
        return good;
    };
    auto probability = [](double p) { return p >= 0.0 && p <= 1.0; };
    for (int round = 0; round < 1000; ++round) {
        const bool blocks = random.bounded(3) == 0;
        const int treatments = 1 + int(random.bounded(5));
        const int perTreatment = 1 + int(random.bounded(4));
        const double scale = scales[random.bounded(5)];
        const bool coarse = random.bounded(2) == 0; // few distinct values: ties, equal groups
        QVector<ComparisonObservation> obs;
        for (int t = 0; t < treatments; ++t)
            for (int r = 0; r < perTreatment; ++r) {
                if (random.bounded(12) == 0)
                    continue; // a missing run, or a missing cell
                ComparisonObservation o;
                o.run = obs.size() + 1;
                o.treatment = QStringLiteral("T%1").arg(t);
                if (blocks)
                    o.block = QStringLiteral("B%1").arg(random.bounded(8) == 0 ? 0 : r);
                const int kind = int(random.bounded(20));
                if (kind == 0)
                    o.value = std::numeric_limits<double>::quiet_NaN();
                else if (kind != 1)
                    o.value = scale * (coarse ? double(random.bounded(3))
                                              : random.generateDouble() * 10.0 + t);
                obs.push_back(o);
            }
        const ComparisonResult r = TreatmentComparison::analyse(obs);
        if (!r.ok())
            continue;
        for (const AnovaRow &a : r.anova) {
            if (!check(std::isfinite(a.sumOfSquares) && a.df > 0, a.source, round))
                return;
            if (a.f && !check(std::isfinite(*a.f) && a.p && probability(*a.p), a.source, round))
                return;
        }
        if (!check(std::isfinite(r.overallMean) && (!r.cv || std::isfinite(*r.cv)) &&
                       std::isfinite(r.studentizedRange) && r.studentizedRange > 0,
                   QStringLiteral("mean %1, cv %2, q %3, df %4, k %5")
                       .arg(r.overallMean)
                       .arg(r.cv.value_or(-1))
                       .arg(r.studentizedRange)
                       .arg(r.anova[r.anova.size() - 2].df)
                       .arg(r.means.size()),
                   round))
            return;
        for (const TreatmentSummary &m : r.means)
            if (!check(std::isfinite(m.mean) && std::isfinite(m.standardDeviation) &&
                           !m.letters.isEmpty(),
                       m.treatment, round))
                return;
        for (const TukeyPair &pair : r.pairs)
            if (!check(std::isfinite(pair.difference) && std::isfinite(pair.lower) &&
                           std::isfinite(pair.upper) && probability(pair.p),
                       pair.first + QLatin1Char('-') + pair.second, round))
                return;
        for (const AssumptionTest *t : {&r.shapiroWilk, &r.bartlett})
            if (!check(t->computed ? std::isfinite(t->statistic) && probability(t->p)
                                   : !t->reason.isEmpty(),
                       QStringLiteral("check"), round))
                return;
    }
}

QTEST_GUILESS_MAIN(TestTreatmentComparison)
#include "tst_treatmentcomparison.moc"
