// SPDX-License-Identifier: GPL-3.0-or-later
// "Sinais do ensaio" from the main window: off before an import, the run chosen in ENSAIOS or
// on the results panel, the perimeters typed or analysed, a double-click, several at once.

#include "datalogger/datalogreader.h"
#include "datalogger/importcommand.h"
#include "model/session.h"
#include "shell/mainwindow.h"
#include "signals/gui/signalwindow.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtCharts/QLineSeries>

using namespace tarvek;

namespace
{

const QString kExample = QStringLiteral(TARVEK_EXAMPLES "/ensaio-exemplo.dat");

QList<SignalWindow *> waitForViews(MainWindow &w, int count)
{
    QList<SignalWindow *> views;
    for (int i = 0; i < 200 && views.size() < count; ++i) {
        QTest::qWait(10);
        views = w.findChildren<SignalWindow *>();
    }
    for (SignalWindow *view : views) {
        for (int i = 0; i < 1000 && view->isLoading(); ++i)
            QTest::qWait(10);
    }
    return views;
}

} // namespace

class TestSignalsMenu : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void menuEntry();
    void openingChangesNothing();
    void doubleClickAndTypedPerimeters();
    void analysedRunTakesItsParameters();
    void sessionOfStandardInputSaysTheRecordsAreGone();
    void openedSessionChecksTheFile_data();
    void openedSessionChecksTheFile();
};

void TestSignalsMenu::initTestCase()
{
    // The run views keep their size in the settings: never the user's own.
    QStandardPaths::setTestModeEnabled(true);
}

void TestSignalsMenu::menuEntry()
{
    Session session;
    MainWindow w(session);
    w.show();
    auto *action = w.findChild<QAction *>(QStringLiteral("cmbsinaism"));
    QVERIFY(action);
    QCOMPARE(action->text(), QStringLiteral("&Sinais do ensaio"));
    QCOMPARE(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+G")));
    QVERIFY(!action->isEnabled());
    QVERIFY(w.importFile(kExample));
    // Imported, but no run chosen yet.
    QVERIFY(!action->isEnabled());
    auto *runs = w.findChild<QListWidget *>(QStringLiteral("lstarquivos"));
    runs->setCurrentRow(2);
    QTRY_VERIFY(action->isEnabled());
    action->trigger();
    const QList<SignalWindow *> views = waitForViews(w, 1);
    QCOMPARE(views.size(), 1);
    QCOMPARE(views.first()->windowTitle(), QStringLiteral("Sinais do ensaio 3"));
    QVERIFY(views.first()->isLoaded());
    QCOMPARE(views.first()->runSignals().records(), qint64(208));
    // The import's fingerprint goes along: the view checks the file against it.
    QVERIFY(views.first()->source().fingerprint.isValid());
    QCOMPARE(views.first()->source().fingerprint.size, QFileInfo(kExample).size());
    QVERIFY(!views.first()->isModal());
}

// Looking at a run's signals, with or without a stretch marked, leaves a saved session saved;
// marking one there is a change.
void TestSignalsMenu::openingChangesNothing()
{
    Session session;
    MainWindow w(session);
    w.show();
    QVERIFY(w.importFile(kExample));
    session.markedStretches[3] = RunStretch{2, 8};
    QTemporaryDir dir;
    QVERIFY(w.saveSession(dir.filePath(QStringLiteral("s.tarvek"))));
    QVERIFY(!w.isWindowModified());
    for (const int run : {3, 2}) {
        SignalWindow *view = w.openRunSignals(run);
        QVERIFY(view);
        QTRY_VERIFY_WITH_TIMEOUT(!view->isLoading(), 10000);
        QVERIFY(view->isLoaded());
        view->resize(view->size() / 2);
        QTest::qWait(20);
        QVERIFY2(!w.isWindowModified(), qPrintable(QString::number(run)));
        // The name offered for its image sits beside the data, never over the session.
        QString offered;
        view->chooseSaveFile = [&](QWidget *, const QString &, const QString &name, const QString &,
                                   QString *) {
            offered = name;
            return QString();
        };
        view->chooseImage();
        QVERIFY(offered.endsWith(QStringLiteral("-ensaio-%1-sinais.png").arg(run)));
        view->close();
        QTest::qWait(20);
        QVERIFY(!w.isWindowModified());
    }
}

void TestSignalsMenu::doubleClickAndTypedPerimeters()
{
    Session session;
    MainWindow w(session);
    w.show();
    QVERIFY(w.importFile(kExample));
    w.findChild<QLineEdit *>(QStringLiteral("txtraiord"))->setText(QStringLiteral("3,2"));
    w.findChild<QLineEdit *>(QStringLiteral("txtraiort"))->setText(QStringLiteral("4,1"));
    auto *runs = w.findChild<QListWidget *>(QStringLiteral("lstarquivos"));
    for (int row : {0, 3}) {
        QListWidgetItem *item = runs->item(row);
        runs->setCurrentItem(item);
        emit runs->itemDoubleClicked(item);
    }
    const QList<SignalWindow *> views = waitForViews(w, 2);
    QCOMPARE(views.size(), 2);
    QStringList titles;
    for (SignalWindow *view : views) {
        titles << view->windowTitle();
        QVERIFY(view->source().parameters.hasPerimeters);
        QCOMPARE(view->source().parameters.perimetrord, 3.2);
        QCOMPARE(view->source().parameters.perimetrort, 4.1);
        QCOMPARE(view->source().parameters.frequency, 5.0);
    }
    titles.sort();
    QCOMPARE(titles, (QStringList{QStringLiteral("Sinais do ensaio 1"),
                                  QStringLiteral("Sinais do ensaio 4")}));
}

void TestSignalsMenu::analysedRunTakesItsParameters()
{
    Session session;
    MainWindow w(session);
    w.show();
    QVERIFY(w.importFile(kExample));
    const QList<std::pair<const char *, const char *>> fields{
        {"txtraiord", "3,2"}, {"txtraiort", "4,1"},    {"txtdt", "50"},
        {"txtlargtrab", "3"}, {"txteficiencia", "80"}, {"txtfreq", "10"}};
    for (const auto &[name, text] : fields)
        w.findChild<QLineEdit *>(QLatin1String(name))->setText(QLatin1String(text));
    w.findChild<QListWidget *>(QStringLiteral("lstarquivos"))->setCurrentRow(1);
    w.findChild<QAction *>(QStringLiteral("cmbcalcularm"))->trigger();
    QCOMPARE(session.txtflag, QStringLiteral("2"));
    // Run 2 left ENSAIOS; the results panel names it. Typed fields changed since do not count.
    w.findChild<QLineEdit *>(QStringLiteral("txtraiord"))->setText(QStringLiteral("9"));
    w.findChild<QListWidget *>(QStringLiteral("lstarquivos"))->clearSelection();
    session.lstarquivosSel = -1;
    w.refreshAll();
    SignalWindow *view = w.openRunSignals(2);
    QVERIFY(view);
    QCOMPARE(view->source().parameters.perimetrord, 3.2);
    QCOMPARE(view->source().parameters.frequency, 10.0);
    QTRY_VERIFY_WITH_TIMEOUT(!view->isLoading(), 10000);
    QVERIFY(view->isLoaded());
    // 152 records at 10 records/s.
    QCOMPARE(view->runSignals().duration(), 15.1);
}

// A session whose data came from standard input has no file to read the records from: the
// view opens and says so, as for a file that is gone.
void TestSignalsMenu::sessionOfStandardInputSaysTheRecordsAreGone()
{
    Session session;
    const ImportResult result = DatalogReader::readFile(kExample);
    QVERIFY(ImportCommand::apply(session, result, QString()));
    session.importedFromStandardInput = true;
    MainWindow w(session);
    w.show();
    w.findChild<QListWidget *>(QStringLiteral("lstarquivos"))->setCurrentRow(0);
    auto *action = w.findChild<QAction *>(QStringLiteral("cmbsinaism"));
    QTRY_VERIFY(action->isEnabled());
    SignalWindow *view = w.openRunSignals(1);
    QVERIFY(view);
    QTRY_VERIFY_WITH_TIMEOUT(!view->isLoading(), 10000);
    QVERIFY(!view->isLoaded());
    auto *message = view->findChild<QLabel *>(QStringLiteral("lblmensagem"));
    QVERIFY(message);
    QCOMPARE(message->text(), Session::standardInputText());
}

void TestSignalsMenu::openedSessionChecksTheFile_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("untouched") << QString();
    QTest::newRow("one byte, same size") << QStringLiteral("byte");
    QTest::newRow("a record more") << QStringLiteral("longer");
}

