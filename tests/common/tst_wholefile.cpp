// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/fileerrortext.h"
#include "common/wholefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "common/filesizelimit.h"
#include "common/permissions.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using namespace tarvek;

namespace
{

const QByteArray kEarlier("anterior\r\n");

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool isCharacterDevice(const char *path)
{
    struct stat st;
    return ::stat(path, &st) == 0 && S_ISCHR(st.st_mode);
}

} // namespace

class TestWholeFile : public QObject
{
    Q_OBJECT
private slots:
    void writesAndReplaces();
    void failure_data();
    void failure();
    void failedFlushKeepsEarlierFile();
    void causeFromCode_data();
    void causeFromCode();
    void folderCause_data();
    void folderCause();
};

void TestWholeFile::writesAndReplaces()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("resultados.csv"));
    QVERIFY(writeRaw(path, QByteArray(10000, 'x')));
    QString reason = QStringLiteral("untouched");
    QVERIFY(WholeFile::write(path, "a,b\n1,2\n", &reason));
    QCOMPARE(contentOf(path), QByteArray("a,b\n1,2\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"resultados.csv"});
}

void TestWholeFile::failure_data()
{
    QTest::addColumn<QString>("target"); // <dir> stands for a new temporary folder
    QTest::addColumn<QString>("cause");
    QTest::addColumn<bool>("denied"); // only when permissions bind this user
    QTest::newRow("full device") << "/dev/full"
                                 << "o disco está cheio" << false;
    QTest::newRow("missing folder") << "<dir>/nao-existe/saida.txt"
                                    << "a pasta não existe" << false;
    QTest::newRow("a file where the folder should be") << "<dir>/anterior.txt/saida.txt"
                                                       << "a pasta não existe" << false;
    QTest::newRow("the name is a folder") << "<dir>/pasta"
                                          << "é uma pasta, não um arquivo" << false;
    QTest::newRow("folder without write permission") << "<dir>/somente-leitura/anterior.txt"
                                                     << "sem permissão de escrita" << true;
    QTest::newRow("new name in a folder without write permission")
        << "<dir>/somente-leitura/nova.txt"
        << "sem permissão de escrita" << true;
    QTest::newRow("file without write permission") << "<dir>/trancado.txt"
                                                   << "sem permissão de escrita" << true;
    QTest::newRow("folder that cannot be searched") << "<dir>/fechada/anterior.txt"
                                                    << "sem permissão de escrita" << true;
    QTest::newRow("a link to itself") << "<dir>/ciclo"
                                      << "há um ciclo de links simbólicos no caminho" << false;
    QTest::newRow("a folder through a link to itself")
        << "<dir>/ciclo/saida.txt"
        << "há um ciclo de links simbólicos no caminho" << false;
}

// The reason names the cause in Portuguese; an earlier file, or a device, stays as it was.
void TestWholeFile::failure()
{
    QFETCH(QString, target);
    QFETCH(QString, cause);
    QFETCH(bool, denied);
    if (denied && permissionsIgnored())
        QSKIP(permissionsIgnored());
    if (target == QLatin1String("/dev/full") && !isCharacterDevice("/dev/full"))
        QSKIP("no /dev/full here");
    QTemporaryDir dir;
    QVERIFY(writeRaw(dir.filePath(QStringLiteral("anterior.txt")), kEarlier));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("pasta")));
    for (const char *name : {"somente-leitura", "fechada"}) {
        QVERIFY(QDir(dir.path()).mkdir(QString::fromLatin1(name)));
        QVERIFY(writeRaw(dir.filePath(QString::fromLatin1(name) + "/anterior.txt"), kEarlier));
    }
    QVERIFY(writeRaw(dir.filePath(QStringLiteral("trancado.txt")), kEarlier));
    QVERIFY(QFile::link(QStringLiteral("ciclo"), dir.filePath(QStringLiteral("ciclo"))));
    QFile::setPermissions(dir.filePath(QStringLiteral("somente-leitura")),
                          QFile::ReadOwner | QFile::ExeOwner);
    QFile::setPermissions(dir.filePath(QStringLiteral("fechada")), QFile::ReadOwner);
    QFile::setPermissions(dir.filePath(QStringLiteral("trancado.txt")), QFile::ReadOwner);
    target.replace(QStringLiteral("<dir>"), dir.path());

    QString reason;
    const bool written = WholeFile::write(target, QByteArray(3000, 'n'), &reason);
    const QFile::Permissions all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    QFile::setPermissions(dir.filePath(QStringLiteral("somente-leitura")), all);
    QFile::setPermissions(dir.filePath(QStringLiteral("fechada")), all);
    QVERIFY(!written);
    QCOMPARE(reason, cause);
    if (QFileInfo(target).isFile())
        QCOMPARE(contentOf(target), kEarlier);
    QVERIFY(isCharacterDevice("/dev/full") || !QFile::exists("/dev/full"));
    QCOMPARE(QFile::symLinkTarget(dir.filePath(QStringLiteral("ciclo"))),
             dir.filePath(QStringLiteral("ciclo")));
    // Nothing half-written left beside the earlier files.
    QStringList left;
    for (const QString &folder : {dir.path(), dir.filePath(QStringLiteral("somente-leitura"))})
        left += QDir(folder).entryList(QDir::Files);
    left.sort();
    QCOMPARE(left, QStringList({"anterior.txt", "anterior.txt", "trancado.txt"}));
}

