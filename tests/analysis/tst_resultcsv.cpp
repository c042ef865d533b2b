// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis columns of the CSV: names, order, round-trip numbers and empty fields
// where the analysis computed nothing.

#include "analysis/resultcolumns.h"
#include "analysis/resultcsv.h"
#include "model/session.h"
#include "model/testtable.h"

#include <QtTest>

using namespace tarvek;

class TestResultCsv : public QObject
{
    Q_OBJECT

private slots:
    void header();
    void row_data();
    void row();
    void columnsAfterTheDesignedOnes();
    void oneRuleForNotComputed_data();
    void oneRuleForNotComputed();
    void warningsAndSeparators();
    void lampsAndBand();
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

void TestResultCsv::columnsAfterTheDesignedOnes()
{
    QList<QByteArray> names;
    for (const ResultColumn &c : ResultColumns::all())
        names << c.name;
    const QList<QByteArray> designed = ResultCsv::analysisHeader().split(',');
    QCOMPARE(names.mid(0, designed.size()), designed);
    QCOMPARE(names.at(designed.size()), QByteArray("largura"));
    QCOMPARE(names.at(designed.size() + 1), QByteArray("eficiencia"));
    // The lamps, the band and the slip against the radar come after the warnings, and the
    // stretch the run was analysed over closes the list.
    const int warnings = int(names.indexOf("avisos"));
    QCOMPARE(names.mid(warnings),
             (QList<QByteArray>{"avisos", "lamprde", "lamprdd", "lamprte", "lamprtd",
                                "faixapatinagem", "patradarrde", "patradarrdd", "patradarrte",
                                "patradarrtd", "trechoinicio", "trechofim"}));
    QCOMPARE(names.size(), QSet<QByteArray>(names.begin(), names.end()).size());
}

void TestResultCsv::oneRuleForNotComputed_data()
{
    QTest::addColumn<double>("capacidade");
    QTest::addColumn<double>("distrtd");
    // consumoarea, ritmo, custoarea, patrtd as the CSV writes them.
    QTest::addColumn<QByteArray>("fields");
    QTest::newRow("computed") << 1.728 << 52.0 << QByteArray("41.5,0.5,249,3.75");
    QTest::newRow("zero capacity and distance") << 0.0 << 0.0 << QByteArray(",,,");
    // Not zero, but dividing by them leaves the doubles: the stale values stay unshown.
    QTest::newRow("capacity and distance too small to divide by")
        << 1e-310 << 1e-310 << QByteArray(",,,");
}

// The CSV and the results table (and the indices built on the fuel per area) show a value
// where the analysis computed one, and only there.
void TestResultCsv::oneRuleForNotComputed()
{
    QFETCH(double, capacidade);
    QFETCH(double, distrtd);
    QFETCH(QByteArray, fields);
    RunRow r;
    r.comprimento = 50;
    r.consumohora = 72;
    r.capacidade = capacidade;
    r.distrtd = distrtd;
    // What an earlier analysis of the run left.
    r.consumoarea = 41.5;
    r.ritmo = 0.5;
    r.patrtd = 3.75;
    ExtraParameters parameters;
    parameters.precocombustivel = 6;
    const QList<QByteArray> all = ResultCsv::allFields(9, r, parameters);
    const ExtraIndices extra = ExtraIndices::of(r, parameters);
    const QList<QByteArray> names = {"consumoarea", "ritmo", "custoarea", "patrtd"};
    QList<QByteArray> csv;
    for (const QByteArray &name : names) {
        const int c = ResultColumns::indexOf(name);
        csv << all.at(c);
        const std::optional<double> table =
            ResultColumns::value(ResultColumns::all().at(c), {9, r, extra});
        QCOMPARE(table.has_value(), !all.at(c).isEmpty());
        if (table)
            QCOMPARE(QByteArray::number(*table, 'g', 17), all.at(c));
    }
    QCOMPARE(csv.join(','), fields);
}

void TestResultCsv::warningsAndSeparators()
{
    // Run 4: 125 records over 25 s at 1.416 m/s, so the radar says 35.4 m of a 50 m plot.
    Session session;
    RunRow &r = session.table.row(4);
    r.nmostras = 125;
    r.somavel = 1.416 * 125;
    r.tempoensaio = 25;
    r.comprimento = 50;
    r.largura = 2.5;
    r.eficiencia = 75;
    r.velmed = 1.416 * 3.6;
    r.somapulsosrtd = r.somapulsosrte = r.somapulsosrdd = r.somapulsosrde = 800;
    session.lstboxflags << QStringLiteral("4");

    const QByteArray radar =
        "A distância medida pelo radar (35,4 m) difere 29,2 % do comprimento da parcela "
        "(50,0 m), mais que a tolerância de 3 %: confira o comprimento da parcela digitado, a "
        "calibração do radar ou as marcas de início e fim do ensaio.";
    const QList<QByteArray> fields = ResultCsv::allFields(4, r, ExtraParameters());
    QCOMPARE(fields.size(), ResultColumns::all().size());
    QCOMPARE(fields.at(ResultColumns::warningsColumn()), radar);
    QCOMPARE(fields.mid(fields.size() - 2), (QList<QByteArray>{{}, {}}));
    QCOMPARE(fields.at(ResultColumns::indexOf("largura")), QByteArray("2.5"));
    QCOMPARE(fields.at(ResultColumns::indexOf("tracaopeso")), QByteArray());

    ResultCsv::Options options;
    options.columns = {ResultColumns::indexOf("ensaio"), ResultColumns::indexOf("largura"),
                       ResultColumns::indexOf("avisos")};
    // The text holds commas: quoted in a comma file, as it stands in a semicolon one.
    QCOMPARE(ResultCsv::analysedRuns(session, options),
             "ensaio,largura,avisos\n4,2.5,\"" + radar + "\"\n");
    options.separator = ';';
    QCOMPARE(ResultCsv::analysedRuns(session, options),
             "ensaio;largura;avisos\n4;2,5;" + radar + "\n");

    // Every column by default, the designed ones first as they always were.
    const QByteArray all = ResultCsv::analysedRuns(session);
    QVERIFY(all.startsWith(ResultCsv::analysisHeader() + ','));
    QVERIFY(all.contains("\n" + ResultCsv::analysisRow(4, r) + ",2.5,75,"));
}

void TestResultCsv::lampsAndBand()
{
    // Run 6 on a typed band of 7.5 to 12 %: rear right 7.5 (yellow, at the limit), rear left
    // 12.01 (red), front right 12 (green), front left without a distance (empty).
    Session session;
    RunRow &r = session.table.row(6);
    r.comprimento = 50;
    r.distrtd = r.distrte = r.distrdd = 55;
    r.patrtd = 7.5;
    r.patrte = 12.01;
    r.patrdd = 12;
    r.patrde = 3; // stale: no distance
    r.faixa = *SlipBand::typed(7.5, 12);
    session.lstboxflags << QStringLiteral("6");
    ResultCsv::Options options;
    for (const char *name : {"lamprtd", "lamprte", "lamprdd", "lamprde", "faixapatinagem"})
        options.columns << ResultColumns::indexOf(name);
    QCOMPARE(ResultCsv::analysedRuns(session, options),
             QByteArray("lamprtd,lamprte,lamprdd,lamprde,faixapatinagem\n"
                        "amarelo,vermelho,verde,,7.5:12\n"));
    // The band keeps its decimal point among decimal commas.
    options.separator = ';';
    QCOMPARE(ResultCsv::analysedRuns(session, options),
             QByteArray("lamprtd;lamprte;lamprdd;lamprde;faixapatinagem\n"
                        "amarelo;vermelho;verde;;7.5:12\n"));
}

QTEST_GUILESS_MAIN(TestResultCsv)
#include "tst_resultcsv.moc"
