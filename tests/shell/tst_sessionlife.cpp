// SPDX-License-Identifier: GPL-3.0-or-later
// The session's life without a main window: the title and its unsaved mark, the question
// that comes exactly with unsaved work, where "Salvar sessão" starts, saves and opens that
// fail leaving everything as it was, and the recovery copy that follows every change.
#include "common/filebytes.h"
#include "common/messagecatcher.h"
#include "common/smalldisk.h"

#include "datalogger/filefingerprint.h"

#include "model/recoveryfile.h"
#include "model/session.h"
#include "model/sessionfile.h"
#include "shell/sessionlife.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCryptographicHash>
#include <QMessageBox>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <unistd.h>

using namespace tarvek;

namespace
{

// An analysed run: work a saved file may or may not hold.
void addWork(Session &s)
{
    s.lstboxflags << QStringLiteral("1");
}

// The answers SessionLife gets, and what it asked.
struct Dialogs {
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    QString savePath; // what the save dialog returns
    QStringList asked;
    QStringList suggested; // where each save dialog started
    int openDialogs = 0;

    void install(SessionLife &life)
    {
        life.setSaveQuestion([this](QWidget *, const QString &text) {
            asked << text;
            return answer;
        });
        life.setSaveChooser([this](QWidget *, const QString &start) {
            suggested << start;
            return savePath;
        });
        life.setOpenChooser([this](QWidget *) {
            ++openDialogs;
            return QString();
        });
    }
};

} // namespace

class TestSessionLife : public QObject
{
    Q_OBJECT
private slots:
    void titleShowsTheFileAndTheUnsavedMark_data();
    void titleShowsTheFileAndTheUnsavedMark();
    void questionOnlyWithUnsavedWork_data();
    void questionOnlyWithUnsavedWork();
    void saveDialogStarts_data();
    void saveDialogStarts();
    void aFailedSaveLeavesEverythingAsItWas_data();
    void aFailedSaveLeavesEverythingAsItWas();
    void savedFingerprintIsOfTheImportedBytes_data();
    void savedFingerprintIsOfTheImportedBytes();
    void aFailedOpenChangesNothing_data();
    void aFailedOpenChangesNothing();
    void openReplacesTheSession();
    void nothingIsSavedOrOpenedWhileBusy();
    void theRecoveryCopyFollowsEveryChange();
    void questionAnsweredByItsMnemonics_data();
    void questionAnsweredByItsMnemonics();
};

void TestSessionLife::titleShowsTheFileAndTheUnsavedMark_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("unsaved");
    QTest::addColumn<bool>("work");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("marked");
    const QString none;
    const QString named = QStringLiteral("/campo/ensaio de março.tarvek");
    QTest::newRow("new, nothing done") << none << false << false << "TARVEK[*]" << false;
    // An import alone is no work: the file is still there to import again.
    QTest::newRow("new, changed without work") << none << true << false << "TARVEK[*]" << false;
    QTest::newRow("new, unsaved work") << none << true << true << "TARVEK[*]" << true;
    QTest::newRow("saved") << named << false << true << "ensaio de março.tarvek[*] - TARVEK"
                           << false;
    QTest::newRow("saved, more work")
        << named << true << true << "ensaio de março.tarvek[*] - TARVEK" << true;
}

void TestSessionLife::titleShowsTheFileAndTheUnsavedMark()
{
    QFETCH(QString, file);
    QFETCH(bool, unsaved);
    QFETCH(bool, work);
    QFETCH(QString, title);
    QFETCH(bool, marked);
    Session s;
    s.sessionFile = file;
    s.unsavedChanges = unsaved;
    if (work)
        addWork(s);
    QWidget window;
    SessionLife life(s, &window);
    QCOMPARE(SessionLife::titleText(s), title);
    QCOMPARE(life.hasUnsavedWork(), marked);
    life.updateTitle();
    QCOMPARE(window.windowTitle(), title);
    QCOMPARE(window.isWindowModified(), marked);
}

void TestSessionLife::questionOnlyWithUnsavedWork_data()
{
    QTest::addColumn<bool>("unsaved");
    QTest::addColumn<bool>("work");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("chooserGivesFile");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("mayDrop");
    QTest::addColumn<bool>("saved");
    const int save = QMessageBox::Save;
    const int discard = QMessageBox::Discard;
    const int cancel = QMessageBox::Cancel;
    QTest::newRow("nothing done") << false << false << cancel << true << false << true << false;
    QTest::newRow("changed, no work") << true << false << cancel << true << false << true << false;
    QTest::newRow("work, all saved") << false << true << cancel << true << false << true << false;
    QTest::newRow("unsaved, Cancelar") << true << true << cancel << true << true << false << false;
    QTest::newRow("unsaved, Descartar") << true << true << discard << true << true << true << false;
    QTest::newRow("unsaved, Salvar") << true << true << save << true << true << true << true;
    QTest::newRow("unsaved, Salvar, dialog cancelled")
        << true << true << save << false << true << false << false;
}

