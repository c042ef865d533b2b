// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/resultcsv.h"
#include "common/batchprocess.h"
#include "datalogger/datalogreader.h"

#include <QTest>

using namespace tarvek;

namespace
{

QString fixture(const char *name)
{
    return QStringLiteral(TARVEK_TEST_DATA "/datalogger/") + QLatin1String(name);
}

using Run = BatchProcess::Result;

} // namespace

class TestImportBatch : public QObject
{
    Q_OBJECT

private slots:
    void csv_data();
    void csv();
    void lista_data();
    void lista();
    void failures_data();
    void failures();
    void usageErrors_data();
    void usageErrors();
    void help();
};

void TestImportBatch::csv_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QList<int>>("runs");
    QTest::addColumn<QString>("summary");
    QTest::newRow("interleaved runs, ascending order")
        << fixture("intercalados.dat") << QStringList() << QList<int>{1, 2, 3}
        << QStringLiteral("6 registros importados de 3 ensaios; 1 linha ignorada (linha 1).\n");
    QTest::newRow("4 threads") << fixture("intercalados.dat")
                               << QStringList{QStringLiteral("--threads"), QStringLiteral("4")}
                               << QList<int>{1, 2, 3}
                               << QStringLiteral("6 registros importados de 3 ensaios; 1 linha "
                                                 "ignorada (linha 1).\n");
    QTest::newRow("out of range") << fixture("ensaio-5000.dat") << QStringList()
                                  << QList<int>{7, 4999}
                                  << QStringLiteral("4 registros importados de 2 ensaios; 1 "
                                                    "registro com número de ensaio fora de 0 a "
                                                    "4999.\n");
    QTest::newRow("empty file") << fixture("vazio.dat") << QStringList() << QList<int>{}
                                << QStringLiteral("0 registros importados de 0 ensaios.\n");
}

void TestImportBatch::csv()
{
    QFETCH(QString, file);
    QFETCH(QStringList, extra);
    QFETCH(QList<int>, runs);
    const Run run = BatchProcess::run(QStringList{QStringLiteral("importar"), file} + extra);
    QCOMPARE(run.exitCode, 0);
    QTEST(run.err, "summary");
    QList<QByteArray> lines = run.out.split('\n');
    QCOMPARE(lines.takeLast(), QByteArray()); // every line ends
    QCOMPARE(lines.takeFirst(), ResultCsv::accumulatorHeader());
    const ImportResult expected = DatalogReader::readFile(file);
    QCOMPARE(lines.size(), runs.size());
    for (int i = 0; i < runs.size(); ++i) {
        const RunAccumulators &a = expected.runs[size_t(runs[i])];
        QCOMPARE(lines[i], ResultCsv::accumulatorFields(runs[i], a));
    }
}

void TestImportBatch::lista_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("one entry per boundary")
        << fixture("intercalados.dat") << QByteArray("3\n1\n3\n2\n");
    QTest::newRow("example") << QStringLiteral(TARVEK_EXAMPLES "/ensaio-exemplo.dat")
                             << QByteArray("1\n2\n3\n4\n");
    QTest::newRow("empty file") << fixture("vazio.dat") << QByteArray();
}

void TestImportBatch::lista()
{
    QFETCH(QString, file);
    const Run run =
        BatchProcess::run({QStringLiteral("importar"), file, QStringLiteral("--lista")});
    QCOMPARE(run.exitCode, 0);
    QTEST(run.out, "expected");
    QVERIFY(run.err.contains(QStringLiteral("importados")));
}

