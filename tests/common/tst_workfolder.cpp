// SPDX-License-Identifier: GPL-3.0-or-later
// The private plotter folders left by killed runs: removed at the start of either program
// when their owner is gone, never when it runs or cannot be told. On the real file system,
// with real processes.

#include "batchprocess.h"
#include "common/filebytes.h"
#include "common/workfolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace tarvek;

namespace
{

using FileBytes::writeFile;

using FileBytes::readAll;

// The owner line of this process, with another process id and start time.
QByteArray ownerLine(qint64 pid, const QByteArray &start)
{
    const QList<QByteArray> own = WorkFolder::ownerText().trimmed().split(' ');
    return QByteArray::number(pid) + ' ' + (start.isNull() ? own.at(1) : start) + ' ' + own.at(2) +
           '\n';
}

// The process id of a process that has ended.
qint64 deadPid()
{
    QProcess p;
    p.start(QStringLiteral("/bin/true"), QStringList());
    p.waitForStarted();
    const qint64 pid = p.processId();
    p.waitForFinished();
    return pid;
}

// The start time /proc gives for a process.
QByteArray startOf(qint64 pid)
{
    const QByteArray stat = readAll(QStringLiteral("/proc/%1/stat").arg(pid));
    return stat.mid(stat.lastIndexOf(')') + 1).simplified().split(' ').value(19);
}

// A plot folder as a run leaves it: a plot sub-folder with its script, the owner file.
void leftover(const QString &folder, const QByteArray &owner)
{
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/grafico-1")));
    writeFile(folder + QStringLiteral("/grafico-1/comandos.txt"), "exit\r\n");
    if (!owner.isNull())
        writeFile(folder + QLatin1Char('/') + WorkFolder::ownerFileName(), owner);
}

} // namespace

class TestWorkFolder : public QObject
{
    Q_OBJECT

private slots:
    void ownerFileOfThisRun();
    void leftovers_data();
    void leftovers();
    void linksInsideAreNotFollowed();
    void drawingFilesOfAGoneOwner_data();
    void drawingFilesOfAGoneOwner();
    void atTheStartOfEitherProgram_data();
    void atTheStartOfEitherProgram();
};

void TestWorkFolder::ownerFileOfThisRun()
{
    const QString path = WorkFolder::path();
    QVERIFY(!path.isEmpty());
    const QByteArray owner = readAll(path + QLatin1Char('/') + WorkFolder::ownerFileName());
    QCOMPARE(owner, WorkFolder::ownerText());
    QVERIFY(owner.startsWith(QByteArray::number(::getpid()) + ' ' + startOf(::getpid()) + ' '));
}

void TestWorkFolder::leftovers_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("owner"); // what the owner file says, as a case
    QTest::addColumn<bool>("removed");
    QTest::newRow("owner gone") << "tarvek-a1B2c3"
                                << "gone" << true;
    QTest::newRow("owner id used again by a later process") << "tarvek-a1B2c3"
                                                            << "reused" << true;
    QTest::newRow("owner running") << "tarvek-a1B2c3"
                                   << "running" << false;
    QTest::newRow("this process") << "tarvek-a1B2c3"
                                  << "self" << false;
    QTest::newRow("no owner file") << "tarvek-a1B2c3"
                                   << "none" << false;
    QTest::newRow("owner file not understood") << "tarvek-a1B2c3"
                                               << "garbage" << false;
    QTest::newRow("owner id not a number") << "tarvek-a1B2c3"
                                           << "letters" << false;
    QTest::newRow("another process name space") << "tarvek-a1B2c3"
                                                << "namespace" << false;
    QTest::newRow("owner file a folder") << "tarvek-a1B2c3"
                                         << "folder" << false;
    QTest::newRow("not our name: short") << "tarvek-a1B2c"
                                         << "gone" << false;
    QTest::newRow("not our name: long") << "tarvek-a1B2c3d"
                                        << "gone" << false;
    QTest::newRow("not our name: other") << "outro-a1B2c3"
                                         << "gone" << false;
    QTest::newRow("a link to such a folder") << "tarvek-a1B2c3"
                                             << "link" << false;
    QTest::newRow("another user's") << "tarvek-a1B2c3"
                                    << "other user" << false;
}

void TestWorkFolder::leftovers()
{
    QFETCH(QString, name);
    QFETCH(QString, owner);
    QFETCH(bool, removed);
    QTemporaryDir temp;
    const QString folder = temp.filePath(name);
    QProcess running;
    QByteArray text;
    if (owner == QLatin1String("gone")) {
        text = ownerLine(deadPid(), QByteArray());
    } else if (owner == QLatin1String("running") || owner == QLatin1String("reused")) {
        running.start(QStringLiteral("/bin/sleep"), {QStringLiteral("30")});
        QVERIFY(running.waitForStarted());
        text = ownerLine(running.processId(), owner == QLatin1String("running")
                                                  ? startOf(running.processId())
                                                  : QByteArray("1"));
    } else if (owner == QLatin1String("self")) {
        text = WorkFolder::ownerText();
    } else if (owner == QLatin1String("garbage")) {
        text = "12345\n";
    } else if (owner == QLatin1String("letters")) {
        text = ownerLine(deadPid(), QByteArray()).replace(0, 1, "x");
    } else if (owner == QLatin1String("namespace")) {
        const QList<QByteArray> f = ownerLine(deadPid(), QByteArray()).split(' ');
        text = f.at(0) + ' ' + f.at(1) + " pid:[1]\n";
    } else if (owner == QLatin1String("other user")) {
        if (::geteuid() != 0)
            QSKIP("only root can give a folder to another user");
        text = ownerLine(deadPid(), QByteArray());
    }
    if (owner == QLatin1String("link")) {
        // The folder it points to looks like a leftover but is not in the temporary folder.
        const QString elsewhere = temp.filePath(QStringLiteral("elsewhere"));
        leftover(elsewhere, ownerLine(deadPid(), QByteArray()));
        QVERIFY(QFile::link(elsewhere, folder));
    } else {
        leftover(folder, owner == QLatin1String("none") || owner == QLatin1String("folder")
                             ? QByteArray()
                             : text);
    }
    if (owner == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(folder + QLatin1Char('/') + WorkFolder::ownerFileName()));
    if (owner == QLatin1String("other user"))
        QVERIFY(::chown(QFile::encodeName(folder).constData(), 65534, 65534) == 0);

    QCOMPARE(WorkFolder::removeLeftovers(temp.path()), removed ? 1 : 0);
    running.kill();
    running.waitForFinished();
    QCOMPARE(QFileInfo::exists(folder), !removed);
    if (!removed && owner != QLatin1String("link"))
        QCOMPARE(readAll(folder + QStringLiteral("/grafico-1/comandos.txt")),
                 QByteArray("exit\r\n"));
    if (owner == QLatin1String("link")) {
        QVERIFY(QFileInfo(folder).isSymLink());
        QVERIFY(QFile::exists(temp.filePath(QStringLiteral("elsewhere/grafico-1/comandos.txt"))));
    }
}