void TestSessionLife::questionOnlyWithUnsavedWork()
{
    QFETCH(bool, unsaved);
    QFETCH(bool, work);
    QFETCH(int, answer);
    QFETCH(bool, chooserGivesFile);
    QFETCH(bool, asked);
    QFETCH(bool, mayDrop);
    QFETCH(bool, saved);
    QTemporaryDir dir;
    Session s;
    s.unsavedChanges = unsaved;
    if (work)
        addWork(s);
    QWidget window;
    SessionLife life(s, &window);
    Dialogs dialogs;
    dialogs.answer = static_cast<QMessageBox::StandardButton>(answer);
    const QString path = dir.filePath(QStringLiteral("s.tarvek"));
    if (chooserGivesFile)
        dialogs.savePath = path;
    dialogs.install(life);

    QCOMPARE(life.mayDropWork(SessionLife::newQuestion()), mayDrop);
    QCOMPARE(dialogs.asked, asked ? QStringList{SessionLife::newQuestion()} : QStringList());
    QCOMPARE(QFile::exists(path), saved);
    QCOMPARE(s.unsavedChanges, unsaved && !saved);
    QCOMPARE(s.sessionFile, saved ? QFileInfo(path).absoluteFilePath() : QString());
}

void TestSessionLife::saveDialogStarts_data()
{
    QTest::addColumn<QString>("sessionFile");
    QTest::addColumn<QString>("importedFile");
    QTest::addColumn<QString>("suggested");
    QTest::newRow("nothing yet") << QString() << QString() << QString();
    QTest::newRow("beside the imported file") << QString() << "/dados/campo/ensaio.2024.dat"
                                              << "/dados/campo/ensaio.2024.tarvek";
    QTest::newRow("at its own file") << "/sessoes/tarde.tarvek"
                                     << "/dados/campo/ensaio.dat"
                                     << "/sessoes/tarde.tarvek";
}

void TestSessionLife::saveDialogStarts()
{
    QFETCH(QString, sessionFile);
    QFETCH(QString, importedFile);
    QFETCH(QString, suggested);
    Session s;
    s.sessionFile = sessionFile;
    s.importedFile = importedFile;
    QWidget window;
    SessionLife life(s, &window);
    Dialogs dialogs;
    dialogs.install(life);
    QVERIFY(!life.saveWithDialog());
    QCOMPARE(dialogs.suggested, QStringList{suggested});
    QCOMPARE(s.sessionFile, sessionFile);
}

void TestSessionLife::aFailedSaveLeavesEverythingAsItWas_data()
{
    QTest::addColumn<QString>("cause");
    QTest::newRow("folder missing") << "missing";
    QTest::newRow("a folder in the way") << "folder";
    QTest::newRow("disk full, over the saved file") << "full";
}

void TestSessionLife::aFailedSaveLeavesEverythingAsItWas()
{
    QFETCH(QString, cause);
    QTemporaryDir dir;
    const QString before = dir.filePath(QStringLiteral("antes.tarvek"));
    Session s;
    addWork(s);
    std::unique_ptr<SmallDisk> disk;
    QString path;
    if (cause == QLatin1String("missing")) {
        path = dir.filePath(QStringLiteral("falta/s.tarvek"));
    } else if (cause == QLatin1String("folder")) {
        path = dir.filePath(QStringLiteral("pasta.tarvek"));
        QVERIFY(QDir().mkpath(path));
    } else {
        if (geteuid() != 0)
            QSKIP("a small tmpfs needs root");
        disk = std::make_unique<SmallDisk>(dir.filePath(QStringLiteral("disco")));
        if (!disk->mounted)
            QSKIP("mount -t tmpfs was refused");
        path = QDir(disk->dir).filePath(QStringLiteral("s.tarvek"));
        QVERIFY(SessionFile::write(path, s));
        // Too large for what is left.
        s.txtrelatorio = QString(100000, QLatin1Char('x'));
    }
    QVERIFY(SessionFile::write(before, s));
    const QByteArray there = QFile::exists(path) ? FileBytes::readAll(path) : QByteArray();
    s.sessionFile = QFileInfo(before).absoluteFilePath();
    s.unsavedChanges = true;
    QWidget window;
    SessionLife life(s, &window);
    life.updateTitle();

    MessageCatcher catcher;
    QVERIFY(!life.save(path));
    QCOMPARE(catcher.texts().size(), 1);
    QVERIFY2(catcher.texts().first().startsWith(QStringLiteral("Não foi possível salvar a sessão")),
             qPrintable(catcher.texts().first()));
    QCOMPARE(s.sessionFile, QFileInfo(before).absoluteFilePath());
    QVERIFY(s.unsavedChanges);
    QCOMPARE(window.windowTitle(), QStringLiteral("antes.tarvek[*] - TARVEK"));
    QVERIFY(window.isWindowModified());
    if (!there.isEmpty())
        QCOMPARE(FileBytes::readAll(path), there);
}

