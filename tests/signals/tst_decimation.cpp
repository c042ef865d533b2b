// SPDX-License-Identifier: GPL-3.0-or-later
// Min/max per pixel column: few points are drawn as they are, many never exceed two per column
// and keep every spike; the buckets of a long run merge without losing an extreme.

#include "signals/decimation.h"
#include "signals/runsignals.h"

#include <QTest>

#include <algorithm>
#include <vector>

using namespace tarvek;

namespace
{

struct Signal {
    std::vector<float> values;
    Decimation::Buckets buckets(double frequency = 1) const
    {
        Decimation::Buckets b;
        b.low = values.data();
        b.high = values.data();
        b.count = static_cast<qint64>(values.size());
        b.frequency = frequency;
        return b;
    }
};

// A record whose fields give the signals from speed (m/s), force (kgf) and the wheels.
void record(double (&f)[11], double speed, double force, double rde = 5, double rdd = 5,
            double rte = 5, double rtd = 5)
{
    const double fields[11] = {1, 0, 0, force, 1, speed, rde, rdd, rte, rtd, 1};
    std::copy(fields, fields + 11, f);
}

} // namespace

class TestDecimation : public QObject
{
    Q_OBJECT
private slots:
    void fewPointsDrawnAsTheyAre();
    void manyPointsKeepSpikesAndStayWithinColumns_data();
    void manyPointsKeepSpikesAndStayWithinColumns();
    void minimumAndMaximumInTheOrderTheyCome();
    void viewReachesBeyondItsEdges();
    void emptyOrReversedViewHasNoPoints();
    void flaggedSpansJoinAcrossLessThanAColumn();
    void bucketsMergeAndKeepExtremes();
};

void TestDecimation::fewPointsDrawnAsTheyAre()
{
    Signal s{{1, 2, 3, 4, 5}};
    const QList<QPointF> points = Decimation::minMax(s.buckets(5), -0.1, 0.9, 800);
    QCOMPARE(points.size(), 5);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(points[i], QPointF(i / 5.0, i + 1));
}

void TestDecimation::manyPointsKeepSpikesAndStayWithinColumns_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("spikeAt");
    QTest::addColumn<int>("columns");
    QTest::newRow("10^5, spike in the middle") << 100000 << 54321 << 700;
    QTest::newRow("10^6, spike first") << 1000000 << 0 << 1400;
    QTest::newRow("10^6, spike last") << 1000000 << 999999 << 1400;
    QTest::newRow("3 per column") << 2100 << 1000 << 700;
}

void TestDecimation::manyPointsKeepSpikesAndStayWithinColumns()
{
    QFETCH(int, records);
    QFETCH(int, spikeAt);
    QFETCH(int, columns);
    Signal s{std::vector<float>(static_cast<size_t>(records), 2.0f)};
    s.values[static_cast<size_t>(spikeAt)] = 90;
    if (spikeAt + 1 < records)
        s.values[static_cast<size_t>(spikeAt + 1)] = -40;
    const QList<QPointF> points = Decimation::minMax(s.buckets(5), 0, (records - 1) / 5.0, columns);
    QVERIFY(points.size() <= 2 * columns + 4);
    QVERIFY(points.size() >= columns);
    const auto [low, high] = std::minmax_element(
        points.begin(), points.end(), [](QPointF a, QPointF b) { return a.y() < b.y(); });
    QCOMPARE(high->y(), 90.0);
    QCOMPARE(high->x(), spikeAt / 5.0);
    QCOMPARE(low->y(), spikeAt + 1 < records ? -40.0 : 2.0);
    // Time never goes back, so the line does not fold.
    for (int i = 1; i < points.size(); ++i)
        QVERIFY(points[i].x() >= points[i - 1].x());
}

void TestDecimation::minimumAndMaximumInTheOrderTheyCome()
{
    // One column for 0 <= t < 5: the high 9 then the low -9; the record at 5 on its own.
    Signal s{{1, 9, 3, -9, 2, 2}};
    QList<QPointF> points = Decimation::minMax(s.buckets(), 0, 5, 1);
    QCOMPARE(points, (QList<QPointF>{{1, 9}, {3, -9}, {5, 2}}));
    Signal reversed{{1, -9, 3, 9, 2, 2}};
    points = Decimation::minMax(reversed.buckets(), 0, 5, 1);
    QCOMPARE(points, (QList<QPointF>{{1, -9}, {3, 9}, {5, 2}}));
}

