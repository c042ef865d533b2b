// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery copy of the session: written in the background after a change, at most once
// a second, removed at a clean end, and found at start only when its program is gone.

#include "model/recoveryfile.h"
#include "model/session.h"
#include "model/sessionfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace tarvek;

namespace
{

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void work(Session &s, int analyses)
{
    s.lstboxflags.clear();
    for (int i = 1; i <= analyses; ++i)
        s.lstboxflags << QString::number(i);
    s.posicao = static_cast<qint16>(analyses);
    s.table.row(1).velmed = 4.5 + analyses;
}

// A lock left by a program that has ended: the pid of a process that ran and is gone.
void leaveDeadLock(const QString &lockPath)
{
    QProcess gone;
    gone.start(QStringLiteral("true"));
    QVERIFY(gone.waitForFinished());
    const qint64 pid = gone.processId() ? gone.processId() : 999999;
    QFile lock(lockPath);
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(pid) + "\ntarvek\n\n");
}

} // namespace

class TestRecoveryFile : public QObject
{
    Q_OBJECT

private slots:
    void writesTheLatestChangeInTheBackground()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("dados/TARVEK"));
        Session s;
        RecoveryFile recovery(s, folder);
        QVERIFY(recovery.claim());
        QCOMPARE(QFileInfo(recovery.path()).fileName(),
                 QStringLiteral("recuperacao-%1.tarvek").arg(QCoreApplication::applicationPid()));

        work(s, 1);
        recovery.sessionChanged();
        QElapsedTimer sinceFirst;
        sinceFirst.start();
        // The first change is written at once, without the window waiting for it.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(recovery.path()), 2000);
        QTRY_COMPARE_WITH_TIMEOUT(contents(recovery.path()), SessionFile::toJson(s), 2000);

        // A burst of changes: the next write waits for the second after the first, and has
        // the last state.
        for (int i = 2; i <= 30; ++i) {
            work(s, i);
            recovery.sessionChanged();
        }
        if (sinceFirst.elapsed() < 600) {
            QTest::qWait(300);
            QVERIFY(contents(recovery.path()) != SessionFile::toJson(s));
        }
        QTRY_COMPARE_WITH_TIMEOUT(contents(recovery.path()), SessionFile::toJson(s), 3000);
        QVERIFY(sinceFirst.elapsed() >= RecoveryFile::kIntervalMs - 50);

        // Without work there is nothing to recover: the file goes.
        s.novo();
        recovery.sessionChanged();
        recovery.flush();
        QVERIFY(!QFile::exists(recovery.path()));
    }

    void aCleanEndRemovesTheFile()
    {
        QTemporaryDir dir;
        Session s;
        work(s, 3);
        QString path;
        {
            RecoveryFile recovery(s, dir.path());
            QVERIFY(recovery.claim());
            path = recovery.path();
            recovery.sessionChanged();
            recovery.flush();
            QVERIFY(QFile::exists(path));
            QVERIFY(QFile::exists(path + QStringLiteral(".lock")));
        }
        QVERIFY(!QFile::exists(path));
        QVERIFY(!QFile::exists(path + QStringLiteral(".lock")));
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    }

    void onlyTheFileOfAProgramThatIsGoneIsOffered()
    {
        QTemporaryDir dir;
        Session s;
        work(s, 2);
        RecoveryFile running(s, dir.path());
        QVERIFY(running.claim());
        running.sessionChanged();
        running.flush();
        // This program's own file: still running.
        QVERIFY(!RecoveryFile::findInterrupted(dir.path()));

        const QString older = dir.filePath(QStringLiteral("recuperacao-1.tarvek"));
        const QString newer = dir.filePath(QStringLiteral("recuperacao-2.tarvek"));
        for (const QString &path : {older, newer}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(SessionFile::toJson(s));
            file.close();
            leaveDeadLock(path + QStringLiteral(".lock"));
        }
        QFile(older).setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                 QFileDevice::FileModificationTime);
        const auto found = RecoveryFile::findInterrupted(dir.path());
        QVERIFY(found);
        QCOMPARE(found->path, newer);
        RecoveryFile::discard(*found);
        QVERIFY(!QFile::exists(newer));
        QCOMPARE(RecoveryFile::findInterrupted(dir.path())->path, older);
    }

    // After a restart of the computer this program may get the number of the one that was
    // interrupted: that one's copy is still offered, this one's kept apart.
    void anEarlierProgramWithThisNumber_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("this program's name") << QCoreApplication::applicationName();
        QTest::newRow("another name") << QStringLiteral("outro");
    }

    void anEarlierProgramWithThisNumber()
    {
        QFETCH(QString, program);
        QTemporaryDir dir;
        Session earlier;
        work(earlier, 4);
        Session s;
        RecoveryFile recovery(s, dir.path());
        {
            QFile file(recovery.path());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(SessionFile::toJson(earlier));
            QFile lock(recovery.path() + QStringLiteral(".lock"));
            QVERIFY(lock.open(QIODevice::WriteOnly));
            lock.write(QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                       program.toUtf8() + "\n\n");
        }
        QVERIFY(recovery.claim());
        const auto found = RecoveryFile::findInterrupted(dir.path());
        QVERIFY(found);
        QVERIFY(found->path != recovery.path());
        QCOMPARE(contents(found->path), SessionFile::toJson(earlier));
        work(s, 1);
        recovery.sessionChanged();
        recovery.flush();
        QCOMPARE(contents(recovery.path()), SessionFile::toJson(s));
    }

    void noFolderNoCopy()
    {
        QTemporaryDir dir;
        // A file where the folder should be.
        const QString blocked = dir.filePath(QStringLiteral("arquivo"));
        QFile file(blocked);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        Session s;
        RecoveryFile recovery(s, blocked + QStringLiteral("/TARVEK"));
        QVERIFY(!recovery.claim());
        work(s, 1);
        recovery.sessionChanged();
        recovery.flush();
    }
};

QTEST_GUILESS_MAIN(TestRecoveryFile)
#include "tst_recoveryfile.moc"
