// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/permissions.h"
#include "datalogger/chunksource.h"
#include "datalogger/datalogreader.h"
#include "model/testtable.h"
#include "resultcompare.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cmath>
#include <cstring>
#include <random>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace tarvek;

using ResultCompare::skippedLineNumbers;

namespace
{

QString fixture(const char *name)
{
    return QStringLiteral(TARVEK_TEST_DATA "/datalogger/") + QLatin1String(name);
}

QByteArray fixtureBytes(const char *name)
{
    QFile file(fixture(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture %s missing", name);
    return file.readAll();
}

ImportResult read(const QByteArray &data)
{
    return DatalogReader::readBytes(std::string_view(data.constData(), size_t(data.size())));
}

ImportResult readSplit(const QByteArray &data, int threads, qint64 chunk)
{
    return DatalogReader::readBytes(std::string_view(data.constData(), size_t(data.size())),
                                    {threads, chunk});
}

const RunAccumulators &run(const ImportResult &result, int r)
{
    return result.runs[size_t(r)];
}

QByteArray record(double force, double speed, int run, const char *col1 = "1")
{
    return QByteArray(col1) + ",0.0,0," + QByteArray::number(force, 'g', 17) + ",2," +
           QByteArray::number(speed, 'g', 17) + ",60,60,60,60," + QByteArray::number(run) + "\n";
}

QByteArray runsFile(const QList<int> &runs)
{
    QByteArray data;
    for (int r : runs)
        data += record(100, 1.5, r);
    return data;
}

// Every kind of line the reader meets, in an order fixed by the seed: records of a few
// interleaved runs (run 0 among them), CR LF, blanks, headers, short and long lines,
// non-numbers, out-of-range and fractional run numbers, lines longer than the limit.
QByteArray messyData(unsigned seed, int lines, bool withLongLines)
{
    std::mt19937 random(seed);
    auto pick = [&](unsigned n) { return unsigned(random() % n); };
    QByteArray data = pick(2) ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    int current = int(pick(3));
    for (int i = 0; i < lines; ++i) {
        if (pick(5) == 0)
            current = int(pick(12));
        const QByteArray run = QByteArray::number(current);
        const QByteArray force =
            QByteArray::number(int(pick(40000)) - 5000) + "." + QByteArray::number(pick(10));
        const QByteArray speed = "1." + QByteArray::number(100 + pick(900));
        const QByteArray body = QByteArray::number(pick(1000)) + ",0.2,1," + force + "," +
                                QByteArray::number(pick(9)) + ".5," + speed + "," +
                                QByteArray::number(pick(9)) + ",7,6,5,";
        if (withLongLines && pick(100) == 0) {
            data += QByteArray(70000 + int(pick(3000)), '7') + "\n";
            continue;
        }
        switch (pick(25)) {
        case 0:
            data += "col1,col2,col3,forca,comb,vel,a,b,c,d,ensaio\n";
            break;
        case 1:
            data += "1,2,3,4,5\n";
            break;
        case 2:
            data += body + run + ",9\n";
            break;
        case 3:
            data += "1,0.2,1,nan,2,1.5,60,60,60,60," + run + "\n";
            break;
        case 4:
            data += body + "-1\n";
            break;
        case 5:
            data += body + "5000\n";
            break;
        case 6:
            data += body + "2.5\n";
            break;
        case 7:
            data += "\n";
            break;
        case 8:
            data += " \t \r\n";
            break;
        case 9:
            data += body + run + "\r\n";
            break;
        case 10:
            data += " " + body + " " + run + "\t\r\n";
            break;
        case 11:
            data += "1e0,0.2,1,1.5e2,2,15e-1,60,60,60,60," + run + "\n";
            break;
        case 12:
            data += "1,0.2,1,12345678901234567890.5,2,1.5,6,6,6,6," + run + "\n";
            break;
        case 13:
            data += "+1,0.2,1,-.5,2,5.,6,6,6,6," + run + "\n";
            break;
        case 14:
            data += "1,0.2,1,5,2,1.5,6,6,6,6,1e400\n";
            break;
        case 15:
            data += "\r\n";
            break;
        default:
            data += body + run + "\n";
            break;
        }
    }
    if (pick(2))
        data.chop(1); // the last line without line end
    return data;
}

} // namespace

class TestDatalogReader : public QObject
{
    Q_OBJECT

private slots:
    void twoIdenticalLines();
    void runList_data();
    void runList();
    void extremes_data();
    void extremes();
    void emptyInput_data();
    void emptyInput();
    void skippedLines_data();
    void skippedLines();
    void numberForms_data();
    void numberForms();
    void derivedBeyondRange_data();
    void derivedBeyondRange();
    void longLines_data();
    void longLines();
    void everySplitPosition_data();
    void everySplitPosition();
    void threeWaySplits();
    void threadsAgree_data();
    void threadsAgree();
    void threadsAgreeOnFiles_data();
    void threadsAgreeOnFiles();
    void sameBitsForEveryThreadCount_data();
    void sameBitsForEveryThreadCount();
    void sameBitsOnFiles();
    void notRegularFiles_data();
    void notRegularFiles();
    void progress_data();
    void progress();
    void cancel_data();
    void cancel();
    void unreadable_data();
    void unreadable();
    void readFails();
    void summary_data();
    void summary();
    void cleanupTestCase();

private:
    QTemporaryDir m_dir;
};

void TestDatalogReader::twoIdenticalLines()
{
    const ImportResult result = read("1,0,0,100,2,1.5,60,60,60,60,1\n"
                                     "1,0,0,100,2,1.5,60,60,60,60,1\n");
    QVERIFY(result.ok);
    const RunAccumulators &a = run(result, 1);
    QCOMPARE(a.nmostras, 2.0);
    QCOMPARE(a.somaforca, 200.0);
    QCOMPARE(a.somavel, 3.0);
    QCOMPARE(a.somacomb, 4.0);
    QCOMPARE(a.somapulsosrde, 120.0);
    QCOMPARE(a.somapulsosrdd, 120.0);
    QCOMPARE(a.somapulsosrte, 120.0);
    QCOMPARE(a.somapulsosrtd, 120.0);
    QCOMPARE(a.velmax, 3.6 * 1.5);
    QCOMPARE(a.velmin, 3.6 * 1.5);
    QCOMPARE(a.forcamax, 100.0);
    QCOMPARE(a.forcamin, 100.0);
    // Evaluated as force x (3.6 x speed) / 366.97, in that order.
    const double power = 100 * (3.6 * 1.5) / 366.97;
    QCOMPARE(a.potmax, power);
    QCOMPARE(a.potmin, power);
    QVERIFY(qAbs(power - 1.4715) < 5e-5);
    QCOMPARE(a.somapot, power + power);
    QVERIFY(qAbs(a.somapot - 2.9430) < 5e-5);
    QCOMPARE(a.ultimacol1, 1.0);
    QCOMPARE(a.somacol1, 2.0);
    QCOMPARE(ResultCompare::runList(result), QList<int>{1});
    QCOMPARE(result.records, qint64(2));
    QCOMPARE(result.skippedLines, qint64(0));
}

void TestDatalogReader::runList_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QList<int>>("expected");
    QTest::addColumn<int>("countedRun");
    QTest::addColumn<double>("count");

    QTest::newRow("1,1,2,2,1: one entry per boundary, records pooled")
        << runsFile({1, 1, 2, 2, 1}) << QList<int>{1, 2, 1} << 1 << 3.0;
    QTest::newRow("leading run 0 is no boundary, still accumulated")
        << runsFile({0, 0, 5, 5}) << QList<int>{5} << 0 << 2.0;
    QTest::newRow("run 0 after another run is listed")
        << runsFile({3, 0, 0}) << QList<int>{3, 0} << 0 << 2.0;
    QTest::newRow("an out-of-range record is no boundary")
        << runsFile({7, -1, 7, 5000, 7}) << QList<int>{7} << 7 << 3.0;
    QTest::newRow("out-of-range first record, then run 0")
        << runsFile({-1, 0, 2}) << QList<int>{2} << 0 << 1.0;
    QTest::newRow("a skipped line is no boundary")
        << QByteArray(record(1, 1, 4) + "cabecalho\n" + record(1, 1, 4)) << QList<int>{4} << 4
        << 2.0;
    QTest::newRow("run 1e30 is out of range, not cast")
        << QByteArray(record(1, 1, 7) + "1,0,0,1,2,1,60,60,60,60,1e30\n" +
                      "1,0,0,1,2,1,60,60,60,60,-1e300\n" + record(1, 1, 7))
        << QList<int>{7} << 7 << 2.0;
    QTest::newRow("highest run number")
        << runsFile({4999, 1}) << QList<int>{4999, 1} << 4999 << 1.0;
    QTest::newRow("run written 12.0 and 1e1")
        << QByteArray(record(1, 1, 1).replace(",1\n", ",12.0\n") +
                      record(1, 1, 1).replace(",1\n", ",1e1\n"))
        << QList<int>{12, 10} << 12 << 1.0;
}

void TestDatalogReader::runList()
{
    QFETCH(QByteArray, data);
    QFETCH(QList<int>, expected);
    QFETCH(int, countedRun);
    QFETCH(double, count);
    const ImportResult result = read(data);
    QCOMPARE(ResultCompare::runList(result), expected);
    QCOMPARE(run(result, countedRun).nmostras, count);
}

void TestDatalogReader::extremes_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<double>("forcamin");
    QTest::addColumn<double>("forcamax");
    QTest::addColumn<double>("velmin");
    QTest::addColumn<double>("velmax");
    QTest::addColumn<double>("potmin");
    QTest::addColumn<double>("potmax");

