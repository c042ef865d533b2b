// SPDX-License-Identifier: GPL-3.0-or-later
// ANALISAR: the checks before anything changes, the indices of the run, the list moves
// and the enabled commands.

#include "analysis/analysiscommand.h"
#include "datalogger/datalogreader.h"
#include "datalogger/importcommand.h"
#include "model/session.h"
#include "sessioncompare.h"

#include "common/exactcompare.h"
#include "common/samplerow.h"

#include <QtTest>

#include <cmath>

#include <limits>

using namespace tarvek;

namespace
{

const QLocale kPt(QLocale::Portuguese, QLocale::Brazil);
const QLocale kEn(QLocale::English, QLocale::UnitedStates);

AnalysisInputs goodInputs()
{
    AnalysisInputs in;
    in.txtraiord = QStringLiteral("3,2");
    in.txtraiort = QStringLiteral("4");
    in.txtdt = QStringLiteral("50");
    in.txtlargtrab = QStringLiteral("3");
    in.txteficiencia = QStringLiteral("80");
    in.txtfreq = QStringLiteral("5");
    return in;
}

// A session right after an import that listed `runs`, each with the worked example's data.
Session importedSession(const QStringList &runs = {QStringLiteral("3")})
{
    Session s;
    for (const QString &run : runs)
        s.table.row(run.toInt()) = sampleImportedRow();
    s.lstarquivos = runs;
    s.commands.enable({Cmd::cmbcalcular, Cmd::cmbcalcularm});
    s.commands.disable({Cmd::cmbimportarm});
    return s;
}

// Selects `text` in the run list and analyses it; fails the test on a message.
void analyse(Session &s, const QString &text, const AnalysisInputs &in = goodInputs())
{
    s.lstarquivosSel = s.lstarquivos.indexOf(text);
    const auto message = AnalysisCommand::run(s, in, kPt);
    QVERIFY2(!message, qPrintable(message ? message->text : QString()));
}

struct RejectCase {
    AnalysisInputs in = goodInputs();
    QLocale locale = kPt;
    QStringList list{QStringLiteral("3")};
    int sel = 0;
    double nmostras = 50;
    double somacol1 = 50;
    double ultimacol1 = 1;
    qint16 posicao = 0;
};

} // namespace

Q_DECLARE_METATYPE(RejectCase)

class TestAnalysisCommand : public QObject
{
    Q_OBJECT

private slots:
    void workedExample();
    void formulasAsWritten();
    void listMoves();
    void enables();
    void rejected_data();
    void rejected();
    void frequencyRounding_data();
    void frequencyRounding();
    void notComputedKeepsEarlierValues_data();
    void notComputedKeepsEarlierValues();
    void tooSmallToDivideBy_data();
    void tooSmallToDivideBy();
    void sameRunListedTwice();
    void englishSettings();
    void divisionsFromFile_data();
    void divisionsFromFile();
};

