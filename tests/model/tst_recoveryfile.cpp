// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery copy of the session: written in the background after a change, at most once
// a second, removed at a clean end, and found at start only when its program is gone.

#include "common/permissions.h"
#include "common/smalldisk.h"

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

#include <atomic>
#include <thread>

#include <unistd.h>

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

// An interrupted program's copy of `s` in `folder`, its lock left behind.
QString leaveInterrupted(const QString &folder, const Session &s, int number)
{
    const QString path = QDir(folder).filePath(QStringLiteral("recuperacao-%1.tarvek").arg(number));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(SessionFile::toJson(s));
    file.close();
    leaveDeadLock(path + QStringLiteral(".lock"));
    return path;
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

    // Two programs started together: the copy is taken by one of them only, whatever the
    // timing; the other finds nothing to offer.
    void anInterruptedCopyIsClaimedOnce()
    {
        QTemporaryDir dir;
        Session s;
        work(s, 2);
        const QString copy = leaveInterrupted(dir.path(), s, 1);
        QVERIFY(!copy.isEmpty());
        const auto first = RecoveryFile::claimInterrupted(dir.path());
        QVERIFY(first);
        QCOMPARE(first->path, copy);
        QVERIFY(!RecoveryFile::claimInterrupted(dir.path()));
        QVERIFY(!RecoveryFile::findInterrupted(dir.path()));
        // Let go without an answer: offered again.
        RecoveryFile::release(*first);
        const auto again = RecoveryFile::claimInterrupted(dir.path());
        QVERIFY(again);
        RecoveryFile::discard(*again);
        QVERIFY(!QFile::exists(copy));
        QVERIFY(!QFile::exists(copy + QStringLiteral(".lock")));
        QVERIFY(!RecoveryFile::claimInterrupted(dir.path()));

        // At the same moment, over and over.
        for (int round = 0; round < 30; ++round) {
            QVERIFY(!leaveInterrupted(dir.path(), s, 1).isEmpty());
            std::atomic<int> ready{0};
            std::optional<RecoveryFile::Interrupted> got[2];
            std::thread claimants[2];
            for (int i = 0; i < 2; ++i) {
                claimants[i] = std::thread([&, i] {
                    ++ready;
                    while (ready < 2) {
                    }
                    got[i] = RecoveryFile::claimInterrupted(dir.path());
                });
            }
            for (std::thread &t : claimants)
                t.join();
            QCOMPARE(int(bool(got[0])) + int(bool(got[1])), 1);
            RecoveryFile::discard(got[0] ? *got[0] : *got[1]);
        }
    }

    // The folder fills up or is closed: told once, in the log and to the window; told again
    // only once a copy was written in between; the copy written before stays.
    void aCopyThatCannotBeWrittenIsTold_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("reason");
        QTest::newRow("disco cheio") << "full"
                                     << "o disco está cheio";
        QTest::newRow("sem permissão") << "closed"
                                       << "sem permissão de escrita";
    }

    void aCopyThatCannotBeWrittenIsTold()
    {
        QFETCH(QString, cause);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("dados"));
        std::unique_ptr<SmallDisk> disk;
        if (cause == QLatin1String("full")) {
            if (geteuid() != 0)
                QSKIP("a small tmpfs needs root");
            disk = std::make_unique<SmallDisk>(folder);
            if (!disk->mounted)
                QSKIP("mount -t tmpfs was refused");
        } else if (const char *why = permissionsIgnored()) {
            QSKIP(why);
        }
        Session s;
        RecoveryFile recovery(s, folder);
        QVERIFY(recovery.claim());
        QStringList told;
        recovery.setWarningHandler([&](const QString &text) { told << text; });
        // What makes the next write fail, and what lets it work again.
        const auto breakIt = [&] {
            if (disk)
                s.txtrelatorio = QString(100000, QLatin1Char('x'));
            else
                QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        };
        const auto mendIt = [&] {
            s.txtrelatorio.clear();
            QVERIFY(QFile::setPermissions(folder,
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        };
        const auto change = [&](int analyses) {
            work(s, analyses);
            recovery.sessionChanged();
            const bool ok = recovery.flush();
            QCoreApplication::processEvents(); // the writer's report comes through the loop
            return ok;
        };
        const QString text = RecoveryFile::notProtectedText(reason);
        QCOMPARE(text, QStringLiteral("A cópia de recuperação não pode ser gravada: %1; o "
                                      "trabalho não está protegido.")
                           .arg(reason));

        QVERIFY(change(1));
        const QByteArray written = contents(recovery.path());
        QVERIFY(!written.isEmpty());
        breakIt();
        QTest::ignoreMessage(QtWarningMsg, qPrintable(text));
        QVERIFY(!change(2));
        QCOMPARE(told, QStringList{text});
        QVERIFY(!change(3));
        QCOMPARE(told, QStringList{text});
        QCOMPARE(contents(recovery.path()), written);

        mendIt();
        QVERIFY(change(4));
        QCOMPARE(told, QStringList{text});
        QCOMPARE(contents(recovery.path()), SessionFile::toJson(s));
        breakIt();
        QTest::ignoreMessage(QtWarningMsg, qPrintable(text));
        QVERIFY(!change(5));
        QCOMPARE(told, (QStringList{text, text}));
        mendIt();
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
