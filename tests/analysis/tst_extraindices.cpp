// SPDX-License-Identifier: GPL-3.0-or-later
// The additional indices on hand-worked runs, read through the columns the CSV and the
// results table use, and every way an index can be not computable.

#include "analysis/extraindices.h"
#include "analysis/resultcolumns.h"
#include "model/testtable.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace tarvek;

namespace
{

// The worked example of the help document TCC.pdf (section 9, "Exemplo de cálculo"): 125
// records at 5 Hz, a constant 1000 kgf at a constant 2 m/s, 100 mL of fuel, width 3 m,
// efficiency 80 %, plot 50 m, rear perimeter 4.1 m with 813 pulses. The document gives one
// rear wheel; here both rear wheels count 813 and the front wheels (3.2 m) 1000 each.
RunRow workedExample()
{
    RunRow r;
    r.nmostras = 125;
    r.somacol1 = 125;
    r.ultimacol1 = 1;
    r.somaforca = 125000;
    r.somavel = 250;
    r.somacomb = 100;
    r.somapot = 125 * (1000 * 7.2 / 366.97);
    r.forcamin = r.forcamax = 1000;
    r.velmin = r.velmax = 7.2;
    r.potmin = r.potmax = 1000 * 7.2 / 366.97;
    r.velspread = {7.2, 0};
    r.forcaspread = {1000, 0};
    r.potspread = {r.potmin, 0};
    r.somapulsosrtd = r.somapulsosrte = 813;
    r.somapulsosrdd = r.somapulsosrde = 1000;
    r.perimetrord = 3.2;
    r.perimetrort = 4.1;
    r.comprimento = 50;
    r.frequencia = 5;
    r.largura = 3;
    r.eficiencia = 80;
    r.tempoensaio = 25;
    r.consumohora = 14.4;
    r.capacidade = 1.728;
    r.consumoarea = 14.4 / 1.728;
    r.ritmo = 1 / 1.728;
    r.velmed = 7.2;
    r.forcamed = 1000;
    r.potmed = 1000 * 7.2 / 366.97;            // 19.62 kW
    r.distrtd = r.distrte = 813.0 / 60 * 4.1;  // 55.555 m
    r.distrdd = r.distrde = 1000.0 / 60 * 3.2; // 53.333 m
    r.patrtd = r.patrte = (r.distrtd - 50) / r.distrtd * 100;
    r.patrdd = r.patrde = (r.distrdd - 50) / r.distrdd * 100;
    return r;
}

// A varying run: speeds 2, 4, 4, 4, 5, 5, 7, 9 km/h (mean 5, squared deviations 32),
// forces with mean 1000 and squared deviations 70000, powers mean 6, squares 0.28.
RunRow varying()
{
    RunRow r = workedExample();
    r.nmostras = 8;
    r.velmed = 5;
    r.velspread = {5, 32};
    r.forcaspread = {1000, 70000};
    r.potmed = 6;
    r.potspread = {6, 0.28};
    return r;
}

const ExtraParameters kAll{0.84, 5200.0, 6.20};

struct Fixture {
    const char *name;
    RunRow (*row)();
    ExtraParameters parameters;
};

const Fixture kFixtures[] = {
    {"worked example", workedExample, kAll},
    {"worked example, no optional parameter", workedExample, {}},
    {"varying", varying, kAll},
    {"zero power",
     [] {
         RunRow r = workedExample();
         r.potmed = 0;
         return r;
     },
     kAll},
    {"zero fuel",
     [] {
         RunRow r = workedExample();
         r.consumohora = 0;
         return r;
     },
     kAll},
    {"zero width",
     [] {
         RunRow r = workedExample();
         r.largura = 0;
         r.capacidade = 0;
         return r;
     },
     kAll},
    {"zero plot length",
     [] {
         RunRow r = workedExample();
         r.comprimento = 0;
         return r;
     },
     kAll},
    {"no wheel distance",
     [] {
         RunRow r = workedExample();
         r.distrtd = r.distrte = r.distrdd = r.distrde = 0;
         return r;
     },
     kAll},
    {"one record",
     [] {
         RunRow r = workedExample();
         r.nmostras = 1;
         return r;
     },
     kAll},
    {"zero mean speed",
     [] {
         RunRow r = varying();
         r.velmed = 0;
         return r;
     },
     kAll},
    {"zero mass", workedExample, {0.84, 0.0, 6.20}},
    // The plot typed 46 m for the 50 m the radar measured.
    {"plot typed 46 m",
     [] {
         RunRow r = workedExample();
         r.comprimento = 46;
         return r;
     },
     kAll},
    {"no speed signal",
     [] {
         RunRow r = workedExample();
         r.somavel = 0;
         return r;
     },
     kAll},
    // A published example: Iowa State University Extension PM 696, "Estimating the Field
    // Capacity of Farm Machines" (rev. April 2001), table row "Fertilizer Spreader 40'":
    // 6 mph, field efficiency 70 %, effective field capacity 20.4 acres/h.
    {"ISU PM 696 fertilizer spreader",
     [] {
         RunRow r = workedExample();
         r.velmed = 6 * 1.609344; // km/h
         r.largura = 40 * 0.3048; // m
         r.eficiencia = 70;
         return r;
     },
     kAll},
    {"huge force",
     [] {
         RunRow r = workedExample();
         r.forcamax = std::numeric_limits<double>::max();
         r.forcaspread.m2 = std::numeric_limits<double>::infinity();
         return r;
     },
     kAll},
};

const Fixture &fixture(const QString &name)
{
    for (const Fixture &f : kFixtures) {
        if (name == QLatin1String(f.name))
            return f;
    }
    qFatal("no fixture %s", qPrintable(name));
}

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

} // namespace