void TestAnalysisCommand::workedExample()
{
    Session s = importedSession();
    analyse(s, QStringLiteral("3"));
    const RunRow &r = s.table.row(3);
    TARVEK_COMPARE_EXACT(r.velmed, 7.2);
    TARVEK_COMPARE_EXACT(r.forcamed, 1000.0);
    TARVEK_COMPARE_EXACT(r.potmed, 6.0);
    TARVEK_COMPARE_EXACT(r.tempoensaio, 10.0);
    TARVEK_COMPARE_EXACT(r.consumohora, 72.0);
    QVERIFY(qAbs(r.capacidade - 1.728) < 1e-12);
    QVERIFY(qAbs(r.consumoarea - 72 / 1.728) < 1e-9);
    QVERIFY(qAbs(r.ritmo - 1 / 1.728) < 1e-12);
    TARVEK_COMPARE_EXACT(r.perimetrord, 3.2);
    TARVEK_COMPARE_EXACT(r.perimetrort, 4.0);
    TARVEK_COMPARE_EXACT(r.comprimento, 50.0);
    QCOMPARE(int(r.frequencia), 5);
    TARVEK_COMPARE_EXACT(r.distrtd, 52.0);
    QVERIFY(qAbs(r.patrtd - 2.0 / 52 * 100) < 1e-12);
    TARVEK_COMPARE_EXACT(r.distrdd, 0.0);
    TARVEK_COMPARE_EXACT(r.patrdd, 0.0);
    TARVEK_COMPARE_EXACT(s.largura, 3.0);
    TARVEK_COMPARE_EXACT(s.eficiencia, 80.0);

    QVERIFY(s.panel);
    const PanelTexts &p = *s.panel;
    QCOMPARE(p.txtflag, QStringLiteral("3"));
    QCOMPARE(p.velmedia, QStringLiteral("7,20"));
    QCOMPARE(p.forcamedia, QStringLiteral("1.000,00"));
    QCOMPARE(p.lblforca, QStringLiteral("1.100,00"));
    QCOMPARE(p.lblforcamin, QStringLiteral("900,00"));
    QCOMPARE(p.lblvel, QStringLiteral("7,90"));
    QCOMPARE(p.lblvelmin, QStringLiteral("6,50"));
    QCOMPARE(p.txttempo, QStringLiteral("10"));
    QCOMPARE(p.txtcons, QStringLiteral("72,00"));
    QCOMPARE(p.lblcapop, QStringLiteral("1,73"));
    QCOMPARE(p.lblconsarea, QStringLiteral("41,67"));
    QCOMPARE(p.lblritmo, QStringLiteral("0,58"));
    QCOMPARE(p.lblpotmed, QStringLiteral("6,00"));
    QCOMPARE(p.lblpotmedTip, QStringLiteral("8,16 cv"));
    QCOMPARE(p.lblpotmin, QStringLiteral("5,50"));
    QCOMPARE(p.lblpotminTip, QStringLiteral("7,48 cv"));
    QCOMPARE(p.lblpotmax, QStringLiteral("6,30"));
    QCOMPARE(p.lblpotmaxTip, QStringLiteral("8,57 cv"));
    const auto w = [](Wheel wheel) { return static_cast<size_t>(wheel); };
    QCOMPARE(p.slip[w(Wheel::Rtd)], QStringLiteral("3,85"));
    QCOMPARE(p.lamp[w(Wheel::Rtd)], Lamp::Yellow);
    QCOMPARE(p.slip[w(Wheel::Rte)], QStringLiteral("11,76"));
    QCOMPARE(p.lamp[w(Wheel::Rte)], Lamp::Green);
    QCOMPARE(p.slip[w(Wheel::Rdd)], QStringLiteral("N/A"));
    QCOMPARE(p.lamp[w(Wheel::Rdd)], Lamp::None);
    QCOMPARE(p.slip[w(Wheel::Rde)], QStringLiteral("21,88"));
    QCOMPARE(p.lamp[w(Wheel::Rde)], Lamp::Red);
}

// Values chosen so that every algebraically equal rewrite of a formula (another order of
// the factors, a product folded into one constant) lands on a different double.
void TestAnalysisCommand::formulasAsWritten()
{
    Session s = importedSession();
    RunRow &r = s.table.row(3);
    r = RunRow();
    r.nmostras = 41;
    r.somavel = 69.03;
    r.somacol1 = 28.69999999999998; // 41 records of 0.7, summed one by one
    r.ultimacol1 = 0.7;
    r.somacomb = 8.95;
    r.somapulsosrtd = 627;
    AnalysisInputs in = goodInputs();
    in.txtraiort = QStringLiteral("3,3");
    in.txtdt = QStringLiteral("45,5");
    in.txtlargtrab = QStringLiteral("3,7");
    in.txteficiencia = QStringLiteral("65");
    analyse(s, QStringLiteral("3"), in);
    TARVEK_COMPARE_EXACT(r.velmed, 6.061170731707317);       // somavel / nmostras * 3.6
    TARVEK_COMPARE_EXACT(r.tempoensaio, 8.199999999999996);  // somacol1 / ultimacol1 / frequencia
    TARVEK_COMPARE_EXACT(r.consumohora, 3.929268292682929);  // somacomb / tempoensaio * 3.6
    TARVEK_COMPARE_EXACT(r.capacidade, 1.45771156097561);    // (v / n * 3.6) * (e / 100 * l) / 10
    TARVEK_COMPARE_EXACT(r.consumoarea, 2.6955046511760994); // consumohora / capacidade
    TARVEK_COMPARE_EXACT(r.ritmo, 0.6860067703179393);       // 1 / capacidade
    TARVEK_COMPARE_EXACT(r.distrtd, 34.48499999999999);      // counts / 60 * perimeter
    TARVEK_COMPARE_EXACT(r.patrtd, -31.941423807452544);     // (d - comprimento) / d * 100
}

