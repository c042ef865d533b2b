// SPDX-License-Identifier: GPL-3.0-or-later
// The data-quality warnings: each threshold with a run on either side of it, the texts,
// and a clean run that raises none.

#include "analysis/qualitywarnings.h"
#include "model/testtable.h"

#include <QtTest>

using namespace tarvek;

namespace
{

using Limits = QualityWarnings::Limits;

// 125 records over 25 s, 2 m/s (radar 50 m on a 50 m plot), every wheel 55 m (9 % slip).
RunRow clean()
{
    RunRow r;
    r.nmostras = 125;
    r.somavel = 250;
    r.tempoensaio = 25;
    r.comprimento = 50;
    for (double *pulses : {&r.somapulsosrtd, &r.somapulsosrte, &r.somapulsosrdd, &r.somapulsosrde})
        *pulses = 800;
    for (double *d : {&r.distrtd, &r.distrte, &r.distrdd, &r.distrde})
        *d = 55;
    for (double *s : {&r.patrtd, &r.patrte, &r.patrdd, &r.patrde})
        *s = (55.0 - 50) / 55 * 100;
    return r;
}

// The radar distance `meters`, through the mean speed.
RunRow radar(double meters)
{
    RunRow r = clean();
    r.somavel = meters / r.tempoensaio * r.nmostras;
    return r;
}

// The radar distance `meters` over 20 s: 2.575 m/s and 2.425 m/s give 51.5 m and 48.5 m,
// 3 % off the 50 m plot.
RunRow radarIn20s(double meters)
{
    RunRow r = clean();
    r.tempoensaio = 20;
    r.somavel = meters / r.tempoensaio * r.nmostras;
    return r;
}

// A negative slip an earlier analysis left, with the rear-left wheel's distance now `distance`.
RunRow staleSlipRearLeft(double distance)
{
    RunRow r = clean();
    r.distrte = distance;
    r.patrte = -5;
    return r;
}

// The rear-right wheel 4 points above, so that the axle's two wheels stay within the limit of
// their difference.
RunRow slipRearLeft(double slip)
{
    RunRow r = clean();
    r.patrte = slip;
    r.patrtd = std::max(slip, 0.0) + 4;
    return r;
}

RunRow records(double n)
{
    RunRow r = clean();
    r.somavel = r.somavel / r.nmostras * n;
    r.nmostras = n;
    return r;
}

RunRow testTime(double seconds)
{
    RunRow r = clean();
    r.somavel = 50 / seconds * r.nmostras; // keeps the radar distance at 50 m
    r.tempoensaio = seconds;
    return r;
}

RunRow zeroSpeeds(double count)
{
    RunRow r = records(100);
    r.nvelzero = count;
    return r;
}

RunRow zeroForces(double count)
{
    RunRow r = records(100);
    r.nforcazero = count;
    return r;
}

RunRow frontRightPulses(double pulses)
{
    RunRow r = clean();
    r.somapulsosrdd = pulses;
    return r;
}

RunRow noPulses()
{
    RunRow r = clean();
    r.somapulsosrtd = r.somapulsosrte = r.somapulsosrdd = r.somapulsosrde = 0;
    return r;
}

// Both rear wheels slipping `slip` %.
RunRow rearSlip(double slip)
{
    RunRow r = clean();
    r.patrtd = r.patrte = slip;
    return r;
}

// The rear wheels slipping `right` and `left` %.
RunRow rearPair(double right, double left)
{
    RunRow r = clean();
    r.patrtd = right;
    r.patrte = left;
    return r;
}

// A mean pull of 1000 kgf with a sample deviation of `sd` kgf over the 125 records.
RunRow forceDeviation(double sd)
{
    RunRow r = clean();
    r.forcamed = 1000;
    r.forcaspread = {1000, sd * sd * 124};
    return r;
}

// The front wheels travelling `lead` % more than the rear (55 m).
RunRow frontLead(double lead)
{
    RunRow r = clean();
    r.distrdd = r.distrde = 55 * (1 + lead / 100);
    return r;
}

RunRow pull(double forcamed)
{
    RunRow r = clean();
    r.forcamed = forcamed;
    return r;
}

QualityWarnings::Context with(std::optional<double> density, std::optional<double> mass)
{
    QualityWarnings::Context c;
    c.extras.densidade = density;
    c.extras.massa = mass;
    return c;
}

QualityWarnings::Context tolerance(double percent)
{
    QualityWarnings::Context c;
    c.radarTolerance = percent;
    return c;
}

} // namespace

