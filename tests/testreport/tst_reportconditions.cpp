// SPDX-License-Identifier: GPL-3.0-or-later
// The conditions of the test report read back with pdftotext: the slip band of the analyses
// (once when shared, per run when not), the radar's tolerance the checks were made with, and
// tarvek-batch pdf taking analisar's optional values with analisar's refusals.

#include "analysis/qualitywarnings.h"
#include "common/batchprocess.h"
#include "common/reportsession.h"
#include "model/runstretch.h"
#include "model/session.h"
#include "model/sessionfile.h"
#include "model/slipband.h"
#include "pdf/pdfreadback.h"
#include "testreport/testreport.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tarvek;

namespace
{

const QLocale kPt(QLocale::Portuguese, QLocale::Brazil);
const QString kExample = ReportSession::exampleFile();

// The example file, every run analysed under the sample conditions; `bands` the band each
// analysis kept, in turn (the last for the rest), as analyses after a change of band keep it.
Session exampleSession(const QList<SlipBand> &bands = {SlipBand()})
{
    Session s;
    ReportSession::importAndAnalyse(s, kExample);
    for (int i = 0; i < s.lstboxflags.size(); ++i)
        s.table.row(s.lstboxflags.at(i).toInt()).faixa = bands.value(i, bands.last());
    return s;
}

QString flatTextOf(const Session &s)
{
    const QByteArray pdf = ReportSession::pdf(s);
    return PdfReadBack::popplerTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout")}, pdf)
        .simplified();
}

const QStringList kParameters{QStringLiteral("--perimetrord"), QStringLiteral("3,2"),
                              QStringLiteral("--perimetrort"), QStringLiteral("4,1"),
                              QStringLiteral("--comprimento"), QStringLiteral("50"),
                              QStringLiteral("--largura"),     QStringLiteral("3"),
                              QStringLiteral("--eficiencia"),  QStringLiteral("80"),
                              QStringLiteral("--frequencia"),  QStringLiteral("5")};

QStringList pdfOfExample(const QStringList &extra)
{
    return QStringList{QStringLiteral("pdf"), kExample} + kParameters +
           QStringList{QStringLiteral("--ensaios"),   QStringLiteral("1,2,3,4"),
                       QStringLiteral("--data-hora"), QStringLiteral("2026-12-06T21:05:09"),
                       QStringLiteral("--saida"),     QStringLiteral("-")} +
           extra;
}

} // namespace

class TestReportConditions : public QObject
{
    Q_OBJECT

private slots:
    void slipBands_data();
    void slipBands();
    void checksWithTheSessionsTolerance();
    void batchOptionalValuesReachThePdf();
    void batchOptionalValuesOverASession();
    void batchRefusesAsAnalisar_data();
    void batchRefusesAsAnalisar();
};

void TestReportConditions::slipBands_data()
{
    QTest::addColumn<QList<SlipBand>>("bands");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("designed, shared")
        << QList<SlipBand>{SlipBand()}
        << QStringList{QStringLiteral("Faixa de patinagem Todas as análises Padrão: de 7 a 15 %")};
    QTest::newRow("typed, shared")
        << QList<SlipBand>{*SlipBand::typed(8, 12.5)}
        << QStringList{QStringLiteral("Todas as análises Digitada (de 8 a 12,5 %)")};
    // Run 1 with the designed band, run 2 by soil, the others by tractor.
    QTest::newRow("one per analysis")
        << QList<SlipBand>{SlipBand(), SlipBand::of(SlipBand::FirmSoil),
                           SlipBand::of(SlipBand::FourWheelDrive)}
        << QStringList{
               QStringLiteral("1 Padrão: de 7 a 15 %"),
               QStringLiteral("2 solo firme (ASABE D497.7): de 8 a 10 %"),
               QStringLiteral("3 trator com TDA ou 4x4 (manuais de operação): de 8 a 12 %"),
               QStringLiteral("4 trator com TDA ou 4x4 (manuais de operação): de 8 a 12 %")};
}

