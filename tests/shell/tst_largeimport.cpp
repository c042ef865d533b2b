// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/resultcsv.h"
#include "common/messagecatcher.h"
#include "datalogger/datalogreader.h"
#include "datalogger/importcommand.h"
#include "model/commandstate.h"
#include "model/session.h"
#include "programend.h"
#include "shell/mainwindow.h"
#include "shell/windowkeeper.h"

#include <QAction>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QtTest>

#include <atomic>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace tarvek;

namespace
{

// 100 runs, 100 to 199, of 100 000 records each: 10^7 records, some 440 MB.
constexpr int kFirstRun = 100;
constexpr int kRuns = 100;
constexpr int kRecordsPerRun = 100'000;
constexpr qint64 kRecords = qint64(kRuns) * kRecordsPerRun;

bool writeDatalog(const QString &path)
{
    // A thousand record shapes, each without its run number, repeat through every run.
    std::vector<std::string> bodies;
    for (int i = 0; i < 1000; ++i) {
        char line[96];
        std::snprintf(line, sizeof line, "1,%d.%d,%d,%d.%d,0.%03d,1.%03d,%d,%d,%d,%d,", i / 5,
                      2 * (i % 5), i, 1500 + i % 300, i % 10, 400 + i % 100, 300 + i % 200,
                      5 + i % 2, 5 + i % 2, 4 + i % 3, 4 + i % 3);
        bodies.emplace_back(line);
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    std::string block;
    block.reserve(static_cast<size_t>(kRecordsPerRun) * 48);
    for (int run = kFirstRun; run < kFirstRun + kRuns; ++run) {
        const std::string end = std::to_string(run) + '\n';
        block.clear();
        for (int k = 0; k < kRecordsPerRun; ++k) {
            block += bodies[static_cast<size_t>(k % 1000)];
            block += end;
        }
        if (file.write(block.data(), static_cast<qint64>(block.size())) !=
            static_cast<qint64>(block.size()))
            return false;
    }
    return file.flush();
}

QByteArray tableDump(const Session &s)
{
    QByteArray out;
    for (int run = 0; run < TestTable::kRunCount; ++run)
        out += ResultCsv::accumulatorFields(run, s.table.row(run)) + '\n';
    return out;
}

// The real reader on the file, held until released or cancelled: at its first progress
// report, or once the whole file has been read. The window's side of a long import, whatever
// the speed of the machine.
struct HeldReader {
    bool atEnd = false;
    std::atomic<bool> release{false};
    std::atomic<bool> returned{false};

    ImportJob::Reader reader()
    {
        return [this](const QString &path, const DatalogReader::Progress &progress) {
            const auto hold = [&](qint64 read, qint64 total, qint64 records) {
                while (!release) {
                    if (!progress(read, total, records))
                        return false;
                    QThread::msleep(2);
                }
                return progress(read, total, records);
            };
            ImportResult result =
                DatalogReader::readFile(path, [&](qint64 read, qint64 total, qint64 records) {
                    return atEnd ? progress(read, total, records) : hold(read, total, records);
                });
            // A cancel that comes after the last report still finds a whole result.
            if (atEnd)
                hold(result.bytes, result.bytes, result.records);
            returned = true;
            return result;
        };
    }
};

bool enabled(MainWindow *w, const char *name)
{
    if (auto *a = w->findChild<QAction *>(QLatin1String(name)))
        return a->isEnabled();
    auto *b = w->findChild<QWidget *>(QLatin1String(name));
    return b && b->isEnabled();
}

QProgressDialog *progressDialog(MainWindow *w)
{
    return w->findChild<QProgressDialog *>();
}

// Counts the ticks of a short timer: the window's thread answers.
class Ticker
{
public:
    explicit Ticker(int intervalMs)
    {
        m_timer.setInterval(intervalMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { ++m_ticks; });
        m_timer.start();
    }
    int ticks() const { return m_ticks; }

private:
    QTimer m_timer;
    int m_ticks = 0;
};

class ShowCounter : public QObject
{
public:
    int shown = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QProgressDialog *>(watched))
            ++shown;
        return false;
    }
};

} // namespace

