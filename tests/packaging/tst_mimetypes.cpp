// SPDX-License-Identifier: GPL-3.0-or-later
// The file types the package installs, as a desktop sees them once shared-mime-info has read
// them: a database made by update-mime-database in a temporary folder from the system's own
// types and the package's, read through QMimeDatabase (the same cache GLib and KDE read).
#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace tarvek
{

class MimeTypesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void typeOfFile_data();
    void typeOfFile();

private:
    QTemporaryDir m_data;
    QTemporaryDir m_files;
};

void MimeTypesTest::initTestCase()
{
    const QString system = QStringLiteral("/usr/share/mime/packages/freedesktop.org.xml");
    const QString updater = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (updater.isEmpty() || !QFile::exists(system))
        QSKIP("shared-mime-info is not installed");
    QVERIFY(m_data.isValid() && m_files.isValid());
    const QString packages = m_data.filePath(QStringLiteral("mime/packages"));
    QVERIFY(QDir().mkpath(packages));
    QVERIFY(QFile::copy(system, packages + QStringLiteral("/freedesktop.org.xml")));
    QVERIFY(QFile::copy(QStringLiteral(TARVEK_PACKAGING "/tarvek-mime.xml"),
                        packages + QStringLiteral("/tarvek.xml")));
    QProcess update;
    update.start(updater, {m_data.filePath(QStringLiteral("mime"))});
    QVERIFY(update.waitForFinished(60000));
    QCOMPARE(update.exitCode(), 0);
    // Only this database: neither the machine's nor the user's types take part.
    qputenv("XDG_DATA_DIRS", m_data.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", m_files.filePath(QStringLiteral("nada")).toLocal8Bit());
}

void MimeTypesTest::typeOfFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("json");

    const QByteArray session = "{\n  \"formato\": \"tarvek-sessao\",\n  \"versao\": 1\n}\n";
    QByteArray binary;
    for (int i = 0; i < 512; ++i)
        binary.append(char((i * 37 + 11) & 0xff));
    const QByteArray records = "1.5,0.2,1.1,10,10,12,12,1,0,0,0\n1.6,0.2,1.1,11,11,13,13,1,0,0,0\n";

    QTest::newRow("a session") << "ensaio.tarvek" << session << "application/x-tarvek-session"
                               << true;
    QTest::newRow("a session named in capitals")
        << "ENSAIO.TARVEK" << session << "application/x-tarvek-session" << true;
    QTest::newRow("a JSON file stays JSON")
        << "dados.json" << session << "application/json" << true;
    QTest::newRow("a binary .dat is not claimed")
        << "aleatorio.dat" << binary << "application/octet-stream" << false;
    QTest::newRow("a datalogger file is plain text")
        << "ensaio.dat" << records << "text/plain" << false;
}

void MimeTypesTest::typeOfFile()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, type);
    QFETCH(bool, json);

    const QString path = m_files.filePath(name);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
    file.close();

    const QMimeDatabase database;
    const QMimeType found = database.mimeTypeForFile(path);
    QCOMPARE(found.name(), type);
    QVERIFY(!found.name().startsWith(QLatin1String("application/x-tarvek-datalog")));
    QCOMPARE(found.inherits(QStringLiteral("application/json")), json);
}

} // namespace tarvek

QTEST_GUILESS_MAIN(tarvek::MimeTypesTest)
#include "tst_mimetypes.moc"
