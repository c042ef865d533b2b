// SPDX-License-Identifier: GPL-3.0-or-later
// The import without a main window: a file read is applied once it has all been read, a
// cancelled, failed or stopped one leaves the session as it was and frees it at once, and
// only a single datalogger file may be dropped, while an import may start.
#include "common/messagecatcher.h"

#include "model/session.h"
#include "model/sessionfile.h"
#include "shell/importflow.h"

#include <QElapsedTimer>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>
#include <QtTest>

#include <atomic>
#include <sys/stat.h>

using namespace tarvek;

namespace
{

QString example()
{
    return QStringLiteral(TARVEK_EXAMPLES "/ensaio-exemplo.dat");
}

// A reader that keeps reporting half the file read until it is released or cancelled;
// it notes that it has returned.
struct HeldReader {
    std::atomic<bool> release{false};
    std::atomic<bool> returned{false};

    ImportJob::Reader reader()
    {
        return [this](const QString &, const DatalogReader::Progress &progress) {
            ImportResult result;
            while (!release) {
                if (!progress(50, 100, 7)) {
                    result.cancelled = true;
                    break;
                }
                QThread::msleep(1);
            }
            returned = true;
            return result;
        };
    }
};

bool progressShown(const QWidget &window)
{
    for (const QProgressDialog *d : window.findChildren<QProgressDialog *>()) {
        if (d->isVisible())
            return true;
    }
    return false;
}

} // namespace

class TestImportFlow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
    void aFileReadIsApplied();
    void cancelFreesTheSessionAtOnce_data();
    void cancelFreesTheSessionAtOnce();
    void anImportThatDoesNotEndChangesNothing_data();
    void anImportThatDoesNotEndChangesNothing();
    void aPipeIsRefusedAtOnce();
    void oneImportPerSession();
    void onlyADataloggerFileIsDropped_data();
    void onlyADataloggerFileIsDropped();
};

void TestImportFlow::aFileReadIsApplied()
{
    Session s;
    QWidget window;
    ImportFlow flow(s, &window);
    QSignalSpy finished(&flow, &ImportFlow::finished);
    QSignalSpy applied(&flow, &ImportFlow::applied);
    QSignalSpy changed(&flow, &ImportFlow::runningChanged);
    QVERIFY(flow.start(example()));
    QVERIFY(flow.running());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(window.cursor().shape(), Qt::BusyCursor);
    // One at a time.
    QVERIFY(!flow.start(example()));
    QVERIFY(s.lstarquivos.isEmpty());

    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toBool(), true);
    QVERIFY(!flow.running());
    QCOMPARE(applied.count(), 1);
    QVERIFY(!applied.first().first().toString().isEmpty());
    QCOMPARE(changed.count(), 2);
    QVERIFY(!s.lstarquivos.isEmpty());
    QCOMPARE(s.dataFile, example());
    QCOMPARE(s.importedFile, QFileInfo(example()).absoluteFilePath());
    QCOMPARE(flow.importedFile(), example());
    QVERIFY(flow.importedFingerprint().isValid());
    QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);
    QVERIFY(!progressShown(window));
}

void TestImportFlow::cancelFreesTheSessionAtOnce_data()
{
    QTest::addColumn<bool>("button");
    QTest::newRow("cancel()") << false;
    QTest::newRow("Cancelar of the progress dialog") << true;
}

void TestImportFlow::cancelFreesTheSessionAtOnce()
{
    QFETCH(bool, button);
    HeldReader held;
    {
        Session s;
        const QByteArray state = SessionFile::toJson(s);
        QWidget window;
        window.show();
        ImportFlow flow(s, &window);
        flow.setReader(held.reader());
        QSignalSpy finished(&flow, &ImportFlow::finished);
        QSignalSpy changed(&flow, &ImportFlow::runningChanged);
        QVERIFY(flow.start(example()));
        if (button) {
            QTRY_VERIFY_WITH_TIMEOUT(progressShown(window), 5000);
            auto *cancel = window.findChild<QProgressDialog *>()->findChild<QPushButton *>();
            QVERIFY(cancel);
            QTest::mouseClick(cancel, Qt::LeftButton);
        } else {
            flow.cancel();
        }
        // At once, the reader still running.
        QVERIFY(!flow.running());
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);
        QVERIFY(!progressShown(window));
        QCOMPARE(SessionFile::toJson(s), state);
        QVERIFY(flow.importedFile().isEmpty());
        // The next import may start.
        flow.setReader({});
        QVERIFY(flow.importFile(example()));
        QCOMPARE(finished.count(), 2);
    }
    // Left to end on its own: told to stop at its next progress call.
    QTRY_VERIFY(held.returned);
}

void TestImportFlow::anImportThatDoesNotEndChangesNothing_data()
{
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<QString>("error");
    QTest::newRow("the reader stopped") << true << QString();
    QTest::newRow("the file could not be read")
        << false << QStringLiteral("Não foi possível ler ensaio.dat: erro de leitura.");
}

