// SPDX-License-Identifier: GPL-3.0-or-later
// The results panel of one run: its texts, the power tooltips and the wheel lamps.

#include "analysis/exibirensaio.h"
#include "analysis/lampband.h"
#include "model/testtable.h"

#include <QtTest>

using namespace tarvek;

namespace
{

const QLocale kPt(QLocale::Portuguese, QLocale::Brazil);
const QLocale kEn(QLocale::English, QLocale::UnitedStates);

size_t w(Wheel wheel)
{
    return static_cast<size_t>(wheel);
}

} // namespace

Q_DECLARE_METATYPE(Lamp)
Q_DECLARE_METATYPE(SlipBand)

class TestExibirEnsaio : public QObject
{
    Q_OBJECT

private slots:
    void lampBands_data();
    void lampBands();
    void storedValues();
    void zeroCapacity_data();
    void zeroCapacity();
    void tooltipFromCaption();
    void wheelWithoutDistance();
    void englishSettings();
    void chosenBand_data();
    void chosenBand();
    void frontNotDriven();
    void bands_data();
    void bands();
};

void TestExibirEnsaio::lampBands_data()
{
    QTest::addColumn<double>("distance");
    QTest::addColumn<double>("slip");
    QTest::addColumn<Lamp>("lamp");
    QTest::addColumn<QString>("text");
    QTest::newRow("7 yellow") << 50.0 << 7.0 << Lamp::Yellow << "7,00";
    QTest::newRow("7.004 green, shown 7,00") << 50.0 << 7.004 << Lamp::Green << "7,00";
    QTest::newRow("15 green") << 50.0 << 15.0 << Lamp::Green << "15,00";
    QTest::newRow("15.001 red") << 50.0 << 15.001 << Lamp::Red << "15,00";
    QTest::newRow("-3 yellow") << 50.0 << -3.0 << Lamp::Yellow << "-3,00";
    QTest::newRow("0 yellow") << 50.0 << 0.0 << Lamp::Yellow << "0,00";
    QTest::newRow("40 red") << 50.0 << 40.0 << Lamp::Red << "40,00";
    QTest::newRow("negative distance counts") << -5.0 << 10.0 << Lamp::Green << "10,00";
    QTest::newRow("distance 0 none") << 0.0 << 10.0 << Lamp::None << "N/A";
    QTest::newRow("distance 0 none, stale slip") << 0.0 << 3.0 << Lamp::None << "N/A";
}

void TestExibirEnsaio::lampBands()
{
    QFETCH(double, distance);
    QFETCH(double, slip);
    QFETCH(Lamp, lamp);
    QFETCH(QString, text);
    QCOMPARE(lampFor(distance, slip), lamp);
    // Every wheel follows the same rule on its own columns.
    double RunRow::*const columns[4][2] = {{&RunRow::distrtd, &RunRow::patrtd},
                                           {&RunRow::distrte, &RunRow::patrte},
                                           {&RunRow::distrdd, &RunRow::patrdd},
                                           {&RunRow::distrde, &RunRow::patrde}};
    for (size_t i = 0; i < 4; ++i) {
        TestTable table;
        RunRow &r = table.row(8);
        r.*columns[i][0] = distance;
        r.*columns[i][1] = slip;
        for (bool justAnalysed : {true, false}) {
            const PanelTexts p = exibirensaio(table, 8, justAnalysed, kPt);
            for (size_t j = 0; j < 4; ++j) {
                QCOMPARE(p.lamp[j], j == i ? lamp : Lamp::None);
                QCOMPARE(p.slip[j], j == i ? text : QStringLiteral("N/A"));
            }
        }
    }
}

