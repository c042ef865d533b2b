// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/reportfile.h"
#include "reportfixture.h"

#include "common/filesizelimit.h"
#include "common/permissions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace tarvek;

using namespace ReportFixture;

namespace
{

QString exampleHeader()
{
    return QString::fromUtf8(fixture(QStringLiteral("exemplo-cabecalho.txt")));
}

QString exampleBody()
{
    return QString::fromUtf8(fixture(QStringLiteral("exemplo-corpo.txt")));
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class TestReportFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(ptBR()); }

    void writesLayout_data();
    void writesLayout();
    void replacesEarlierFile();
    void failure_data();
    void failure();
    void failedWriteKeepsEarlierFile();
    void readOnlyFolderKeepsEarlierFile();
};

void TestReportFile::writesLayout_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow(".doc") << "relatorio.doc";
    QTest::newRow(".txt") << "relatorio.txt";
    QTest::newRow("no extension") << "relatorio";
}

// The extension changes nothing: the same plain text under every name.
void TestReportFile::writesLayout()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QString error;
    QVERIFY(ReportFile::write(path, exampleHeader(), exampleBody(), &error));
    const QByteArray bytes = contentOf(path);
    QCOMPARE(bytes, fixture(QStringLiteral("exemplo-arquivo.txt")));
    QVERIFY(bytes.startsWith("UNIVERSIDADE ESTADUAL DE VELMORA\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{name}); // no temporary left
}

void TestReportFile::replacesEarlierFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("relatorio.txt"));
    writeRaw(path, QByteArray(10000, 'x'));
    QVERIFY(ReportFile::write(path, exampleHeader(), exampleBody(), nullptr));
    QCOMPARE(contentOf(path), fixture(QStringLiteral("exemplo-arquivo.txt")));
}

void TestReportFile::failure_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("cause");
    QTest::newRow("full device") << "/dev/full"
                                 << "o disco está cheio";
    QTest::newRow("a folder") << "<dir>"
                              << "é uma pasta, não um arquivo";
    QTest::newRow("missing folder") << "<dir>/nao-existe/relatorio.txt"
                                    << "a pasta não existe";
}

// A failed write says so, and why.
void TestReportFile::failure()
{
    QFETCH(QString, target);
    QFETCH(QString, cause);
    QTemporaryDir dir;
    target.replace(QStringLiteral("<dir>"), dir.path());
    if (target == QLatin1String("/dev/full") && !QFile::exists(target))
        QSKIP("no /dev/full here");
    QString error;
    QVERIFY(!ReportFile::write(target, exampleHeader(), exampleBody(), &error));
    QCOMPARE(error, cause);
    QVERIFY(QFileInfo(QStringLiteral("/dev/full")).exists()); // never replaced by a file
    QVERIFY(!QFileInfo(QStringLiteral("/dev/full")).isFile());
}

// The write stops half-way (file size limit); the earlier report is still whole.
void TestReportFile::failedWriteKeepsEarlierFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("relatorio.txt"));
    const QByteArray earlier("relatório anterior\r\n");
    writeRaw(path, earlier);
    QString error;
    bool written = true;
    {
        FileSizeLimit limit(100);
        QVERIFY(limit.ok());
        written = ReportFile::write(path, exampleHeader(), exampleBody(), &error);
    }
    QVERIFY(!written);
    QVERIFY(!error.isEmpty());
    QCOMPARE(contentOf(path), earlier);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"relatorio.txt"});
}

void TestReportFile::readOnlyFolderKeepsEarlierFile()
{
    if (permissionsIgnored())
        QSKIP(permissionsIgnored());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("relatorio.txt"));
    const QByteArray earlier("relatório anterior\r\n");
    writeRaw(path, earlier);
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    QString error;
    const bool written = ReportFile::write(path, exampleHeader(), exampleBody(), &error);
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!written);
    QCOMPARE(error, QStringLiteral("sem permissão de escrita"));
    QCOMPARE(contentOf(path), earlier);
}

QTEST_GUILESS_MAIN(TestReportFile)
#include "tst_reportfile.moc"
