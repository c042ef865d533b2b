// SPDX-License-Identifier: GPL-3.0-or-later
// The records of one run read again from the file: the same records the import summed, the
// list entries as the run list counts them, the import's error texts, and a changed file told.

#include "common/filebytes.h"
#include "datalogger/datalogreader.h"
#include "datalogger/filefingerprint.h"
#include "datalogger/runrecords.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <utility>
#include <vector>

using namespace tarvek;

namespace
{

QString fixture(const char *name)
{
    return QStringLiteral(TARVEK_TEST_DATA "/datalogger/") + QLatin1String(name);
}

struct Collected {
    RunRecords::Result result;
    std::vector<std::vector<double>> records;
};

Collected collect(const QString &path, int run, int entry = RunRecords::kAllEntries,
                  const FileFingerprint &expected = {})
{
    Collected c;
    c.result = RunRecords::read(
        path, run, entry, [&c](const double(&f)[11]) { c.records.emplace_back(f, f + 11); }, {},
        expected);
    return c;
}

using FileBytes::writeFile;

} // namespace

class TestRunRecords : public QObject
{
    Q_OBJECT
private slots:
    void sameRecordsAsTheImport_data();
    void sameRecordsAsTheImport();
    void listEntries_data();
    void listEntries();
    void leadingRunZeroIsNoEntry();
    void importErrorTexts_data();
    void importErrorTexts();
    void changedFile_data();
    void changedFile();
    void fingerprintOfFile();
};

void TestRunRecords::sameRecordsAsTheImport_data()
{
    QTest::addColumn<QString>("file");
    // Every line rule the import has: skipped lines of all kinds, BOM, CR LF, no last line end.
    for (const char *name :
         {"bom.dat", "cabecalho.dat", "crlf.dat", "doze-campos.dat", "ensaio-5000.dat",
          "ensaio-fracionario.dat", "ensaio-negativo.dat", "espacos.dat", "fora-do-double.dat",
          "inf.dat", "intercalados.dat", "linha-curta.dat", "linhas-em-branco.dat", "nan.dat",
          "nao-numerico.dat", "sem-fim-de-linha.dat", "vazio.dat"})
        QTest::newRow(name) << fixture(name);
    QTest::newRow("example") << QStringLiteral(TARVEK_EXAMPLES "/ensaio-exemplo.dat");
}

void TestRunRecords::sameRecordsAsTheImport()
{
    QFETCH(QString, file);
    const ImportResult import = DatalogReader::readFile(file);
    QVERIFY(import.ok);
    std::vector<int> listed(import.runList.begin(), import.runList.end());
    std::sort(listed.begin(), listed.end());
    listed.erase(std::unique(listed.begin(), listed.end()), listed.end());
    for (int run : listed) {
        const Collected c = collect(file, run);
        QVERIFY(c.result.ok);
        const RunAccumulators &a = import.runs[static_cast<size_t>(run)];
        QCOMPARE(c.result.records, static_cast<qint64>(a.nmostras));
        QCOMPARE(static_cast<qint64>(c.records.size()), c.result.records);
        // Summed in file order as the sequential import does: the same sums to the bit.
        double force = 0;
        double speed = 0;
        double rtd = 0;
        for (const auto &r : c.records) {
            force += r[3];
            speed += r[5];
            rtd += r[9];
            QCOMPARE(r[10], static_cast<double>(run));
        }
        QCOMPARE(force, a.somaforca);
        QCOMPARE(speed, a.somavel);
        QCOMPARE(rtd, a.somapulsosrtd);
        QCOMPARE(c.records.back()[0], a.ultimacol1);
        QCOMPARE(c.result.import.runList, import.runList);
        QCOMPARE(c.result.import.skippedLines, import.skippedLines);
    }
}

void TestRunRecords::listEntries_data()
{
    // intercalados.dat lists 3, 1, 3, 2: run 3 twice.
    QTest::addColumn<int>("run");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QList<double>>("forces");
    QTest::newRow("3, every entry")
        << 3 << RunRecords::kAllEntries << QList<double>{1582.2, 1646.1, 1700};
    QTest::newRow("3, first entry") << 3 << 0 << QList<double>{1582.2, 1646.1};
    QTest::newRow("3, second entry") << 3 << 1 << QList<double>{1700};
    QTest::newRow("3, no third entry") << 3 << 2 << QList<double>{};
    QTest::newRow("1, its one entry") << 1 << 0 << QList<double>{900.5, -10};
    QTest::newRow("not in the file") << 7 << RunRecords::kAllEntries << QList<double>{};
}

void TestRunRecords::listEntries()
{
    QFETCH(int, run);
    QFETCH(int, entry);
    QFETCH(QList<double>, forces);
    const Collected c = collect(fixture("intercalados.dat"), run, entry);
    QVERIFY(c.result.ok);
    QList<double> got;
    for (const auto &r : c.records)
        got << r[3];
    QCOMPARE(got, forces);
}

void TestRunRecords::leadingRunZeroIsNoEntry()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zero.dat"));
    writeFile(path, "1,0,0,10,0,1,1,1,1,1,0\n"
                    "1,0,0,11,0,1,1,1,1,1,0\n"
                    "1,0,0,20,0,1,1,1,1,1,5\n"
                    "1,0,0,12,0,1,1,1,1,1,0\n");
    // The list is 5, 0: only the run-0 record after run 5 is a list entry of run 0.
    const Collected c = collect(path, 0);
    QCOMPARE(c.result.import.runList, (std::vector<qint16>{5, 0}));
    QCOMPARE(c.records.size(), size_t(1));
    QCOMPARE(c.records.front()[3], 12.0);
}

