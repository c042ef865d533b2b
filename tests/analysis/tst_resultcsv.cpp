// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis columns of the CSV: names, order, round-trip numbers and empty fields
// where the analysis computed nothing.

#include "analysis/resultcsv.h"
#include "model/testtable.h"

#include <QtTest>

class TestResultCsv : public QObject
{
    Q_OBJECT

private slots:
    void header();
    void row_data();
    void row();
};

void TestResultCsv::header()
{
    QCOMPARE(ResultCsv::analysisHeader(),
             ResultCsv::accumulatorHeader() +
                 ",perimetrord,perimetrort,comprimento,frequencia,tempoensaio,consumohora,"
                 "capacidade,consumoarea,ritmo,velmed,forcamed,potmed,distrtd,distrte,distrdd,"
                 "distrde,patrtd,patrte,patrdd,patrde");
}

void TestResultCsv::row_data()
{
    QTest::addColumn<double>("capacidade");
    QTest::addColumn<double>("distrdd");
    QTest::addColumn<QByteArray>("tail");
    QTest::newRow("capacity and front-right distance")
        << 1.728 << 48.0
        << QByteArray("3.2,4.1,50,5,10,72,1.728,41.666666666666664,0.5787037037037037,7.2,1000,"
                      "6,52,0,48,0,3.8461538461538463,,-4.166666666666666,");
    QTest::newRow("zero capacity: no fuel per area, no rhythm")
        << 0.0 << 48.0
        << QByteArray("3.2,4.1,50,5,10,72,0,,,7.2,1000,6,52,0,48,0,3.8461538461538463,,"
                      "-4.166666666666666,");
    QTest::newRow("front right without distance")
        << 1.728 << 0.0
        << QByteArray("3.2,4.1,50,5,10,72,1.728,41.666666666666664,0.5787037037037037,7.2,1000,"
                      "6,52,0,0,0,3.8461538461538463,,,");
}

void TestResultCsv::row()
{
    QFETCH(double, capacidade);
    QFETCH(double, distrdd);
    QFETCH(QByteArray, tail);
    RunRow r;
    r.nmostras = 50;
    r.perimetrord = 3.2;
    r.perimetrort = 4.1;
    r.comprimento = 50;
    r.frequencia = 5;
    r.tempoensaio = 10;
    r.consumohora = 72;
    r.capacidade = capacidade;
    // Stale values the row may hold where nothing was computed.
    r.consumoarea = 41.666666666666664;
    r.ritmo = 0.5787037037037037;
    r.velmed = 7.2;
    r.forcamed = 1000;
    r.potmed = 6;
    r.distrtd = 52;
    r.distrdd = distrdd;
    r.patrtd = 3.8461538461538463;
    r.patrte = 99;
    r.patrdd = -4.166666666666666;
    r.patrde = 99;
    const QByteArray line = ResultCsv::analysisRow(17, r);
    QCOMPARE(line, ResultCsv::accumulatorFields(17, r) + ',' + tail);
    QCOMPARE(line.count(','), ResultCsv::analysisHeader().count(','));
    QVERIFY(line.startsWith("17,50,"));
}

QTEST_GUILESS_MAIN(TestResultCsv)
#include "tst_resultcsv.moc"