class TestLargeImport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void quickImportShowsNoProgress();
    void progressAndCancel_data();
    void progressAndCancel();
    void fullImport();
    void windowGoesDuringImport_data();
    void windowGoesDuringImport();

private:
    QTemporaryDir m_dir;
    QString m_file;
};

void TestLargeImport::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QVERIFY(m_dir.isValid());
    m_file = m_dir.filePath(QStringLiteral("grande.dat"));
    QVERIFY(writeDatalog(m_file));
}

void TestLargeImport::quickImportShowsNoProgress()
{
    ShowCounter counter;
    qApp->installEventFilter(&counter);
    Session session;
    MainWindow w(session);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.importFile(QStringLiteral(TARVEK_EXAMPLES "/ensaio-exemplo.dat")));
    // Well past the moment the dialog would have shown.
    QTest::qWait(700);
    qApp->removeEventFilter(&counter);
    QCOMPARE(counter.shown, 0);
    QVERIFY(!session.lstarquivos.isEmpty());
}

void TestLargeImport::progressAndCancel_data()
{
    QTest::addColumn<bool>("atEnd");
    QTest::newRow("cancelled while reading") << false;
    QTest::newRow("cancelled once all was read") << true;
}

void TestLargeImport::progressAndCancel()
{
    QFETCH(bool, atEnd);
    Session session;
    MainWindow w(session);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    int asked = 0;
    w.setImportFileChooser([&](QWidget *) {
        ++asked;
        return m_file;
    });
    HeldReader held;
    held.atEnd = atEnd;
    w.setImportReader(held.reader());
    Ticker ticker(10);
    MessageCatcher catcher;
    QSignalSpy finished(&w, &MainWindow::importFinished);

    w.findChild<QToolButton *>(QStringLiteral("cmbimportar"))->click();
    QVERIFY(w.importRunning());
    // Nothing that touches the session runs meanwhile; Help and "Fechar" do.
    for (const char *name : {"cmbimportar", "cmbimportarm", "cmbnovo", "cmbnovom", "cmbcalcular",
                             "cmbcalcularm", "cmbokdados", "cmbincluirarqgrafico"})
        QVERIFY2(!enabled(&w, name), name);
    for (const char *name : {"cmbfecharm", "cmbajudam", "cmbrevblib", "cmbcreditos"})
        QVERIFY2(enabled(&w, name), name);
    QTest::keySequence(&w, QKeySequence(QStringLiteral("Ctrl+I")));
    w.import();
    QCOMPARE(asked, 1);

    QTRY_VERIFY_WITH_TIMEOUT(progressDialog(&w) && progressDialog(&w)->isVisible(), 10000);
    QProgressDialog *dialog = progressDialog(&w);
    // The window's thread goes on while the file is being read.
    const int ticks = ticker.ticks();
    QTRY_VERIFY(ticker.ticks() > ticks + 5);
    QVERIFY(w.importRunning());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Importar"));
    const QString total =
        QLocale().toString(std::llround(QFileInfo(m_file).size() / 1e6)) + QStringLiteral(" MB");
    QTRY_VERIFY(
        dialog->labelText().contains(QStringLiteral(" de ") + total + QStringLiteral(" — ")));
    QVERIFY2(dialog->labelText().startsWith(QStringLiteral("Lendo grande.dat: ")),
             qPrintable(dialog->labelText()));
    QVERIFY2(dialog->labelText().endsWith(QStringLiteral(" registros/s")),
             qPrintable(dialog->labelText()));
    auto *cancel = dialog->findChild<QPushButton *>();
    QVERIFY(cancel);
    QCOMPARE(cancel->text(), QStringLiteral("Cancelar"));
    QVERIFY(finished.isEmpty());

    QTest::mouseClick(cancel, Qt::LeftButton);
    // At once, without waiting for the reader.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toBool(), false);
    QVERIFY(!w.importRunning());
    QTRY_VERIFY(held.returned);
    QTRY_VERIFY(!progressDialog(&w));

    // Exactly as before: no half of the file anywhere.
    QVERIFY(session.lstarquivos.isEmpty());
    QCOMPARE(tableDump(session), tableDump(Session()));
    QVERIFY(session.commands == CommandState());
    QVERIFY(enabled(&w, "cmbimportar"));
    QVERIFY(enabled(&w, "cmbimportarm"));
    QVERIFY(enabled(&w, "cmbnovo"));
    QVERIFY(!enabled(&w, "cmbcalcularm"));
    QVERIFY(w.statusBar()->currentMessage().isEmpty());

    // And the file can be imported after all.
    w.setImportReader({});
    finished.clear();
    w.findChild<QAction *>(QStringLiteral("cmbimportarm"))->trigger();
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.first().first().toBool(), true);
    QCOMPARE(session.lstarquivos.size(), kRuns);
    QCOMPARE(catcher.texts(), QStringList());
}

