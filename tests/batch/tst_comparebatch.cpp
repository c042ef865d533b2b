// SPDX-License-Identifier: GPL-3.0-or-later
// tarvek-batch comparar and regressao, run as a program: the analysis of variance, the means
// and the assumption tests of published trials laid out as runs of a session, the design from
// the session or a CSV, every complaint about the design CSV with its line, and the exit codes.

#include "../comparison/trials.h"
#include "analysis/analysiscommand.h"
#include "common/batchprocess.h"
#include "common/permissions.h"
#include "common/sampleinputs.h"
#include "comparison/regression.h"
#include "comparison/treatmentcomparison.h"
#include "model/session.h"
#include "model/sessionfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <charconv>
#include <cmath>

#include <sys/stat.h>

using namespace tarvek;

namespace
{

const QString kExample = QStringLiteral(TARVEK_EXAMPLES "/ensaio-exemplo.dat");

const QStringList kParameters{QStringLiteral("--perimetrord"), QStringLiteral("3,2"),
                              QStringLiteral("--perimetrort"), QStringLiteral("4.1"),
                              QStringLiteral("--comprimento"), QStringLiteral("50"),
                              QStringLiteral("--largura"),     QStringLiteral("3"),
                              QStringLiteral("--eficiencia"),  QStringLiteral("80"),
                              QStringLiteral("--frequencia"),  QStringLiteral("5")};

const QLocale kPt(QLocale::Portuguese, QLocale::Brazil);

using Run = BatchProcess::Result;

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Each observation a run of 10 records whose mean force is the observation's value and whose
// mean speed is the run number (km/h), analysed under the sample conditions; the design is
// the observations' when `designed`.
Session sessionOf(const QVector<ComparisonObservation> &observations, bool designed)
{
    Session s;
    QList<int> entries;
    for (const ComparisonObservation &o : observations) {
        RunRow &r = s.table.row(o.run);
        r.nmostras = 10;
        r.somacol1 = 10;
        r.ultimacol1 = 1;
        r.somavel = 10 * o.run / 3.6;
        r.somaforca = 10 * *o.value;
        r.somapulsosrtd = 800;
        r.velmin = r.velmax = o.run / 3.6;
        entries << static_cast<int>(s.lstarquivos.size());
        s.lstarquivos << QString::number(o.run);
        if (designed) {
            s.design.tratamento[static_cast<size_t>(o.run)] = o.treatment;
            s.design.bloco[static_cast<size_t>(o.run)] = o.block;
        }
    }
    s.commands.enable({Cmd::cmbcalcular, Cmd::cmbcalcularm});
    const auto refused = AnalysisCommand::runEntries(s, sampleInputs(), kPt, entries);
    if (refused && !refused->done)
        qFatal("the runs were not analysed");
    return s;
}

QList<QByteArrayList> rowsOf(const QByteArray &csv, char separator = ',')
{
    QList<QByteArrayList> rows;
    for (const QByteArray &line : csv.split('\n')) {
        if (!line.isEmpty())
            rows << line.split(separator);
    }
    return rows;
}

double numberOf(QByteArray text)
{
    text.replace(',', '.');
    double value = std::nan("");
    const auto r = std::from_chars(text.constData(), text.constData() + text.size(), value);
    if (r.ec != std::errc() || r.ptr != text.constData() + text.size())
        return std::nan("");
    return value;
}

#define COMPARE_FIELD(field, expected)                                                             \
    do {                                                                                           \
        const double a_ = numberOf(field);                                                         \
        const double e_ = (expected);                                                              \
        QVERIFY2(std::fabs(a_ - e_) <= 1e-9 * std::max(1.0, std::fabs(e_)),                        \
                 qPrintable(QStringLiteral("%1: %2, expected %3")                                  \
                                .arg(QString::fromUtf8(field))                                     \
                                .arg(a_, 0, 'g', 17)                                               \
                                .arg(e_, 0, 'g', 17)));                                            \
    } while (0)

} // namespace

