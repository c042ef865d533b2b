// SPDX-License-Identifier: GPL-3.0-or-later
// tarvek-batch sinais as a program: its CSV, its options and its errors.

#include "common/batchprocess.h"
#include "common/filebytes.h"
#include "common/smalldisk.h"
#include "datalogger/runrecords.h"
#include "signals/signalcsv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace tarvek;

namespace
{

const QString kExample = QStringLiteral(TARVEK_EXAMPLES "/ensaio-exemplo.dat");
const QString kInterleaved = QStringLiteral(TARVEK_TEST_DATA "/datalogger/intercalados.dat");

// A file whose run 2 makes some MB of CSV, several of the blocks it is written out in, between
// records of runs 1 and 3.
QString longRun(const QTemporaryDir &dir)
{
    QByteArray data = "1,0,0,100,2,1.5,60,60,60,60,1\n";
    for (int i = 0; i < 40000; ++i)
        data += QByteArray::number(i % 7) + ",0." + QByteArray::number(i % 997) + "," +
                QByteArray::number(i) + "," + QByteArray::number(1500 + i % 313) + ".25,0." +
                QByteArray::number(i % 89) + ",1." + QByteArray::number(i % 421) + "," +
                QByteArray::number(i % 11) + ",5,4,4,2\n";
    data += "1,0,0,100,2,1.5,60,60,60,60,3\n";
    const QString path = dir.filePath(QStringLiteral("longo.dat"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The CSV made whole in memory, as the program made it before it streamed.
QByteArray csvInMemory(const QString &path, int run, const SignalParameters &parameters)
{
    SignalCsv csv(parameters);
    const RunRecords::Result read = RunRecords::read(
        path, run, RunRecords::kAllEntries, [&csv](const double(&fields)[11]) { csv.add(fields); });
    if (!read.ok)
        qFatal("cannot read %s", qPrintable(path));
    return csv.take();
}

} // namespace

class TestSignalsBatch : public QObject
{
    Q_OBJECT
private slots:
    void csv_data();
    void csv();
    void errors_data();
    void errors();
    void writesTheFileNamed();
    void longRunStreamsTheSameBytes();
    void fullStandardOutput();
    void fullDiskKeepsTheOldFile();
};

void TestSignalsBatch::csv_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QByteArray>("secondRow");
    const QByteArray plain = "registro,tempo,velocidade,forca,tracao,potencia,combustivel,"
                             "pulsosrde,pulsosrdd,pulsosrte,pulsosrtd";
    QTest::newRow("run 1, 5 records/s")
        << QStringList{kExample, QStringLiteral("--ensaio"), QStringLiteral("1")} << 179 << plain
        << QByteArray("1,0.2,5.1264,1646.1,16.142726565,22.99525040194021,8.604,6,6,4,4");
    QTest::newRow("run 3 with perimeters, decimal comma, 10 records/s")
        << QStringList{kExample,
                       QStringLiteral("--ensaio"),
                       QStringLiteral("3"),
                       QStringLiteral("--frequencia"),
                       QStringLiteral("10"),
                       QStringLiteral("--perimetrord"),
                       QStringLiteral("3,2"),
                       QStringLiteral("--perimetrort"),
                       QStringLiteral("4.1")}
        << 208 << plain + ",velrde,velrdd,velrte,velrtd"
        << QByteArray("1,0.1,4.572,1831.8,17.96382147,22.82200070850478,22.32,5,5,4,4,9.6,9.6,"
                      "9.84,9.84");
    // Run 3 is listed twice: both stretches, in file order, numbered on.
    QTest::newRow("every list entry of an interleaved run")
        << QStringList{kInterleaved, QStringLiteral("--ensaio"), QStringLiteral("3")} << 3 << plain
        << QByteArray("1,0.2,5.1264,1646.1,16.142726565,22.99525040194021,8.604,6,6,4,4");
}

void TestSignalsBatch::csv()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, rows);
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, secondRow);
    const BatchProcess::Result r =
        BatchProcess::run(QStringList{QStringLiteral("sinais")} + arguments);
    QCOMPARE(r.exitCode, 0);
    const QList<QByteArray> lines = r.out.split('\n');
    QCOMPARE(lines.size(), rows + 2); // header, rows, and the empty piece after the last LF
    QCOMPARE(lines.first(), header);
    QCOMPARE(lines.at(2), secondRow);
    QVERIFY(lines.last().isEmpty());
    QVERIFY(r.err.contains(QStringLiteral("registros importados")));
    for (int i = 1; i <= rows; ++i)
        QVERIFY(lines.at(i).startsWith(QByteArray::number(i - 1) + ','));
}