    // Maxima start at 0; minima are seeded by the run's first record.
    QTest::newRow("all forces negative")
        << QByteArray(record(-50, 1, 3) + record(-120, 1, 3) + record(-80, 1, 3)) << -120.0 << 0.0
        << 3.6 << 3.6 << -120 * 3.6 / 366.97 << 0.0;
    QTest::newRow("speeds 2 and 3 m/s")
        << QByteArray(record(100, 2, 3) + record(100, 3, 3)) << 100.0 << 100.0 << 7.2 << 10.8
        << 100 * (3.6 * 2.0) / 366.97 << 100 * (3.6 * 3.0) / 366.97;
    QTest::newRow("minimum above 0 kept from the first record")
        << QByteArray(record(300, 1, 3) + record(500, 1, 3)) << 300.0 << 500.0 << 3.6 << 3.6
        << 300 * 3.6 / 366.97 << 500 * 3.6 / 366.97;
    QTest::newRow("other runs do not seed")
        << QByteArray(record(10, 1, 2) + record(900, 2, 3) + record(10, 1, 2) + record(700, 2, 3))
        << 700.0 << 900.0 << 7.2 << 7.2 << 700 * 7.2 / 366.97 << 900 * 7.2 / 366.97;
}

void TestDatalogReader::extremes()
{
    QFETCH(QByteArray, data);
    const RunAccumulators a = run(read(data), 3);
    QTEST(a.forcamin, "forcamin");
    QTEST(a.forcamax, "forcamax");
    QTEST(a.velmin, "velmin");
    QTEST(a.velmax, "velmax");
    QTEST(a.potmin, "potmin");
    QTEST(a.potmax, "potmax");
}