Q_DECLARE_METATYPE(RunRow)
Q_DECLARE_METATYPE(QualityWarnings::Context)

class TestQualityWarnings : public QObject
{
    Q_OBJECT

private slots:
    void threshold_data();
    void threshold();
    void radarText();
    void recordCount_data();
    void recordCount();
    void severalAtOnce();
    void plausibility_data();
    void plausibility();
    void plausibilityTexts();
};

void TestQualityWarnings::threshold_data()
{
    QTest::addColumn<RunRow>("row");
    QTest::addColumn<QString>("warning"); // the start of the one text expected; empty: none

    const QString radarText = QStringLiteral("A distância medida pelo radar");
    const QString slipText = QStringLiteral("Patinagem negativa no rodado traseiro esquerdo");
    const QString recordsText = QStringLiteral("O ensaio tem ");
    const QString timeText = QStringLiteral("O tempo de ensaio é ");
    const QString speedText = QStringLiteral("A velocidade é zero em");
    const QString forceText = QStringLiteral("A força na barra de tração é zero em");
    const QString pulsesText = QStringLiteral("Nenhum pulso no rodado dianteiro direito");

    QTest::newRow("clean run") << clean() << QString();
    // 3 % of 50 m is 1.5 m.
    QTest::newRow("radar 1.4 m long: below the limit") << radar(51.4) << QString();
    QTest::newRow("radar 1.6 m long: above") << radar(51.6) << radarText;
    QTest::newRow("radar 1.4 m short: below") << radar(48.6) << QString();
    QTest::newRow("radar 1.6 m short: above") << radar(48.4) << radarText;
    QTest::newRow("radar exactly 1.5 m long: at the limit") << radarIn20s(51.5) << QString();
    QTest::newRow("radar exactly 1.5 m short: at the limit") << radarIn20s(48.5) << QString();
    QTest::newRow("slip exactly 0: not negative")
        << slipRearLeft(Limits::kLowestSlipPercent) << QString();
    QTest::newRow("slip -0.01: negative") << slipRearLeft(-0.01) << slipText;
    QTest::newRow("stale negative slip, zero distance") << staleSlipRearLeft(0) << QString();
    QTest::newRow("stale negative slip, distance too small to divide by")
        << staleSlipRearLeft(1e-310) << QString();
    QTest::newRow("10 records: enough") << records(Limits::kFewestRecords) << QString();
    QTest::newRow("9 records: too few") << records(Limits::kFewestRecords - 1) << recordsText;
    QTest::newRow("5 s: long enough") << testTime(Limits::kShortestTestTime) << QString();
    QTest::newRow("4.9 s: too short") << testTime(4.9) << timeText;
    QTest::newRow("20 of 100 speeds zero: within") << zeroSpeeds(20) << QString();
    QTest::newRow("21 of 100 speeds zero: dropout") << zeroSpeeds(21) << speedText;
    QTest::newRow("20 of 100 forces zero: within") << zeroForces(20) << QString();
    QTest::newRow("21 of 100 forces zero: dropout") << zeroForces(21) << forceText;
    QTest::newRow("one wheel with 1 pulse: turning") << frontRightPulses(1) << QString();
    QTest::newRow("one wheel with no pulse: sensor") << frontRightPulses(0) << pulsesText;
    QTest::newRow("no wheel turns: not a sensor fault") << noPulses() << QString();
}

void TestQualityWarnings::threshold()
{
    QFETCH(RunRow, row);
    QFETCH(QString, warning);
    const QStringList texts =
        QualityWarnings::texts(row, QLocale(QLocale::Portuguese, QLocale::Brazil));
    QCOMPARE(QualityWarnings::count(row), int(texts.size()));
    if (warning.isEmpty()) {
        QCOMPARE(texts, QStringList());
        return;
    }
    QCOMPARE(texts.size(), 1);
    QVERIFY2(texts.first().startsWith(warning), qPrintable(texts.first()));
}

void TestQualityWarnings::radarText()
{
    const QLocale pt(QLocale::Portuguese, QLocale::Brazil);
    QCOMPARE(QualityWarnings::texts(radar(35.4), pt),
             QStringList{QStringLiteral(
                 "A distância medida pelo radar (35,4 m) difere 29,2 % do comprimento da parcela "
                 "(50,0 m), mais que a tolerância de 3 %: confira o comprimento da parcela "
                 "digitado, a calibração do radar ou as marcas de início e fim do ensaio.")});
    // Numbers follow the locale given.
    QVERIFY(QualityWarnings::texts(radar(35.4), QLocale::c())
                .first()
                .contains(QStringLiteral("(35.4 m)")));
}