class TestCompareBatch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void plantGrowthFromTheSession();
    void blocksFromTheDesignCsv();
    void fromTheDataFile();
    void exitCodes_data();
    void exitCodes();
    void designCsvErrors_data();
    void designCsvErrors();
    void outputsWholeOrNotAtAll();
    void designThatIsNoPlainFile();
    void regression();
    void regressionExitCodes_data();
    void regressionExitCodes();

private:
    QTemporaryDir m_dir;
    QString m_plants;     // PlantGrowth, designed
    QString m_grafts;     // the grafts in blocks, no design
    QString m_undesigned; // PlantGrowth's runs without a design
};

void TestCompareBatch::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_plants = m_dir.filePath(QStringLiteral("plantas.tarvek"));
    m_grafts = m_dir.filePath(QStringLiteral("enxertos.tarvek"));
    m_undesigned = m_dir.filePath(QStringLiteral("sem.tarvek"));
    QString error;
    Session plants = sessionOf(trials::plantGrowth(), true);
    QVERIFY2(SessionFile::write(m_plants, plants, &error), qPrintable(error));
    Session grafts = sessionOf(trials::vascularGrafts(), false);
    QVERIFY2(SessionFile::write(m_grafts, grafts, &error), qPrintable(error));
    Session undesigned = sessionOf(trials::plantGrowth(), false);
    QVERIFY2(SessionFile::write(m_undesigned, undesigned, &error), qPrintable(error));
}

// R 4.2: summary(aov(weight ~ group, PlantGrowth)) and TukeyHSD, as the core's tests have them.
void TestCompareBatch::plantGrowthFromTheSession()
{
    const QString means = m_dir.filePath(QStringLiteral("medias.csv"));
    const QString anova = m_dir.filePath(QStringLiteral("anova.csv"));
    const QString checks = m_dir.filePath(QStringLiteral("pressupostos.csv"));
    const Run r = BatchProcess::run({"comparar", "--sessao", m_plants, "--indices", "forcamed",
                                     "--saida", means, "--anova", anova, "--pressupostos", checks});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY(r.out.isEmpty());

    const QList<QByteArrayList> a = rowsOf(contents(anova));
    QCOMPARE(a.size(), 4);
    QCOMPARE(a.at(0), QByteArrayList({"indice", "fonte", "gl", "sq", "qm", "f", "p", "cv"}));
    QCOMPARE(a.at(1).mid(0, 3), QByteArrayList({"forcamed", "tratamentos", "2"}));
    COMPARE_FIELD(a.at(1).at(3), 3.7663399999999987);
    COMPARE_FIELD(a.at(1).at(4), 3.7663399999999987 / 2);
    COMPARE_FIELD(a.at(1).at(5), 4.8460878623801351);
    QVERIFY(std::fabs(numberOf(a.at(1).at(6)) - 0.015909958325622937) < 1e-6);
    QCOMPARE(a.at(1).at(7), QByteArray());
    QCOMPARE(a.at(2).mid(0, 3), QByteArrayList({"forcamed", "residuo", "27"}));
    COMPARE_FIELD(a.at(2).at(3), 10.492089999999997);
    COMPARE_FIELD(a.at(2).at(4), 10.492089999999997 / 27);
    QCOMPARE(a.at(2).mid(5, 2), QByteArrayList({"", ""}));
    COMPARE_FIELD(a.at(2).at(7), 12.288086482782091);
    QCOMPARE(a.at(3).mid(0, 3), QByteArrayList({"forcamed", "total", "29"}));
    COMPARE_FIELD(a.at(3).at(3), 14.258430000000001);
    QCOMPARE(a.at(3).mid(4), QByteArrayList({"", "", "", ""}));

    const QList<QByteArrayList> m = rowsOf(contents(means));
    QCOMPARE(m.size(), 4);
    QCOMPARE(m.at(0), QByteArrayList({"indice", "tratamento", "n", "media", "dp", "letras"}));
    const char *names[] = {"trt2", "ctrl", "trt1"};
    const double mean[] = {5.526, 5.032, 4.661};
    const double sd[] = {0.44257328332278606, 0.58309137839240566, 0.79367569643470326};
    const char *letters[] = {"a", "ab", "b"};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(m.at(i + 1).size(), 6);
        QCOMPARE(m.at(i + 1).at(0), QByteArray("forcamed"));
        QCOMPARE(m.at(i + 1).at(1), QByteArray(names[i]));
        QCOMPARE(m.at(i + 1).at(2), QByteArray("10"));
        COMPARE_FIELD(m.at(i + 1).at(3), mean[i]);
        COMPARE_FIELD(m.at(i + 1).at(4), sd[i]);
        QCOMPARE(m.at(i + 1).at(5), QByteArray(letters[i]));
    }

    // The tests on the assumptions are the core's on the same data.
    const ComparisonResult core = TreatmentComparison::analyse(trials::plantGrowth());
    const QList<QByteArrayList> p = rowsOf(contents(checks));
    QCOMPARE(p.size(), 3);
    QCOMPARE(p.at(0), QByteArrayList({"indice", "teste", "estatistica", "p", "motivo"}));
    QCOMPARE(p.at(1).mid(0, 2), QByteArrayList({"forcamed", "shapiro-wilk"}));
    COMPARE_FIELD(p.at(1).at(2), core.shapiroWilk.statistic);
    COMPARE_FIELD(p.at(1).at(3), core.shapiroWilk.p);
    QCOMPARE(p.at(2).mid(0, 2), QByteArrayList({"forcamed", "bartlett"}));
    COMPARE_FIELD(p.at(2).at(2), core.bartlett.statistic);
    COMPARE_FIELD(p.at(2).at(3), core.bartlett.p);
    QCOMPARE(p.at(2).at(4), QByteArray());

    // At 1 % trt2 and trt1 (p = 0.012) are no longer told apart: one letter for all.
    const Run strict = BatchProcess::run(
        {"comparar", "--sessao", m_plants, "--indices", "forcamed", "--alfa", "0,01"});
    QCOMPARE(strict.exitCode, 0);
    const QList<QByteArrayList> s = rowsOf(strict.out);
    QCOMPARE(s.size(), 4);
    for (int i = 1; i < 4; ++i)
        QCOMPARE(s.at(i).at(5), QByteArray("a"));

    // The means to standard output by default, the same bytes.
    const Run out = BatchProcess::run({"comparar", "--sessao", m_plants, "--indices", "forcamed"});
    QCOMPARE(out.exitCode, 0);
    QCOMPARE(out.out, contents(means));
}