void TestSessionLife::savedFingerprintIsOfTheImportedBytes_data()
{
    QTest::addColumn<QByteArray>("nowInFile");
    QTest::addColumn<bool>("importHashed");
    QTest::addColumn<bool>("sameFile");
    QTest::newRow("the file as imported") << QByteArray("1 2 3 4 5 6 7 8\n") << true << true;
    // A datalogger writing the next trial over the file, to the same size.
    QTest::newRow("rewritten since") << QByteArray("1 2 3 4 5 6 7 9\n") << true << false;
    // The import's own hash failed (the file changed while it was read): the file as it is
    // now cannot be vouched for, even unchanged since.
    QTest::newRow("not hashed by the import") << QByteArray("1 2 3 4 5 6 7 8\n") << false << false;
}

void TestSessionLife::savedFingerprintIsOfTheImportedBytes()
{
    QFETCH(QByteArray, nowInFile);
    QFETCH(bool, importHashed);
    QFETCH(bool, sameFile);
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("ensaio.dat"));
    const QByteArray imported("1 2 3 4 5 6 7 8\n");
    FileBytes::writeFile(data, imported);
    const FileFingerprint atImport =
        importHashed ? FileFingerprint::ofFile(data, {}, FileFingerprint::HashXxh3)
                     : FileFingerprint();
    FileBytes::writeFile(data, nowInFile);

    Session s;
    addWork(s);
    s.importedFile = data;
    s.importedFileSize = imported.size();
    QWidget window;
    SessionLife life(s, &window);
    life.setImportedFingerprint([&atImport] { return atImport; });
    MessageCatcher catcher;
    const QString path = dir.filePath(QStringLiteral("s.tarvek"));
    // The work is saved either way.
    QVERIFY(life.save(path));
    Session read;
    QVERIFY(SessionFile::read(path, &read));
    QCOMPARE(read.lstboxflags, s.lstboxflags);
    if (sameFile) {
        QCOMPARE(read.importedFileSha256,
                 QCryptographicHash::hash(imported, QCryptographicHash::Sha256).toHex());
        QVERIFY(catcher.texts().isEmpty());
    } else {
        QVERIFY(read.importedFileSha256.isEmpty());
        QCOMPARE(catcher.texts(), QStringList{SessionLife::fileChangedText(data)});
    }
}

void TestSessionLife::aFailedOpenChangesNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("exists");
    QTest::newRow("no such file") << QByteArray() << false;
    QTest::newRow("not a session") << QByteArray("ensaio;1;2;3\n") << true;
    QTest::newRow("a session cut short")
        << QByteArray("{\"formato\": \"TARVEK sessão\", \"versaoFormato\": 1, \"listas\": {")
        << true;
}

void TestSessionLife::aFailedOpenChangesNothing()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("ruim.tarvek"));
    if (exists)
        FileBytes::writeFile(bad, content);
    Session s;
    addWork(s);
    const QString own = dir.filePath(QStringLiteral("boa.tarvek"));
    QVERIFY(SessionFile::write(own, s));
    s.sessionFile = QFileInfo(own).absoluteFilePath();
    s.unsavedChanges = false;
    const QByteArray state = SessionFile::toJson(s);
    QWidget window;
    SessionLife life(s, &window);
    QSignalSpy replaced(&life, &SessionLife::replaced);

    MessageCatcher catcher;
    QVERIFY(!life.open(bad));
    QCOMPARE(catcher.texts().size(), 1);
    QVERIFY2(catcher.texts().first().startsWith(
                 QStringLiteral("Não foi possível abrir a sessão %1").arg(bad)),
             qPrintable(catcher.texts().first()));
    QCOMPARE(replaced.count(), 0);
    QCOMPARE(SessionFile::toJson(s), state);
    QCOMPARE(s.sessionFile, QFileInfo(own).absoluteFilePath());
    QVERIFY(!s.unsavedChanges);
}