void TestQualityWarnings::recordCount_data()
{
    QTest::addColumn<double>("count");
    QTest::addColumn<QString>("text");
    QTest::newRow("one record") << 1.0 << "O ensaio tem 1 registro, menos de 10";
    QTest::newRow("two records") << 2.0 << "O ensaio tem 2 registros, menos de 10";
}

void TestQualityWarnings::recordCount()
{
    QFETCH(double, count);
    QFETCH(QString, text);
    const QStringList texts =
        QualityWarnings::texts(records(count), QLocale(QLocale::Portuguese, QLocale::Brazil));
    QVERIFY2(!texts.isEmpty() && texts.last().startsWith(text), qPrintable(texts.join('|')));
}

void TestQualityWarnings::severalAtOnce()
{
    RunRow r = records(5); // the test time stays 25 s
    r.patrtd = -2.04;
    r.patrdd = -0.5;
    // Their axles' other wheels within 5 points of them.
    r.patrte = 2.9;
    r.patrde = 4.4;
    r.somapulsosrde = 0;
    const QStringList texts =
        QualityWarnings::texts(r, QLocale(QLocale::Portuguese, QLocale::Brazil));
    QCOMPARE(texts.size(), 3);
    QCOMPARE(QualityWarnings::count(r), 3);
    QCOMPARE(texts.at(0),
             QStringLiteral("Patinagem negativa no rodado traseiro direito (-2,0 %) e rodado "
                            "dianteiro direito (-0,5 %): a roda percorreu menos que o "
                            "comprimento da parcela; confira o perímetro ou o comprimento, ou se "
                            "a roda foi rebocada."));
    QVERIFY(texts.at(1).startsWith(QStringLiteral("O ensaio tem 5 registros, menos de 10")));
    QVERIFY(texts.at(2).startsWith(QStringLiteral("Nenhum pulso no rodado dianteiro esquerdo")));
    QCOMPARE(QualityWarnings::joined(texts), texts.join(QStringLiteral(" | ")));
    QCOMPARE(QualityWarnings::joined({}), QString());
}

void TestQualityWarnings::plausibility_data()
{
    QTest::addColumn<RunRow>("row");
    QTest::addColumn<QualityWarnings::Context>("context");
    QTest::addColumn<QString>("warning"); // the start of the one text expected; empty: none

    const QualityWarnings::Context none;
    const QString radarText = QStringLiteral("A distância medida pelo radar");
    const QString densityText = QStringLiteral("A densidade do combustível informada");
    const QString pullText = QStringLiteral("A relação tração/peso é");
    const QString slipText = QStringLiteral("Patinagem acima de 30 % no rodado traseiro direito");
    const QString axleText = QStringLiteral("As rodas do eixo traseiro patinam");
    const QString cvText = QStringLiteral("O coeficiente de variação da força é");
    const QString leadText = QStringLiteral("O avanço dianteiro é");

    // A tolerance typed: 10 % of 50 m is 5 m.
    QTest::newRow("radar 4.9 m long, tolerance 10 %") << radar(54.9) << tolerance(10) << QString();
    QTest::newRow("radar 5.1 m long, tolerance 10 %") << radar(55.1) << tolerance(10) << radarText;
    // 46 m typed for 50 m: 8.7 % off, caught at the default 3 %.
    RunRow typed46 = clean();
    typed46.comprimento = 46;
    QTest::newRow("plot typed 46 m for 50 m") << typed46 << none << radarText;

    QTest::newRow("density 0.70 kg/L") << clean() << with(0.70, {}) << QString();
    QTest::newRow("density 0.69 kg/L") << clean() << with(0.69, {}) << densityText;
    QTest::newRow("density 0.95 kg/L") << clean() << with(0.95, {}) << QString();
    QTest::newRow("density 0.96 kg/L") << clean() << with(0.96, {}) << densityText;
    QTest::newRow("density 840, in g/L") << clean() << with(840, {}) << densityText;
    QTest::newRow("no density") << clean() << none << QString();

    // 4000 kgf on 5000 kg is 0.8; 4001 kgf is above.
    QTest::newRow("pull 0.8 of the weight") << pull(4000) << with({}, 5000) << QString();
    QTest::newRow("pull 0.8002 of the weight") << pull(4001) << with({}, 5000) << pullText;
    QTest::newRow("mass typed in tonnes") << pull(2000) << with({}, 5.2) << pullText;
    QTest::newRow("pull without a mass") << pull(4001) << none << QString();

    QTest::newRow("rear slip 30 %") << rearSlip(30) << none << QString();
    QTest::newRow("rear slip 30.01 %") << rearSlip(30.01) << none << slipText;
    QTest::newRow("rear slip 100 %") << rearSlip(100) << none << slipText;

    QTest::newRow("rear wheels 5 points apart") << rearPair(15, 10) << none << QString();
    QTest::newRow("rear wheels 5.01 points apart") << rearPair(15.01, 10) << none << axleText;
    QTest::newRow("rear wheels 5.01 points apart, left higher")
        << rearPair(10, 15.01) << none << axleText;

    // CV = sd / 1000 kgf x 100.
    QTest::newRow("force CV 14.99 %") << forceDeviation(149.9) << none << QString();
    QTest::newRow("force CV 15.01 %") << forceDeviation(150.1) << none << cvText;

    QTest::newRow("lead -4.9 %") << frontLead(-4.9) << none << QString();
    QTest::newRow("lead -5.1 %") << frontLead(-5.1) << none << leadText;
    QTest::newRow("lead +9.9 %") << frontLead(9.9) << none << QString();
    QTest::newRow("lead +10.1 %") << frontLead(10.1) << none << leadText;
    RunRow twoWheelDrive = frontLead(-20);
    twoWheelDrive.faixa = SlipBand::of(SlipBand::TwoWheelDrive);
    QTest::newRow("lead -20 %, front wheels not driven") << twoWheelDrive << none << QString();
    RunRow typedBand = frontLead(-20);
    typedBand.faixa = *SlipBand::typed(10, 15);
    QTest::newRow("lead -20 %, a typed band of 10 to 15 %") << typedBand << none << leadText;
}

