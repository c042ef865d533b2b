// SPDX-License-Identifier: GPL-3.0-or-later
// tarvek-batch analisar, run as a program: the CSV, the empty fields, the run choice and
// the exit codes, with nothing on stdout when it fails.

#include "common/batchprocess.h"

#include <QtTest>

#include <QTemporaryDir>

namespace
{

const QString kExample = QStringLiteral(TARVEK_EXAMPLES "/ensaio-exemplo.dat");
const QString kRepeated = QStringLiteral(TARVEK_TEST_DATA "/analysis/repetidos.dat");
const QString kDivisions = QStringLiteral(TARVEK_TEST_DATA "/analysis/divisoes.dat");

const QStringList kParameters{QStringLiteral("--perimetrord"), QStringLiteral("3,2"),
                              QStringLiteral("--perimetrort"), QStringLiteral("4.1"),
                              QStringLiteral("--comprimento"), QStringLiteral("50"),
                              QStringLiteral("--largura"),     QStringLiteral("3"),
                              QStringLiteral("--eficiencia"),  QStringLiteral("80"),
                              QStringLiteral("--frequencia"),  QStringLiteral("5")};

using Run = BatchProcess::Result;

Run batch(const QStringList &arguments)
{
    return BatchProcess::run(QStringList{QStringLiteral("analisar")} + arguments);
}

// `option value` replaced (or removed when value is null) in the parameters.
QStringList parametersWith(const QString &option, const QString &value)
{
    QStringList list = kParameters;
    const int i = list.indexOf(option);
    if (value.isNull())
        list.remove(i, 2);
    else
        list[i + 1] = value;
    return list;
}

// The CSV as rows of fields, and one field by column name.
struct Csv {
    QList<QByteArray> header;
    QList<QList<QByteArray>> rows;

    explicit Csv(const QByteArray &text)
    {
        QList<QByteArray> lines = text.split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        if (lines.isEmpty())
            return;
        header = lines.takeFirst().split(',');
        for (const QByteArray &line : lines)
            rows << fields(line);
    }
    // A line's fields; a quoted one may hold commas and doubled quotes.
    static QList<QByteArray> fields(const QByteArray &line)
    {
        QList<QByteArray> out{QByteArray()};
        bool quoted = false;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const char c = line.at(i);
            if (quoted && c == '"' && i + 1 < line.size() && line.at(i + 1) == '"') {
                out.last() += '"';
                ++i;
            } else if (c == '"') {
                quoted = !quoted;
            } else if (c == ',' && !quoted) {
                out << QByteArray();
            } else {
                out.last() += c;
            }
        }
        return out;
    }
    QByteArray field(int row, const char *column) const
    {
        return rows.at(row).value(header.indexOf(column), "<missing column>");
    }
};

} // namespace

class TestAnalyseBatch : public QObject
{
    Q_OBJECT

private slots:
    void everyRun();
    void workedExample();
    void emptyWhereNotComputed();
    void chosenRuns_data();
    void chosenRuns();
    void decimalSeparators();
    void optionalParameters();
    void chosenColumns();
    void columnList();
    void semicolons();
    void inputErrors_data();
    void inputErrors();
    void usageErrors_data();
    void usageErrors();
    void help();
    void stretch();
    void stretchKeepsNothing();
    void outputFile();
    void outputFileFails();
    void slipBand_data();
    void slipBand();
    void badOptions_data();
    void badOptions();
    void radarTolerance();
    void bandKeptInTheSession();

private:
    QTemporaryDir m_dir;
};