// A small file's bytes wait in the buffer until the final flush: that flush failing is a
// failure too, not a cut-short file renamed into place.
void TestWholeFile::failedFlushKeepsEarlierFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dados.txt"));
    QVERIFY(writeRaw(path, kEarlier));
    QString reason;
    bool written = true;
    {
        FileSizeLimit limit(100);
        QVERIFY(limit.ok());
        written = WholeFile::write(path, QByteArray(3000, 'n'), &reason);
    }
    QVERIFY(!written);
    QCOMPARE(reason, QString::fromLocal8Bit(std::strerror(EFBIG))); // no cause of ours
    QCOMPARE(contentOf(path), kEarlier);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"dados.txt"});
}

void TestWholeFile::causeFromCode_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("qtText");
    QTest::addColumn<QString>("cause");
    QTest::newRow("ENOSPC") << ENOSPC << "No space left on device"
                            << "o disco está cheio";
    QTest::newRow("EDQUOT") << EDQUOT << "Disk quota exceeded"
                            << "o disco está cheio";
    QTest::newRow("EROFS") << EROFS << "Read-only file system"
                           << "o sistema de arquivos é somente leitura";
    QTest::newRow("EACCES") << EACCES << "Permission denied"
                            << "sem permissão de escrita";
    QTest::newRow("EPERM") << EPERM << "Operation not permitted"
                           << "sem permissão de escrita";
    QTest::newRow("other code: Qt's text") << EIO << "Qt's own text"
                                           << "Qt's own text";
    QTest::newRow("Qt's placeholder: the system's text")
        << EIO << "Unknown error" << QString::fromLocal8Bit(std::strerror(EIO));
    QTest::newRow("nothing known") << 0 << QString() << QString();
}

// Where the disk shows nothing wrong, the code decides.
void TestWholeFile::causeFromCode()
{
    QFETCH(int, code);
    QFETCH(QString, qtText);
    QTemporaryDir dir;
    QTEST(FileErrorText::writing(dir.filePath(QStringLiteral("novo.txt")), code, qtText), "cause");
}

void TestWholeFile::folderCause_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("cause");
    QTest::newRow("a file with the name") << "<dir>/arquivo"
                                          << "é um arquivo, não uma pasta";
    QTest::newRow("a file in the path") << "<dir>/arquivo/pasta"
                                        << "parte do caminho é um arquivo, não uma pasta";
    QTest::newRow("no permission") << "<denied>"
                                   << "sem permissão de escrita";
    QTest::newRow("a link to itself in the path") << "<dir>/ciclo/pasta"
                                                  << "há um ciclo de links simbólicos no caminho";
}

void TestWholeFile::folderCause()
{
    QFETCH(QString, path);
    QTemporaryDir dir;
    QVERIFY(writeRaw(dir.filePath(QStringLiteral("arquivo")), kEarlier));
    QVERIFY(QFile::link(QStringLiteral("ciclo"), dir.filePath(QStringLiteral("ciclo"))));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("fechada")));
    QFile::setPermissions(dir.filePath(QStringLiteral("fechada")),
                          QFile::ReadOwner | QFile::ExeOwner);
    if (path == QLatin1String("<denied>")) {
        if (permissionsIgnored())
            QSKIP(permissionsIgnored());
        path = dir.filePath(QStringLiteral("fechada/nova/pasta"));
    }
    path.replace(QStringLiteral("<dir>"), dir.path());
    errno = 0;
    const bool made = QDir().mkpath(path);
    const int code = errno;
    QFile::setPermissions(dir.filePath(QStringLiteral("fechada")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!made);
    QTEST(FileErrorText::creatingFolder(code), "cause");
}

QTEST_GUILESS_MAIN(TestWholeFile)
#include "tst_wholefile.moc"