// Montgomery's Example 4.1 (R 4.2: summary(aov(y ~ pressure + batch))), the design in a CSV
// with a byte order mark, ';' and quoted fields, replacing the session's; ';' and the decimal
// comma out.
void TestCompareBatch::blocksFromTheDesignCsv()
{
    QByteArray csv = "\xEF\xBB\xBF"
                     "ensaio;tratamento;bloco\r\n";
    for (const ComparisonObservation &o : trials::vascularGrafts())
        csv += QByteArray::number(o.run) + ";\"" + o.treatment.toUtf8() + "\";" + o.block.toUtf8() +
               "\r\n";
    csv += "\r\n";
    const QString design = m_dir.filePath(QStringLiteral("enxertos.csv"));
    put(design, csv);
    const QString anova = m_dir.filePath(QStringLiteral("enxertos-anova.csv"));
    const Run r =
        BatchProcess::run({"comparar", "--sessao", m_grafts, "--delineamento", design, "--indices",
                           "forcamed", "--anova", anova, "--separador", ";"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QList<QByteArrayList> a = rowsOf(contents(anova), ';');
    QCOMPARE(a.size(), 5);
    QCOMPARE(a.at(0), QByteArrayList({"indice", "fonte", "gl", "sq", "qm", "f", "p", "cv"}));
    QCOMPARE(a.at(1).mid(0, 3), QByteArrayList({"forcamed", "tratamentos", "3"}));
    COMPARE_FIELD(a.at(1).at(3), 178.17125000000004);
    COMPARE_FIELD(a.at(1).at(5), 8.1070766360668447);
    QCOMPARE(a.at(2).mid(0, 3), QByteArrayList({"forcamed", "blocos", "5"}));
    COMPARE_FIELD(a.at(2).at(3), 192.25208333333336);
    COMPARE_FIELD(a.at(2).at(5), 5.2486662344014841);
    QVERIFY(std::fabs(numberOf(a.at(2).at(6)) - 0.0055317374532760219) < 1e-6);
    QCOMPARE(a.at(2).at(7), QByteArray());
    QCOMPARE(a.at(3).mid(0, 3), QByteArrayList({"forcamed", "residuo", "15"}));
    COMPARE_FIELD(a.at(3).at(3), 109.88624999999999);
    COMPARE_FIELD(a.at(3).at(7), 3.0141847045688763);
    QCOMPARE(a.at(4).mid(0, 3), QByteArrayList({"forcamed", "total", "23"}));
    COMPARE_FIELD(a.at(4).at(3), 480.30958333333336);
    // The decimal comma, never a point.
    QVERIFY(!contents(anova).contains('.'));

    const QList<QByteArrayList> m = rowsOf(r.out, ';');
    QCOMPARE(m.size(), 5);
    QCOMPARE(m.at(1).at(1), QByteArray("8500"));
    QCOMPARE(m.at(4).at(1), QByteArray("9100"));
    QCOMPARE(m.at(4).at(5), QByteArray("b"));
}

// The runs of a datalogger file analysed as analisar does; runs of the file outside the design
// are not compared.
void TestCompareBatch::fromTheDataFile()
{
    const QString design = m_dir.filePath(QStringLiteral("exemplo.csv"));
    put(design, "ensaio,tratamento\n1,A\n2,B\n3,A\n4,B\n");
    const Run all = BatchProcess::run(QStringList{"comparar", kExample, "--delineamento", design,
                                                  "--indices", "forcamed,velmed"} +
                                      kParameters);
    QVERIFY2(all.exitCode == 0, qPrintable(all.err));
    // "-": the design from standard input, as the data file may come.
    const Run piped = BatchProcess::runRedirected(
        QStringList{"comparar", kExample, "--delineamento", "-", "--indices", "forcamed,velmed"} +
            kParameters,
        design, QString());
    QVERIFY2(piped.exitCode == 0, qPrintable(piped.err));
    QCOMPARE(piped.out, all.out);
    // Standard input gives one of the two.
    const Run both = BatchProcess::runRedirected(
        QStringList{"comparar", "-", "--delineamento", "-"} + kParameters, kExample, QString());
    QCOMPARE(both.exitCode, 2);
    QVERIFY2(both.err.contains(QStringLiteral("não podem vir os dois da entrada padrão")),
             qPrintable(both.err));
    const QList<QByteArrayList> m = rowsOf(all.out);
    QCOMPARE(m.size(), 5);
    QCOMPARE(m.at(1).at(0), QByteArray("forcamed"));
    QCOMPARE(m.at(3).at(0), QByteArray("velmed"));
    QCOMPARE(m.at(1).at(2), QByteArray("2"));

    // Run 4 analysed but not designed: A has 1 and 3, B only 2, and is left short.
    put(design, "ensaio,tratamento\n1,A\n2,B\n3,A\n");
    const Run short_ = BatchProcess::run(
        QStringList{"comparar", kExample, "--delineamento", design, "--indices", "forcamed"} +
        kParameters);
    QCOMPARE(short_.exitCode, 1);
    QVERIFY2(short_.err.contains(QLatin1String("forcamed")), qPrintable(short_.err));
    QVERIFY(short_.out.isEmpty());
}

void TestCompareBatch::exitCodes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("out"); // what the means start with; "-" nothing
    const QString p = QStringLiteral("@plants");
    QTest::newRow("one index analysed, one not")
        << QStringList{"comparar", "--sessao", p, "--indices", "patrtd,forcamed"} << 0
        << "O índice patrtd não foi comparado"
        << "indice,tratamento,n,media,dp,letras\nforcamed,trt2";
    QTest::newRow("no index analysed")
        << QStringList{"comparar", "--sessao", p, "--indices", "patrtd,patrde"} << 1
        << "Nenhum índice pôde ser comparado."
        << "-";
    QTest::newRow("a session without a design")
        << QStringList{"comparar", "--sessao", "@undesigned"} << 1 << "não tem delineamento"
        << "-";
    QTest::newRow("unknown index") << QStringList{"comparar", "--sessao", p, "--indices", "x"} << 2
                                   << "Índice desconhecido em --indices: \"x\""
                                   << "-";
    QTest::newRow("the run number is no index")
        << QStringList{"comparar", "--sessao", p, "--indices", "ensaio"} << 2
        << "Índice desconhecido"
        << "-";
    QTest::newRow("alpha 1") << QStringList{"comparar", "--sessao", p, "--alfa", "1"} << 2
                             << "(--alfa)"
                             << "-";
    QTest::newRow("alpha with a comma")
        << QStringList{"comparar", "--sessao", p, "--indices", "forcamed", "--alfa", "0,01"} << 0
        << ""
        << "indice,";
    QTest::newRow("no design") << QStringList{"comparar", kExample} + kParameters << 2
                               << "Falta a opção --delineamento"
                               << "-";
    QTest::newRow("parameters beside the session")
        << QStringList{"comparar", "--sessao", p, "--largura", "3"} << 2
        << "A opção --largura não se combina com --sessao."
        << "-";
    QTest::newRow("bad separator")
        << QStringList{"comparar", "--sessao", p, "--separador", "|"} << 2 << "Separador inválido"
        << "-";
    QTest::newRow("a session that is not there")
        << QStringList{"comparar", "--sessao", "/nao/existe.tarvek"} << 1
        << "Não foi possível abrir a sessão"
        << "-";
}

void TestCompareBatch::exitCodes()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    QFETCH(QString, out);
    arguments.replaceInStrings(QStringLiteral("@plants"), m_plants);
    arguments.replaceInStrings(QStringLiteral("@undesigned"), m_undesigned);
    const Run r = BatchProcess::run(arguments);
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(r.err.contains(said), qPrintable(r.err));
    if (out == QLatin1String("-"))
        QVERIFY(r.out.isEmpty());
    else
        QVERIFY2(r.out.startsWith(out.toUtf8()), r.out.constData());
}