void TestDatalogReader::emptyInput_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<qint64>("skipped");
    QTest::newRow("empty file") << QByteArray() << qint64(0);
    QTest::newRow("a BOM alone") << QByteArray("\xEF\xBB\xBF") << qint64(0);
    QTest::newRow("part of a BOM") << QByteArray("\xEF\xBB") << qint64(1);
    QTest::newRow("one line end") << QByteArray("\n") << qint64(1);
}

void TestDatalogReader::emptyInput()
{
    QFETCH(QByteArray, data);
    QFETCH(qint64, skipped);
    const ImportResult result = read(data);
    QVERIFY(result.ok);
    QCOMPARE(result.records, qint64(0));
    QCOMPARE(result.skippedLines, skipped);
    QVERIFY(result.runList.empty());
    QCOMPARE(int(result.runs.size()), TestTable::kRunCount);
    for (const RunAccumulators &a : result.runs)
        QCOMPARE(a.nmostras, 0.0);
}

void TestDatalogReader::skippedLines_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QList<qint64>>("skipped");
    QTest::addColumn<qint64>("outOfRange");
    QTest::addColumn<QList<int>>("runs");
    QTest::addColumn<qint64>("records");

    // Each file holds the records 100, 200 and 400 kgf of run 7 and something else.
    const QList<int> seven{7};
    QTest::newRow("header line") << "cabecalho.dat" << QList<qint64>{1} << qint64(0) << seven
                                 << qint64(3);
    QTest::newRow("short line in the middle shifts nothing")
        << "linha-curta.dat" << QList<qint64>{2} << qint64(0) << seven << qint64(3);
    QTest::newRow("12 fields") << "doze-campos.dat" << QList<qint64>{2} << qint64(0) << seven
                               << qint64(3);
    QTest::newRow("nan") << "nan.dat" << QList<qint64>{2} << qint64(0) << seven << qint64(3);
    QTest::newRow("inf and -inf") << "inf.dat" << QList<qint64>{2, 4} << qint64(0) << seven
                                  << qint64(3);
    QTest::newRow("1e400") << "fora-do-double.dat" << QList<qint64>{3} << qint64(0) << seven
                           << qint64(3);
    QTest::newRow("semicolons, a letter in a number")
        << "nao-numerico.dat" << QList<qint64>{2, 4} << qint64(0) << seven << qint64(3);
    QTest::newRow("run 2.5") << "ensaio-fracionario.dat" << QList<qint64>{4} << qint64(0) << seven
                             << qint64(3);
    QTest::newRow("run -1") << "ensaio-negativo.dat" << QList<qint64>{} << qint64(1) << seven
                            << qint64(3);
    QTest::newRow("run 5000, then 4999")
        << "ensaio-5000.dat" << QList<qint64>{} << qint64(1) << QList<int>{7, 4999} << qint64(4);
    QTest::newRow("CR LF") << "crlf.dat" << QList<qint64>{} << qint64(0) << seven << qint64(3);
    QTest::newRow("no final line end")
        << "sem-fim-de-linha.dat" << QList<qint64>{} << qint64(0) << seven << qint64(3);
    QTest::newRow("BOM") << "bom.dat" << QList<qint64>{} << qint64(0) << seven << qint64(3);
    QTest::newRow("blank lines") << "linhas-em-branco.dat" << QList<qint64>{1, 3, 4, 6, 8, 9}
                                 << qint64(0) << seven << qint64(3);
    QTest::newRow("tabs and spaces around fields")
        << "espacos.dat" << QList<qint64>{} << qint64(0) << seven << qint64(3);
}

void TestDatalogReader::skippedLines()
{
    QFETCH(QString, file);
    QFETCH(QList<qint64>, skipped);
    QFETCH(QList<int>, runs);
    const ImportResult result = DatalogReader::readFile(fixture(file.toUtf8().constData()));
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(skippedLineNumbers(result), skipped);
    QCOMPARE(result.skippedLines, qint64(skipped.size()));
    QTEST(result.outOfRange, "outOfRange");
    QCOMPARE(ResultCompare::runList(result), runs);
    QTEST(result.records, "records");
    const RunAccumulators &a = run(result, 7);
    QCOMPARE(a.nmostras, 3.0);
    QCOMPARE(a.somaforca, 700.0);
    QCOMPARE(a.forcamin, 100.0);
    QCOMPARE(a.forcamax, 400.0);
    QCOMPARE(a.somacol1, 3.0);
    QCOMPARE(a.somapulsosrtd, 180.0);
}