void TestAnalysisCommand::listMoves()
{
    Session s = importedSession({QStringLiteral("12"), QStringLiteral("3"), QStringLiteral("7")});
    // Nothing chosen in the report's chooser, the chart's chooser at its first entry.
    analyse(s, QStringLiteral("12"));
    s.comboarqgraficosSel = 0;
    analyse(s, QStringLiteral("3"));
    QCOMPARE(s.lstarquivos, QStringList({QStringLiteral("7")}));
    QCOMPARE(s.lstarquivosSel, -1);
    const QStringList analysed{QStringLiteral("12"), QStringLiteral("3")};
    QCOMPARE(s.comboarq, analysed);
    QCOMPARE(s.comboarqgraficos, analysed);
    QCOMPARE(s.lstboxflags, analysed);
    QCOMPARE(s.comboarqSel, -1);
    QCOMPARE(s.comboarqgraficosSel, 0);
    QCOMPARE(s.lstboxflagsSel, -1);
    QCOMPARE(s.txtflag, QStringLiteral("3"));
    QCOMPARE(s.panel->txtflag, QStringLiteral("3"));
    QCOMPARE(int(s.posicao), 2);
    QCOMPARE(int(s.svoltar), 0);
    // Results sit in the rows of the run numbers, not in order of analysis.
    TARVEK_COMPARE_EXACT(s.table.row(12).tempoensaio, 10.0);
    TARVEK_COMPARE_EXACT(s.table.row(3).tempoensaio, 10.0);
    TARVEK_COMPARE_EXACT(s.table.row(7).tempoensaio, 0.0);
    TARVEK_COMPARE_EXACT(s.table.row(0).tempoensaio, 0.0);
}

void TestAnalysisCommand::enables()
{
    Session s = importedSession({QStringLiteral("1"), QStringLiteral("2")});
    CommandState expected = s.commands;
    analyse(s, QStringLiteral("1"));
    expected.enable({Cmd::cmbrelatorio, Cmd::cmbgraficom});
    QVERIFY(s.commands == expected); // the first analysis leaves cmbvoltar disabled
    analyse(s, QStringLiteral("2"));
    expected.enable({Cmd::cmbvoltar});
    QVERIFY(s.commands == expected);
    QVERIFY(!s.commands.enabled(Cmd::cmbavancar));
}