void TestCompareBatch::designCsvErrors_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("said");
    QTest::newRow("empty file") << QByteArray() << "d.csv, linha 1: falta o cabeçalho";
    QTest::newRow("no header") << QByteArray("1,A\n2,B\n") << "d.csv, linha 1: falta o cabeçalho";
    QTest::newRow("another header") << QByteArray("ensaio,grupo\n1,A\n")
                                    << "d.csv, linha 1: falta o cabeçalho "
                                       "ensaio,tratamento ou ensaio,tratamento,bloco";
    QTest::newRow("run not analysed")
        << QByteArray("ensaio,tratamento\n1,A\n\n45,B\n")
        << "d.csv, linha 4: o ensaio 45 não está entre os ensaios analisados.";
    QTest::newRow("run repeated") << QByteArray("ensaio,tratamento\n1,A\n2,B\n1,B\n")
                                  << "d.csv, linha 4: o ensaio 1 já está na linha 2";
    QTest::newRow("empty treatment") << QByteArray("ensaio,tratamento\n1,A\n2,\"\"\n")
                                     << "d.csv, linha 3: o tratamento do ensaio 2 está vazio";
    QTest::newRow("empty block") << QByteArray("ensaio;tratamento;bloco\n1;A;I\n2;B; \n")
                                 << "d.csv, linha 3: o bloco do ensaio 2 está vazio";
    QTest::newRow("run not a number") << QByteArray("ensaio,tratamento\r\n1x,A\r\n")
                                      << "d.csv, linha 2: o ensaio \"1x\" não é um número";
    QTest::newRow("run out of range") << QByteArray("ensaio,tratamento\n5000,A\n")
                                      << "d.csv, linha 2: o ensaio \"5000\" não é um número de "
                                         "ensaio de 0 a 4999";
    QTest::newRow("too many fields") << QByteArray("ensaio,tratamento\n1,A,I\n")
                                     << "d.csv, linha 2: 3 campos, e o cabeçalho tem 2";
    QTest::newRow("too few fields") << QByteArray("ensaio;tratamento;bloco\n1;A\n")
                                    << "d.csv, linha 2: 2 campos, e o cabeçalho tem 3";
    QTest::newRow("quote not closed") << QByteArray("ensaio,tratamento\n1,\"A\n2,B\n")
                                      << "d.csv, linha 2: aspas abertas e não fechadas";
    QTest::newRow("quote inside a field")
        << QByteArray("ensaio,tratamento\n1,A\"B\n") << "d.csv, linha 2: aspas no meio de um campo";
    QTest::newRow("text after the quotes")
        << QByteArray("ensaio,tratamento\n1,\"A\"B\n") << "d.csv, linha 2: texto depois das aspas";
    QTest::newRow("control character") << QByteArray("ensaio,tratamento\n1,A\x1b[31m\n")
                                       << "d.csv, linha 2: um campo contém um caractere de "
                                          "controle (U+001B)";
    QTest::newRow("not UTF-8") << QByteArray("ensaio,tratamento\n1,A\xe7\xe3o\n")
                               << "d.csv, linha 2: o texto não está em UTF-8";
}