void TestAnalyseBatch::everyRun()
{
    const Run run = batch(QStringList{kExample} + kParameters);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QStringLiteral("674 registros importados de 4 ensaios.\n"));
    QVERIFY(run.out.endsWith('\n'));
    const Csv csv(run.out);
    QCOMPARE(csv.header.join(','),
             QByteArray("ensaio,nmostras,somacol1,ultimacol1,somaforca,somacomb,somavel,"
                        "somapulsosrde,somapulsosrdd,somapulsosrte,somapulsosrtd,somapot,forcamin,"
                        "forcamax,velmin,velmax,potmin,potmax,perimetrord,perimetrort,comprimento,"
                        "frequencia,tempoensaio,consumohora,capacidade,consumoarea,ritmo,velmed,"
                        "forcamed,potmed,distrtd,distrte,distrdd,distrde,patrtd,patrte,patrdd,"
                        "patrde,largura,eficiencia,tracaomin,tracaomed,tracaomax,trabalho,"
                        "energiaarea,consumoespecifico,rendimentocombustivel,consumoparcela,"
                        "capacidadeteorica,distradar,desvioradar,patdianteiro,pattraseiro,avanco,"
                        "velsd,forcasd,potsd,velcv,forcacv,potcv,consumoespecificomassa,"
                        "tracaopeso,custoarea,avisos,lamprde,lamprdd,lamprte,lamprtd,"
                        "faixapatinagem,patradarrde,patradarrdd,patradarrte,patradarrtd,"
                        "trechoinicio,trechofim"));
    QCOMPARE(csv.rows.size(), 4);
    // Without the optional parameters their indices are empty; runs 1 and 4 of the sample raise
    // no warning, runs 2 and 3 only that their front wheels lag the rear by more than 5 %; the
    // runs are analysed whole.
    const QList<QByteArray> empty{"consumoespecificomassa", "tracaopeso", "custoarea", "avisos",
                                  "trechoinicio",           "trechofim"};
    QCOMPARE(csv.field(1, "avisos"),
             QByteArray("O avanço dianteiro é -5,8 %, fora da faixa de -5 % a +10 %: confira os "
                        "perímetros dos rodados."));
    QVERIFY(csv.field(2, "avisos").startsWith("O avanço dianteiro é -8,9 %"));
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(csv.rows.at(i).size(), csv.header.size());
        QCOMPARE(csv.field(i, "ensaio"), QByteArray::number(i + 1));
        QCOMPARE(csv.field(i, "perimetrord"), QByteArray("3.2"));
        QCOMPARE(csv.field(i, "perimetrort"), QByteArray("4.1"));
        QCOMPARE(csv.field(i, "frequencia"), QByteArray("5"));
        for (int c = 0; c < csv.header.size(); ++c) {
            const bool warned = (i == 1 || i == 2) && csv.header.at(c) == "avisos";
            QCOMPARE(csv.rows.at(i).at(c).isEmpty(), !warned && empty.contains(csv.header.at(c)));
        }
    }
    QCOMPARE(csv.field(0, "nmostras"), QByteArray("179"));
    QCOMPARE(csv.field(0, "tempoensaio"), QByteArray("35.8")); // 179 records at 5 Hz
}