void TestAnalysisCommand::rejected_data()
{
    QTest::addColumn<RejectCase>("c");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("focus");

    const auto with = [](auto change) {
        RejectCase c;
        change(c);
        return c;
    };
    const auto empty = [&](QString AnalysisInputs::*field) {
        return with([=](RejectCase &c) { c.in.*field = QString(); });
    };
    const auto typed = [&](QString AnalysisInputs::*field, const char *text) {
        return with([=](RejectCase &c) { c.in.*field = QString::fromUtf8(text); });
    };

    QTest::newRow("all empty, no run") << with([](RejectCase &c) {
        c.in = AnalysisInputs();
        c.in.txtfreq.clear();
        c.sel = -1;
    }) << "Informe o perímetro dos rodados dianteiros"
                                       << "txtraiord";
    QTest::newRow("empty txtraiord")
        << empty(&AnalysisInputs::txtraiord) << "Informe o perímetro dos rodados dianteiros"
        << "txtraiord";
    QTest::newRow("empty txtraiort")
        << empty(&AnalysisInputs::txtraiort) << "Informe o perímetro dos rodados traseiros"
        << "txtraiort";
    QTest::newRow("empty txtdt") << empty(&AnalysisInputs::txtdt)
                                 << "Informe o comprimento da parcela experimental"
                                 << "txtdt";
    QTest::newRow("empty txtlargtrab") << empty(&AnalysisInputs::txtlargtrab)
                                       << "Informe a largura de trabalho do implemento/máquina"
                                       << "txtlargtrab";
    QTest::newRow("empty txteficiencia")
        << empty(&AnalysisInputs::txteficiencia) << "Informe a eficiência de campo da operação"
        << "txteficiencia";
    QTest::newRow("empty txtfreq")
        << empty(&AnalysisInputs::txtfreq)
        << "Informe a frequência de trabalho do sistema de aquisição de dados"
        << "txtfreq";
    QTest::newRow("no run selected")
        << with([](RejectCase &c) { c.sel = -1; }) << "Selecione um ensaio para analisar"
        << "lstarquivos";
    QTest::newRow("selection past the list")
        << with([](RejectCase &c) { c.sel = 1; }) << "Selecione um ensaio para analisar"
        << "lstarquivos";
    QTest::newRow("empty list") << with([](RejectCase &c) { c.list.clear(); })
                                << "Selecione um ensaio para analisar"
                                << "lstarquivos";
    // Emptiness and the selection come before the content.
    QTest::newRow("emptiness before content") << with([](RejectCase &c) {
        c.in.txtraiord = QStringLiteral("-");
        c.in.txtdt.clear();
    }) << "Informe o comprimento da parcela experimental"
                                              << "txtdt";
    QTest::newRow("selection before content") << with([](RejectCase &c) {
        c.in.txtraiord = QStringLiteral("-");
        c.in.txtraiort = QStringLiteral(",");
        c.sel = -1;
    }) << "Selecione um ensaio para analisar"
                                              << "lstarquivos";

    QTest::newRow("lone minus txtraiord")
        << typed(&AnalysisInputs::txtraiord, "-")
        << "Informe um valor numérico para o perímetro dos rodados dianteiros"
        << "txtraiord";
    QTest::newRow("lone comma txtraiort")
        << typed(&AnalysisInputs::txtraiort, ",")
        << "Informe um valor numérico para o perímetro dos rodados traseiros"
        << "txtraiort";
    QTest::newRow("minus between digits txtdt")
        << typed(&AnalysisInputs::txtdt, "1-2")
        << "Informe um valor numérico para o comprimento da parcela experimental"
        << "txtdt";
    QTest::newRow("two commas txtlargtrab")
        << typed(&AnalysisInputs::txtlargtrab, "1,2,3")
        << "Informe um valor numérico para a largura de trabalho do implemento/máquina"
        << "txtlargtrab";
    QTest::newRow("pasted point txteficiencia")
        << typed(&AnalysisInputs::txteficiencia, "1.5")
        << "Informe um valor numérico para a eficiência de campo da operação"
        << "txteficiencia";
    QTest::newRow("trailing minus txtfreq")
        << typed(&AnalysisInputs::txtfreq, "5-")
        << "Informe um valor numérico para a frequência de trabalho do sistema de aquisição de "
           "dados"
        << "txtfreq";
    QTest::newRow("first bad field wins") << with([](RejectCase &c) {
        c.in.txtdt = QStringLiteral("-");
        c.in.txtraiort = QStringLiteral(",");
    }) << "Informe um valor numérico para o perímetro dos rodados traseiros"
                                          << "txtraiort";
    QTest::newRow("en two separators") << with([](RejectCase &c) {
        c.locale = kEn;
        c.in.txtraiord = QStringLiteral("1,2.5");
    }) << "Informe um valor numérico para o perímetro dos rodados dianteiros"
                                       << "txtraiord";

    const char range[] = "Informe uma frequência de aquisição entre 1 e 32767";
    QTest::newRow("frequency 0") << typed(&AnalysisInputs::txtfreq, "0") << range << "txtfreq";
    QTest::newRow("frequency 0,5 to even 0")
        << typed(&AnalysisInputs::txtfreq, "0,5") << range << "txtfreq";
    QTest::newRow("frequency negative")
        << typed(&AnalysisInputs::txtfreq, "-5") << range << "txtfreq";
    QTest::newRow("frequency 32768")
        << typed(&AnalysisInputs::txtfreq, "32768") << range << "txtfreq";
    QTest::newRow("frequency 32767,5 to even 32768")
        << typed(&AnalysisInputs::txtfreq, "32767,5") << range << "txtfreq";
    QTest::newRow("frequency 70000 would wrap")
        << typed(&AnalysisInputs::txtfreq, "70000") << range << "txtfreq";

    const auto nonNegative = [](const char *subject) {
        return QStringLiteral("Informe um valor não negativo para ") + QString::fromUtf8(subject);
    };
    QTest::newRow("negative front perimeter")
        << typed(&AnalysisInputs::txtraiord, "-3,2")
        << nonNegative("o perímetro dos rodados dianteiros") << "txtraiord";
    QTest::newRow("negative rear perimeter")
        << typed(&AnalysisInputs::txtraiort, "-0,001")
        << nonNegative("o perímetro dos rodados traseiros") << "txtraiort";
    QTest::newRow("negative length")
        << typed(&AnalysisInputs::txtdt, "-50")
        << nonNegative("o comprimento da parcela experimental") << "txtdt";
    // Every slip is against the plot length: none can be measured on 0 m.
    const char positiveLength[] = "Informe um comprimento de parcela maior que 0";
    QTest::newRow("length 0") << typed(&AnalysisInputs::txtdt, "0") << positiveLength << "txtdt";
    QTest::newRow("length 0,000") << typed(&AnalysisInputs::txtdt, "0,000") << positiveLength
                                  << "txtdt";
    QTest::newRow("length -0") << typed(&AnalysisInputs::txtdt, "-0") << positiveLength << "txtdt";
    QTest::newRow("negative width")
        << typed(&AnalysisInputs::txtlargtrab, "-3")
        << nonNegative("a largura de trabalho do implemento/máquina") << "txtlargtrab";
    const char efficiency[] = "Informe uma eficiência de campo entre 0 e 100";
    QTest::newRow("negative efficiency")
        << typed(&AnalysisInputs::txteficiencia, "-1") << efficiency << "txteficiencia";
    QTest::newRow("efficiency above 100")
        << typed(&AnalysisInputs::txteficiencia, "100,01") << efficiency << "txteficiencia";
    QTest::newRow("capacity beyond the doubles")
        << typed(&AnalysisInputs::txtlargtrab, "1e308")
        << "A capacidade de campo efetiva não é um número finito: informe um valor menor para a "
           "largura de trabalho do implemento/máquina"
        << "txtlargtrab";
    QTest::newRow("rear distance beyond the doubles")
        << typed(&AnalysisInputs::txtraiort, "1e308")
        << "A distância percorrida pelos rodados traseiros não é um número finito: informe um "
           "valor menor para o perímetro dos rodados traseiros"
        << "txtraiort";
    QTest::newRow("column 1 of the last record 0")
        << with([](RejectCase &c) { c.ultimacol1 = 0; })
        << "O ensaio 3 não pode ser analisado: a coluna 1 do último registro é zero."
        << "lstarquivos";
    QTest::newRow("test time 0") << with([](RejectCase &c) { c.somacol1 = 0; })
                                 << "O ensaio 3 não pode ser analisado: o tempo de ensaio é zero."
                                 << "lstarquivos";
    QTest::newRow("test time infinite") << with([](RejectCase &c) {
        c.somacol1 = 1e300;
        c.ultimacol1 = 1e-300;
    }) << "O ensaio 3 não pode ser analisado: o tempo de ensaio não é um número finito."
                                        << "lstarquivos";
    QTest::newRow("no records") << with([](RejectCase &c) { c.nmostras = 0; })
                                << "O ensaio 3 não pode ser analisado: o arquivo não tem "
                                   "registros desse ensaio."
                                << "lstarquivos";
    QTest::newRow("run outside the table")
        << with([](RejectCase &c) { c.list = QStringList{QStringLiteral("5000")}; })
        << "O ensaio 5000 não pode ser analisado: o número do ensaio não está entre 0 e 4999."
        << "lstarquivos";
    QTest::newRow("run text not a number")
        << with([](RejectCase &c) { c.list = QStringList{QStringLiteral("x")}; })
        << "O ensaio x não pode ser analisado: o número do ensaio não está entre 0 e 4999."
        << "lstarquivos";
    QTest::newRow("32767 analyses made")
        << with([](RejectCase &c) { c.posicao = std::numeric_limits<qint16>::max(); })
        << "Não é possível analisar mais de 32767 ensaios; use \"Novo\" para recomeçar."
        << "lstarquivos";
}