void TestSessionLife::openReplacesTheSession()
{
    QTemporaryDir dir;
    const QString other = dir.filePath(QStringLiteral("outra.tarvek"));
    {
        Session saved;
        saved.lstboxflags << QStringLiteral("7");
        QVERIFY(SessionFile::write(other, saved));
    }
    Session s;
    addWork(s);
    s.unsavedChanges = true;
    QWidget window;
    SessionLife life(s, &window);
    Dialogs dialogs;
    dialogs.install(life);
    QSignalSpy replaced(&life, &SessionLife::replaced);

    // Cancelar keeps the work and reads nothing.
    QVERIFY(!life.open(other));
    QCOMPARE(dialogs.asked, QStringList{SessionLife::closeQuestion()});
    QCOMPARE(replaced.count(), 0);
    QCOMPARE(s.lstboxflags, QStringList{QStringLiteral("1")});

    dialogs.answer = QMessageBox::Discard;
    QVERIFY(life.open(other));
    QCOMPARE(replaced.count(), 1);
    QCOMPARE(s.lstboxflags, QStringList{QStringLiteral("7")});
    QCOMPARE(s.sessionFile, QFileInfo(other).absoluteFilePath());
    QVERIFY(!s.unsavedChanges);
}

void TestSessionLife::nothingIsSavedOrOpenedWhileBusy()
{
    QTemporaryDir dir;
    const QString other = dir.filePath(QStringLiteral("outra.tarvek"));
    Session s;
    QVERIFY(SessionFile::write(other, s));
    QWidget window;
    SessionLife life(s, &window);
    Dialogs dialogs;
    dialogs.savePath = dir.filePath(QStringLiteral("s.tarvek"));
    dialogs.install(life);
    bool busy = true;
    life.setBusy([&] { return busy; });
    QSignalSpy replaced(&life, &SessionLife::replaced);

    QVERIFY(!life.saveWithDialog());
    life.openWithDialog();
    QVERIFY(!life.open(other));
    QVERIFY(dialogs.suggested.isEmpty());
    QCOMPARE(dialogs.openDialogs, 0);
    QCOMPARE(replaced.count(), 0);
    QVERIFY(!QFile::exists(dialogs.savePath));

    busy = false;
    QVERIFY(life.saveWithDialog());
    QVERIFY(QFile::exists(dialogs.savePath));
    life.openWithDialog();
    QCOMPARE(dialogs.openDialogs, 1);
}

void TestSessionLife::theRecoveryCopyFollowsEveryChange()
{
    QTemporaryDir dir;
    Session s;
    RecoveryFile copy(s, dir.path());
    QVERIFY(copy.claim());
    QWidget window;
    SessionLife life(s, &window);
    life.keepRecoveryCopy(&copy);

    addWork(s);
    life.noteChange();
    QVERIFY(s.unsavedChanges);
    QVERIFY(window.isWindowModified());
    QVERIFY(copy.flush());
    Session recovered;
    QVERIFY(SessionFile::read(copy.path(), &recovered));
    QCOMPARE(recovered.lstboxflags, s.lstboxflags);

    // Not work of its own, but a reopened session shows the same.
    s.lstboxflags << QStringLiteral("2");
    life.noteStateChange();
    QVERIFY(copy.flush());
    QVERIFY(SessionFile::read(copy.path(), &recovered));
    QCOMPARE(recovered.lstboxflags, s.lstboxflags);
}

void TestSessionLife::questionAnsweredByItsMnemonics_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("mayDrop");
    QTest::addColumn<bool>("saveDialog");
    QTest::newRow("Alt+S, Salvar") << int(Qt::Key_S) << false << true;
    QTest::newRow("Alt+D, Descartar") << int(Qt::Key_D) << true << false;
    QTest::newRow("Alt+C, Cancelar") << int(Qt::Key_C) << false << false;
}

// The program's own question box: each answer has its underlined letter, and Alt with it
// answers.
void TestSessionLife::questionAnsweredByItsMnemonics()
{
    QFETCH(int, key);
    QFETCH(bool, mayDrop);
    QFETCH(bool, saveDialog);
    Session s;
    s.unsavedChanges = true;
    addWork(s);
    QWidget window;
    SessionLife life(s, &window);
    int saveDialogs = 0;
    life.setSaveChooser([&saveDialogs](QWidget *, const QString &) {
        ++saveDialogs;
        return QString();
    });
    QStringList texts;
    bool answered = false;
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        for (const QAbstractButton *b : box->buttons())
            texts << b->text();
        // Shortcuts go to the active window only.
        box->activateWindow();
        if (!QTest::qWaitForWindowActive(box))
            return;
        QTest::keyClick(box, Qt::Key(key), Qt::AltModifier);
        // A shortcut presses its button for a moment before the click.
        answered = QTest::qWaitFor([box] { return !box->isVisible(); }, 2000);
        if (!answered)
            box->reject();
    });
    QCOMPARE(life.mayDropWork(SessionLife::closeQuestion()), mayDrop);
    texts.sort();
    QCOMPARE(texts, (QStringList{QStringLiteral("&Cancelar"), QStringLiteral("&Descartar"),
                                 QStringLiteral("&Salvar")}));
    QVERIFY(answered);
    QCOMPARE(saveDialogs, saveDialog ? 1 : 0);
}

QTEST_MAIN(TestSessionLife)
#include "tst_sessionlife.moc"
