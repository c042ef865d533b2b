// SPDX-License-Identifier: GPL-3.0-or-later
// Where the lamps go: the positions file shipped with the pictures, and what survives a
// damaged one.
#include "analysis/lamppositions.h"

#include <QtTest>

using namespace tarvek;

class TestLampPositions : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void shippedFileAgreesWithTheDesign();
};

void TestLampPositions::parse_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("wheel");
    QTest::addColumn<QRect>("rect");

    const LampPositions::Rects d = LampPositions::defaults();
    QTest::newRow("empty file keeps the design") << QByteArray() << 0 << d[0];
    QTest::newRow("one wheel moved")
        << QByteArray("rdd 150 10 30 80\n") << 2 << QRect(150, 10, 30, 80);
    QTest::newRow("the others stay") << QByteArray("rdd 150 10 30 80\n") << 3 << d[3];
    QTest::newRow("CR LF and blanks")
        << QByteArray("  rte\t5  141 43 113 \r\n") << 1 << QRect(5, 141, 43, 113);
    QTest::newRow("later line wins")
        << QByteArray("rtd 1 1 9 9\nrtd 2 2 8 8\n") << 0 << QRect(2, 2, 8, 8);
    QTest::newRow("unknown wheel ignored") << QByteArray("rxx 1 1 9 9\n") << 0 << d[0];
    QTest::newRow("too few numbers") << QByteArray("rtd 1 1 9\n") << 0 << d[0];
    QTest::newRow("not a number") << QByteArray("rtd 1 a 9 9\n") << 0 << d[0];
    QTest::newRow("empty size") << QByteArray("rtd 1 1 0 9\n") << 0 << d[0];
    QTest::newRow("negative size") << QByteArray("rtd 1 1 9 -9\n") << 0 << d[0];
}

void TestLampPositions::parse()
{
    QFETCH(QByteArray, text);
    QFETCH(int, wheel);
    QFETCH(QRect, rect);
    QCOMPARE(LampPositions::parse(text)[size_t(wheel)], rect);
}

void TestLampPositions::shippedFileAgreesWithTheDesign()
{
    QFile file(QStringLiteral(TARVEK_SOURCE_DIR "/resources/lamps/positions.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const LampPositions::Rects shipped = LampPositions::parse(file.readAll());
    // Right wheels on the right half of the 204 x 278 chassis, fronts above the rears, and
    // the sizes of the design: rear 45 (right) and 43 (left) x 114, front 33 x 83.
    const QRect chassis(0, 0, 204, 278);
    for (const QRect &r : shipped)
        QVERIFY(chassis.contains(r));
    QVERIFY(shipped[size_t(Wheel::Rtd)].left() > 102 && shipped[size_t(Wheel::Rdd)].left() > 102);
    QVERIFY(shipped[size_t(Wheel::Rte)].right() < 102 && shipped[size_t(Wheel::Rde)].right() < 102);
    QVERIFY(shipped[size_t(Wheel::Rdd)].bottom() < shipped[size_t(Wheel::Rtd)].top());
    QCOMPARE(shipped[size_t(Wheel::Rtd)].size(), QSize(45, 114));
    QCOMPARE(shipped[size_t(Wheel::Rte)].size(), QSize(43, 114));
    QCOMPARE(shipped[size_t(Wheel::Rdd)].size(), QSize(33, 83));
    QCOMPARE(shipped[size_t(Wheel::Rde)].size(), QSize(33, 83));
}

QTEST_MAIN(TestLampPositions)
#include "tst_lamppositions.moc"
