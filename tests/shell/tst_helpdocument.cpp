// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/helpdocument.h"

#include <QtTest>

using namespace tarvek;

class TestHelpDocument : public QObject
{
    Q_OBJECT
private slots:
    void locate_data();
    void locate();
};

void TestHelpDocument::locate_data()
{
    QTest::addColumn<QStringList>("files"); // made under the tree, relative to its root
    QTest::addColumn<QString>("expected");  // relative to the root, empty: not found

    QTest::newRow("beside the program")
        << QStringList{"bin/TUTORIAL.pdf"} << QStringLiteral("bin/TUTORIAL.pdf");
    QTest::newRow("installed tree")
        << QStringList{"share/tarvek/TUTORIAL.pdf"} << QStringLiteral("share/tarvek/TUTORIAL.pdf");
    QTest::newRow("beside wins over installed")
        << QStringList{"bin/TUTORIAL.pdf", "share/tarvek/TUTORIAL.pdf"}
        << QStringLiteral("bin/TUTORIAL.pdf");
    QTest::newRow("missing") << QStringList{} << QString();
    QTest::newRow("other document only") << QStringList{"bin/TCC.pdf"} << QString();
    QTest::newRow("a folder of that name is no document")
        << QStringList{"bin/TUTORIAL.pdf/"} << QString();
}

void TestHelpDocument::locate()
{
    QFETCH(QStringList, files);
    QFETCH(QString, expected);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QDir dir(root.path());
    QVERIFY(dir.mkpath(QStringLiteral("bin")));
    for (const QString &f : files) {
        if (f.endsWith(QLatin1Char('/'))) {
            QVERIFY(dir.mkpath(f));
            continue;
        }
        QVERIFY(dir.mkpath(QFileInfo(f).path()));
        QFile file(dir.filePath(f));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n");
    }
    const QString found = HelpDocument::locate(HelpDocument::tutorial(), dir.filePath("bin"));
    if (expected.isEmpty())
        QCOMPARE(found, QString());
    else
        QCOMPARE(found, QFileInfo(dir.filePath(expected)).absoluteFilePath());
}

QTEST_GUILESS_MAIN(TestHelpDocument)
#include "tst_helpdocument.moc"