void TestAnalysisCommand::rejected()
{
    QFETCH(RejectCase, c);
    QFETCH(QString, text);
    QFETCH(QString, focus);
    Session s = importedSession();
    s.lstarquivos = c.list;
    RunRow &r = s.table.row(3);
    r.nmostras = c.nmostras;
    r.somacol1 = c.somacol1;
    r.ultimacol1 = c.ultimacol1;
    // Earlier work in the session that a refused analysis must leave alone.
    s.table.row(9) = sampleImportedRow();
    s.lstarquivos << QStringLiteral("9");
    analyse(s, QStringLiteral("9"));
    s.lstarquivosSel = c.sel;
    s.comboarqgraficosSel = 0;
    if (c.posicao != 0)
        s.posicao = c.posicao;
    const Session before = s;

    const auto checked = AnalysisCommand::check(s, c.in, c.locale);
    QVERIFY(checked);
    QCOMPARE(checked->text, text);
    QCOMPARE(checked->focus, focus);
    const auto message = AnalysisCommand::run(s, c.in, c.locale);
    QVERIFY(message);
    QCOMPARE(message->text, text);
    QCOMPARE(message->focus, focus);
    const QString difference = SessionCompare::difference(before, s);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestAnalysisCommand::frequencyRounding_data()
{
    QTest::addColumn<QString>("txtfreq");
    QTest::addColumn<int>("frequencia");
    QTest::addColumn<double>("tempoensaio");
    QTest::newRow("2,5 to 2") << "2,5" << 2 << 25.0;
    QTest::newRow("3,5 to 4") << "3,5" << 4 << 12.5;
    QTest::newRow("4,6 to 5") << "4,6" << 5 << 10.0;
    QTest::newRow("0,6 to 1") << "0,6" << 1 << 50.0;
    QTest::newRow("32767") << "32767" << 32767 << 50.0 / 32767;
}

void TestAnalysisCommand::frequencyRounding()
{
    QFETCH(QString, txtfreq);
    QFETCH(int, frequencia);
    QFETCH(double, tempoensaio);
    Session s = importedSession();
    AnalysisInputs in = goodInputs();
    in.txtfreq = txtfreq;
    analyse(s, QStringLiteral("3"), in);
    QCOMPARE(int(s.table.row(3).frequencia), frequencia);
    TARVEK_COMPARE_EXACT(s.table.row(3).tempoensaio, tempoensaio);
}

void TestAnalysisCommand::notComputedKeepsEarlierValues_data()
{
    QTest::addColumn<QString>("txtlargtrab");
    QTest::addColumn<QString>("txteficiencia");
    QTest::addColumn<QString>("txtraiord");
    QTest::newRow("efficiency 0") << "3"
                                  << "0"
                                  << "3,2";
    QTest::newRow("width 0") << "0"
                             << "80"
                             << "3,2";
    QTest::newRow("front perimeter 0") << "3"
                                       << "0"
                                       << "0";
}

void TestAnalysisCommand::notComputedKeepsEarlierValues()
{
    QFETCH(QString, txtlargtrab);
    QFETCH(QString, txteficiencia);
    QFETCH(QString, txtraiord);
    Session s = importedSession();
    RunRow &r = s.table.row(3);
    // Left in the row by an earlier analysis of the same run.
    r.consumoarea = 11.5;
    r.ritmo = 22.25;
    r.patrdd = 33.75;
    r.patrde = 44.5;
    AnalysisInputs in = goodInputs();
    in.txtlargtrab = txtlargtrab;
    in.txteficiencia = txteficiencia;
    in.txtraiord = txtraiord;
    analyse(s, QStringLiteral("3"), in);
    const bool noCapacity =
        txtlargtrab == QLatin1String("0") || txteficiencia == QLatin1String("0");
    const bool noFront = txtraiord == QLatin1String("0");
    QCOMPARE(r.capacidade == 0, noCapacity);
    TARVEK_COMPARE_EXACT(r.consumoarea, noCapacity ? 11.5 : 72 / r.capacidade);
    TARVEK_COMPARE_EXACT(r.ritmo, noCapacity ? 22.25 : 1 / r.capacidade);
    TARVEK_COMPARE_EXACT(r.patrdd, 33.75); // no counts on the front-right wheel
    TARVEK_COMPARE_EXACT(r.distrdd, 0.0);
    TARVEK_COMPARE_EXACT(r.patrde, noFront ? 44.5 : 21.875);
    const PanelTexts &p = *s.panel;
    QCOMPARE(p.lblconsarea, noCapacity ? QStringLiteral("0,00") : QStringLiteral("41,67"));
    QCOMPARE(p.lblritmo, noCapacity ? QStringLiteral("0,00") : QStringLiteral("0,58"));
    QCOMPARE(p.slip[size_t(Wheel::Rdd)], QStringLiteral("N/A"));
    QCOMPARE(p.lamp[size_t(Wheel::Rdd)], Lamp::None);
    QCOMPARE(p.slip[size_t(Wheel::Rde)], noFront ? QStringLiteral("N/A") : QStringLiteral("21,88"));
    QCOMPARE(p.lamp[size_t(Wheel::Rde)], noFront ? Lamp::None : Lamp::Red);
    // The rear wheels are unaffected.
    QCOMPARE(p.slip[size_t(Wheel::Rtd)], QStringLiteral("3,85"));
    QCOMPARE(p.lamp[size_t(Wheel::Rtd)], Lamp::Yellow);
}

void TestAnalysisCommand::tooSmallToDivideBy_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("area");
    QTest::addColumn<bool>("rearSlip");
    QTest::addColumn<QString>("focus");
    QTest::newRow("width of a subnormal capacity") << "txtlargtrab"
                                                   << "1e-320" << false << true << "txtlargtrab";
    QTest::newRow("rear perimeter of a subnormal distance")
        << "txtraiort"
        << "1e-310" << true << false << "txtraiort";
    QTest::newRow("small but fine") << "txtlargtrab"
                                    << "1e-100" << true << true << QString();
}