void TestAnalyseBatch::workedExample()
{
    // 50 records of 1000 kgf at 2 m/s with 4 mL each; rear-right counts adding up to 780.
    const QString path = m_dir.filePath(QStringLiteral("exemplo-50.dat"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    for (int i = 0; i < 50; ++i)
        file.write(QByteArray("1,0,0,1000,4,2,0,0,0,") + (i < 40 ? "16" : "14") + ",7\n");
    file.close();
    const Run run = batch(QStringList{path} +
                          parametersWith(QStringLiteral("--perimetrort"), QStringLiteral("4")));
    QCOMPARE(run.exitCode, 0);
    const Csv csv(run.out);
    QCOMPARE(csv.rows.size(), 1);
    QCOMPARE(csv.field(0, "ensaio"), QByteArray("7"));
    QCOMPARE(csv.field(0, "velmed"), QByteArray("7.2"));
    QCOMPARE(csv.field(0, "forcamed"), QByteArray("1000"));
    QCOMPARE(csv.field(0, "tempoensaio"), QByteArray("10"));
    QCOMPARE(csv.field(0, "consumohora"), QByteArray("72"));
    // Each formula as written: (7.2) * (80 / 100 * 3) / 10 is not 1.728 in the last digit.
    QCOMPARE(csv.field(0, "capacidade"), QByteArray("1.7280000000000004"));
    QCOMPARE(csv.field(0, "consumoarea"), QByteArray("41.66666666666666"));
    QCOMPARE(csv.field(0, "ritmo"), QByteArray("0.5787037037037036"));
    QCOMPARE(csv.field(0, "distrtd"), QByteArray("52"));
    QCOMPARE(csv.field(0, "patrtd"), QByteArray("3.8461538461538463"));
    QCOMPARE(csv.field(0, "distrdd"), QByteArray("0"));
    QCOMPARE(csv.field(0, "patrdd"), QByteArray(""));
}

void TestAnalyseBatch::emptyWhereNotComputed()
{
    QStringList parameters = parametersWith(QStringLiteral("--eficiencia"), QStringLiteral("0"));
    parameters[parameters.indexOf(QStringLiteral("--perimetrord")) + 1] = QStringLiteral("0");
    const Run run =
        batch(QStringList{kExample, QStringLiteral("--ensaios"), QStringLiteral("2")} + parameters);
    QCOMPARE(run.exitCode, 0);
    const Csv csv(run.out);
    QCOMPARE(csv.rows.size(), 1);
    QCOMPARE(csv.field(0, "capacidade"), QByteArray("0"));
    QCOMPARE(csv.field(0, "consumoarea"), QByteArray(""));
    QCOMPARE(csv.field(0, "ritmo"), QByteArray(""));
    QCOMPARE(csv.field(0, "distrdd"), QByteArray("0"));
    QCOMPARE(csv.field(0, "distrde"), QByteArray("0"));
    QCOMPARE(csv.field(0, "patrdd"), QByteArray(""));
    QCOMPARE(csv.field(0, "patrde"), QByteArray(""));
    QVERIFY(!csv.field(0, "patrtd").isEmpty());
    QVERIFY(!csv.field(0, "consumohora").isEmpty());
}

void TestAnalyseBatch::chosenRuns_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("ensaios"); // null: option absent
    QTest::addColumn<QByteArray>("runs");
    QTest::newRow("every entry in list order") << kExample << QString() << QByteArray("1 2 3 4");
    QTest::newRow("in the order named") << kExample << "3,1" << QByteArray("3 1");
    QTest::newRow("blanks and leading zeros") << kExample << " 04 , 2" << QByteArray("4 2");
    QTest::newRow("every entry, a repeated run twice")
        << kRepeated << QString() << QByteArray("1 2 1");
    QTest::newRow("a run listed twice named twice") << kRepeated << "1,2,1" << QByteArray("1 2 1");
}

void TestAnalyseBatch::chosenRuns()
{
    QFETCH(QString, file);
    QFETCH(QString, ensaios);
    QFETCH(QByteArray, runs);
    QStringList arguments{file};
    if (!ensaios.isNull())
        arguments << QStringLiteral("--ensaios") << ensaios;
    const Run run = batch(arguments + kParameters);
    QCOMPARE(run.exitCode, 0);
    const Csv csv(run.out);
    QList<QByteArray> shown;
    for (int i = 0; i < csv.rows.size(); ++i)
        shown << csv.field(i, "ensaio");
    QCOMPARE(shown.join(' '), runs);
}

void TestAnalyseBatch::decimalSeparators()
{
    const Run comma = batch(QStringList{kExample} + kParameters);
    QStringList points = kParameters;
    points.replaceInStrings(QStringLiteral(","), QStringLiteral("."));
    const Run point = batch(QStringList{kExample} + points);
    QCOMPARE(comma.exitCode, 0);
    QCOMPARE(point.exitCode, 0);
    QCOMPARE(point.out, comma.out);
}

void TestAnalyseBatch::optionalParameters()
{
    // Comma or point decimals, as the six parameters.
    const Run run =
        batch(QStringList{kExample, QStringLiteral("--ensaios"), QStringLiteral("1"),
                          QStringLiteral("--densidade"), QStringLiteral("0,84"),
                          QStringLiteral("--massa"), QStringLiteral("5200"),
                          QStringLiteral("--preco-combustivel"), QStringLiteral("6.20")} +
              kParameters);
    QCOMPARE(run.exitCode, 0);
    const Csv csv(run.out);
    const double consumoespecifico = csv.field(0, "consumoespecifico").toDouble();
    QCOMPARE(csv.field(0, "consumoespecificomassa").toDouble(), consumoespecifico * 0.84 * 1000);
    QCOMPARE(csv.field(0, "tracaopeso").toDouble(), csv.field(0, "forcamed").toDouble() / 5200);
    QCOMPARE(csv.field(0, "custoarea").toDouble(), csv.field(0, "consumoarea").toDouble() * 6.2);
    QCOMPARE(csv.field(0, "largura"), QByteArray("3"));
    QCOMPARE(csv.field(0, "eficiencia"), QByteArray("80"));
    // Run 1 of the sample: 179 records, 5.04 km/h, 1539 kgf; the spreads against a spreadsheet.
    QVERIFY(qAbs(csv.field(0, "velsd").toDouble() - 0.189103928848914) < 1e-12);
    QVERIFY(qAbs(csv.field(0, "forcasd").toDouble() - 119.642200425493) < 1e-9);

    const Run wrong = batch(
        QStringList{kExample, QStringLiteral("--massa"), QStringLiteral("cinco")} + kParameters);
    // A malformed value is the command line's fault: exit 2, with the usage line.
    QCOMPARE(wrong.exitCode, 2);
    QCOMPARE(wrong.out, QByteArray());
    QCOMPARE(wrong.err.split(QLatin1Char('\n')).first(),
             QStringLiteral("tarvek-batch: Informe um valor numérico para a massa do trator "
                            "(--massa)."));
}

void TestAnalyseBatch::chosenColumns()
{
    const Run run = batch(QStringList{kExample, QStringLiteral("--colunas"),
                                      QStringLiteral("velmed,ensaio,avisos,velsd")} +
                          kParameters);
    QCOMPARE(run.exitCode, 0);
    const Csv csv(run.out);
    QCOMPARE(csv.header, (QList<QByteArray>{"velmed", "ensaio", "avisos", "velsd"}));
    QCOMPARE(csv.rows.size(), 4);
    const Csv all(batch(QStringList{kExample} + kParameters).out);
    for (int i = 0; i < 4; ++i) {
        for (const char *column : {"velmed", "ensaio", "avisos", "velsd"})
            QCOMPARE(csv.field(i, column), all.field(i, column));
    }

    const Run unknown = batch(
        QStringList{kExample, QStringLiteral("--colunas"), QStringLiteral("ensaio,velocidade")} +
        kParameters);
    QCOMPARE(unknown.exitCode, 2);
    QCOMPARE(unknown.out, QByteArray());
    QVERIFY(unknown.err.startsWith(QStringLiteral("tarvek-batch: Coluna desconhecida em --colunas: "
                                                  "\"velocidade\"")));
}

void TestAnalyseBatch::columnList()
{
    // No data file needed.
    const Run run = batch({QStringLiteral("--colunas"), QStringLiteral("?")});
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = QString::fromUtf8(run.out).trimmed().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), Csv(batch(QStringList{kExample} + kParameters).out).header.size());
    QCOMPARE(lines.first(), QStringLiteral("ensaio\tEnsaio"));
    QVERIFY(lines.contains(QStringLiteral("consumoespecificomassa (g/kWh)\tConsumo específico "
                                          "(massa)")));
    QVERIFY(lines.contains(QStringLiteral("velmed (km/h)\tVelocidade média")));
    QVERIFY(lines.contains(QStringLiteral("avisos\tAvisos")));
    QCOMPARE(lines.last(), QStringLiteral("trechofim (s)\tFim do trecho"));
}