void TestCompareBatch::designCsvErrors()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, said);
    const QString design = m_dir.filePath(QStringLiteral("d.csv"));
    put(design, csv);
    const Run r = BatchProcess::run({"comparar", "--sessao", m_plants, "--delineamento", design});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(said), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
}

void TestCompareBatch::outputsWholeOrNotAtAll()
{
    const QString means = m_dir.filePath(QStringLiteral("nada.csv"));
    // A folder that is not there: the ANOVA cannot be written, and nor are the means.
    Run r = BatchProcess::run({"comparar", "--sessao", m_plants, "--saida", means, "--anova",
                               m_dir.filePath(QStringLiteral("nao/existe.csv"))});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("Não foi possível gravar")), qPrintable(r.err));
    QVERIFY(!QFile::exists(means));
    QVERIFY(r.out.isEmpty());

    // Every output through the clash check, the design CSV an input.
    const QString design = m_dir.filePath(QStringLiteral("clash.csv"));
    put(design, "ensaio,tratamento\n1,A\n2,A\n11,B\n12,B\n");
    r = BatchProcess::run(
        {"comparar", "--sessao", m_plants, "--delineamento", design, "--pressupostos", design});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(contents(design), QByteArray("ensaio,tratamento\n1,A\n2,A\n11,B\n12,B\n"));
    r = BatchProcess::run({"comparar", "--sessao", m_plants, "--saida", means, "--anova", means});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(!QFile::exists(means));
    r = BatchProcess::run({"comparar", "--sessao", m_plants, "--anova", m_plants});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(!contents(m_plants).startsWith("indice"));
}

