// SPDX-License-Identifier: GPL-3.0-or-later
// Recovery after a crash: the real program, killed with SIGKILL, leaves its recovery copy;
// it is not offered while the program runs, and a new start offers it and gives back the
// session exactly as it was.

#include "common/messagecatcher.h"

#include "model/recoveryfile.h"
#include "model/session.h"
#include "model/sessionfile.h"
#include "shell/mainwindow.h"
#include "shell/windowkeeper.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QLockFile>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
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

// A saved session with analyses and a report entry, made through the window.
void makeSession(const QString &path)
{
    Session s;
    MainWindow w(s);
    QVERIFY(w.importFile(QStringLiteral(TARVEK_EXAMPLES "/ensaio-exemplo.dat")));
    const std::pair<const char *, const char *> typed[] = {
        {"txtraiord", "3,2"}, {"txtraiort", "4,1"},    {"txtdt", "50"},
        {"txtlargtrab", "3"}, {"txteficiencia", "80"}, {"txtfreq", "5"}};
    for (const auto &[name, text] : typed)
        w.findChild<QLineEdit *>(QLatin1String(name))->setText(QString::fromLatin1(text));
    auto *list = w.findChild<QListWidget *>(QStringLiteral("lstarquivos"));
    for (const char *run : {"2", "4"}) {
        list->setCurrentItem(list->findItems(QLatin1String(run), Qt::MatchExactly).value(0));
        w.findChild<QPushButton *>(QStringLiteral("cmbcalcular"))->click();
    }
    w.findChild<QComboBox *>(QStringLiteral("comboarq"))->setCurrentIndex(1);
    w.findChild<QPushButton *>(QStringLiteral("cmbokdados"))->click();
    QVERIFY(w.saveSession(path));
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

void writeFile(const QString &path, const QByteArray &bytes, const QDateTime &when = {})
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.flush();
    if (when.isValid())
        QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
}

// The environment of a real program with its own data folder and no display.
QProcessEnvironment programEnvironment(const QString &data)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), data);
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

int countWith(const QSignalSpy &spy, const QString &text)
{
    int n = 0;
    for (const QList<QVariant> &args : spy)
        n += args.value(0).toString() == text;
    return n;
}

} // namespace