// A parameter that leaves an index beyond the doubles: the run is analysed, the index is
// not computed, as for a zero divisor (the row keeps what it held, the panel shows 0,00 or
// N/A), and a message names the parameter.
void TestAnalysisCommand::tooSmallToDivideBy()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(bool, area);
    QFETCH(bool, rearSlip);
    QFETCH(QString, focus);
    Session s = importedSession();
    RunRow &r = s.table.row(3);
    r.consumoarea = 11.5;
    r.ritmo = 22.25;
    r.patrtd = 33.75;
    AnalysisInputs in = goodInputs();
    (field == QLatin1String("txtlargtrab") ? in.txtlargtrab : in.txtraiort) = value;
    s.lstarquivosSel = 0;
    const auto message = AnalysisCommand::run(s, in, kPt);
    QCOMPARE(s.lstboxflags, QStringList{QStringLiteral("3")}); // analysed all the same
    QCOMPARE(bool(message), !focus.isEmpty());
    if (message) {
        QVERIFY(message->done);
        QCOMPARE(message->focus, focus);
        QVERIFY2(message->text.startsWith(QStringLiteral("Não foi possível calcular ")),
                 qPrintable(message->text));
    }
    QCOMPARE(AnalysisCommand::areaComputed(r), area);
    QVERIFY(std::isfinite(r.consumoarea) && std::isfinite(r.ritmo) && std::isfinite(r.patrtd));
    if (!area) {
        TARVEK_COMPARE_EXACT(r.consumoarea, 11.5);
        TARVEK_COMPARE_EXACT(r.ritmo, 22.25);
        QCOMPARE(s.panel->lblconsarea, QStringLiteral("0,00"));
        QCOMPARE(s.panel->lblritmo, QStringLiteral("0,00"));
    }
    if (!rearSlip) {
        TARVEK_COMPARE_EXACT(r.patrtd, 33.75);
        QCOMPARE(s.panel->slip[size_t(Wheel::Rtd)], QStringLiteral("N/A"));
        QCOMPARE(s.panel->lamp[size_t(Wheel::Rtd)], Lamp::None);
    }
    for (const QString &text : {s.panel->lblconsarea, s.panel->lblritmo, s.panel->lblcapop,
                                s.panel->slip[size_t(Wheel::Rtd)]})
        QVERIFY2(!text.contains(QStringLiteral("inf")) && !text.contains(QStringLiteral("nan")),
                 qPrintable(text));
}

