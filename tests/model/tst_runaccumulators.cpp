// SPDX-License-Identifier: GPL-3.0-or-later
// The spread accumulators: one record at a time and merged from pieces, against the sample
// 2, 4, 4, 4, 5, 5, 7, 9 (mean 5, squared deviations 32).

#include "model/runaccumulators.h"

#include <QtTest>

using namespace tarvek;

namespace
{

const double kSample[] = {2, 4, 4, 4, 5, 5, 7, 9};

// Records [begin, end) of the sample as one piece: speed x, force 100 x, power x / 10.
RunAccumulators piece(int begin, int end)
{
    RunAccumulators a;
    for (int i = begin; i < end; ++i) {
        a.nmostras += 1;
        a.addSpread(kSample[i], 100 * kSample[i], kSample[i] / 10);
    }
    return a;
}

} // namespace

class TestRunAccumulators : public QObject
{
    Q_OBJECT

private slots:
    void oneByOne();
    void merged_data();
    void merged();
    void zeroCounts();
};

void TestRunAccumulators::oneByOne()
{
    const RunAccumulators a = piece(0, 8);
    QCOMPARE(a.velspread.mean, 5.0);
    QCOMPARE(a.velspread.m2, 32.0);
    QCOMPARE(a.forcaspread.m2, 320000.0);
    QVERIFY(qAbs(a.potspread.m2 - 0.32) < 1e-15);
}

void TestRunAccumulators::merged_data()
{
    QTest::addColumn<QList<int>>("cuts");
    QTest::newRow("halves") << QList<int>{4};
    QTest::newRow("first record alone") << QList<int>{1};
    QTest::newRow("last record alone") << QList<int>{7};
    QTest::newRow("every record a piece") << QList<int>{1, 2, 3, 4, 5, 6, 7};
    QTest::newRow("uneven") << QList<int>{3, 5};
}

void TestRunAccumulators::merged()
{
    QFETCH(QList<int>, cuts);
    RunAccumulators total; // an empty row, as the table starts
    int begin = 0;
    for (int end : cuts + QList<int>{8}) {
        total.merge(piece(begin, end));
        begin = end;
    }
    QCOMPARE(total.nmostras, 8.0);
    QCOMPARE(total.velspread.mean, 5.0);
    QCOMPARE(total.velspread.m2, 32.0);
    QCOMPARE(total.forcaspread.m2, 320000.0);
    QVERIFY(qAbs(total.potspread.m2 - 0.32) < 1e-15);
}

void TestRunAccumulators::zeroCounts()
{
    RunAccumulators a;
    for (double speed : {0.0, 1.0, 0.0}) {
        a.nmostras += 1;
        a.addSpread(speed, speed == 0 ? 5 : 0, 0);
    }
    QCOMPARE(a.nvelzero, 2.0);
    QCOMPARE(a.nforcazero, 1.0);
    RunAccumulators b = a;
    b.merge(a);
    QCOMPARE(b.nvelzero, 4.0);
    QCOMPARE(b.nforcazero, 2.0);
    // An empty piece changes nothing, even against huge values.
    RunAccumulators huge;
    huge.nmostras = 1;
    huge.addSpread(1e300, 1e300, 1e300);
    huge.merge(RunAccumulators());
    QCOMPARE(huge.velspread.mean, 1e300);
    QCOMPARE(huge.velspread.m2, 0.0);
}

QTEST_GUILESS_MAIN(TestRunAccumulators)
#include "tst_runaccumulators.moc"