class TestCrashRecovery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    void killedProgramIsRecovered()
    {
        QTemporaryDir dir;
        const QString saved = dir.filePath(QStringLiteral("tarde.tarvek"));
        makeSession(saved);
        if (QTest::currentTestFailed())
            return;
        // What the window holds once the session is open.
        QByteArray expected;
        {
            Session s;
            MainWindow w(s);
            QVERIFY(w.openSession(saved));
            expected = SessionFile::toJson(s);
        }

        // The real program, opening the session from its command line.
        const QString data = dir.filePath(QStringLiteral("dados"));
        const QString folder = data + QStringLiteral("/TARVEK");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), data);
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        QProcess program;
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(dir.path());
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(TARVEK_BIN_DIR "/tarvek"), {saved});
        QVERIFY(program.waitForStarted());
        const QString copy =
            QDir(folder).filePath(QStringLiteral("recuperacao-%1.tarvek").arg(program.processId()));
        // After the splash (2 s) the session opens and its copy is written.
        QTRY_COMPARE_WITH_TIMEOUT(contents(copy), expected, 20000);
        QVERIFY(QFile::exists(copy + QStringLiteral(".lock")));
        // Its program still runs: nothing to offer.
        QVERIFY(!RecoveryFile::findInterrupted(folder));

        program.kill(); // SIGKILL: nothing of the program's own runs
        QVERIFY(program.waitForFinished());
        QCOMPARE(program.exitStatus(), QProcess::CrashExit);
        const auto found = RecoveryFile::findInterrupted(folder);
        QVERIFY(found);
        QCOMPARE(found->path, copy);

        // Started again: the offer, then the session as it was.
        QString asked;
        QString ownCopy;
        {
            WindowKeeper keeper;
            QVERIFY(keeper.keepRecoveryCopy(folder));
            keeper.setRecoveryQuestion([&](QWidget *, const QString &text) {
                asked = text;
                return WindowKeeper::RecoveryAnswer::Recover;
            });
            QSignalSpy started(&keeper, &WindowKeeper::started);
            keeper.start();
            QVERIFY(started.wait());
            QCOMPARE(asked, QStringLiteral("Recuperar a sessão interrompida de %1?")
                                .arg(QLocale().toString(found->when, QLocale::ShortFormat)));
            QCOMPARE(SessionFile::toJson(keeper.session()), expected);
            // Work in no saved session: closing would ask.
            QVERIFY(keeper.window()->hasUnsavedWork());
            QVERIFY(keeper.window()->isWindowModified());
            // The killed program's copy is gone; this program's holds the session.
            QVERIFY(!QFile::exists(copy));
            ownCopy = keeper.recoveryCopy()->path();
            QCOMPARE(contents(ownCopy), expected);
            QVERIFY(!RecoveryFile::findInterrupted(folder));

            // "Novo" leaves nothing to recover.
            keeper.setSaveQuestion([](QWidget *, const QString &) { return QMessageBox::Discard; });
            keeper.window()->startNew();
            keeper.recoveryCopy()->flush();
            QVERIFY(!QFile::exists(ownCopy));
        }
        // A clean end removes the copy.
        QVERIFY(!QFile::exists(ownCopy));
        QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty());
    }

    // Two programs started together: one of them offers the interrupted copy (and waits
    // on the question), the other one offers nothing and goes on to open its file.
    void twoProgramsOfferTheCopyOnce()
    {
        QTemporaryDir dir;
        const QString saved = dir.filePath(QStringLiteral("tarde.tarvek"));
        makeSession(saved);
        if (QTest::currentTestFailed())
            return;
        const QString data = dir.filePath(QStringLiteral("dados"));
        const QString folder = data + QStringLiteral("/TARVEK");
        QVERIFY(QDir().mkpath(folder));
        const QString interrupted = QDir(folder).filePath(QStringLiteral("recuperacao-1.tarvek"));
        QVERIFY(QFile::copy(saved, interrupted));
        leaveDeadLock(interrupted + QStringLiteral(".lock"));

        QProcess programs[2];
        for (QProcess &program : programs) {
            program.setProcessEnvironment(programEnvironment(data));
            program.setWorkingDirectory(dir.path());
            program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            program.start(QStringLiteral(TARVEK_BIN_DIR "/tarvek"), {saved});
        }
        for (QProcess &program : programs)
            QVERIFY(program.waitForStarted());
        const auto ownCopy = [&](const QProcess &program) {
            return QDir(folder).filePath(
                QStringLiteral("recuperacao-%1.tarvek").arg(program.processId()));
        };
        const auto opened = [&] {
            return int(QFile::exists(ownCopy(programs[0]))) +
                   int(QFile::exists(ownCopy(programs[1])));
        };
        // After the splash (2 s), one opens the session and its copy is written.
        QTRY_VERIFY_WITH_TIMEOUT(opened() >= 1, 20000);
        // The other still asks.
        QTest::qWait(2000);
        QCOMPARE(opened(), 1);
        const int asker = QFile::exists(ownCopy(programs[0])) ? 1 : 0;
        QLockFile lock(interrupted + QStringLiteral(".lock"));
        qint64 holder = 0;
        QString host;
        QString application;
        QVERIFY(lock.getLockInfo(&holder, &host, &application));
        QCOMPARE(holder, programs[asker].processId());
        for (QProcess &program : programs) {
            program.kill();
            QVERIFY(program.waitForFinished());
        }
        // Still there for the next start.
        QCOMPARE(contents(interrupted), contents(saved));
        QVERIFY(RecoveryFile::findInterrupted(folder));
    }

    // A copy that cannot be read is never deleted: it is set aside under a name that says so,
    // no longer offered, and the message tells where.
    void aDamagedCopyIsKept()
    {
        QTemporaryDir dir;
        const QByteArray damaged = "{\"formato\": \"TARVEK sess";
        const QDateTime when(QDate(2026, 3, 14), QTime(9, 26, 53));
        const QString first = dir.filePath(QStringLiteral("recuperacao-1.tarvek"));
        const QString second = dir.filePath(QStringLiteral("recuperacao-2.tarvek"));
        writeFile(first, damaged, when);
        writeFile(second, damaged + "2", when);
        WindowKeeper keeper;
        QVERIFY(keeper.keepRecoveryCopy(dir.path()));
        int asked = 0;
        keeper.setRecoveryQuestion([&](QWidget *, const QString &) {
            ++asked;
            return WindowKeeper::RecoveryAnswer::Recover;
        });
        const QString kept =
            dir.filePath(QStringLiteral("copia-danificada-20260314-092653.tarvek"));
        const QString keptToo =
            dir.filePath(QStringLiteral("copia-danificada-20260314-092653-2.tarvek"));
        for (const auto &[copy, keptAs, bytes] :
             {std::tuple{first, kept, damaged}, std::tuple{second, keptToo, damaged + "2"}}) {
            MessageCatcher catcher;
            QVERIFY(!keeper.offerRecovery());
            QCOMPARE(contents(keptAs), bytes);
            QVERIFY(!QFile::exists(copy));
            QVERIFY(!QFile::exists(copy + QStringLiteral(".lock")));
            QCOMPARE(catcher.texts().size(), 1);
            const QString text = catcher.texts().constFirst();
            QVERIFY2(
                text.startsWith(QStringLiteral("Não foi possível abrir a sessão %1: ").arg(copy)),
                qPrintable(text));
            QVERIFY2(text.endsWith(
                         QStringLiteral("\n\nA cópia danificada foi guardada em %1.").arg(keptAs)),
                     qPrintable(text));
            QVERIFY(keeper.session().lstboxflags.isEmpty());
        }
        QCOMPARE(asked, 2);
        // Nothing left to offer.
        QVERIFY(!keeper.offerRecovery());
        QCOMPARE(asked, 2);
    }

    // The copy cannot be written: the window says so once, again only after it was written
    // once more and failed again.
    void theWindowIsToldWhenTheCopyFails()
    {
        QTemporaryDir dir;
        WindowKeeper keeper;
        QVERIFY(keeper.keepRecoveryCopy(dir.path()));
        QSignalSpy started(&keeper, &WindowKeeper::started);
        keeper.start();
        QVERIFY(started.wait());
        MainWindow *w = keeper.window();
        QSignalSpy shown(w->statusBar(), &QStatusBar::messageChanged);
        RecoveryFile *recovery = keeper.recoveryCopy();
        const QString own = recovery->path();
        const QString text = QStringLiteral("A cópia de recuperação não pode ser gravada: é uma "
                                            "pasta, não um arquivo; o trabalho não está "
                                            "protegido.");
        QVERIFY(w->importFile(QStringLiteral(TARVEK_EXAMPLES "/ensaio-exemplo.dat")));
        const std::pair<const char *, const char *> typed[] = {
            {"txtraiord", "3,2"}, {"txtraiort", "4,1"},    {"txtdt", "50"},
            {"txtlargtrab", "3"}, {"txteficiencia", "80"}, {"txtfreq", "5"}};
        for (const auto &[name, value] : typed)
            w->findChild<QLineEdit *>(QLatin1String(name))->setText(QString::fromLatin1(value));
        auto *list = w->findChild<QListWidget *>(QStringLiteral("lstarquivos"));
        const auto analyse = [&] {
            list->setCurrentRow(0);
            w->findChild<QPushButton *>(QStringLiteral("cmbcalcular"))->click();
            const bool ok = recovery->flush();
            QCoreApplication::processEvents();
            return ok;
        };
        // A folder where the copy goes.
        QVERIFY(QDir().mkdir(own));
        QTest::ignoreMessage(QtWarningMsg, qPrintable(text));
        QVERIFY(!analyse());
        QCOMPARE(w->statusBar()->currentMessage(), text);
        // Cleared, so that a second notice would show.
        w->statusBar()->clearMessage();
        QVERIFY(!analyse());
        QCOMPARE(countWith(shown, text), 1);
        QVERIFY(QDir().rmdir(own));
        QVERIFY(analyse());
        QVERIFY(QFile::exists(own));
        QCOMPARE(countWith(shown, text), 1);
        QVERIFY(QFile::remove(own));
        QVERIFY(QDir().mkdir(own));
        QTest::ignoreMessage(QtWarningMsg, qPrintable(text));
        QVERIFY(!analyse());
        QCOMPARE(countWith(shown, text), 2);
        QVERIFY(QDir().rmdir(own));
    }

    // No copy can be made at all: said at the start, after the file given was opened.
    void theWindowIsToldWhenNoCopyCanBeMade()
    {
        QTemporaryDir dir;
        const QString blocked = dir.filePath(QStringLiteral("arquivo"));
        writeFile(blocked, "x");
        const QString saved = dir.filePath(QStringLiteral("tarde.tarvek"));
        makeSession(saved);
        if (QTest::currentTestFailed())
            return;
        WindowKeeper keeper;
        const QString told = QStringLiteral(
            "A cópia de recuperação não pode ser gravada: parte do caminho é um arquivo, não uma "
            "pasta; o trabalho não está protegido.");
        QTest::ignoreMessage(QtWarningMsg, qPrintable(told));
        QVERIFY(!keeper.keepRecoveryCopy(blocked + QStringLiteral("/TARVEK")));
        QSignalSpy started(&keeper, &WindowKeeper::started);
        keeper.start(saved);
        QVERIFY(started.wait());
        QVERIFY(!keeper.session().lstboxflags.isEmpty());
        QCOMPARE(keeper.window()->statusBar()->currentMessage(), told);
    }

    void discardedRecoveryIsGone()
    {
        QTemporaryDir dir;
        Session s;
        s.lstboxflags << QStringLiteral("1");
        const QString copy = dir.filePath(QStringLiteral("recuperacao-1.tarvek"));
        QVERIFY(SessionFile::write(copy, s));
        WindowKeeper keeper;
        QVERIFY(keeper.keepRecoveryCopy(dir.path()));
        int asked = 0;
        keeper.setRecoveryQuestion([&](QWidget *, const QString &) {
            ++asked;
            return WindowKeeper::RecoveryAnswer::Discard;
        });
        QVERIFY(!keeper.offerRecovery());
        QCOMPARE(asked, 1);
        QVERIFY(!QFile::exists(copy));
        QVERIFY(keeper.session().lstboxflags.isEmpty());
        // Nothing left to offer.
        QVERIFY(!keeper.offerRecovery());
        QCOMPARE(asked, 1);
    }
};

QTEST_MAIN(TestCrashRecovery)
#include "tst_crashrecovery.moc"