void TestDatalogReader::numberForms_data()
{
    QTest::addColumn<QByteArray>("force");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("value");

    QTest::newRow("plain") << QByteArray("1582.2") << true << 1582.2;
    QTest::newRow("leading plus") << QByteArray("+5") << true << 5.0;
    QTest::newRow("negative zero") << QByteArray("-0") << true << 0.0;
    QTest::newRow("no integer part") << QByteArray("-.5") << true << -0.5;
    QTest::newRow("no decimals") << QByteArray("5.") << true << 5.0;
    QTest::newRow("leading zeros") << QByteArray("00012.5000") << true << 12.5;
    QTest::newRow("exponent") << QByteArray("1.5e3") << true << 1500.0;
    QTest::newRow("exponent with sign") << QByteArray("15E-1") << true << 1.5;
    QTest::newRow("20 digits") << QByteArray("12345678901234567890") << true
                               << 12345678901234567890.0;
    QTest::newRow("2^53 + 1 rounds to even")
        << QByteArray("9007199254740993") << true << 9007199254740992.0;
    QTest::newRow("0.1") << QByteArray("0.1") << true << 0.1;
    QTest::newRow("19 decimals") << QByteArray("0.1234567890123456789") << true
                                 << 0.1234567890123456789;
    QTest::newRow("two signs") << QByteArray("+-5") << false << 0.0;
    QTest::newRow("two minus signs") << QByteArray("--5") << false << 0.0;
    QTest::newRow("sign alone") << QByteArray("-") << false << 0.0;
    QTest::newRow("point alone") << QByteArray(".") << false << 0.0;
    QTest::newRow("exponent without digits") << QByteArray("1e") << false << 0.0;
    QTest::newRow("hexadecimal") << QByteArray("0x10") << false << 0.0;
    QTest::newRow("decimal comma") << QByteArray("1582;2") << false << 0.0;
    QTest::newRow("two points") << QByteArray("1.5.3") << false << 0.0;
    QTest::newRow("infinity") << QByteArray("infinity") << false << 0.0;
    QTest::newRow("-nan") << QByteArray("-nan") << false << 0.0;
    QTest::newRow("blank inside") << QByteArray("15 82") << false << 0.0;
    QTest::newRow("empty") << QByteArray("") << false << 0.0;
    QTest::newRow("carriage return inside") << QByteArray("15\r") << false << 0.0;
    QTest::newRow("NUL byte") << QByteArray("15\0", 3) << false << 0.0;
    QTest::newRow("below the double range") << QByteArray("1e-400") << false << 0.0;
    QTest::newRow("subnormal") << QByteArray("1e-320") << true << 1e-320;
    QTest::newRow("large exponent") << QByteArray("1e300") << true << 1e300;
}

void TestDatalogReader::numberForms()
{
    QFETCH(QByteArray, force);
    QFETCH(bool, accepted);
    QFETCH(double, value);
    const QByteArray line = "1,0,0," + force + ",2,1.5,60,60,60,60,9\n";
    const ImportResult result = read(line + line);
    QCOMPARE(result.records, accepted ? qint64(2) : qint64(0));
    QCOMPARE(result.skippedLines, accepted ? qint64(0) : qint64(2));
    if (accepted) {
        QCOMPARE(run(result, 9).somaforca, value + value);
        QCOMPARE(run(result, 9).forcamin, value);
    }
}

void TestDatalogReader::derivedBeyondRange_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("accepted");
    // A speed or power past the double range would turn the run's sums and extremes into
    // inf or nan, and a nan minimum would depend on where the file was split.
    QTest::newRow("speed x 3.6 overflows, power 0 x inf") << record(0, 1e308, 4) << false;
    QTest::newRow("power overflows") << record(1e300, 1e10, 4) << false;
    QTest::newRow("large but finite") << record(1e300, 1, 4) << true;
    QTest::newRow("largest speed") << record(1, 4e307, 4) << true;
}

void TestDatalogReader::derivedBeyondRange()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, accepted);
    const QByteArray data = record(100, 1, 4) + line + record(50, 1, 4);
    for (qint64 chunk : {qint64(0), qint64(5), qint64(40)}) {
        const ImportResult result = chunk ? readSplit(data, 3, chunk) : read(data);
        QCOMPARE(result.records, accepted ? qint64(3) : qint64(2));
        QCOMPARE(skippedLineNumbers(result), accepted ? QList<qint64>{} : QList<qint64>{2});
        const RunAccumulators &a = run(result, 4);
        QVERIFY(std::isfinite(a.potmin) && std::isfinite(a.potmax) && std::isfinite(a.somapot));
        if (!accepted)
            QCOMPARE(a.potmin, 50 * 3.6 / 366.97);
    }
}