void TestQualityWarnings::plausibility()
{
    QFETCH(RunRow, row);
    QFETCH(QualityWarnings::Context, context);
    QFETCH(QString, warning);
    const QStringList texts =
        QualityWarnings::texts(row, QLocale(QLocale::Portuguese, QLocale::Brazil), context);
    QCOMPARE(QualityWarnings::count(row, context), int(texts.size()));
    if (warning.isEmpty()) {
        QCOMPARE(texts, QStringList());
        return;
    }
    QCOMPARE(texts.size(), 1);
    QVERIFY2(texts.first().startsWith(warning), qPrintable(texts.first()));
}

void TestQualityWarnings::plausibilityTexts()
{
    const QLocale pt(QLocale::Portuguese, QLocale::Brazil);
    QCOMPARE(QualityWarnings::texts(clean(), pt, with(840, {})),
             QStringList{QStringLiteral(
                 "A densidade do combustível informada (840 kg/L) está fora da faixa de 0,70 a "
                 "0,95 kg/L: confira a unidade (0,84 kg/L, não 840).")});
    // 2000 kgf / 5.2 kg.
    QCOMPARE(QualityWarnings::texts(pull(2000), pt, with({}, 5.2)),
             QStringList{QStringLiteral(
                 "A relação tração/peso é 384,615, acima de 0,8, que nenhum trator de rodas "
                 "alcança: confira a massa do trator (em kg, não em toneladas).")});
    QCOMPARE(QualityWarnings::texts(rearPair(15.01, 10), pt),
             QStringList{QStringLiteral(
                 "As rodas do eixo traseiro patinam 15,0 % (direita) e 10,0 % (esquerda), 5,0 "
                 "pontos de diferença (mais de 5): confira o perímetro e o sensor dessas rodas.")});
    QCOMPARE(QualityWarnings::texts(rearSlip(35), pt),
             QStringList{QStringLiteral(
                 "Patinagem acima de 30 % no rodado traseiro direito (35,0 %) e rodado traseiro "
                 "esquerdo (35,0 %): confira se a roda contou os pulsos e o comprimento da "
                 "parcela.")});
    // The radar's text names what moves it, never the perimeter, which it does not use.
    const QString radarText = QualityWarnings::texts(radar(52), pt).first();
    QVERIFY(radarText.contains(QStringLiteral("mais que a tolerância de 3 %")));
    QVERIFY(!radarText.contains(QStringLiteral("perímetro")));
    QVERIFY(QualityWarnings::texts(radar(52), pt, tolerance(4.5)).isEmpty()); // 4 % within 4.5 %
}

QTEST_GUILESS_MAIN(TestQualityWarnings)
#include "tst_qualitywarnings.moc"