void TestAnalysisCommand::sameRunListedTwice()
{
    Session s = importedSession({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1")});
    analyse(s, QStringLiteral("1"));
    TARVEK_COMPARE_EXACT(s.table.row(1).comprimento, 50.0);
    AnalysisInputs in = goodInputs();
    in.txtdt = QStringLiteral("40");
    s.lstarquivosSel = 1; // the second entry 1
    QCOMPARE(s.lstarquivos.at(1), QStringLiteral("1"));
    QVERIFY(!AnalysisCommand::run(s, in, kPt));
    QCOMPARE(s.lstarquivos, QStringList({QStringLiteral("2")}));
    QCOMPARE(s.lstboxflags, QStringList({QStringLiteral("1"), QStringLiteral("1")}));
    QCOMPARE(s.comboarq, s.lstboxflags);
    TARVEK_COMPARE_EXACT(s.table.row(1).comprimento, 40.0); // overwritten
    QCOMPARE(int(s.posicao), 2);
}

void TestAnalysisCommand::englishSettings()
{
    // The keystroke filter only lets the comma through, so it is the decimal point here too.
    for (const QString &perimeter : {QStringLiteral("3,2"), QStringLiteral("3.2")}) {
        Session s = importedSession();
        AnalysisInputs in = goodInputs();
        in.txtraiord = perimeter;
        in.txtfreq = QStringLiteral("2,5");
        s.lstarquivosSel = 0;
        QVERIFY(!AnalysisCommand::run(s, in, kEn));
        TARVEK_COMPARE_EXACT(s.table.row(3).perimetrord, 3.2);
        QCOMPARE(int(s.table.row(3).frequencia), 2);
        QCOMPARE(s.panel->forcamedia, QStringLiteral("1,000.00"));
    }
}

void TestAnalysisCommand::divisionsFromFile_data()
{
    QTest::addColumn<QString>("run");
    QTest::addColumn<QString>("text");
    QTest::newRow("sound run") << "1" << QString();
    QTest::newRow("last column 1 zero")
        << "2"
        << "O ensaio 2 não pode ser analisado: a coluna 1 do último registro é zero.";
    QTest::newRow("column 1 sums to zero")
        << "3"
        << "O ensaio 3 não pode ser analisado: o tempo de ensaio é zero.";
}

void TestAnalysisCommand::divisionsFromFile()
{
    QFETCH(QString, run);
    QFETCH(QString, text);
    Session s;
    const ImportResult result =
        DatalogReader::readFile(QStringLiteral(TARVEK_TEST_DATA "/analysis/divisoes.dat"));
    QVERIFY(ImportCommand::apply(s, result));
    QCOMPARE(s.lstarquivos,
             QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    s.lstarquivosSel = s.lstarquivos.indexOf(run);
    const Session before = s;
    const auto message = AnalysisCommand::run(s, goodInputs(), kPt);
    if (text.isEmpty()) {
        QVERIFY(!message);
        TARVEK_COMPARE_EXACT(s.table.row(1).tempoensaio, 0.6);
        QVERIFY(qIsFinite(s.table.row(1).consumohora));
        return;
    }
    QVERIFY(message);
    QCOMPARE(message->text, text);
    QCOMPARE(message->focus, QStringLiteral("lstarquivos"));
    const QString difference = SessionCompare::difference(before, s);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

QTEST_GUILESS_MAIN(TestAnalysisCommand)
#include "tst_analysiscommand.moc"