void TestDatalogReader::longLines_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QList<qint64>>("skipped");
    QTest::addColumn<qint64>("records");

    const QByteArray good = record(100, 1.5, 7);
    QTest::newRow("1 MB line in the middle")
        << QByteArray(good + QByteArray(1 << 20, '5') + "\n" + good) << QList<qint64>{2}
        << qint64(2);
    QTest::newRow("1 MB line at the end, no line end")
        << QByteArray(good + good + QByteArray(1 << 20, 'x')) << QList<qint64>{3} << qint64(2);
    QTest::newRow("1 MB line first")
        << QByteArray(QByteArray(1 << 20, ',') + "\n" + good) << QList<qint64>{1} << qint64(1);
    // Blanks around fields are allowed, but not past the line length limit.
    const qint64 limit = qint64(DatalogReader::kMaxLineLength);
    const QByteArray padded = good.left(good.size() - 1);
    QTest::newRow("record padded to the limit")
        << QByteArray(good + padded + QByteArray(limit - padded.size(), ' ') + "\n" + good)
        << QList<qint64>{} << qint64(3);
    QTest::newRow("record padded one past the limit")
        << QByteArray(good + padded + QByteArray(limit + 1 - padded.size(), ' ') + "\n" + good)
        << QList<qint64>{2} << qint64(2);
    QTest::newRow("CR LF record padded to the limit")
        << QByteArray(good + padded + QByteArray(limit - 1 - padded.size(), '\t') + "\r\n" + good)
        << QList<qint64>{} << qint64(3);
}

void TestDatalogReader::longLines()
{
    QFETCH(QByteArray, data);
    QFETCH(QList<qint64>, skipped);
    QFETCH(qint64, records);
    // Whole, in blocks of several sizes, and split among threads.
    for (int block : {int(data.size()), 1 << 20, 65536, 4096, 1000, 7}) {
        DatalogReader reader;
        for (qsizetype at = 0; at < data.size(); at += block)
            reader.feed(data.constData() + at, size_t(qMin<qsizetype>(block, data.size() - at)));
        const ImportResult result = reader.finish();
        QCOMPARE(skippedLineNumbers(result), skipped);
        QCOMPARE(result.records, records);
        QCOMPARE(run(result, 7).somaforca, 100.0 * double(records));
    }
    for (qint64 chunk : {qint64(1000), qint64(65536), qint64(1 << 20)}) {
        const ImportResult result = readSplit(data, 4, chunk);
        QCOMPARE(skippedLineNumbers(result), skipped);
        QCOMPARE(result.records, records);
    }
}

void TestDatalogReader::everySplitPosition_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("BOM, CR LF, blanks, short lines, no final line end")
        << QByteArray("\xEF\xBB\xBF" + fixtureBytes("espacos.dat") +
                      fixtureBytes("linha-curta.dat") + fixtureBytes("linhas-em-branco.dat") +
                      fixtureBytes("ensaio-5000.dat") + fixtureBytes("sem-fim-de-linha.dat"));
    QTest::newRow("messy") << messyData(7, 60, false);
    QTest::newRow("only a BOM and a record") << QByteArray("\xEF\xBB\xBF" + record(1, 2, 3));
}

void TestDatalogReader::everySplitPosition()
{
    QFETCH(QByteArray, data);
    const ImportResult whole = read(data);
    QVERIFY(whole.records > 0);
    for (qsizetype at = 0; at <= data.size(); ++at) {
        DatalogReader reader;
        reader.feed(data.constData(), size_t(at));
        reader.feed(data.constData() + at, size_t(data.size() - at));
        const QString difference = ResultCompare::difference(whole, reader.finish());
        QVERIFY2(difference.isEmpty(),
                 qPrintable(QStringLiteral("split at %1: %2").arg(at).arg(difference)));
    }
    DatalogReader byteByByte;
    for (char c : data)
        byteByByte.feed(&c, 1);
    QCOMPARE(ResultCompare::difference(whole, byteByByte.finish()), QString());
}

void TestDatalogReader::threeWaySplits()
{
    const QByteArray data =
        "\xEF\xBB\xBF" + fixtureBytes("crlf.dat") + "x\n\n" + fixtureBytes("sem-fim-de-linha.dat");
    const ImportResult whole = read(data);
    for (qsizetype i = 0; i <= data.size(); ++i) {
        for (qsizetype j = i; j <= data.size(); ++j) {
            DatalogReader reader;
            reader.feed(data.constData(), size_t(i));
            reader.feed(data.constData() + i, size_t(j - i));
            reader.feed(data.constData() + j, size_t(data.size() - j));
            const QString difference = ResultCompare::difference(whole, reader.finish());
            if (!difference.isEmpty())
                QFAIL(qPrintable(
                    QStringLiteral("split at %1, %2: %3").arg(i).arg(j).arg(difference)));
        }
    }
}