// A pipe nobody writes is refused before anything is read; a folder and a missing file say so.
void TestCompareBatch::designThatIsNoPlainFile()
{
    const QString fifo = m_dir.filePath(QStringLiteral("pipe.csv"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const std::pair<QString, QString> cases[] = {
        {fifo, QStringLiteral("não é um arquivo comum")},
        {m_dir.path(),
         QStringLiteral("Não foi possível ler o delineamento %1: é uma pasta.").arg(m_dir.path())},
        {m_dir.filePath(QStringLiteral("falta.csv")), QStringLiteral("não existe")},
    };
    for (const auto &[path, said] : cases) {
        const Run r = BatchProcess::run({"comparar", "--sessao", m_plants, "--delineamento", path});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(said), qPrintable(r.err));
    }

    // A design the user may not read (as an unprivileged user: ctest runs this test so).
    if (permissionsIgnored())
        QSKIP(permissionsIgnored());
    const QString closed = m_dir.filePath(QStringLiteral("fechado.csv"));
    put(closed, "ensaio,tratamento\n1,A\n");
    QVERIFY(QFile::setPermissions(closed, QFile::WriteOwner));
    const Run r = BatchProcess::run({"comparar", "--sessao", m_plants, "--delineamento", closed});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("Não foi possível ler o delineamento %1: sem permissão "
                                           "de leitura.")
                                .arg(closed)),
             qPrintable(r.err));
}

