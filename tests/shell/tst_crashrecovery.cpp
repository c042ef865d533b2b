// SPDX-License-Identifier: GPL-3.0-or-later
// Recovery after a crash: the real program, killed with SIGKILL, leaves its recovery copy;
// it is not offered while the program runs, and a new start offers it and gives back the
// session exactly as it was.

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
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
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