void TestDatalogReader::threadsAgree_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QList<qint64>>("chunks");

    const QList<qint64> tiny{1, 2, 3, 5, 8, 13, 41, 97, 1000};
    for (const char *name :
         {"cabecalho.dat", "linha-curta.dat", "crlf.dat", "bom.dat", "sem-fim-de-linha.dat",
          "linhas-em-branco.dat", "espacos.dat", "ensaio-5000.dat", "ensaio-negativo.dat"})
        QTest::newRow(name) << fixtureBytes(name) << tiny;
    QTest::newRow("leading run 0 in every piece")
        << runsFile({0, 0, 0, 0, 1, 0, 0, 0, 2, 2, 0}) << tiny;
    QTest::newRow("one run throughout") << runsFile(QList<int>(200, 42)) << tiny;
    for (unsigned seed : {1u, 2u, 3u})
        QTest::newRow(qPrintable(QStringLiteral("messy %1").arg(seed)))
            << messyData(seed, 400, false) << tiny;
    for (unsigned seed : {11u, 12u})
        QTest::newRow(qPrintable(QStringLiteral("messy with long lines %1").arg(seed)))
            << messyData(seed, 3000, true) << QList<qint64>{61, 4096, 65535, 65536, 100000};
}

void TestDatalogReader::threadsAgree()
{
    QFETCH(QByteArray, data);
    QFETCH(QList<qint64>, chunks);
    const ImportResult sequential = read(data);
    for (int threads : {2, 3, 8}) {
        for (qint64 chunk : chunks) {
            const QString difference =
                ResultCompare::difference(sequential, readSplit(data, threads, chunk));
            QVERIFY2(difference.isEmpty(),
                     qPrintable(QStringLiteral("%1 threads, %2-byte pieces: %3")
                                    .arg(threads)
                                    .arg(chunk)
                                    .arg(difference)));
        }
    }
}

void TestDatalogReader::threadsAgreeOnFiles_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("threads");
    QTest::addColumn<qint64>("chunk");

    const QByteArray messy = messyData(21, 600, true);
    QTest::newRow("2 threads, 1000-byte pieces") << messy << 2 << qint64(1000);
    QTest::newRow("5 threads, 7-byte pieces") << messyData(22, 200, false) << 5 << qint64(7);
    QTest::newRow("4 threads, 64 KiB pieces") << messy << 4 << qint64(65536);
    // About 5 MB, several default-sized pieces.
    QByteArray large;
    for (unsigned seed = 100; large.size() < 5'000'000; ++seed)
        large += messyData(seed, 2000, false) + "\n";
    QTest::newRow("default pieces, 4 threads") << large << 4 << qint64(0);
    QTest::newRow("default threads and pieces") << large << 0 << qint64(0);
}

void TestDatalogReader::threadsAgreeOnFiles()
{
    QFETCH(QByteArray, data);
    QFETCH(int, threads);
    QFETCH(qint64, chunk);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("ensaio.dat")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
    file.close();
    const ImportResult sequential = DatalogReader::readFile(file.fileName(), {}, {1, 0});
    QVERIFY(sequential.ok);
    QCOMPARE(ResultCompare::difference(read(data), sequential), QString());
    const ImportResult split = DatalogReader::readFile(file.fileName(), {}, {threads, chunk});
    QCOMPARE(ResultCompare::difference(sequential, split), QString());
    QCOMPARE(split.bytes, qint64(data.size()));
}

void TestDatalogReader::sameBitsForEveryThreadCount_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<qint64>("piece");
    // Values whose sums round differently when grouped differently.
    QByteArray rounding;
    for (int i = 0; i < 20000; ++i)
        rounding += record(0.1 * (i % 97) + 1e-7 * i, 1.1 + 1e-9 * i, (i / 700) % 5);
    QTest::newRow("rounding, 1000-byte pieces") << rounding << qint64(1000);
    QTest::newRow("rounding, 4096-byte pieces") << rounding << qint64(4096);
    QTest::newRow("rounding, 64 KiB pieces") << rounding << qint64(65536);
    QTest::newRow("messy with long lines, 3000-byte pieces")
        << messyData(31, 3000, true) << qint64(3000);
    QTest::newRow("messy, 7-byte pieces") << messyData(32, 300, false) << qint64(7);
}

// The cuts depend on the piece size alone: one pass, fed in any blocks, and every thread
// count give the same bits, not merely close sums.
void TestDatalogReader::sameBitsForEveryThreadCount()
{
    QFETCH(QByteArray, data);
    QFETCH(qint64, piece);
    const std::string_view view(data.constData(), size_t(data.size()));
    const ImportResult onePass = DatalogReader::readBytes(view, {1, piece});
    QVERIFY(onePass.records > 0);
    for (int threads : {2, 3, 7, 16, 64}) {
        const QString d =
            ResultCompare::bitDifference(onePass, DatalogReader::readBytes(view, {threads, piece}));
        QVERIFY2(d.isEmpty(), qPrintable(QStringLiteral("%1 threads: %2").arg(threads).arg(d)));
    }
    for (qsizetype block :
         {qsizetype(1), qsizetype(13), qsizetype(piece), qsizetype(piece + 1), qsizetype(65536)}) {
        DatalogReader reader(piece);
        for (qsizetype at = 0; at < data.size(); at += block)
            reader.feed(data.constData() + at, size_t(qMin(block, data.size() - at)));
        const QString d = ResultCompare::bitDifference(onePass, reader.finish());
        QVERIFY2(d.isEmpty(), qPrintable(QStringLiteral("blocks of %1: %2").arg(block).arg(d)));
    }
}