void TestAnalyseBatch::semicolons()
{
    const QByteArray points = batch(QStringList{kExample} + kParameters).out;
    const Run run = batch(
        QStringList{kExample, QStringLiteral("--separador"), QStringLiteral(";")} + kParameters);
    QCOMPARE(run.exitCode, 0);
    // The same fields, ';' between them and a decimal comma in the numbers; the warnings' texts
    // as they are, unquoted (they hold no ';').
    QByteArray expected;
    for (const QByteArray &line : points.split('\n')) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> header = Csv::fields(points.left(points.indexOf('\n')));
        QList<QByteArray> fields = Csv::fields(line);
        for (int c = 0; c < fields.size(); ++c) {
            if (header.at(c) != "avisos")
                fields[c].replace('.', ',');
        }
        expected += fields.join(';') + '\n';
    }
    QCOMPARE(run.out, expected);
    QVERIFY(run.out.contains("ensaio;nmostras;"));
    QVERIFY(run.out.contains(";35,8;")); // the test time of run 1

    const Run wrong = batch(
        QStringList{kExample, QStringLiteral("--separador"), QStringLiteral("tab")} + kParameters);
    QCOMPARE(wrong.exitCode, 2);
}

void TestAnalyseBatch::inputErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("run not listed")
        << (QStringList{kExample, QStringLiteral("--ensaios"), QStringLiteral("1,7")} + kParameters)
        << "O ensaio 7 não está na lista de ensaios do arquivo.";
    QTest::newRow("leading run 0 is not a run")
        << (QStringList{kRepeated, QStringLiteral("--ensaios=0")} + kParameters)
        << "O ensaio 0 não está na lista de ensaios do arquivo: os registros do ensaio 0 no início "
           "do arquivo não formam um ensaio.";
    QTest::newRow("listed once, named twice")
        << (QStringList{kRepeated, QStringLiteral("--ensaios=2,1,2")} + kParameters)
        << "O ensaio 2 aparece 1 vez na lista de ensaios do arquivo; não pode ser analisado 2 "
           "vezes.";
    QTest::newRow("listed twice, named three times")
        << (QStringList{kRepeated, QStringLiteral("--ensaios=1,1,1")} + kParameters)
        << "O ensaio 1 aparece 2 vezes na lista de ensaios do arquivo; não pode ser analisado 3 "
           "vezes.";
    QTest::newRow("last column 1 zero")
        << (QStringList{kDivisions, QStringLiteral("--ensaios=1,2")} + kParameters)
        << "O ensaio 2 não pode ser analisado: a coluna 1 do último registro é zero.";
    QTest::newRow("every run: stops at the first refused")
        << (QStringList{kDivisions} + kParameters)
        << "O ensaio 2 não pode ser analisado: a coluna 1 do último "
           "registro é zero.";
    QTest::newRow("test time zero, named")
        << (QStringList{kDivisions, QStringLiteral("--ensaios=3")} + kParameters)
        << "O ensaio 3 não pode ser analisado: o tempo de ensaio é zero.";
    QTest::newRow("missing file")
        << (QStringList{m_dir.filePath(QStringLiteral("nao-existe.dat"))} + kParameters)
        << QString(); // the reader's own message
}

void TestAnalyseBatch::inputErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Run run = batch(arguments);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    QVERIFY(run.err.endsWith(QLatin1Char('\n')));
    if (!message.isEmpty())
        QCOMPARE(run.err.trimmed().split(QLatin1Char('\n')).last(),
                 QStringLiteral("tarvek-batch: ") + message);
    else
        QVERIFY(run.err.contains(QStringLiteral("nao-existe.dat")));
}