void TestImportFlow::anImportThatDoesNotEndChangesNothing()
{
    QFETCH(bool, cancelled);
    QFETCH(QString, error);
    Session s;
    const QByteArray state = SessionFile::toJson(s);
    QWidget window;
    ImportFlow flow(s, &window);
    flow.setReader([&](const QString &, const DatalogReader::Progress &) {
        ImportResult result;
        result.ok = cancelled;
        result.cancelled = cancelled;
        result.error = error;
        return result;
    });
    QSignalSpy applied(&flow, &ImportFlow::applied);
    QSignalSpy changed(&flow, &ImportFlow::runningChanged);
    MessageCatcher catcher;
    QVERIFY(!flow.importFile(example()));
    QVERIFY(!flow.running());
    QCOMPARE(applied.count(), 0);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(catcher.texts(), error.isEmpty() ? QStringList() : QStringList{error});
    QCOMPARE(SessionFile::toJson(s), state);
    QVERIFY(s.dataFile.isEmpty());
    QVERIFY(flow.importedFile().isEmpty());
    QVERIFY(!progressShown(window));
}

// Nobody writes to it: waiting for a writer would hold the import for ever.
void TestImportFlow::aPipeIsRefusedAtOnce()
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("cano.dat"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    Session s;
    const QByteArray state = SessionFile::toJson(s);
    QWidget window;
    ImportFlow flow(s, &window);
    MessageCatcher catcher;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!flow.importFile(fifo));
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(catcher.texts(), QStringList{QStringLiteral("cano.dat não é um arquivo comum.")});
    QCOMPARE(SessionFile::toJson(s), state);
    QVERIFY(flow.importedFile().isEmpty());
}

// The sums of a second file would pile onto the first's: "Importar" asks no more.
void TestImportFlow::oneImportPerSession()
{
    Session s;
    QWidget window;
    ImportFlow flow(s, &window);
    int asked = 0;
    QString chosen;
    flow.setFileChooser([&](QWidget *parent) {
        [&] { QCOMPARE(parent, &window); }();
        ++asked;
        return chosen;
    });
    QSignalSpy finished(&flow, &ImportFlow::finished);
    flow.chooseAndStart();
    QCOMPARE(asked, 1);
    QVERIFY(!flow.running());

    chosen = example();
    flow.chooseAndStart();
    QCOMPARE(asked, 2);
    QVERIFY(flow.running());
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toBool(), true);

    flow.chooseAndStart();
    QCOMPARE(asked, 2);
    QVERIFY(!flow.running());
}

void TestImportFlow::onlyADataloggerFileIsDropped_data()
{
    QTest::addColumn<QStringList>("urls");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("taken");
    const QString dat = QStringLiteral("%1/ensaio.dat");
    QTest::newRow("a .dat file") << QStringList{dat} << "free" << true;
    QTest::newRow("a .DAT file") << QStringList{QStringLiteral("%1/ENSAIO.DAT")} << "free" << true;
    QTest::newRow("another kind of file")
        << QStringList{QStringLiteral("%1/ensaio.txt")} << "free" << false;
    QTest::newRow("a folder named .dat")
        << QStringList{QStringLiteral("%1/pasta.dat")} << "free" << false;
    QTest::newRow("a file that is gone")
        << QStringList{QStringLiteral("%1/sumiu.dat")} << "free" << false;
    QTest::newRow("two files") << QStringList{dat, QStringLiteral("%1/ENSAIO.DAT")} << "free"
                               << false;
    QTest::newRow("not a local file")
        << QStringList{QStringLiteral("https://exemplo.com.br/ensaio.dat")} << "free" << false;
    QTest::newRow("no file") << QStringList() << "free" << false;
    QTest::newRow("while a file is read") << QStringList{dat} << "running" << false;
    QTest::newRow("after an import") << QStringList{dat} << "imported" << false;
}

void TestImportFlow::onlyADataloggerFileIsDropped()
{
    QFETCH(QStringList, urls);
    QFETCH(QString, state);
    QFETCH(bool, taken);
    QTemporaryDir dir;
    for (const char *name : {"ensaio.dat", "ENSAIO.DAT", "ensaio.txt"})
        QVERIFY(QFile::copy(example(), dir.filePath(QLatin1String(name))));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("pasta.dat")));

    // Outlives the flow: an abandoned reader goes on using it until its next progress call.
    HeldReader held;
    Session s;
    QWidget window;
    ImportFlow flow(s, &window);
    if (state == QLatin1String("running")) {
        flow.setReader(held.reader());
        QVERIFY(flow.start(example()));
    } else if (state == QLatin1String("imported")) {
        QVERIFY(flow.importFile(example()));
    }

    QMimeData data;
    QList<QUrl> list;
    for (const QString &url : urls) {
        const QString text = url.arg(dir.path());
        list << (text.startsWith(QLatin1Char('/')) ? QUrl::fromLocalFile(text) : QUrl(text));
    }
    data.setUrls(list);
    if (urls.isEmpty())
        data.setText(QStringLiteral("ensaio.dat"));
    const QString expected = taken ? list.first().toLocalFile() : QString();
    QCOMPARE(flow.droppableFile(&data), expected);

    QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    flow.dropped(&drop);
    QCOMPARE(drop.isAccepted(), taken);
    if (taken) {
        QVERIFY(flow.running());
        QSignalSpy finished(&flow, &ImportFlow::finished);
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(flow.importedFile(), expected);
    }
    held.release = true;
    flow.abandon();
    QTRY_VERIFY(state != QLatin1String("running") || held.returned);
}

QTEST_MAIN(TestImportFlow)
#include "tst_importflow.moc"