// The default pieces on a file of several of them, as tarvek-batch reads it.
void TestDatalogReader::sameBitsOnFiles()
{
    QByteArray data;
    for (int i = 0; data.size() < 5 * DatalogReader::kPieceBytes + 12345; ++i)
        data += record(0.1 * (i % 89) + 1e-7 * i, 1.3 + 1e-9 * i, (i / 900) % 7);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("ensaio.dat")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
    file.close();
    const ImportResult onePass = DatalogReader::readFile(file.fileName(), {}, {1, 0});
    QVERIFY(onePass.ok);
    QCOMPARE(ResultCompare::bitDifference(onePass, read(data)), QString());
    for (int threads : {2, 3, 7, 16, 64})
        QCOMPARE(ResultCompare::bitDifference(
                     onePass, DatalogReader::readFile(file.fileName(), {}, {threads, 0})),
                 QString());
}

void TestDatalogReader::notRegularFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("pipe nobody writes") << QStringLiteral("fifo");
    QTest::newRow("socket") << QStringLiteral("socket");
    QTest::newRow("/dev/zero") << QStringLiteral("/dev/zero");
    QTest::newRow("/dev/null") << QStringLiteral("/dev/null");
    QTest::newRow("/proc file") << QStringLiteral("/proc/self/status");
}

// Refused by name before open(): a pipe without writer would otherwise hold the reader in
// the kernel for good, /dev/zero never ends.
void TestDatalogReader::notRegularFiles()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QString path = kind;
    if (kind == QLatin1String("fifo")) {
        path = dir.filePath(QStringLiteral("cano.dat"));
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    } else if (kind == QLatin1String("socket")) {
        path = dir.filePath(QStringLiteral("tomada.dat"));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray native = QFile::encodeName(path);
        QVERIFY(size_t(native.size()) < sizeof address.sun_path);
        std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
        QVERIFY(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0);
        ::close(fd);
    } else if (!QFile::exists(path)) {
        QSKIP("not on this system");
    }
    const QString name = QFileInfo(path).fileName();
    for (int threads : {1, 4}) {
        const ImportResult result = DatalogReader::readFile(path, {}, {threads, 0});
        QVERIFY(!result.ok);
        QCOMPARE(result.error, QStringLiteral("%1 não é um arquivo comum.").arg(name));
    }
    // The name as the caller shows it.
    QCOMPARE(DatalogReader::readFile(path, {}, {}, QStringLiteral("./x/") + name).error,
             QStringLiteral("./x/%1 não é um arquivo comum.").arg(name));
}

void TestDatalogReader::progress_data()
{
    QTest::addColumn<int>("threads");
    QTest::addColumn<qint64>("chunk");
    QTest::newRow("one pass") << 1 << qint64(0);
    QTest::newRow("4 threads") << 4 << qint64(100000);
}

void TestDatalogReader::progress()
{
    QFETCH(int, threads);
    QFETCH(qint64, chunk);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ensaio.dat"));
    QByteArray data;
    while (data.size() < 3'000'000)
        data += record(100, 1.5, int(data.size() / 400000));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
    file.close();

    QList<qint64> done;
    qint64 lastRecords = -1;
    bool sameThread = true;
    QThread *caller = QThread::currentThread();
    const ImportResult result =
        DatalogReader::readFile(path,
                                [&](qint64 bytesRead, qint64 bytesTotal, qint64 records) {
                                    done << bytesRead;
                                    sameThread = sameThread && QThread::currentThread() == caller;
                                    if (bytesTotal != qint64(data.size()) || records < lastRecords)
                                        return false;
                                    lastRecords = records;
                                    return true;
                                },
                                {threads, chunk});
    QVERIFY(result.ok);
    QVERIFY(sameThread);
    QVERIFY(done.size() > 2);
    QVERIFY(std::is_sorted(done.begin(), done.end()));
    QCOMPARE(done.last(), qint64(data.size()));
    QCOMPARE(lastRecords, result.records);
}

void TestDatalogReader::cancel_data()
{
    progress_data();
}

void TestDatalogReader::cancel()
{
    QFETCH(int, threads);
    QFETCH(qint64, chunk);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ensaio.dat"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    for (int i = 0; i < 60000; ++i)
        file.write(record(100, 1.5, 1 + i / 1000));
    file.close();
    int calls = 0;
    const ImportResult result = DatalogReader::readFile(
        path, [&](qint64, qint64, qint64) { return ++calls < 2; }, {threads, chunk});
    QCOMPARE(calls, 2);
    QVERIFY(result.cancelled);
    QVERIFY(!result.ok);
    QVERIFY(result.runList.empty());
    QCOMPARE(result.records, qint64(0));
}