void TestLargeImport::fullImport()
{
    const ImportResult direct = DatalogReader::readFile(m_file);
    QCOMPARE(direct.records, kRecords);
    Session reference;
    QVERIFY(ImportCommand::apply(reference, direct));
    QStringList runs;
    for (int run = kFirstRun; run < kFirstRun + kRuns; ++run)
        runs << QString::number(run);
    QCOMPARE(reference.lstarquivos, runs);

    Session session;
    MainWindow w(session);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.setImportFileChooser([this](QWidget *) { return m_file; });
    MessageCatcher catcher;
    QSignalSpy finished(&w, &MainWindow::importFinished);
    w.findChild<QToolButton *>(QStringLiteral("cmbimportar"))->click();
    // The click came back before the file was read.
    QVERIFY(w.importRunning());
    QVERIFY(finished.isEmpty());
    Ticker ticker(1);
    QVERIFY(finished.wait(120000));
    QVERIFY(ticker.ticks() > 0);
    QCOMPARE(finished.first().first().toBool(), true);

    QCOMPARE(session.lstarquivos, runs);
    QCOMPARE(tableDump(session), tableDump(reference));
    double records = 0;
    for (int run = 0; run < TestTable::kRunCount; ++run)
        records += session.table.row(run).nmostras;
    QCOMPARE(records, double(kRecords));
    QCOMPARE(w.statusBar()->currentMessage(), direct.summary());
    QVERIFY(!enabled(&w, "cmbimportar"));
    QVERIFY(enabled(&w, "cmbcalcularm"));
    QVERIFY(enabled(&w, "cmbnovo"));
    QCOMPARE(catcher.texts(), QStringList());
}

void TestLargeImport::windowGoesDuringImport_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("window closed") << "close";
    QTest::newRow("Fechar") << "fechar";
    QTest::newRow("window deleted") << "delete";
}

// No crash, no wait for the reading thread, nothing of the file in the session.
void TestLargeImport::windowGoesDuringImport()
{
    QFETCH(QString, how);
    WindowKeeper keeper;
    keeper.setImportFileChooser([this](QWidget *) { return m_file; });
    QPointer<MainWindow> w = keeper.window();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    HeldReader held;
    w->setImportReader(held.reader());
    QSignalSpy finished(w.data(), &MainWindow::importFinished);
    QSignalSpy end(&keeper, &WindowKeeper::endProgramRequested);
    MessageCatcher catcher;
    w->findChild<QToolButton *>(QStringLiteral("cmbimportar"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(progressDialog(w) && progressDialog(w)->isVisible(), 10000);
    QVERIFY(!held.returned);

    if (how == QLatin1String("close")) {
        QVERIFY(programEnds([&] { w->close(); }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(w.isNull());
    } else if (how == QLatin1String("fechar")) {
        w->findChild<QAction *>(QStringLiteral("cmbfecharm"))->trigger();
        QCOMPARE(end.count(), 1);
    } else {
        delete w.data();
    }
    // Not waited for: told to stop, the reader ends on its own, soon.
    QTRY_VERIFY(held.returned);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toBool(), false);
    QVERIFY(keeper.session().lstarquivos.isEmpty());
    QCOMPARE(tableDump(keeper.session()), tableDump(Session()));
    QVERIFY(keeper.session().commands == CommandState());
    // Whatever the thread had left to say does not reach a window that is gone.
    QTest::qWait(50);
    QVERIFY(keeper.session().lstarquivos.isEmpty());
    QCOMPARE(catcher.texts(), QStringList());
}

QTEST_MAIN(TestLargeImport)
#include "tst_largeimport.moc"
