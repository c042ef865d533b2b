// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/chartimage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class TestChartImage : public QObject
{
    Q_OBJECT
private slots:
    void probe_data();
    void probe();
};

void TestChartImage::probe_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("created");
    QTest::addColumn<bool>("left");
    QTest::newRow("a new name") << "new" << true << false;
    QTest::newRow("an earlier picture: gone") << "file" << true << false;
    QTest::newRow("a pipe: untouched") << "pipe" << false << true;
    QTest::newRow("a folder: untouched") << "folder" << false << true;
    QTest::newRow("in a missing folder") << "missing" << false << false;
}

void TestChartImage::probe()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("grafico.gif"));
    int reader = -1;
    if (kind == QLatin1String("file")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("GIF89a the user's own picture");
    } else if (kind == QLatin1String("pipe")) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        // With a reader, a probe that opened the pipe would not wait but go on to delete it.
        reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == QLatin1String("missing")) {
        path = dir.filePath(QStringLiteral("falta/grafico.gif"));
    }
    const bool created = ChartImage::probe(path);
    if (reader >= 0)
        ::close(reader);
    QTEST(created, "created");
    QTEST(QFileInfo(path).exists() || QFileInfo(path).isSymLink(), "left");
    if (kind == QLatin1String("pipe")) {
        struct stat st;
        QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
    }
}

QTEST_GUILESS_MAIN(TestChartImage)
#include "tst_chartimage.moc"