// A session saved after an import and opened in another window: the run view checks the file
// against what the session holds before it shows any record.
void TestSignalsMenu::openedSessionChecksTheFile()
{
    QFETCH(QString, change);
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("ensaio.dat"));
    QVERIFY(QFile::copy(kExample, data));
    const QString saved = dir.filePath(QStringLiteral("sessao.tarvek"));
    {
        Session session;
        MainWindow w(session);
        QVERIFY(w.importFile(data));
        QVERIFY(w.saveSession(saved));
    }
    QFile file(data);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    if (change == QLatin1String("byte")) {
        // The last pulse count of a record of run 3, halfway through the file.
        const qsizetype at = bytes.indexOf(",3\r\n", bytes.size() / 2) - 1;
        QVERIFY(at > 0 && bytes[at] >= '0' && bytes[at] <= '9');
        bytes[at] = bytes[at] == '9' ? '8' : char(bytes[at] + 1);
    } else if (change == QLatin1String("longer")) {
        bytes += "1,0,0,1000,2,1.5,60,60,60,60,3\r\n";
    }
    QVERIFY(file.seek(0));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();

    // The window imported another file before: its fingerprint goes with that import.
    Session session;
    MainWindow w(session);
    w.setSaveQuestion([](QWidget *, const QString &) { return QMessageBox::Discard; });
    QVERIFY(w.importFile(QStringLiteral(TARVEK_TEST_DATA "/datalogger/intercalados.dat")));
    QVERIFY(w.openSession(saved));
    SignalWindow *view = w.openRunSignals(3);
    QVERIFY(view);
    QTRY_VERIFY_WITH_TIMEOUT(!view->isLoading(), 10000);
    if (change.isEmpty()) {
        QVERIFY(view->isLoaded());
        QCOMPARE(view->runSignals().records(), qint64(208));
        return;
    }
    QVERIFY(!view->isLoaded());
    QCOMPARE(view->message(), QStringLiteral("O arquivo foi alterado depois da importação."));
    QCOMPARE(view->dataSeries(SignalKind::Speed)->count(), 0);
}

QTEST_MAIN(TestSignalsMenu)
#include "tst_signalsmenu.moc"