class TestExtraIndices : public QObject
{
    Q_OBJECT

private slots:
    void index_data();
    void index();
    void everyExtraColumnHasAUnit();
    void publishedFieldCapacity();
};

void TestExtraIndices::index_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QByteArray>("column");
    QTest::addColumn<double>("expected"); // NaN: not computable

    const auto row = [](const char *fixture, const char *column, double expected) {
        QTest::addRow("%s: %s", fixture, column)
            << QString::fromLatin1(fixture) << QByteArray(column) << expected;
    };
    // Worked by hand from the example's figures.
    const char *w = "worked example";
    row(w, "tracaomin", 9.80665); // 1000 kgf x 9.80665 N/kgf
    row(w, "tracaomed", 9.80665);
    row(w, "tracaomax", 9.80665);
    row(w, "trabalho", 136.2509197);      // 19.62013 kW x 25 s / 3.6
    row(w, "energiaarea", 9.083394646);   // 0.1362509 kWh / 0.015 ha
    row(w, "consumoespecifico", 0.73394); // 14.4 L/h / 19.62013 kW = 14.4 x 366.97 / 7200
    row(w, "rendimentocombustivel", 1.362509197);
    row(w, "consumoparcela", 6.666666667); // 0.1 L / 0.015 ha; 8.33 L/ha with 80 %
    row(w, "capacidadeteorica", 2.16);     // 7.2 km/h x 3 m / 10
    row(w, "distradar", 50);               // 2 m/s x 25 s
    row(w, "desvioradar", 0);
    row(w, "patdianteiro", 6.25);       // (53.333 - 50) / 53.333
    row(w, "pattraseiro", 9.999099991); // (55.555 - 50) / 55.555
    row(w, "avanco", -3.99903999);      // 53.333 / 55.555 - 1
    row(w, "velsd", 0);
    row(w, "forcasd", 0);
    row(w, "potsd", 0);
    row(w, "velcv", 0);
    row(w, "consumoespecificomassa", 616.5096); // 0.73394 L/kWh x 0.84 kg/L x 1000
    row(w, "tracaopeso", 0.1923076923);         // 1000 kgf / 5200 kg
    row(w, "custoarea", 51.66666667);           // 8.3333 L/ha x R$ 6.20/L
    row(w, "largura", 3);
    row(w, "eficiencia", 80);

    const char *n = "worked example, no optional parameter";
    row(n, "consumoespecificomassa", kNone);
    row(n, "tracaopeso", kNone);
    row(n, "custoarea", kNone);
    row(n, "consumoespecifico", 0.73394);

    // Sample deviation: sqrt(32 / 7) = 2.138090, and so on.
    row("varying", "velsd", 2.138089935);
    row("varying", "velcv", 42.76179870);
    row("varying", "forcasd", 100);
    row("varying", "forcacv", 10);
    row("varying", "potsd", 0.2);
    row("varying", "potcv", 3.333333333);

    row("zero power", "consumoespecifico", kNone);
    row("zero power", "consumoespecificomassa", kNone);
    row("zero power", "rendimentocombustivel", 0);
    row("zero fuel", "rendimentocombustivel", kNone);
    row("zero fuel", "consumoespecifico", 0);
    row("zero width", "energiaarea", kNone);
    row("zero width", "consumoparcela", kNone);
    row("zero width", "capacidadeteorica", 0);
    row("zero width", "custoarea", kNone); // no designed fuel per area without a capacity
    row("zero plot length", "desvioradar", kNone);
    row("zero plot length", "energiaarea", kNone);
    row("zero plot length", "distradar", 50);
    row("no wheel distance", "patdianteiro", kNone);
    row("no wheel distance", "pattraseiro", kNone);
    row("no wheel distance", "avanco", kNone);
    row("one record", "velsd", kNone);
    row("one record", "velcv", kNone);
    row("zero mean speed", "velcv", kNone);
    row("zero mean speed", "velsd", 2.138089935);
    row("zero mass", "tracaopeso", kNone);
    // Slip against the radar's 50 m: (wheel - 50) / wheel x 100, whatever the plot length.
    row(w, "patradarrtd", 9.999099991); // (55.555 - 50) / 55.555
    row(w, "patradarrte", 9.999099991);
    row(w, "patradarrdd", 6.25); // (53.333 - 50) / 53.333
    row(w, "patradarrde", 6.25);
    row("plot typed 46 m", "patradarrtd", 9.999099991);
    row("zero plot length", "patradarrdd", 6.25);
    row("no wheel distance", "patradarrtd", kNone);
    row("no wheel distance", "patradarrde", kNone);
    row("no speed signal", "patradarrtd", kNone);
    row("no speed signal", "distradar", 0);
    // 9.656064 km/h x 12.192 m / 10
    row("ISU PM 696 fertilizer spreader", "capacidadeteorica", 11.7726732288);
    row("huge force", "tracaomax", kNone); // beyond double range in newtons
    row("huge force", "forcasd", kNone);
    row("huge force", "forcacv", kNone);
}