void TestRunRecords::importErrorTexts_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("missing") << QStringLiteral("/nonexistent/ensaio.dat");
    QTest::newRow("folder") << QStringLiteral(TARVEK_TEST_DATA "/datalogger");
}

void TestRunRecords::importErrorTexts()
{
    QFETCH(QString, path);
    const ImportResult import = DatalogReader::readFile(path);
    QVERIFY(!import.ok);
    const Collected c = collect(path, 1);
    QVERIFY(!c.result.ok);
    QVERIFY(!c.result.changed);
    QCOMPARE(c.result.error, import.error);
}

// How the import's fingerprint was taken: SHA-256 as the first run views had it, XXH3 as the
// window's import takes it, or as a saved session holds it (size and SHA-256, no time).
enum class Taken { Sha256, Xxh3, Session };
Q_DECLARE_METATYPE(Taken)

void TestRunRecords::changedFile_data()
{
    QTest::addColumn<QByteArray>("later");
    QTest::addColumn<bool>("sameTime");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<Taken>("taken");
    const QByteArray original = "1,0,0,100,2,1.5,60,60,60,60,1\n1,0,0,100,2,1.5,60,60,60,60,1\n";
    QByteArray sameSize = original;
    sameSize[8] = '9'; // 100 -> 900: same size, same time, other bytes
    for (const auto &[taken, name] :
         {std::pair{Taken::Sha256, "sha256"}, std::pair{Taken::Xxh3, "xxh3"},
          std::pair{Taken::Session, "session"}}) {
        const auto row = [name = name](const char *what) -> QTestData & {
            return QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(name, what)));
        };
        row("untouched") << original << true << false << taken;
        // A session knows no time: the same bytes are the same file.
        row("rewritten alike") << original << false << (taken != Taken::Session) << taken;
        row("longer") << original + "1,0,0,1,2,1.5,60,60,60,60,1\n" << false << true << taken;
        row("same size and time, other bytes") << sameSize << true << true << taken;
    }
}

void TestRunRecords::changedFile()
{
    QFETCH(QByteArray, later);
    QFETCH(bool, sameTime);
    QFETCH(bool, changed);
    QFETCH(Taken, taken);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ensaio.dat"));
    writeFile(path, "1,0,0,100,2,1.5,60,60,60,60,1\n1,0,0,100,2,1.5,60,60,60,60,1\n");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    const QDateTime imported = QDateTime::currentDateTimeUtc().addSecs(-3600);
    QVERIFY(file.setFileTime(imported, QFileDevice::FileModificationTime));
    file.close();
    FileFingerprint fingerprint = FileFingerprint::ofFile(
        path, {}, taken == Taken::Xxh3 ? FileFingerprint::HashXxh3 : FileFingerprint::HashSha256);
    QVERIFY(fingerprint.isValid());
    if (taken == Taken::Session)
        fingerprint = FileFingerprint::stored(fingerprint.size, fingerprint.sha256.toHex());

    if (later != QByteArray("1,0,0,100,2,1.5,60,60,60,60,1\n1,0,0,100,2,1.5,60,60,60,60,1\n") ||
        !sameTime) {
        writeFile(path, later);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(sameTime ? imported : imported.addSecs(60),
                                 QFileDevice::FileModificationTime));
        file.close();
    }
    const Collected c = collect(path, 1, RunRecords::kAllEntries, fingerprint);
    QCOMPARE(c.result.changed, changed);
    QCOMPARE(c.result.ok, !changed);
    QCOMPARE(c.result.error,
             changed ? QStringLiteral("O arquivo foi alterado depois da importação.") : QString());
    if (!changed && taken != Taken::Session)
        QCOMPARE(c.result.file, fingerprint);
    if (!changed)
        QVERIFY(fingerprint.matches(c.result.file));
}

void TestRunRecords::fingerprintOfFile()
{
    const QString path = QStringLiteral(TARVEK_EXAMPLES "/ensaio-exemplo.dat");
    const FileFingerprint fingerprint = FileFingerprint::ofFile(path);
    QVERIFY(fingerprint.isValid());
    QCOMPARE(fingerprint.size, QFileInfo(path).size());
    QCOMPARE(fingerprint.sha256.size(), 32);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(fingerprint.sha256,
             QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
    // A read of the file hashes what it read, the same.
    QCOMPARE(collect(path, 1).result.file, fingerprint);
    QVERIFY(!FileFingerprint::ofFile(QStringLiteral("/nonexistent")).isValid());

    // XXH3-128 as xxhsum -H2 gives it, high half first; nothing else hashed.
    const FileFingerprint fast = FileFingerprint::ofFile(path, {}, FileFingerprint::HashXxh3);
    QVERIFY(fast.isValid());
    QCOMPARE(fast.xxh3.size(), 16);
    QVERIFY(fast.sha256.isEmpty());
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("vazio.dat"));
    writeFile(empty, QByteArray());
    QCOMPARE(FileFingerprint::ofFile(empty, {}, FileFingerprint::HashXxh3).xxh3.toHex(),
             QByteArray("99aa06d3014798d86001c324468d497f"));
    // A read checked against it hashes the same way.
    QCOMPARE(collect(path, 1, RunRecords::kAllEntries, fast).result.file, fast);
    QVERIFY(!FileFingerprint::ofFile(QStringLiteral(TARVEK_TEST_DATA)).isValid());
}

QTEST_GUILESS_MAIN(TestRunRecords)
#include "tst_runrecords.moc"