void TestWorkFolder::linksInsideAreNotFollowed()
{
    QTemporaryDir temp;
    const QString folder = temp.filePath(QStringLiteral("tarvek-zZ9yY8"));
    leftover(folder, ownerLine(deadPid(), QByteArray()));
    const QString outside = temp.filePath(QStringLiteral("do usuário"));
    QVERIFY(QDir().mkdir(outside));
    writeFile(outside + QStringLiteral("/dados.txt"), "the user's");
    QVERIFY(QFile::link(outside, folder + QStringLiteral("/grafico-1/link")));
    QCOMPARE(WorkFolder::removeLeftovers(temp.path()), 1);
    QVERIFY(!QFileInfo::exists(folder));
    QCOMPARE(readAll(outside + QStringLiteral("/dados.txt")), QByteArray("the user's"));
}

void TestWorkFolder::drawingFilesOfAGoneOwner_data()
{
    QTest::addColumn<bool>("gone");
    QTest::newRow("owner gone: its drawing files go") << true;
    QTest::newRow("owner running: they stay") << false;
}

void TestWorkFolder::drawingFilesOfAGoneOwner()
{
    QFETCH(bool, gone);
    QTemporaryDir temp;
    const QString folder = temp.filePath(QStringLiteral("tarvek-Draw01"));
    leftover(folder, gone ? ownerLine(deadPid(), QByteArray()) : WorkFolder::ownerText());
    const QString images = temp.filePath(QStringLiteral("imagens"));
    QVERIFY(QDir().mkdir(images));
    const QString drawing = images + QStringLiteral("/.tarvek-grafico-000000001");
    writeFile(drawing, "half a chart");
    writeFile(images + QStringLiteral("/foto.png"), "the user's");
    writeFile(images + QStringLiteral("/alvo"), "the user's too");
    QVERIFY(QFile::link(images + QStringLiteral("/alvo"),
                        images + QStringLiteral("/.tarvek-grafico-000000003")));
    writeFile(images + QStringLiteral("/.tarvek-grafico-000000004"), "named by a relative note");
    // What each note names: the drawing; a file of the user's; a link named as a drawing;
    // a name that is not absolute.
    writeFile(folder + QStringLiteral("/desenho-1"), QFile::encodeName(drawing));
    writeFile(folder + QStringLiteral("/desenho-2"), QFile::encodeName(images + "/foto.png"));
    writeFile(folder + QStringLiteral("/desenho-3"),
              QFile::encodeName(images + "/.tarvek-grafico-000000003"));
    writeFile(folder + QStringLiteral("/desenho-4"), ".tarvek-grafico-000000004");
    const QStringList before =
        QDir(images).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);

    QCOMPARE(WorkFolder::removeLeftovers(temp.path()), gone ? 1 : 0);
    QStringList expected = before;
    if (gone)
        expected.removeAll(QStringLiteral(".tarvek-grafico-000000001"));
    QCOMPARE(QDir(images).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
             expected);
    QVERIFY(QFileInfo(images + QStringLiteral("/.tarvek-grafico-000000003")).isSymLink());
    QCOMPARE(readAll(images + QStringLiteral("/alvo")), QByteArray("the user's too"));
}

void TestWorkFolder::atTheStartOfEitherProgram_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("tarvek-batch") << "tarvek-batch";
    QTest::newRow("tarvek, offscreen") << "tarvek";
}

void TestWorkFolder::atTheStartOfEitherProgram()
{
    QFETCH(QString, program);
    QTemporaryDir temp;
    const QString gone = temp.filePath(QStringLiteral("tarvek-Gone01"));
    const QString inUse = temp.filePath(QStringLiteral("tarvek-InUse1"));
    leftover(gone, ownerLine(deadPid(), QByteArray()));
    leftover(inUse, WorkFolder::ownerText());
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), temp.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral(TARVEK_BIN_DIR "/") + program,
                  program == QLatin1String("tarvek-batch")
                      ? QStringList{QStringLiteral("--version")}
                      : QStringList());
    QVERIFY(process.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(gone), 10000);
    process.kill();
    process.waitForFinished();
    QVERIFY(QFileInfo(inUse).isDir());
}

QTEST_GUILESS_MAIN(TestWorkFolder)
#include "tst_workfolder.moc"