void TestAnalyseBatch::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown option")
        << (QStringList{kExample, QStringLiteral("--bogus")} + kParameters)
        << "Opção desconhecida: --bogus.";
    QTest::newRow("no file") << kParameters << "Falta o arquivo do datalogger.";
    QTest::newRow("two files") << (QStringList{kExample, kExample} + kParameters)
                               << "Argumento a mais: " + kExample;
    QTest::newRow("option without value")
        << (QStringList{kExample} + kParameters + QStringList{QStringLiteral("--saida")})
        << "Falta o valor da opção --saida.";
    // A parameter or a name that is malformed, missing or out of range is the command line's
    // fault, found before the file is read.
    QTest::newRow("run name not a number")
        << (QStringList{kExample, QStringLiteral("--ensaios=1,x")} + kParameters)
        << "Número de ensaio inválido em --ensaios: \"x\".";
    QTest::newRow("empty run name")
        << (QStringList{kExample, QStringLiteral("--ensaios=1,,2")} + kParameters)
        << "Número de ensaio inválido em --ensaios: \"\".";
    QTest::newRow("missing parameter")
        << (QStringList{kExample} + parametersWith(QStringLiteral("--frequencia"), QString()))
        << "Informe a frequência de trabalho do sistema de aquisição de dados (--frequencia).";
    QTest::newRow("empty parameter")
        << (QStringList{kExample} + parametersWith(QStringLiteral("--perimetrord"), QString("")))
        << "Informe o perímetro dos rodados dianteiros (--perimetrord).";
    QTest::newRow("lone minus")
        << (QStringList{kExample} + parametersWith(QStringLiteral("--largura"), QString("-")))
        << "Informe um valor numérico para a largura de trabalho do implemento/máquina "
           "(--largura).";
    QTest::newRow("two separators")
        << (QStringList{kExample} + parametersWith(QStringLiteral("--comprimento"), "1.000,5"))
        << "Informe um valor numérico para o comprimento da parcela experimental (--comprimento).";
    QTest::newRow("letters")
        << (QStringList{kExample} + parametersWith(QStringLiteral("--eficiencia"), "oitenta"))
        << "Informe um valor numérico para a eficiência de campo da operação (--eficiencia).";
    QTest::newRow("stretch ending at its start")
        << (QStringList{kExample, QStringLiteral("--trecho"), QStringLiteral("5:5")} + kParameters)
        << "Trecho inválido em --trecho: \"5:5\" (INICIO:FIM em segundos, INICIO ≥ 0, FIM > "
           "INICIO ou vazio).";
    QTest::newRow("stretch ending before its start")
        << (QStringList{kExample, QStringLiteral("--trecho=6:5")} + kParameters)
        << "Trecho inválido em --trecho: \"6:5\" (INICIO:FIM em segundos, INICIO ≥ 0, FIM > "
           "INICIO ou vazio).";
    QTest::newRow("stretch before the run")
        << (QStringList{kExample, QStringLiteral("--trecho=-1:5")} + kParameters)
        << "Trecho inválido em --trecho: \"-1:5\" (INICIO:FIM em segundos, INICIO ≥ 0, FIM > "
           "INICIO ou vazio).";
    QTest::newRow("stretch without colon")
        << (QStringList{kExample, QStringLiteral("--trecho=5")} + kParameters)
        << "Trecho inválido em --trecho: \"5\" (INICIO:FIM em segundos, INICIO ≥ 0, FIM > "
           "INICIO ou vazio).";
    QTest::newRow("stretch of a saved session")
        << QStringList{QStringLiteral("--sessao"), QStringLiteral("s.tarvek"),
                       QStringLiteral("--trecho=1:")}
        << "A opção --trecho não se combina com --sessao.";
    QTest::newRow("stretch of standard input")
        << (QStringList{QStringLiteral("-"), QStringLiteral("--trecho=5:")} + kParameters)
        << "--trecho precisa de um arquivo: a entrada padrão não pode ser lida de novo.";
    QTest::newRow("frequency rounds to 0")
        << (QStringList{kExample} + parametersWith(QStringLiteral("--frequencia"), "0,5"))
        << "Informe uma frequência de aquisição entre 1 e 32767 (--frequencia).";
    QTest::newRow("frequency too large")
        << (QStringList{kExample} + parametersWith(QStringLiteral("--frequencia"), "40000"))
        << "Informe uma frequência de aquisição entre 1 e 32767 (--frequencia).";
    QTest::newRow("negative width")
        << (QStringList{kExample} + parametersWith(QStringLiteral("--largura"), "-3"))
        << "Informe um valor não negativo para a largura de trabalho do implemento/máquina "
           "(--largura).";
    QTest::newRow("negative perimeter")
        << (QStringList{kExample} + parametersWith(QStringLiteral("--perimetrort"), "-0,1"))
        << "Informe um valor não negativo para o perímetro dos rodados traseiros (--perimetrort).";
    QTest::newRow("efficiency above 100")
        << (QStringList{kExample} + parametersWith(QStringLiteral("--eficiencia"), "100,5"))
        << "Informe uma eficiência de campo entre 0 e 100 (--eficiencia).";
    QTest::newRow("negative efficiency")
        << (QStringList{kExample} + parametersWith(QStringLiteral("--eficiencia"), "-1"))
        << "Informe uma eficiência de campo entre 0 e 100 (--eficiencia).";
    QTest::newRow("negative mass")
        << (QStringList{kExample, QStringLiteral("--massa"), QStringLiteral("-5000")} + kParameters)
        << "Informe um valor não negativo para a massa do trator (--massa).";
    QTest::newRow("negative density")
        << (QStringList{kExample, QStringLiteral("--densidade=-0,84")} + kParameters)
        << "Informe um valor não negativo para a densidade do combustível (--densidade).";
    QTest::newRow("negative fuel price")
        << (QStringList{kExample, QStringLiteral("--preco-combustivel"), QStringLiteral("-1e-9")} +
            kParameters)
        << "Informe um valor não negativo para o preço do combustível (--preco-combustivel).";
}