void TestExibirEnsaio::storedValues()
{
    TestTable table;
    RunRow &r = table.row(4999);
    r.forcamax = 2063.1;
    r.forcamin = 1251.3;
    r.velmax = 6.5088;
    r.velmin = 5.115600000000001;
    r.velmed = 5.942131578947367;
    r.forcamed = 1703.2993421052633;
    r.tempoensaio = 30.4;
    r.consumohora = 9.757421052631578;
    r.capacidade = 1.4261115789473684;
    r.consumoarea = 6.8419758991324215;
    r.ritmo = 0.7012074053406908;
    r.potmin = 21.420461073112243;
    r.potmed = 27.57969183770938;
    r.potmax = 33.76659716053083;
    r.distrtd = 56.443333333333335;
    r.patrtd = 11.415579046831633;
    for (bool justAnalysed : {true, false}) {
        const PanelTexts p = exibirensaio(table, 4999, justAnalysed, kPt);
        QCOMPARE(p.txtflag, QStringLiteral("4999"));
        QCOMPARE(p.lblforca, QStringLiteral("2.063,10"));
        QCOMPARE(p.lblforcamin, QStringLiteral("1.251,30"));
        QCOMPARE(p.lblvel, QStringLiteral("6,51"));
        QCOMPARE(p.lblvelmin, QStringLiteral("5,12"));
        QCOMPARE(p.velmedia, QStringLiteral("5,94"));
        QCOMPARE(p.forcamedia, QStringLiteral("1.703,30"));
        QCOMPARE(p.txttempo, QStringLiteral("30,4"));
        QCOMPARE(p.txtcons, QStringLiteral("9,76"));
        QCOMPARE(p.lblcapop, QStringLiteral("1,43"));
        QCOMPARE(p.lblconsarea, QStringLiteral("6,84"));
        QCOMPARE(p.lblritmo, QStringLiteral("0,70"));
        QCOMPARE(p.lblpotmin, QStringLiteral("21,42"));
        QCOMPARE(p.lblpotmed, QStringLiteral("27,58"));
        QCOMPARE(p.lblpotmax, QStringLiteral("33,77"));
        QCOMPARE(p.lblpotminTip, QStringLiteral("29,14 cv"));
        QCOMPARE(p.lblpotmedTip, QStringLiteral("37,52 cv"));
        QCOMPARE(p.lblpotmaxTip, QStringLiteral("45,95 cv"));
        QCOMPARE(p.slip[w(Wheel::Rtd)], QStringLiteral("11,42"));
        QCOMPARE(p.lamp[w(Wheel::Rtd)], Lamp::Green);
    }
}

void TestExibirEnsaio::zeroCapacity_data()
{
    QTest::addColumn<bool>("justAnalysed");
    QTest::addColumn<QString>("consarea");
    QTest::addColumn<QString>("ritmo");
    // The analysis computed nothing and says 0,00; browsing shows what the row holds.
    QTest::newRow("just analysed") << true << "0,00"
                                   << "0,00";
    QTest::newRow("browsing") << false << "11,50"
                              << "1.022,25";
}

void TestExibirEnsaio::zeroCapacity()
{
    QFETCH(bool, justAnalysed);
    QFETCH(QString, consarea);
    QFETCH(QString, ritmo);
    TestTable table;
    RunRow &r = table.row(2);
    r.capacidade = 0;
    r.consumoarea = 11.5;
    r.ritmo = 1022.25;
    r.consumohora = 7.5;
    const PanelTexts p = exibirensaio(table, 2, justAnalysed, kPt);
    QCOMPARE(p.lblconsarea, consarea);
    QCOMPARE(p.lblritmo, ritmo);
    QCOMPARE(p.lblcapop, QStringLiteral("0,00"));
    QCOMPARE(p.txtcons, QStringLiteral("7,50"));
}

void TestExibirEnsaio::tooltipFromCaption()
{
    TestTable table;
    RunRow &r = table.row(1);
    r.potmin = 1.4749;  // shown 1,47: 2,00 cv (the stored value would give 2,01)
    r.potmed = 12.3549; // shown 12,35: 16,80 cv (stored: 16,81)
    r.potmax = 0.004;   // shown 0,00
    const PanelTexts p = exibirensaio(table, 1, false, kPt);
    QCOMPARE(p.lblpotmin, QStringLiteral("1,47"));
    QCOMPARE(p.lblpotminTip, QStringLiteral("2,00 cv"));
    QCOMPARE(p.lblpotmed, QStringLiteral("12,35"));
    QCOMPARE(p.lblpotmedTip, QStringLiteral("16,80 cv"));
    QCOMPARE(p.lblpotmax, QStringLiteral("0,00"));
    QCOMPARE(p.lblpotmaxTip, QStringLiteral("0,00 cv"));
}