void TestReportConditions::slipBands()
{
    QFETCH(QList<SlipBand>, bands);
    QFETCH(QStringList, expected);
    const QString text = flatTextOf(exampleSession(bands));
    const QString conditions = text.section(QStringLiteral("1 Condições de ensaio"), 2, 2)
                                   .section(QStringLiteral("2 Resultados"), 0, 0);
    QVERIFY2(conditions.contains(QStringLiteral("Faixa de patinagem")), qPrintable(text));
    for (const QString &line : expected)
        QVERIFY2(conditions.contains(line), qPrintable(line + QStringLiteral("\n") + conditions));
    QCOMPARE(conditions.contains(QStringLiteral("Todas as análises")), bands.size() == 1);
    QVERIFY(conditions.contains(QStringLiteral("Tolerância do radar (%) 3")));
}

void TestReportConditions::checksWithTheSessionsTolerance()
{
    // The radar distances of the example's runs 2 and 3 differ from the plot by 0,36 and
    // 0,29 %: nothing at the default 3 %, warned of at 0,2 %. The checks print what the
    // window's warnings say under the session's tolerance.
    Session s = exampleSession();
    s.toleranciaradar = 0.2;
    const QString text = flatTextOf(s);
    QVERIFY(text.contains(QStringLiteral("Tolerância do radar (%) 0,2")));
    int radar = 0;
    for (const QString &name : s.lstboxflags) {
        const QStringList texts =
            QualityWarnings::texts(s.table.row(name.toInt()), kPt, {s.extras, s.toleranciaradar});
        for (const QString &warning : texts) {
            QVERIFY2(text.contains(warning), qPrintable(warning));
            radar += warning.contains(QStringLiteral("mais que a tolerância de 0,2 %"));
        }
    }
    QCOMPARE(radar, 2);
}

void TestReportConditions::batchOptionalValuesReachThePdf()
{
    const BatchProcess::Result r = BatchProcess::run(pdfOfExample(
        {QStringLiteral("--densidade"), QStringLiteral("0,84"), QStringLiteral("--massa"),
         QStringLiteral("4200"), QStringLiteral("--preco-combustivel"), QStringLiteral("6.5"),
         QStringLiteral("--faixa-patinagem"), QStringLiteral("8:12"),
         QStringLiteral("--tolerancia-radar"), QStringLiteral("6"), QStringLiteral("--trecho"),
         QStringLiteral("2:25")}));
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QString text =
        PdfReadBack::popplerTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout")}, r.out)
            .simplified();
    for (const QString &shown : {QStringLiteral("Densidade do combustível (kg/L) 0,84"),
                                 QStringLiteral("Massa do trator (kg) 4200"),
                                 QStringLiteral("Preço do combustível (R$/L) 6,5"),
                                 QStringLiteral("Todas as análises Digitada (de 8 a 12 %)"),
                                 QStringLiteral("Tolerância do radar (%) 6"),
                                 QStringLiteral("1 ") + RunStretch{2, 25}.text(kPt),
                                 QStringLiteral("4 ") + RunStretch{2, 25}.text(kPt)})
        QVERIFY2(text.contains(shown), qPrintable(shown + QStringLiteral("\n") + text));
    // Every run has the stretch: none was analysed whole.
    QVERIFY(!text.contains(QStringLiteral("Os demais ensaios foram analisados inteiros.")));
    // At 6 % the radar check still warns of the runs whose distance differs more (4: 7,6 %).
    QVERIFY(text.contains(QStringLiteral("mais que a tolerância de 6 %")));

    // The same PDF as the session analisar saves with the same options.
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("s.tarvek"));
    const BatchProcess::Result analysed = BatchProcess::run(
        QStringList{QStringLiteral("analisar"), kExample} + kParameters +
        QStringList{
            QStringLiteral("--ensaios"), QStringLiteral("1,2,3,4"), QStringLiteral("--densidade"),
            QStringLiteral("0,84"), QStringLiteral("--massa"), QStringLiteral("4200"),
            QStringLiteral("--preco-combustivel"), QStringLiteral("6.5"),
            QStringLiteral("--faixa-patinagem"), QStringLiteral("8:12"),
            QStringLiteral("--tolerancia-radar"), QStringLiteral("6"), QStringLiteral("--trecho"),
            QStringLiteral("2:25"), QStringLiteral("--gravar-sessao"), saved,
            QStringLiteral("--saida"), dir.filePath(QStringLiteral("a.csv"))});
    QVERIFY2(analysed.exitCode == 0, qPrintable(analysed.err));
    Session s;
    QVERIFY(SessionFile::read(saved, &s, nullptr, SessionFile::ReportText::Leave));
    // pdf puts its runs in the chart list, as INCLUIR would.
    ReportSession::chartEveryRun(s);
    QCOMPARE(r.out, ReportSession::pdf(s));
}