void TestAnalyseBatch::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Run run = batch(arguments);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err.split(QLatin1Char('\n')).first(), QStringLiteral("tarvek-batch: ") + message);
    QVERIFY(run.err.contains(QStringLiteral("Uso: tarvek-batch analisar ARQUIVO.dat")));
}

void TestAnalyseBatch::stretch()
{
    // The warnings' texts hold commas: the columns looked at only.
    const QString kColumns =
        QStringLiteral("--colunas=ensaio,nmostras,velmin,trechoinicio,trechofim");
    QTemporaryDir dir;
    const QString session = dir.filePath(QStringLiteral("s.tarvek"));
    const Run run = batch(QStringList{kExample, QStringLiteral("--ensaios=3,1"),
                                      QStringLiteral("--trecho=5:20"), kColumns,
                                      QStringLiteral("--gravar-sessao"), session} +
                          kParameters);
    QCOMPARE(run.exitCode, 0);
    const Csv csv(run.out);
    QCOMPARE(csv.rows.size(), 2);
    for (int i = 0; i < 2; ++i) {
        // From 5 s to 20 s at 5 records/s: records 25 to 99.
        QCOMPARE(csv.field(i, "nmostras"), QByteArray("75"));
        QCOMPARE(csv.field(i, "trechoinicio"), QByteArray("5"));
        QCOMPARE(csv.field(i, "trechofim"), QByteArray("20"));
    }
    // The session keeps the stretch: its CSV is the same.
    const Run again = batch({QStringLiteral("--sessao"), session, kColumns});
    QCOMPARE(again.exitCode, 0);
    QCOMPARE(again.out, run.out);

    const Run toEnd = batch(QStringList{kExample, QStringLiteral("--ensaios=1"),
                                        QStringLiteral("--trecho=30:"), kColumns} +
                            kParameters);
    QCOMPARE(toEnd.exitCode, 0);
    QCOMPARE(Csv(toEnd.out).field(0, "nmostras"), QByteArray("29")); // 179 - 150
    QCOMPARE(Csv(toEnd.out).field(0, "trechoinicio"), QByteArray("30"));
    QCOMPARE(Csv(toEnd.out).field(0, "trechofim"), QByteArray());
}

void TestAnalyseBatch::stretchKeepsNothing()
{
    // Run 3 has 208 records (to 41.4 s), run 1 only 179 (to 35.6 s).
    const Run run = batch(
        QStringList{kExample, QStringLiteral("--ensaios=3,1"), QStringLiteral("--trecho=40:")} +
        kParameters);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.err.endsWith(QStringLiteral("tarvek-batch: O ensaio 1 não pode ser analisado: o "
                                             "trecho de 40.0 s até o fim não tem registros.\n")),
             qPrintable(run.err));
}

void TestAnalyseBatch::help()
{
    for (const char *option : {"--help", "-h"}) {
        const Run run = batch({QLatin1String(option)});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QString());
        const QString text = QString::fromUtf8(run.out);
        QVERIFY(text.startsWith(QStringLiteral("Uso: tarvek-batch analisar ARQUIVO.dat")));
        for (const char *name :
             {"--perimetrord", "--perimetrort", "--comprimento", "--largura", "--eficiencia",
              "--frequencia", "--ensaios", "--saida", "--densidade", "--massa",
              "--preco-combustivel", "--colunas", "--separador"})
            QVERIFY2(text.contains(QLatin1String(name)), name);
        QVERIFY(text.contains(QStringLiteral("Opções:")));
        QVERIFY(!text.contains(QStringLiteral("Usage")));
        QVERIFY(!text.contains(QStringLiteral("Displays")));
    }
}