void TestExibirEnsaio::wheelWithoutDistance()
{
    // Run A lights every lamp; run B has no distance on two wheels: none of A's survives.
    TestTable table;
    RunRow &a = table.row(1);
    a.distrtd = a.distrte = a.distrdd = a.distrde = 50;
    a.patrtd = 3;
    a.patrte = 10;
    a.patrdd = 20;
    a.patrde = 5;
    RunRow &b = table.row(2);
    b.distrtd = 50;
    b.patrtd = 12;
    b.distrdd = 50;
    b.patrdd = 2;
    b.patrte = 30; // left over: no distance
    const PanelTexts pa = exibirensaio(table, 1, false, kPt);
    QCOMPARE(pa.lamp, (std::array<Lamp, 4>{Lamp::Yellow, Lamp::Green, Lamp::Red, Lamp::Yellow}));
    const PanelTexts pb = exibirensaio(table, 2, false, kPt);
    QCOMPARE(pb.lamp, (std::array<Lamp, 4>{Lamp::Green, Lamp::None, Lamp::Yellow, Lamp::None}));
    QCOMPARE(pb.slip, (std::array<QString, 4>{QStringLiteral("12,00"), QStringLiteral("N/A"),
                                              QStringLiteral("2,00"), QStringLiteral("N/A")}));
}

void TestExibirEnsaio::englishSettings()
{
    TestTable table;
    RunRow &r = table.row(3);
    r.forcamed = 1234.5;
    r.tempoensaio = 1234.5;
    r.potmed = 12.35;
    r.distrtd = 50;
    r.patrtd = 7.004;
    const PanelTexts p = exibirensaio(table, 3, false, kEn);
    QCOMPARE(p.forcamedia, QStringLiteral("1,234.50"));
    QCOMPARE(p.txttempo, QStringLiteral("1234.5"));
    QCOMPARE(p.lblpotmedTip, QStringLiteral("16.80 cv"));
    QCOMPARE(p.slip[w(Wheel::Rtd)], QStringLiteral("7.00"));
    QCOMPARE(p.lamp[w(Wheel::Rtd)], Lamp::Green);
}

void TestExibirEnsaio::chosenBand_data()
{
    QTest::addColumn<SlipBand>("band");
    QTest::addColumn<double>("slip");
    QTest::addColumn<Lamp>("lamp");
    const SlipBand firm = SlipBand::of(SlipBand::FirmSoil); // 8 to 10 %
    const SlipBand typed = *SlipBand::typed(11.5, 13);
    QTest::newRow("firm soil, 8 yellow") << firm << 8.0 << Lamp::Yellow;
    QTest::newRow("firm soil, 8.01 green") << firm << 8.01 << Lamp::Green;
    QTest::newRow("firm soil, 10 green") << firm << 10.0 << Lamp::Green;
    QTest::newRow("firm soil, 10.01 red") << firm << 10.01 << Lamp::Red;
    // 9 % is green on the designed band, red on none but these.
    QTest::newRow("firm soil, 7.5 yellow (green by design)") << firm << 7.5 << Lamp::Yellow;
    QTest::newRow("typed 11.5 to 13, 11.5 yellow") << typed << 11.5 << Lamp::Yellow;
    QTest::newRow("typed 11.5 to 13, 11.51 green") << typed << 11.51 << Lamp::Green;
    QTest::newRow("typed 11.5 to 13, 13 green") << typed << 13.0 << Lamp::Green;
    QTest::newRow("typed 11.5 to 13, 13.01 red") << typed << 13.01 << Lamp::Red;
    QTest::newRow("typed 0 to 100, 0 yellow") << *SlipBand::typed(0, 100) << 0.0 << Lamp::Yellow;
    QTest::newRow("typed 0 to 100, 100 green") << *SlipBand::typed(0, 100) << 100.0 << Lamp::Green;
}

