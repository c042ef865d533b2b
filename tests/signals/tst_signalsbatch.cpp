// SPDX-License-Identifier: GPL-3.0-or-later
// tarvek-batch sinais as a program: its CSV, its options and its errors.

#include "common/batchprocess.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace
{

const QString kExample = QStringLiteral(TARVEK_EXAMPLES "/ensaio-exemplo.dat");
const QString kInterleaved = QStringLiteral(TARVEK_TEST_DATA "/datalogger/intercalados.dat");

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

QTEST_GUILESS_MAIN(TestSignalsBatch)
#include "tst_signalsbatch.moc"