void TestAnalyseBatch::outputFile()
{
    const Run toStdout = batch(QStringList{kExample} + kParameters);
    const QString path = m_dir.filePath(QStringLiteral("indices.csv"));
    const Run toFile = batch(QStringList{kExample, QStringLiteral("--saida"), path} + kParameters);
    QCOMPARE(toFile.exitCode, 0);
    QCOMPARE(toFile.out, QByteArray());
    QCOMPARE(toFile.err, QStringLiteral("674 registros importados de 4 ensaios.\n"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), toStdout.out);
}

void TestAnalyseBatch::outputFileFails()
{
    const QString path = m_dir.filePath(QStringLiteral("sem-pasta/indices.csv"));
    const Run run = batch(QStringList{kExample, QStringLiteral("--saida"), path} + kParameters);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.err.endsWith(
                 QStringLiteral("tarvek-batch: Não foi possível gravar %1: a pasta não existe.\n")
                     .arg(path)),
             qPrintable(run.err));
    QVERIFY(!QFile::exists(path));

    // An input error leaves an existing file as it was.
    const QString kept = m_dir.filePath(QStringLiteral("anterior.csv"));
    QFile old(kept);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("anterior\n");
    old.close();
    const Run failed = batch(
        QStringList{kExample, QStringLiteral("--ensaios=9"), QStringLiteral("--saida"), kept} +
        kParameters);
    QCOMPARE(failed.exitCode, 1);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("anterior\n"));
}

void TestAnalyseBatch::slipBand_data()
{
    QTest::addColumn<QStringList>("option");
    QTest::addColumn<QByteArray>("band");
    QTest::addColumn<QList<QByteArray>>("lamps"); // rear right of runs 1 to 4
    // The sample's rear-right slips on a 50 m plot: 8.19, 11.42, 17.32 and 4.60 %.
    QTest::newRow("designed") << QStringList() << QByteArray("7:15")
                              << QList<QByteArray>{"verde", "verde", "vermelho", "amarelo"};
    QTest::newRow("7:15 typed") << QStringList{"--faixa-patinagem", "7:15"} << QByteArray("7:15")
                                << QList<QByteArray>{"verde", "verde", "vermelho", "amarelo"};
    QTest::newRow("decimal comma")
        << QStringList{"--faixa-patinagem", "8,5:12"} << QByteArray("8.5:12")
        << QList<QByteArray>{"amarelo", "verde", "vermelho", "amarelo"};
    // 8.19 and 17.32 just on either side of the limits.
    QTest::newRow("8.2:17.3") << QStringList{"--faixa-patinagem=8.2:17.3"} << QByteArray("8.2:17.3")
                              << QList<QByteArray>{"amarelo", "verde", "vermelho", "amarelo"};
    QTest::newRow("8.19:17.33") << QStringList{"--faixa-patinagem=8.19:17.33"}
                                << QByteArray("8.19:17.33")
                                << QList<QByteArray>{"verde", "verde", "verde", "amarelo"};
    QTest::newRow("0:100") << QStringList{"--faixa-patinagem", "0:100"} << QByteArray("0:100")
                           << QList<QByteArray>{"verde", "verde", "verde", "verde"};
}

void TestAnalyseBatch::slipBand()
{
    QFETCH(QStringList, option);
    QFETCH(QByteArray, band);
    QFETCH(QList<QByteArray>, lamps);
    const Run run = batch(QStringList{kExample} + kParameters + option);
    QCOMPARE(run.exitCode, 0);
    const Csv csv(run.out);
    QCOMPARE(csv.rows.size(), 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(csv.field(i, "lamprtd"), lamps.at(i));
        QCOMPARE(csv.field(i, "faixapatinagem"), band);
        // The front wheels follow the band as well: the batch has no driven axle to choose.
        QVERIFY(!csv.field(i, "lamprdd").isEmpty());
    }
    // The band changes the lamps only: every other column as without it.
    const Csv designed(batch(QStringList{kExample} + kParameters).out);
    for (int c = 0; c < csv.header.size(); ++c) {
        const QByteArray &name = csv.header.at(c);
        if (!name.startsWith("lamp") && name != "faixapatinagem")
            QCOMPARE(csv.rows.at(0).at(c), designed.rows.at(0).at(c));
    }
}