void TestExibirEnsaio::chosenBand()
{
    QFETCH(SlipBand, band);
    QFETCH(double, slip);
    QFETCH(Lamp, lamp);
    QCOMPARE(lampFor(50, slip, band), lamp);
    // The panel lights the band the run was analysed with and names it in the lamps' tooltip.
    TestTable table;
    RunRow &r = table.row(3);
    r.comprimento = 50;
    r.distrte = 55;
    r.patrte = slip;
    r.faixa = band;
    const PanelTexts p = exibirensaio(table, 3, false, kPt);
    QCOMPARE(p.lamp[w(Wheel::Rte)], lamp);
    QVERIFY2(p.lampTip[w(Wheel::Rte)].startsWith(QStringLiteral("Faixa de patinagem: ") +
                                                 band.limits(kPt)),
             qPrintable(p.lampTip[w(Wheel::Rte)]));
}

void TestExibirEnsaio::frontNotDriven()
{
    TestTable table;
    RunRow &r = table.row(3);
    r.comprimento = 50;
    r.nmostras = 125;
    r.somavel = 250; // 2 m/s over 25 s: the radar measures 50 m
    r.tempoensaio = 25;
    r.distrtd = r.distrte = r.distrdd = r.distrde = 55;
    r.patrtd = r.patrte = r.patrdd = r.patrde = 20;
    r.faixa = SlipBand::of(SlipBand::TwoWheelDrive);
    const PanelTexts p = exibirensaio(table, 3, false, kPt);
    // Rear wheels on 10 to 15 %: 20 % is red. The front ones light nothing.
    QCOMPARE(p.lamp[w(Wheel::Rtd)], Lamp::Red);
    QCOMPARE(p.lamp[w(Wheel::Rte)], Lamp::Red);
    QCOMPARE(p.lamp[w(Wheel::Rdd)], Lamp::None);
    QCOMPARE(p.lamp[w(Wheel::Rde)], Lamp::None);
    QCOMPARE(p.notDriven, (std::array<bool, 4>{false, false, true, true}));
    // The slip itself is still shown.
    QCOMPARE(p.slip[w(Wheel::Rdd)], QStringLiteral("20,00"));
    // (55 - 50) / 55 = 9.09 % against the radar.
    QCOMPARE(p.lampTip[w(Wheel::Rtd)],
             QStringLiteral("Faixa de patinagem: de 10 a 15 %\nPatinagem pelo radar: 9,09 %"));
    QCOMPARE(p.lampTip[w(Wheel::Rdd)],
             QStringLiteral("Rodado não tracionado\nPatinagem pelo radar: 9,09 %"));
    // The same row on the designed band lights every wheel.
    r.faixa = SlipBand();
    const PanelTexts designed = exibirensaio(table, 3, false, kPt);
    QCOMPARE(designed.lamp[w(Wheel::Rdd)], Lamp::Red);
    QCOMPARE(designed.notDriven, (std::array<bool, 4>{}));
}

void TestExibirEnsaio::bands_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::newRow("7:15") << "7:15" << true << 7.0 << 15.0;
    QTest::newRow("decimal comma") << "7,5:12" << true << 7.5 << 12.0;
    QTest::newRow("decimal point") << "7.5:12.25" << true << 7.5 << 12.25;
    QTest::newRow("0:100") << "0:100" << true << 0.0 << 100.0;
    QTest::newRow("min equal to max") << "10:10" << false << 0.0 << 0.0;
    QTest::newRow("min above max") << "12:8" << false << 0.0 << 0.0;
    QTest::newRow("below 0") << "-1:10" << false << 0.0 << 0.0;
    QTest::newRow("above 100") << "10:100.5" << false << 0.0 << 0.0;
    QTest::newRow("no colon") << "7-15" << false << 0.0 << 0.0;
    QTest::newRow("not a number") << "sete:15" << false << 0.0 << 0.0;
    QTest::newRow("empty side") << ":15" << false << 0.0 << 0.0;
    QTest::newRow("infinite") << "1:inf" << false << 0.0 << 0.0;
}

void TestExibirEnsaio::bands()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, min);
    QFETCH(double, max);
    const std::optional<SlipBand> band = SlipBand::parse(text);
    QCOMPARE(band.has_value(), valid);
    if (!band)
        return;
    QCOMPARE(band->kind, SlipBand::Typed);
    QCOMPARE(band->min, min);
    QCOMPARE(band->max, max);
    QCOMPARE(SlipBand::parse(QString::fromLatin1(band->text())), band);
}

QTEST_GUILESS_MAIN(TestExibirEnsaio)
#include "tst_exibirensaio.moc"