void TestSignalsBatch::errors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    const QString run = QStringLiteral("--ensaio");
    QTest::newRow("no run") << QStringList{kExample} << 2
                            << QStringLiteral("Falta a opção --ensaio.");
    QTest::newRow("run not a number")
        << QStringList{kExample, run, QStringLiteral("x")} << 2
        << QStringLiteral("Número de ensaio inválido em --ensaio: \"x\".");
    QTest::newRow("run not listed")
        << QStringList{kExample, run, QStringLiteral("9")} << 1
        << QStringLiteral("O ensaio 9 não está na lista de ensaios do arquivo.");
    QTest::newRow("frequency 0") << QStringList{kExample, run, QStringLiteral("1"),
                                                QStringLiteral("--frequencia"), QStringLiteral("0")}
                                 << 2 << QStringLiteral("Valor inválido em --frequencia: \"0\".");
    QTest::newRow("one perimeter")
        << QStringList{kExample, run, QStringLiteral("1"), QStringLiteral("--perimetrord"),
                       QStringLiteral("3")}
        << 2 << QStringLiteral("--perimetrord e --perimetrort vão juntos.");
    QTest::newRow("perimeter not a number")
        << QStringList{kExample,
                       run,
                       QStringLiteral("1"),
                       QStringLiteral("--perimetrord"),
                       QStringLiteral("3"),
                       QStringLiteral("--perimetrort"),
                       QStringLiteral("a")}
        << 2 << QStringLiteral("Valor inválido em --perimetrort: \"a\".");
    QTest::newRow("no such file") << QStringList{QStringLiteral("/nonexistent/x.dat"), run,
                                                 QStringLiteral("1")}
                                  << 1 << QStringLiteral("Não foi possível abrir o arquivo x.dat");
    QTest::newRow("unwritable output")
        << QStringList{kExample, run, QStringLiteral("1"), QStringLiteral("--saida"),
                       QStringLiteral("/nonexistent/sinais.csv")}
        << 1 << QStringLiteral("Não foi possível gravar /nonexistent/sinais.csv");
}

void TestSignalsBatch::errors()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const BatchProcess::Result r =
        BatchProcess::run(QStringList{QStringLiteral("sinais")} + arguments);
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
}

void TestSignalsBatch::writesTheFileNamed()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sinais.csv"));
    const QStringList arguments{QStringLiteral("sinais"), kExample, QStringLiteral("--ensaio"),
                                QStringLiteral("2")};
    const BatchProcess::Result toFile =
        BatchProcess::run(arguments + QStringList{QStringLiteral("--saida"), path});
    QCOMPARE(toFile.exitCode, 0);
    QVERIFY(toFile.out.isEmpty());
    const BatchProcess::Result toOut = BatchProcess::run(arguments);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), toOut.out);
    QCOMPARE(toOut.out.count('\n'), 153);
}

// Written out block by block, to standard output and through --saida: the bytes of the whole
// CSV made at once.
void TestSignalsBatch::longRunStreamsTheSameBytes()
{
    QTemporaryDir dir;
    const QString data = longRun(dir);
    SignalParameters parameters;
    parameters.hasPerimeters = true;
    parameters.perimetrord = 3.2;
    parameters.perimetrort = 4.1;
    const QByteArray expected = csvInMemory(data, 2, parameters);
    QVERIFY(expected.size() > 3 * (1 << 20));
    const QStringList arguments{QStringLiteral("sinais"),        data,
                                QStringLiteral("--ensaio"),      QStringLiteral("2"),
                                QStringLiteral("--perimetrord"), QStringLiteral("3,2"),
                                QStringLiteral("--perimetrort"), QStringLiteral("4.1")};
    const BatchProcess::Result toOut = BatchProcess::run(arguments);
    QCOMPARE(toOut.exitCode, 0);
    QVERIFY(toOut.out == expected);
    const QString csv = dir.filePath(QStringLiteral("sinais.csv"));
    FileBytes::writeFile(csv, "antigo\n");
    const BatchProcess::Result toFile =
        BatchProcess::run(arguments + QStringList{QStringLiteral("--saida"), csv});
    QCOMPARE(toFile.exitCode, 0);
    QVERIFY(toFile.out.isEmpty());
    QVERIFY(FileBytes::readAll(csv) == expected);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({QStringLiteral("longo.dat"), QStringLiteral("sinais.csv")}));
}

void TestSignalsBatch::fullStandardOutput()
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full here");
    QTemporaryDir dir;
    const QString data = longRun(dir);
    for (const QString &run : {QStringLiteral("1"), QStringLiteral("2")}) {
        const BatchProcess::Result r = BatchProcess::runRedirected(
            {QStringLiteral("sinais"), data, QStringLiteral("--ensaio"), run}, QString(),
            QStringLiteral("/dev/full"));
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("Erro ao gravar a saída: o disco está cheio.")),
                 qPrintable(r.err));
    }
}

// --saida in a folder without room for the CSV: the file there before stays byte for byte,
// and no new file is left beside it.
void TestSignalsBatch::fullDiskKeepsTheOldFile()
{
    if (geteuid() != 0)
        QSKIP("mounting a small tmpfs takes root");
    QTemporaryDir dir;
    const QString data = longRun(dir);
    const QString folder = dir.filePath(QStringLiteral("cheio"));
    const SmallDisk disk(folder);
    if (!disk.mounted)
        QSKIP("cannot mount a tmpfs here");
    const QString csv = folder + QStringLiteral("/sinais.csv");
    const QByteArray old = "registro,tempo\n0,0\n";
    FileBytes::writeFile(csv, old);
    const BatchProcess::Result r =
        BatchProcess::run({QStringLiteral("sinais"), data, QStringLiteral("--ensaio"),
                           QStringLiteral("2"), QStringLiteral("--saida"), csv});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("Não foi possível gravar %1: o disco está cheio.")
                                .arg(QDir::toNativeSeparators(csv))),
             qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
    QVERIFY(FileBytes::readAll(csv) == old);
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("sinais.csv")});
}

QTEST_GUILESS_MAIN(TestSignalsBatch)
#include "tst_signalsbatch.moc"