void TestAnalyseBatch::badOptions_data()
{
    QTest::addColumn<QStringList>("option");
    QTest::addColumn<QString>("message");
    const QString band = QStringLiteral("tarvek-batch: Informe a faixa de patinagem como MIN:MAX, "
                                        "de 0 a 100 e MIN menor que MAX (--faixa-patinagem).");
    const QString tolerance =
        QStringLiteral("tarvek-batch: Informe uma tolerância do radar de 0 a 100 "
                       "(--tolerancia-radar).");
    QTest::newRow("band 12:8") << QStringList{"--faixa-patinagem", "12:8"} << band;
    QTest::newRow("band 10:10") << QStringList{"--faixa-patinagem", "10:10"} << band;
    QTest::newRow("band -1:5") << QStringList{"--faixa-patinagem=-1:5"} << band;
    QTest::newRow("band 5:100.01") << QStringList{"--faixa-patinagem", "5:100.01"} << band;
    QTest::newRow("band one number") << QStringList{"--faixa-patinagem", "10"} << band;
    QTest::newRow("band words") << QStringList{"--faixa-patinagem", "sete:quinze"} << band;
    QTest::newRow("tolerance -0.5") << QStringList{"--tolerancia-radar=-0.5"} << tolerance;
    QTest::newRow("tolerance 100.5") << QStringList{"--tolerancia-radar", "100.5"} << tolerance;
    QTest::newRow("tolerance word") << QStringList{"--tolerancia-radar", "tres"} << tolerance;
}

void TestAnalyseBatch::badOptions()
{
    QFETCH(QStringList, option);
    QFETCH(QString, message);
    const Run run = batch(QStringList{kExample} + kParameters + option);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err.split(QLatin1Char('\n')).first(), message);
}

void TestAnalyseBatch::radarTolerance()
{
    // The sample's radar is within 0.36 % of the 50 m plot: no warning at 3 %, one at 0.1 %
    // on every run (run 1: 50.07 m, 0.14 % off).
    const Csv designed(batch(QStringList{kExample} + kParameters).out);
    QCOMPARE(designed.field(0, "avisos"), QByteArray());
    const Csv tight(
        batch(QStringList{kExample} + kParameters + QStringList{"--tolerancia-radar", "0,1"}).out);
    QVERIFY(tight.field(0, "avisos")
                .startsWith("A distância medida pelo radar (50,1 m) difere "
                            "0,1 % do comprimento da parcela (50,0 m), mais "
                            "que a tolerância de 0,1 %"));
    // 46 m typed for 50 m: run 1's rear-right slip moves from 8.2 % (green) to 15.5 % (red),
    // and the radar, 8.9 % off, tells.
    QStringList typed = parametersWith(QStringLiteral("--comprimento"), QStringLiteral("46"));
    const Csv short46(batch(QStringList{kExample} + typed).out);
    QCOMPARE(short46.field(0, "patrtd").left(5), QByteArray("15.53"));
    QCOMPARE(short46.field(0, "lamprtd"), QByteArray("vermelho"));
    QVERIFY(short46.field(0, "avisos").contains("difere 8,9 % do comprimento da parcela (46,0 m)"));
    // Against the radar the slip stays where it was: (54.55 - 50.07) / 54.55.
    QCOMPARE(short46.field(0, "patradarrtd"), designed.field(0, "patradarrtd"));
    QCOMPARE(designed.field(0, "patradarrtd").left(4), QByteArray("8.06"));
}

void TestAnalyseBatch::bandKeptInTheSession()
{
    const QString path = m_dir.filePath(QStringLiteral("faixa.tarvek"));
    const Run saved = batch(QStringList{kExample} + kParameters +
                            QStringList{"--faixa-patinagem", "8,5:12", "--gravar-sessao", path});
    QCOMPARE(saved.exitCode, 0);
    // The saved analyses keep their band: the session's CSV is the same.
    const Run reread = batch({QStringLiteral("--sessao"), path});
    QCOMPARE(reread.exitCode, 0);
    QCOMPARE(reread.out, saved.out);
    QCOMPARE(Csv(reread.out).field(0, "faixapatinagem"), QByteArray("8.5:12"));
    // A band would change analyses already made: refused.
    const Run other = batch({QStringLiteral("--sessao"), path, QStringLiteral("--faixa-patinagem"),
                             QStringLiteral("7:15")});
    QCOMPARE(other.exitCode, 2);
    QCOMPARE(
        other.err.split(QLatin1Char('\n')).first(),
        QStringLiteral("tarvek-batch: A opção --faixa-patinagem não se combina com --sessao."));
    // The tolerance only moves the warnings.
    const Run tight = batch({QStringLiteral("--sessao"), path, QStringLiteral("--tolerancia-radar"),
                             QStringLiteral("0.1")});
    QCOMPARE(tight.exitCode, 0);
    QVERIFY(Csv(tight.out).field(0, "avisos").startsWith("A distância medida pelo radar"));
    QCOMPARE(Csv(tight.out).field(0, "lamprtd"), Csv(saved.out).field(0, "lamprtd"));
}

QTEST_GUILESS_MAIN(TestAnalyseBatch)
#include "tst_analysebatch.moc"
