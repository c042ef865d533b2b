// SPDX-License-Identifier: GPL-3.0-or-later
// The signal columns of a record in the CSV and on the plots, and the data-quality rules.

#include "signals/recordquality.h"
#include "signals/runsignals.h"
#include "signals/signalcsv.h"
#include "signals/signalkind.h"

#include <QTest>

using namespace tarvek;

namespace
{

using Fields = std::array<double, 11>;

const double (&raw(const Fields &f))[11]
{
    return *reinterpret_cast<const double(*)[11]>(f.data());
}

} // namespace

Q_DECLARE_METATYPE(Fields)

class TestSignalCsv : public QObject
{
    Q_OBJECT
private slots:
    void rows_data();
    void rows();
    void rangeOfRecords();
    void qualityRules_data();
    void qualityRules();
    void plotValuesAreTheCsvValues();
};

void TestSignalCsv::rows_data()
{
    QTest::addColumn<Fields>("fields");
    QTest::addColumn<double>("frequency");
    QTest::addColumn<bool>("perimeters");
    QTest::addColumn<QByteArray>("csv");
    // Speed 1.5 m/s = 5.4 km/h; 100 kgf = 0.980665 kN; power 100 × 5.4 / 366.97;
    // fuel 2 mL per record at 5 records/s = 36 L/h; 60 pulses = one turn of 3.2 m per record.
    const Fields f{1, 0, 0, 100, 2, 1.5, 60, 60, 30, 0, 1};
    QTest::newRow("pulses only")
        << f << 5.0 << false
        << QByteArray("registro,tempo,velocidade,forca,tracao,potencia,combustivel,pulsosrde,"
                      "pulsosrdd,pulsosrte,pulsosrtd\n"
                      "0,0,5.4,100,0.980665,1.4715099326920456,36,60,60,30,0\n"
                      "1,0.2,5.4,100,0.980665,1.4715099326920456,36,60,60,30,0\n");
    QTest::newRow("wheel speeds at 10 records/s")
        << f << 10.0 << true
        << QByteArray(
               "registro,tempo,velocidade,forca,tracao,potencia,combustivel,pulsosrde,"
               "pulsosrdd,pulsosrte,pulsosrtd,velrde,velrdd,velrte,velrtd\n"
               "0,0,5.4,100,0.980665,1.4715099326920456,72,60,60,30,0,115.2,115.2,73.8,0\n"
               "1,0.1,5.4,100,0.980665,1.4715099326920456,72,60,60,30,0,115.2,115.2,73.8,0\n");
}

void TestSignalCsv::rows()
{
    QFETCH(Fields, fields);
    QFETCH(double, frequency);
    QFETCH(bool, perimeters);
    QFETCH(QByteArray, csv);
    SignalParameters p;
    p.frequency = frequency;
    p.hasPerimeters = perimeters;
    p.perimetrord = 3.2;
    p.perimetrort = 4.1;
    SignalCsv out(p);
    out.add(raw(fields));
    out.add(raw(fields));
    QCOMPARE(out.csv(), csv);
}

void TestSignalCsv::rangeOfRecords()
{
    SignalCsv out(SignalParameters(), 2, 3);
    for (int i = 0; i < 6; ++i) {
        const Fields f{1, 0, 0, static_cast<double>(i), 0, 0, 0, 0, 0, 0, 1};
        out.add(raw(f));
    }
    // Rows keep their index in the run.
    QCOMPARE(out.csv(), SignalCsv::header(SignalParameters()) +
                            "2,0.4,0,2,0.0196133,0,0,0,0,0,0\n"
                            "3,0.6,0,3,0.02941995,0,0,0,0,0,0\n");
}

void TestSignalCsv::qualityRules_data()
{
    QTest::addColumn<Fields>("fields");
    QTest::addColumn<int>("flags");
    using Q = RecordQuality::Flag;
    QTest::newRow("all well") << Fields{1, 0, 0, 900, 1, 1.2, 5, 5, 4, 4, 1} << 0;
    QTest::newRow("standing") << Fields{1, 0, 0, 900, 1, 0, 5, 5, 4, 4, 1} << int(Q::ZeroSpeed);
    QTest::newRow("no pull") << Fields{1, 0, 0, 0, 1, 1.2, 5, 5, 4, 4, 1} << int(Q::ZeroPull);
    QTest::newRow("negative pull")
        << Fields{1, 0, 0, -3, 1, 1.2, 5, 5, 4, 4, 1} << int(Q::ZeroPull);
    QTest::newRow("rear right idle")
        << Fields{1, 0, 0, 900, 1, 1.2, 5, 5, 4, 0, 1} << int(Q::IdleRtd);
    QTest::newRow("both front idle")
        << Fields{1, 0, 0, 900, 1, 1.2, 0, 0, 4, 4, 1} << int(Q::IdleRde | Q::IdleRdd);
    QTest::newRow("no wheel turns: no wheel rule")
        << Fields{1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1} << int(Q::ZeroSpeed | Q::ZeroPull);
}

void TestSignalCsv::qualityRules()
{
    QFETCH(Fields, fields);
    QFETCH(int, flags);
    QCOMPARE(int(RecordQuality::flags(raw(fields))), flags);
}

void TestSignalCsv::plotValuesAreTheCsvValues()
{
    SignalParameters p;
    p.hasPerimeters = true;
    p.perimetrord = 3.2;
    p.perimetrort = 4.1;
    RunSignals run(p);
    const Fields a{1, 0, 0, 100, 2, 1.5, 60, 60, 30, 0, 1};
    const Fields b{1, 0, 0, 300, 4, 0.5, 30, 30, 60, 60, 1};
    run.add(raw(a));
    run.add(raw(b));
    QCOMPARE(run.records(), qint64(2));
    QCOMPARE(run.bucketSize(), qint64(1));
    QCOMPARE(run.lows(SignalKind::Speed)[1], 1.8f);
    QCOMPARE(run.lows(SignalKind::Fuel)[0], 36.0f);
    QCOMPARE(run.lows(SignalKind::WheelRearLeft)[1], 73.8f);
    QCOMPARE(run.mean(SignalKind::Force), 200.0);
    QCOMPARE(run.timeOf(1), 0.2);
    QCOMPARE(run.recordAt(0.11), qint64(1));
    QCOMPARE(run.recordAt(-3), qint64(0));
    QCOMPARE(run.recordAt(99), qint64(1));
    QCOMPARE(int(run.flags()[1]), 0);
    QCOMPARE(int(run.flags()[0]), int(RecordQuality::IdleRtd));
}

QTEST_GUILESS_MAIN(TestSignalCsv)
#include "tst_signalcsv.moc"