// The fit over the runs against the core's on the same points: the mean speed is the run
// number, the mean force PlantGrowth's weight.
void TestCompareBatch::regression()
{
    const QVector<ComparisonObservation> plants = trials::plantGrowth();
    std::vector<double> x;
    std::vector<double> y;
    for (const ComparisonObservation &o : plants) {
        x.push_back(o.run);
        y.push_back(*o.value);
    }
    const Run r =
        BatchProcess::run({"regressao", "--sessao", m_plants, "--x", "velmed", "--y", "forcamed"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QList<QByteArrayList> rows = rowsOf(r.out);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0), QByteArrayList({"grau", "a", "b", "c", "r2", "n", "motivo"}));
    for (const int degree : {1, 2}) {
        const RegressionFit fit = Regression::fit(x, y, degree);
        QVERIFY(fit.ok());
        const QByteArrayList &row = rows.at(degree);
        QCOMPARE(row.size(), 7);
        QCOMPARE(row.at(0), QByteArray::number(degree));
        COMPARE_FIELD(row.at(1), fit.a);
        COMPARE_FIELD(row.at(2), fit.b);
        if (degree == 1)
            QCOMPARE(row.at(3), QByteArray());
        else
            COMPARE_FIELD(row.at(3), fit.c);
        COMPARE_FIELD(row.at(4), fit.rSquared);
        QCOMPARE(row.at(5), QByteArray("30"));
        QCOMPARE(row.at(6), QByteArray());
    }

    // --ensaios beside --sessao: those runs only.
    const Run some = BatchProcess::run({"regressao", "--sessao", m_plants, "--x", "velmed", "--y",
                                        "forcamed", "--ensaios", "1,2,3,4,5"});
    QCOMPARE(some.exitCode, 0);
    QCOMPARE(rowsOf(some.out).at(1).at(5), QByteArray("5"));

    // From the data file, to a file.
    const QString out = m_dir.filePath(QStringLiteral("regressao.csv"));
    const Run file = BatchProcess::run(
        QStringList{"regressao", kExample, "--x", "velmed", "--y", "forcamed", "--saida", out} +
        kParameters);
    QVERIFY2(file.exitCode == 0, qPrintable(file.err));
    QVERIFY(file.out.isEmpty());
    const QList<QByteArrayList> fromFile = rowsOf(contents(out));
    QCOMPARE(fromFile.size(), 3);
    QCOMPARE(fromFile.at(1).at(5), QByteArray("4"));
}

void TestCompareBatch::regressionExitCodes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said");
    const QString p = QStringLiteral("@plants");
    // The plot length is the same on every run: no line through it.
    QTest::newRow("no fit") << QStringList{"regressao",   "--sessao", p,         "--x",
                                           "comprimento", "--y",      "forcamed"}
                            << 1 << "Nenhum ajuste pôde ser feito.";
    QTest::newRow("only the line")
        << QStringList{"regressao", "--sessao", p,           "--x",  "velmed",
                       "--y",       "forcamed", "--ensaios", "1,2,3"}
        << 0 << "O ajuste de grau 2 não pôde ser feito";
    QTest::newRow("no x") << QStringList{"regressao", "--sessao", p, "--y", "forcamed"} << 2
                          << "Falta a opção --x.";
    QTest::newRow("unknown y") << QStringList{"regressao", "--sessao", p,     "--x",
                                              "velmed",    "--y",      "peso"}
                               << 2 << "Índice desconhecido em --y: \"peso\"";
    QTest::newRow("run not analysed")
        << QStringList{"regressao", "--sessao", p,           "--x", "velmed",
                       "--y",       "forcamed", "--ensaios", "1,77"}
        << 1 << "O ensaio \"77\" de --ensaios não está entre os ensaios analisados";
    QTest::newRow("run not in the file")
        << QStringList{"regressao", kExample,   "--x",       "velmed",
                       "--y",       "forcamed", "--ensaios", "9"} +
               kParameters
        << 1 << "9";
}

void TestCompareBatch::regressionExitCodes()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    arguments.replaceInStrings(QStringLiteral("@plants"), m_plants);
    const Run r = BatchProcess::run(arguments);
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(r.err.contains(said), qPrintable(r.err));
    if (exitCode != 0)
        QVERIFY(r.out.isEmpty());
}

QTEST_GUILESS_MAIN(TestCompareBatch)
#include "tst_comparebatch.moc"
