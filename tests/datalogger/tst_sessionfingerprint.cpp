// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/filebytes.h"
#include "datalogger/filefingerprint.h"
#include "datalogger/sessionfingerprint.h"
#include "model/session.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvek;
using FileBytes::writeFile;

// The SHA-256 a session keeps is of the bytes its analyses were made of: a file written again
// between the import and the first save must not lend its hash to them.
class TestSessionFingerprint : public QObject
{
    Q_OBJECT
private slots:
    void complete_data();
    void complete();
    void keepsWhatTheSessionHas();
};

namespace
{

const QByteArray kImported = "1 2 3 4 5 6 7 8\n1 2 3 4 5 6 7 8\n";
// The same size, other bytes: what a datalogger writing the next trial over the file leaves.
const QByteArray kRewritten = "1 2 3 4 5 6 7 9\n1 2 3 4 5 6 7 8\n";

QByteArray sha256Hex(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

} // namespace

void TestSessionFingerprint::complete_data()
{
    // What the import hashed; 0: nothing (the batch); -1: a session opened without a hash
    // tells its size alone.
    QTest::addColumn<int>("importHashes");
    QTest::addColumn<QByteArray>("nowInFile");
    QTest::addColumn<bool>("touched"); // a later modification time, same bytes
    QTest::addColumn<bool>("removed");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QByteArray>("sha256");

    const int xxh3 = FileFingerprint::HashXxh3;
    const QByteArray hash = sha256Hex(kImported);
    QTest::newRow("the file as imported")
        << xxh3 << kImported << false << false << int(SessionFingerprint::Completed) << hash;
    QTest::newRow("only touched since")
        << xxh3 << kImported << true << false << int(SessionFingerprint::Completed) << hash;
    QTest::newRow("rewritten, same size") << xxh3 << kRewritten << false << false
                                          << int(SessionFingerprint::FileChanged) << QByteArray();
    QTest::newRow("grown") << xxh3 << kImported + "1\n"
                           << false << false << int(SessionFingerprint::FileChanged)
                           << QByteArray();
    QTest::newRow("removed") << xxh3 << kImported << false << true
                             << int(SessionFingerprint::FileChanged) << QByteArray();
    // With no hash of the import to compare, the size is all there is to go by.
    QTest::newRow("no import hash, same size")
        << 0 << kRewritten << false << false << int(SessionFingerprint::Completed)
        << sha256Hex(kRewritten);
    QTest::newRow("no import hash, grown")
        << 0 << kImported + "1\n"
        << false << false << int(SessionFingerprint::FileChanged) << QByteArray();
    // Saved without one, as its file had changed: no later file can be told to be the one.
    QTest::newRow("opened without a hash, rewritten since")
        << -1 << kRewritten << false << false << int(SessionFingerprint::Unchanged) << QByteArray();
    QTest::newRow("opened without a hash, same bytes")
        << -1 << kImported << false << false << int(SessionFingerprint::Unchanged) << QByteArray();
}

void TestSessionFingerprint::complete()
{
    QFETCH(int, importHashes);
    QFETCH(QByteArray, nowInFile);
    QFETCH(bool, touched);
    QFETCH(bool, removed);
    QFETCH(int, outcome);
    QFETCH(QByteArray, sha256);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ensaio.dat"));
    writeFile(path, kImported);
    const FileFingerprint imported =
        importHashes < 0    ? FileFingerprint::stored(kImported.size(), QByteArray())
        : importHashes == 0 ? FileFingerprint()
                            : FileFingerprint::ofFile(path, {}, importHashes);
    Session session;
    session.importedFile = path;
    session.importedFileSize = kImported.size();

    writeFile(path, nowInFile);
    if (touched) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(60),
                                 QFileDevice::FileModificationTime));
    }
    if (removed)
        QVERIFY(QFile::remove(path));

    QCOMPARE(int(SessionFingerprint::complete(session, imported)), outcome);
    QCOMPARE(session.importedFileSha256, sha256);
}

void TestSessionFingerprint::keepsWhatTheSessionHas()
{
    // A session opened from a file has its hash already; no file: nothing to hash.
    Session opened;
    opened.importedFile = QStringLiteral("/nenhum/arquivo.dat");
    opened.importedFileSha256 = sha256Hex(kImported);
    QCOMPARE(SessionFingerprint::complete(opened, FileFingerprint()),
             SessionFingerprint::Unchanged);
    QCOMPARE(opened.importedFileSha256, sha256Hex(kImported));

    Session empty;
    QCOMPARE(SessionFingerprint::complete(empty, FileFingerprint()), SessionFingerprint::Unchanged);
    QVERIFY(empty.importedFileSha256.isEmpty());
}

QTEST_GUILESS_MAIN(TestSessionFingerprint)
#include "tst_sessionfingerprint.moc"