void TestDatalogReader::unreadable_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("cause"); // what a split import's own handle says
    QTest::addColumn<bool>("denied");   // only when permissions apply to this user
    QTest::newRow("missing file")
        << QStringLiteral(TARVEK_TEST_DATA "/datalogger/nao-existe.dat")
        << QStringLiteral("Não foi possível abrir o arquivo nao-existe.dat: o arquivo não existe.")
        << QStringLiteral("o arquivo não existe") << false;
    QTest::newRow("missing folder")
        << m_dir.filePath(QStringLiteral("nao-existe/ensaio.dat"))
        << QStringLiteral("Não foi possível abrir o arquivo ensaio.dat: o arquivo não existe.")
        << QStringLiteral("o arquivo não existe") << false;
    const QString link = m_dir.filePath(QStringLiteral("ligacao.dat"));
    QFile::link(m_dir.filePath(QStringLiteral("sumiu.dat")), link);
    QTest::newRow("link to nothing")
        << link
        << QStringLiteral("Não foi possível abrir o arquivo ligacao.dat: o arquivo não existe.")
        << QStringLiteral("o arquivo não existe") << false;
    QTest::newRow("directory") << QStringLiteral(TARVEK_TEST_DATA "/datalogger")
                               << QStringLiteral("Não foi possível ler datalogger: é uma pasta, "
                                                 "não um arquivo.")
                               << QStringLiteral("é uma pasta, não um arquivo") << false;

    const QString locked = m_dir.filePath(QStringLiteral("trancado.dat"));
    const QString closed = m_dir.filePath(QStringLiteral("fechada"));
    QDir().mkdir(closed);
    for (const QString &name : {locked, closed + QStringLiteral("/ensaio.dat")}) {
        QFile file(name);
        if (file.open(QIODevice::WriteOnly))
            file.write(record(100, 1.5, 1));
    }
    QFile::setPermissions(locked, QFile::WriteOwner);
    QTest::newRow("no read permission")
        << locked
        << QStringLiteral("Não foi possível abrir o arquivo trancado.dat: sem permissão de "
                          "leitura.")
        << QStringLiteral("sem permissão de leitura") << true;
    QFile::setPermissions(closed, QFile::ReadOwner | QFile::WriteOwner);
    QTest::newRow("folder that cannot be searched")
        << closed + QStringLiteral("/ensaio.dat")
        << QStringLiteral("Não foi possível abrir o arquivo ensaio.dat: sem permissão de leitura.")
        << QStringLiteral("sem permissão de leitura") << true;
}

void TestDatalogReader::unreadable()
{
    QFETCH(QString, path);
    QFETCH(QString, message);
    QFETCH(QString, cause);
    QFETCH(bool, denied);
    if (denied && QFile(path).open(QIODevice::ReadOnly))
        QSKIP(permissionsIgnored() ? permissionsIgnored()
                                   : "file permissions do not bind this user");
    for (int threads : {1, 4}) {
        const ImportResult result = DatalogReader::readFile(path, {}, {threads, 0});
        QVERIFY(!result.ok);
        QVERIFY(!result.cancelled);
        QCOMPARE(result.error, message);
        QCOMPARE(result.summary(), result.error);
    }
    const ChunkSource source(path);
    QVERIFY(!source.isOpen());
    QCOMPARE(source.errorString(), cause);
}

// A file that opens but cannot be read: reading /proc/self/mem at offset 0 fails with EIO.
void TestDatalogReader::readFails()
{
    const QString path = QStringLiteral("/proc/self/mem");
    if (!QFile::exists(path))
        QSKIP("no /proc here");
    const QString cause = QStringLiteral("erro de entrada e saída no dispositivo");
    // By name it is refused before it is opened; opened by hand it shows the read error.
    QCOMPARE(DatalogReader::readFile(path, {}, {1, 0}).error,
             QStringLiteral("mem não é um arquivo comum."));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    const ImportResult result = DatalogReader::readDevice(file, QStringLiteral("mem"), {}, {1, 0});
    QVERIFY(!result.ok);
    QVERIFY(!result.cancelled);
    QCOMPARE(result.error, QStringLiteral("Erro ao ler o arquivo mem: %1.").arg(cause));
    // A split import's own handle says the same.
    ChunkSource source(path);
    QVERIFY(source.isOpen());
    char buffer[16];
    QCOMPARE(source.readAt(0, buffer, sizeof buffer), qint64(-1));
    QCOMPARE(source.errorString(), cause);
}

void TestDatalogReader::summary_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one of each")
        << QByteArray(record(1, 1, 2) + "x\n" + record(1, 1, 5000))
        << QStringLiteral("1 registro importado de 1 ensaio; 1 linha ignorada (linha 2); 1 "
                          "registro com número de ensaio fora de 0 a 4999.");
    QTest::newRow("several")
        << QByteArray(record(1, 1, 2) + "\n" + record(1, 1, 3) + "\n" + record(1, 1, -1) +
                      record(1, 1, 6000))
        << QStringLiteral("2 registros importados de 2 ensaios; 2 linhas ignoradas (linhas 2, "
                          "4); 2 registros com número de ensaio fora de 0 a 4999.");
    QTest::newRow("more skipped lines than kept")
        << QByteArray(12, '\n')
        << QStringLiteral("0 registros importados de 0 ensaios; 12 linhas ignoradas (linhas 1, "
                          "2, 3, 4, 5, 6, 7, 8, 9, 10, ...).");
}

void TestDatalogReader::summary()
{
    QFETCH(QByteArray, data);
    QTEST(read(data).summary(), "expected");
}

void TestDatalogReader::cleanupTestCase()
{
    // Or the temporary folder could not be removed.
    QFile::setPermissions(m_dir.filePath(QStringLiteral("fechada")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QTEST_GUILESS_MAIN(TestDatalogReader)
#include "tst_datalogreader.moc"