void TestReportConditions::batchOptionalValuesOverASession()
{
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("s.tarvek"));
    Session made = exampleSession();
    made.extras.massa = 3000;
    QVERIFY(SessionFile::write(saved, made));
    const QStringList base{QStringLiteral("pdf"),
                           QStringLiteral("--sessao"),
                           saved,
                           QStringLiteral("--data-hora"),
                           QStringLiteral("2026-12-06T21:05:09"),
                           QStringLiteral("--saida"),
                           QStringLiteral("-")};
    const BatchProcess::Result r = BatchProcess::run(
        base + QStringList{QStringLiteral("--densidade"), QStringLiteral("0.9"),
                           QStringLiteral("--tolerancia-radar"), QStringLiteral("12")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QString text =
        PdfReadBack::popplerTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout")}, r.out)
            .simplified();
    // The session's own mass, the density and the tolerance given.
    QVERIFY(text.contains(QStringLiteral("Densidade do combustível (kg/L) 0,9")));
    QVERIFY(text.contains(QStringLiteral("Massa do trator (kg) 3000")));
    QVERIFY(text.contains(QStringLiteral("Tolerância do radar (%) 12")));
    // Each analysis keeps the band and the stretch it was made with.
    for (const QStringList &refused :
         {QStringList{QStringLiteral("--faixa-patinagem"), QStringLiteral("8:12")},
          QStringList{QStringLiteral("--trecho"), QStringLiteral("1:")}}) {
        const BatchProcess::Result no = BatchProcess::run(base + refused);
        QCOMPARE(no.exitCode, 2);
        QVERIFY2(
            no.err.contains(
                QStringLiteral("A opção %1 não se combina com --sessao.").arg(refused.first())),
            qPrintable(no.err));
        QVERIFY(no.out.isEmpty());
    }
}

void TestReportConditions::batchRefusesAsAnalisar_data()
{
    QTest::addColumn<QStringList>("option");
    const auto row = [](const char *name, const char *value) {
        QTest::newRow(name) << QStringList{QString::fromLatin1(name), QString::fromUtf8(value)};
    };
    row("--densidade", "0,8x");
    row("--massa", "-1");
    row("--preco-combustivel", "");
    row("--faixa-patinagem", "12:8");
    row("--tolerancia-radar", "101");
    row("--trecho", "5:2");
}

void TestReportConditions::batchRefusesAsAnalisar()
{
    QFETCH(QStringList, option);
    const BatchProcess::Result analysed =
        BatchProcess::run(QStringList{QStringLiteral("analisar"), kExample} + kParameters + option +
                          QStringList{QStringLiteral("--saida"), QStringLiteral("/dev/null")});
    const BatchProcess::Result pdf = BatchProcess::run(pdfOfExample(option));
    QCOMPARE(analysed.exitCode, 2);
    QCOMPARE(pdf.exitCode, 2);
    // The same complaint; the synopsis after it is the subcommand's own.
    const QString complaint = analysed.err.section(QLatin1Char('\n'), 0, 0);
    QVERIFY2(complaint.contains(option.first()), qPrintable(analysed.err));
    QCOMPARE(pdf.err.section(QLatin1Char('\n'), 0, 0), complaint);
    QVERIFY(pdf.out.isEmpty());
}

QTEST_MAIN(TestReportConditions)
#include "tst_reportconditions.moc"
