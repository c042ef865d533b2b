// SPDX-License-Identifier: GPL-3.0-or-later
#include "datalogger/datalogreader.h"
#include "shell/importjob.h"

#include <QtTest>

#include <atomic>
#include <memory>
#include <sys/stat.h>

using namespace tarvek;

namespace
{

QString example()
{
    return QStringLiteral(TARVEK_EXAMPLES "/ensaio-exemplo.dat");
}

// A reader that reports `bytes` of 100 read and then keeps asking whether to go on
// until told to stop or cancelled; it notes that it has returned.
struct HeldReader {
    std::atomic<bool> release{false};
    std::atomic<bool> returned{false};
    std::atomic<int> calls{0};

    ImportJob::Reader reader(qint64 bytes = 50, qint64 records = 7)
    {
        return [this, bytes, records](const QString &, const DatalogReader::Progress &progress) {
            ImportResult result;
            bool cancelled = false;
            while (!release) {
                ++calls;
                if (!progress(bytes, 100, records)) {
                    cancelled = true;
                    break;
                }
                QThread::msleep(1);
            }
            result.ok = !cancelled;
            result.cancelled = cancelled;
            returned = true;
            return result;
        };
    }
};

} // namespace

class TestImportJob : public QObject
{
    Q_OBJECT
private slots:
    void readsAsTheReaderDoes();
    void fingerprintOfTheFileRead();
    void figuresWhileReading();
    void cancelStopsTheReader();
    void destroyedWhileReading();
    void blockedReaderIsAbandoned();
    void pipeRefused();
    void missingFile();
    void progressText_data();
    void progressText();
};

void TestImportJob::readsAsTheReaderDoes()
{
    const ImportResult direct = DatalogReader::readFile(example());
    QVERIFY(direct.ok);
    ImportJob job(example());
    QSignalSpy finished(&job, &ImportJob::finished);
    job.start();
    QVERIFY(finished.wait(10000));
    QVERIFY(job.isFinished());
    QVERIFY(!job.cancelRequested());
    const ImportResult result = job.takeResult();
    QVERIFY(result.ok);
    QCOMPARE(result.records, direct.records);
    QCOMPARE(result.runList, direct.runList);
    QCOMPARE(result.bytes, QFileInfo(example()).size());
    QCOMPARE(job.bytesRead(), QFileInfo(example()).size());
    QCOMPARE(job.records(), direct.records);
    QCOMPARE(finished.count(), 1);
}

// The fingerprint the run view checks the file against: taken with XXH3, the hash that keeps
// up with the import's threads, and the same as hashing the file on its own.
void TestImportJob::fingerprintOfTheFileRead()
{
    ImportJob job(example());
    QSignalSpy finished(&job, &ImportJob::finished);
    job.start();
    QVERIFY(finished.wait(10000));
    const FileFingerprint &fingerprint = job.fingerprint();
    QVERIFY(fingerprint.isValid());
    QCOMPARE(fingerprint.hashes(), int(FileFingerprint::HashXxh3));
    QCOMPARE(fingerprint, FileFingerprint::ofFile(example(), {}, FileFingerprint::HashXxh3));
}

// What the reading thread reports can be read on the window's thread as it goes.
void TestImportJob::figuresWhileReading()
{
    HeldReader held;
    ImportJob job(example(), held.reader(50, 7));
    QSignalSpy finished(&job, &ImportJob::finished);
    job.start();
    QTRY_COMPARE(job.bytesRead(), qint64(50));
    QCOMPARE(job.bytesTotal(), qint64(100));
    QCOMPARE(job.records(), qint64(7));
    QVERIFY(!job.isFinished());
    QVERIFY(finished.isEmpty());
    held.release = true;
    QVERIFY(finished.wait(10000));
    QVERIFY(job.takeResult().ok);
}

void TestImportJob::cancelStopsTheReader()
{
    HeldReader held;
    ImportJob job(example(), held.reader());
    QSignalSpy finished(&job, &ImportJob::finished);
    job.start();
    QTRY_VERIFY(held.calls > 0);
    job.cancel();
    QVERIFY(finished.wait(10000));
    QVERIFY(held.returned);
    QVERIFY(job.cancelRequested());
    QVERIFY(job.takeResult().cancelled);
}

// Closing the window mid-import: the job goes at once and asks the reader to stop; the
// reader, when it ends, touches nothing of the job.
void TestImportJob::destroyedWhileReading()
{
    HeldReader held;
    auto job = std::make_unique<ImportJob>(example(), held.reader());
    job->start();
    QTRY_VERIFY(held.calls > 0);
    job.reset();
    QTRY_VERIFY(held.returned);
    // Its finished() had nobody to go to.
    QCoreApplication::processEvents();
}