void TestDecimation::viewReachesBeyondItsEdges()
{
    std::vector<float> values(100);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<float>(i);
    Signal s{values};
    // Records 40..60 in view at 1 record/s: 39 and 61 come along, so the line meets the edges.
    const QList<QPointF> points = Decimation::minMax(s.buckets(), 40, 60, 500);
    QCOMPARE(points.first(), QPointF(39, 39));
    QCOMPARE(points.last(), QPointF(61, 61));
    QCOMPARE(points.size(), 23);
    const auto [first, last] = Decimation::bucketsInView(s.buckets(), 40, 60);
    QCOMPARE(first, qint64(39));
    QCOMPARE(last, qint64(61));
}

void TestDecimation::emptyOrReversedViewHasNoPoints()
{
    Signal empty;
    QVERIFY(Decimation::minMax(empty.buckets(), 0, 10, 100).isEmpty());
    Signal s{{1, 2, 3}};
    QVERIFY(Decimation::minMax(s.buckets(), 2, 1, 100).isEmpty());
    // Wholly before or after the run: the nearest records only.
    QCOMPARE(Decimation::minMax(s.buckets(), 50, 60, 100), (QList<QPointF>{{2, 3}}));
}

void TestDecimation::flaggedSpansJoinAcrossLessThanAColumn()
{
    //                      0  1  2  3  4  5  6  7  8  9
    const quint8 flags[] = {0, 1, 1, 0, 1, 0, 0, 0, 2, 1};
    // 10 columns over 10 s: gaps of one record are a column wide and join.
    auto spans = Decimation::flaggedSpans(flags, 10, 1, 1, 1, 0, 10, 10);
    QCOMPARE(spans, (std::vector<std::pair<double, double>>{{1, 5}, {9, 10}}));
    // 100 columns: no gap is that narrow.
    spans = Decimation::flaggedSpans(flags, 10, 1, 1, 1, 0, 10, 100);
    QCOMPARE(spans, (std::vector<std::pair<double, double>>{{1, 3}, {4, 5}, {9, 10}}));
    spans = Decimation::flaggedSpans(flags, 10, 1, 1, 2, 0, 10, 100);
    QCOMPARE(spans, (std::vector<std::pair<double, double>>{{8, 9}}));
    QVERIFY(Decimation::flaggedSpans(flags, 10, 1, 1, 0, 0, 10, 100).empty());
}

void TestDecimation::bucketsMergeAndKeepExtremes()
{
    RunSignals run;
    const qint64 total = 3 * RunSignals::kMaxBuckets + 5;
    double f[11];
    for (qint64 i = 0; i < total; ++i) {
        const bool spike = i == 123457;
        const bool standstill = i == 150001;
        record(f, standstill ? 0 : (spike ? 10 : 1), 1000);
        run.add(f);
    }
    QCOMPARE(run.records(), total);
    QCOMPARE(run.bucketSize(), qint64(4)); // 2^16 buckets held 2^16 × 2 records, not more
    QVERIFY(run.bucketCount() <= RunSignals::kMaxBuckets);
    QCOMPARE(run.bucketCount(), (total + 3) / 4);
    const auto &high = run.highs(SignalKind::Speed);
    const auto &low = run.lows(SignalKind::Speed);
    QCOMPARE(high[static_cast<size_t>(run.bucketOf(123457))], 36.0f);
    QCOMPARE(low[static_cast<size_t>(run.bucketOf(123457))], 3.6f);
    QCOMPARE(low[static_cast<size_t>(run.bucketOf(150001))], 0.0f);
    QCOMPARE(*std::max_element(high.begin(), high.end()), 36.0f);
    QCOMPARE(run.maximum(SignalKind::Speed), 36.0);
    QCOMPARE(run.minimum(SignalKind::Speed), 0.0);
    // The standstill's flag survives the merging in its bucket and no other.
    const auto &flags = run.flags();
    QCOMPARE(std::count_if(flags.begin(), flags.end(), [](quint8 v) { return v != 0; }), 1L);
    QVERIFY(flags[static_cast<size_t>(run.bucketOf(150001))] != 0);
    QVERIFY(run.memoryBytes() < 5 * 1024 * 1024);
}

QTEST_GUILESS_MAIN(TestDecimation)
#include "tst_decimation.moc"