void TestImportBatch::failures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing file")
        << QStringList{QStringLiteral("importar"), fixture("nao-existe.dat")} << 1
        << QStringLiteral("tarvek-batch: Não foi possível abrir o arquivo ") +
               fixture("nao-existe.dat") + QStringLiteral(": o arquivo não existe.\n");
    QTest::newRow("directory") << QStringList{QStringLiteral("importar"),
                                              QStringLiteral(TARVEK_TEST_DATA "/datalogger")}
                               << 1
                               << QStringLiteral(
                                      "tarvek-batch: Não foi possível ler " TARVEK_TEST_DATA
                                      "/datalogger: é uma pasta, não um arquivo.");
    QTest::newRow("no file") << QStringList{QStringLiteral("importar")} << 2
                             << QStringLiteral("Uso: tarvek-batch importar");
    QTest::newRow("two files") << QStringList{QStringLiteral("importar"), fixture("crlf.dat"),
                                              fixture("bom.dat")}
                               << 2 << QStringLiteral("Uso: tarvek-batch importar");
    QTest::newRow("unknown option")
        << QStringList{QStringLiteral("importar"), fixture("crlf.dat"), QStringLiteral("--xyz")}
        << 2 << QStringLiteral("xyz");
    QTest::newRow("threads 0") << QStringList{QStringLiteral("importar"), fixture("crlf.dat"),
                                              QStringLiteral("--threads"), QStringLiteral("0")}
                               << 2 << QStringLiteral("--threads");
}

void TestImportBatch::failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Run run = BatchProcess::run(arguments);
    QTEST(run.exitCode, "exitCode");
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QCOMPARE(run.out, QByteArray());
}

void TestImportBatch::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    const QString file = fixture("crlf.dat");
    QTest::newRow("no file") << QStringList{QStringLiteral("importar")}
                             << QStringLiteral("Falta o arquivo do datalogger.");
    QTest::newRow("two files") << QStringList{QStringLiteral("importar"), file, fixture("bom.dat")}
                               << QStringLiteral("Argumento a mais: ") + fixture("bom.dat");
    QTest::newRow("unknown options") << QStringList{QStringLiteral("importar"), file,
                                                    QStringLiteral("--xyz"), QStringLiteral("-q")}
                                     << QStringLiteral("Opção desconhecida: --xyz, -q.");
    QTest::newRow("Qt's own help option is not there")
        << QStringList{QStringLiteral("importar"), file, QStringLiteral("--help-all")}
        << QStringLiteral("Opção desconhecida: --help-all.");
    QTest::newRow("threads without value")
        << QStringList{QStringLiteral("importar"), file, QStringLiteral("--threads")}
        << QStringLiteral("Falta o valor da opção --threads.");
    QTest::newRow("threads 0") << QStringList{QStringLiteral("importar"), file,
                                              QStringLiteral("--threads=0")}
                               << QStringLiteral(
                                      "--threads deve ser um número inteiro positivo, não \"0\".");
    QTest::newRow("threads not a number")
        << QStringList{QStringLiteral("importar"), file, QStringLiteral("--threads"),
                       QStringLiteral("dois")}
        << QStringLiteral("--threads deve ser um número inteiro positivo, não \"dois\".");
    QTest::newRow("list with a value")
        << QStringList{QStringLiteral("importar"), file, QStringLiteral("--lista=sim")}
        << QStringLiteral("A opção --lista não aceita valor.");
}

// As the other subcommands: the complaint, then the synopsis; exit 2, nothing on stdout.
void TestImportBatch::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Run run = BatchProcess::run(arguments);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err, QStringLiteral("tarvek-batch: ") + message +
                          QStringLiteral("\nUso: tarvek-batch importar ARQUIVO.dat [--lista] "
                                         "[--threads N]\n"));
}

void TestImportBatch::help()
{
    for (const char *option : {"--help", "-h"}) {
        const Run run = BatchProcess::run({QStringLiteral("importar"), QLatin1String(option)});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QString());
        const QString text = QString::fromUtf8(run.out);
        QVERIFY2(text.startsWith(QStringLiteral(
                     "Uso: tarvek-batch importar ARQUIVO.dat [--lista] [--threads N]\n")),
                 qPrintable(text));
        for (const char *part : {"Opções:", "--lista", "--threads N", "-h, --help", "Saída 0"})
            QVERIFY2(text.contains(QString::fromUtf8(part)), part);
        // Nothing of Qt's English help.
        for (const char *part :
             {"Usage", "Options:", "Arguments:", "--help-all", "Displays", "Subcomando."})
            QVERIFY2(!text.contains(QLatin1String(part)), part);
    }
}

QTEST_GUILESS_MAIN(TestImportBatch)
#include "tst_importbatch.moc"