// A reader held in the kernel (open() on a pipe nobody writes, which the default reader
// refuses by name but a slow file system can do as well): Cancelar and the job's end come
// at once; the reader, freed much later, finds nothing of the job gone under it.
void TestImportJob::blockedReaderIsAbandoned()
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("cano.dat"));
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    std::atomic<bool> opened{false};
    std::atomic<bool> returned{false};
    auto blocking = [&](const QString &path, const DatalogReader::Progress &progress) {
        QFile file(path);
        opened = file.open(QIODevice::ReadOnly); // waits here for a writer
        progress(0, 0, 0);
        returned = true;
        return ImportResult();
    };
    QElapsedTimer clock;
    {
        ImportJob job(fifo, blocking);
        QSignalSpy finished(&job, &ImportJob::finished);
        job.start();
        QTest::qWait(50);
        QVERIFY(!job.isFinished());
        clock.start();
        job.cancel();
        QVERIFY(job.cancelRequested());
    }
    QVERIFY2(clock.elapsed() < 500, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!returned);
    // A writer frees the reader, which then ends on its own.
    QFile writer(fifo);
    QVERIFY(writer.open(QIODevice::WriteOnly));
    writer.close();
    QTRY_VERIFY(returned);
    QVERIFY(opened);
    QCoreApplication::processEvents();
}

// The default reader refuses a pipe before opening it.
void TestImportJob::pipeRefused()
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("cano.dat"));
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    ImportJob job(fifo);
    QSignalSpy finished(&job, &ImportJob::finished);
    job.start();
    QVERIFY(finished.wait(2000));
    const ImportResult result = job.takeResult();
    QVERIFY(!result.ok);
    QCOMPARE(result.error, QStringLiteral("cano.dat não é um arquivo comum."));
}

void TestImportJob::missingFile()
{
    QTemporaryDir dir;
    ImportJob job(dir.filePath(QStringLiteral("nao-existe.dat")));
    QSignalSpy finished(&job, &ImportJob::finished);
    job.start();
    QVERIFY(finished.wait(10000));
    const ImportResult result = job.takeResult();
    QVERIFY(!result.ok);
    QVERIFY(!result.cancelled);
    QVERIFY(result.error.contains(QStringLiteral("nao-existe.dat")));
}

void TestImportJob::progressText_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<qint64>("read");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("expected");
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("millions") << br << qint64(123'400'000) << qint64(416'000'000) << 2.1e6
                              << "Lendo ensaio.dat: 123 MB de 416 MB — 2,1 milhões de registros/s";
    QTest::newRow("one and a half million, singular")
        << br << qint64(0) << qint64(416'000'000) << 1.5e6
        << "Lendo ensaio.dat: 0 MB de 416 MB — 1,5 milhão de registros/s";
    QTest::newRow("rounds up to two millions, plural")
        << br << qint64(0) << qint64(1'000'000) << 1.96e6
        << "Lendo ensaio.dat: 0 MB de 1 MB — 2,0 milhões de registros/s";
    QTest::newRow("just below a million shown as one")
        << br << qint64(0) << qint64(1'000'000) << 960e3
        << "Lendo ensaio.dat: 0 MB de 1 MB — 1,0 milhão de registros/s";
    QTest::newRow("thousands") << br << qint64(600'000) << qint64(1'000'000) << 850'400.0
                               << "Lendo ensaio.dat: 1 MB de 1 MB — 850 mil registros/s";
    QTest::newRow("units") << br << qint64(0) << qint64(1'000'000) << 999.4
                           << "Lendo ensaio.dat: 0 MB de 1 MB — 999 registros/s";
    QTest::newRow("a thousand") << br << qint64(0) << qint64(1'000'000) << 999.6
                                << "Lendo ensaio.dat: 0 MB de 1 MB — 1 mil registros/s";
    QTest::newRow("gigabytes grouped") << br << qint64(1'234'000'000) << qint64(12'345'600'000)
                                       << -1.0 << "Lendo ensaio.dat: 1.234 MB de 12.346 MB";
    QTest::newRow("size not known")
        << br << qint64(79'590'000'000) << qint64(0) << -1.0 << "Lendo ensaio.dat: 79.590 MB";
    QTest::newRow("more read than the size said")
        << br << qint64(3'000'000) << qint64(1'000'000) << 2.1e6
        << "Lendo ensaio.dat: 3 MB — 2,1 milhões de registros/s";
    QTest::newRow("no rate yet") << br << qint64(0) << qint64(416'000'000) << -1.0
                                 << "Lendo ensaio.dat: 0 MB de 416 MB";
    QTest::newRow("English numbers")
        << us << qint64(1'234'000'000) << qint64(2'000'000'000) << 2.1e6
        << "Lendo ensaio.dat: 1,234 MB de 2,000 MB — 2.1 milhões de registros/s";
}

void TestImportJob::progressText()
{
    QFETCH(QLocale, locale);
    QFETCH(qint64, read);
    QFETCH(qint64, total);
    QFETCH(double, rate);
    QFETCH(QString, expected);
    QCOMPARE(ImportJob::progressText(QStringLiteral("ensaio.dat"), read, total, rate, locale),
             expected);
}

QTEST_GUILESS_MAIN(TestImportJob)
#include "tst_importjob.moc"