void TestExtraIndices::index()
{
    QFETCH(QString, fixture);
    QFETCH(QByteArray, column);
    QFETCH(double, expected);
    const Fixture &f = ::fixture(fixture);
    const RunRow row = f.row();
    const ExtraIndices extra = ExtraIndices::of(row, f.parameters);
    const int c = ResultColumns::indexOf(column);
    QVERIFY(c >= 0);
    const std::optional<double> value =
        ResultColumns::value(ResultColumns::all().at(c), {7, row, extra});
    if (std::isnan(expected)) {
        QVERIFY2(!value, qPrintable(QString::number(value.value_or(0), 'g', 17)));
        return;
    }
    QVERIFY(value.has_value());
    QVERIFY(std::isfinite(*value));
    // The hand-worked figures carry ten significant digits or are exact.
    const double tolerance = 1e-9 * std::max(1.0, std::fabs(expected));
    QVERIFY2(
        std::fabs(*value - expected) <= tolerance,
        qPrintable(QStringLiteral("%1 != %2").arg(*value, 0, 'g', 17).arg(expected, 0, 'g', 17)));
}

void TestExtraIndices::everyExtraColumnHasAUnit()
{
    // From the width on, every number column is shown with its unit in the table's header.
    const QList<ResultColumn> &columns = ResultColumns::all();
    for (int i = ResultColumns::indexOf("largura"); i < columns.size(); ++i) {
        const ResultColumn &c = columns.at(i);
        // The lamps and the band are texts of the CSV, not shown on the table.
        if (c.rule == RunColumn::LampName || c.rule == RunColumn::BandText)
            continue;
        QVERIFY2(c.isText() || *c.unit != '\0', c.name);
        QVERIFY(c.inTable);
    }
}

// The theoretical capacity times the field efficiency, in acres per hour, is the published
// effective capacity of the ISU PM 696 table (20.4 A/h, one decimal).
void TestExtraIndices::publishedFieldCapacity()
{
    const Fixture &f = ::fixture(QStringLiteral("ISU PM 696 fertilizer spreader"));
    const RunRow row = f.row();
    const ExtraIndices extra = ExtraIndices::of(row, f.parameters);
    QVERIFY(extra.capacidadeteorica.has_value());
    const double acresPerHectare = 1 / 0.40468564224;
    const double effective = *extra.capacidadeteorica * row.eficiencia / 100 * acresPerHectare;
    QCOMPARE(std::round(effective * 10) / 10, 20.4);
}

QTEST_GUILESS_MAIN(TestExtraIndices)
#include "tst_extraindices.moc"
