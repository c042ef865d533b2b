// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/chartimage.h"
#include "common/workfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/filebytes.h"

using namespace tarvek;

namespace
{

using FileBytes::readAll;
using FileBytes::writeFile;

} // namespace

class TestChartImage : public QObject
{
    Q_OBJECT
private slots:
    void drawingFile_data();
    void drawingFile();
    void drawingFileKeepsPermissions();
    void drawingFileIsNoted();
    void replaceFollowsALink();
    void complete_data();
    void complete();
};

void TestChartImage::drawingFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("made");
    QTest::addColumn<QString>("cause");
    QTest::newRow("a new name") << "new" << true << QString();
    QTest::newRow("an earlier picture: kept") << "file" << true << QString();
    QTest::newRow("a pipe: untouched") << "pipe" << false << "não é um arquivo comum";
    QTest::newRow("a folder: untouched") << "folder" << false << "é uma pasta, não um arquivo";
    QTest::newRow("in a missing folder") << "missing" << false << "a pasta não existe";
}

void TestChartImage::drawingFile()
{
    QFETCH(QString, kind);
    QFETCH(bool, made);
    QFETCH(QString, cause);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("grafico.gif"));
    if (kind == QLatin1String("file"))
        writeFile(path, "GIF89a the user's own picture");
    else if (kind == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(path));
    else if (kind == QLatin1String("missing"))
        path = dir.filePath(QStringLiteral("falta/grafico.gif"));
    const QStringList before =
        QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    QString why;
    const QString drawn = ChartImage::makeDrawingFile(path, &why);
    QCOMPARE(!drawn.isEmpty(), made);
    QCOMPARE(why, cause);
    if (made) {
        // Beside the image, empty, and the image as it was.
        QCOMPARE(QFileInfo(drawn).absolutePath(), QFileInfo(path).absolutePath());
        QCOMPARE(QFileInfo(drawn).size(), 0);
        if (kind == QLatin1String("file"))
            QCOMPARE(readAll(path), QByteArray("GIF89a the user's own picture"));
        ChartImage::discard(drawn);
    }
    QCOMPARE(QDir(dir.path())
                 .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
             before);
    if (kind == QLatin1String("pipe")) {
        struct stat st;
        QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
    }
}

void TestChartImage::drawingFileKeepsPermissions()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("g.png"));
    writeFile(path, "old");
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
    QString why;
    const QString drawn = ChartImage::makeDrawingFile(path, &why);
    writeFile(drawn, "new");
    QVERIFY(ChartImage::replace(drawn, path, &why));
    struct stat st;
    QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0640));
    QCOMPARE(readAll(path), QByteArray("new"));
    QVERIFY(!QFile::exists(drawn));

    // A new name: as the umask makes a file.
    const mode_t mask = ::umask(022);
    const QString fresh = dir.filePath(QStringLiteral("novo.png"));
    const QString drawnFresh = ChartImage::makeDrawingFile(fresh, &why);
    ::umask(mask);
    QVERIFY(ChartImage::replace(drawnFresh, fresh, &why));
    QVERIFY(::stat(QFile::encodeName(fresh).constData(), &st) == 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0644));
}

void TestChartImage::drawingFileIsNoted()
{
    // So that the next start removes it should this run be killed before it became the image.
    QTemporaryDir dir;
    QString why;
    const QString drawn = ChartImage::makeDrawingFile(dir.filePath(QStringLiteral("g.gif")), &why);
    QVERIFY(QFileInfo(drawn).fileName().startsWith(WorkFolder::drawingFilePrefix()));
    QCOMPARE(QFileInfo(drawn).fileName().size(), WorkFolder::drawingFilePrefix().size() + 9);
    bool noted = false;
    for (const QString &note :
         QDir(WorkFolder::path()).entryList({QStringLiteral("desenho-*")}, QDir::Files)) {
        QFile file(WorkFolder::path() + QLatin1Char('/') + note);
        noted |= file.open(QIODevice::ReadOnly) && file.readAll() == QFile::encodeName(drawn);
    }
    QVERIFY(noted);
    ChartImage::discard(drawn);
}

void TestChartImage::replaceFollowsALink()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("real")));
    const QString real = dir.filePath(QStringLiteral("real/g.gif"));
    const QString link = dir.filePath(QStringLiteral("g.gif"));
    writeFile(real, "old");
    QVERIFY(QFile::link(real, link));
    QString why;
    const QString drawn = ChartImage::makeDrawingFile(link, &why);
    QCOMPARE(QFileInfo(drawn).absolutePath(), dir.filePath(QStringLiteral("real")));
    writeFile(drawn, "new");
    QVERIFY(ChartImage::replace(drawn, link, &why));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readAll(real), QByteArray("new"));
}

void TestChartImage::complete_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("complete");
    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(100, 'x') +
                           QByteArray("\0\0\0\0IEND\xae\x42\x60\x82", 12);
    QTest::newRow("png") << "g.png" << png << true;
    QTest::newRow("png cut short") << "g.png" << png.left(60) << false;
    QTest::newRow("png named gif") << "g.gif" << png << false;
    QTest::newRow("gif") << "g.gif" << QByteArray("GIF89a....;") << true;
    QTest::newRow("gif without its end") << "g.jpeg" << QByteArray("GIF89a....") << false;
    QTest::newRow("svg") << "g.svg" << QByteArray("<?xml version=\"1.0\"?>\n<svg>\n</svg>\n\n")
                         << true;
    QTest::newRow("svg cut short")
        << "g.svg" << QByteArray("<?xml version=\"1.0\"?>\n<svg>\n") << false;
    QTest::newRow("pdf") << "g.pdf" << QByteArray("%PDF-1.5\n...\n%%EOF\n") << true;
    QTest::newRow("pdf not closed") << "g.pdf" << QByteArray("%PDF-1.5\n...\n") << false;
    QTest::newRow("empty") << "g.png" << QByteArray() << false;
}

void TestChartImage::complete()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString drawn = dir.filePath(QStringLiteral(".desenho"));
    writeFile(drawn, content);
    QTEST(ChartImage::isComplete(drawn, dir.filePath(name)), "complete");
}

QTEST_GUILESS_MAIN(TestChartImage)
#include "tst_chartimage.moc"
