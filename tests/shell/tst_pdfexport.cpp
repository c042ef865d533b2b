// SPDX-License-Identifier: GPL-3.0-or-later
// "Exportar relatório PDF…" of the main window: the same bytes as tarvek-batch pdf for the same
// session and date, the results table's chosen columns, the sections of the dialog, and a
// failed write that is told and leaves the old file as it was.

#include "analysis/analysiscommand.h"
#include "analysis/gui/resultstablewindow.h"
#include "common/batchprocess.h"
#include "common/filebytes.h"
#include "common/messagecatcher.h"
#include "common/reportsession.h"
#include "common/sampleinputs.h"
#include "common/sessionpdf.h"
#include "datalogger/runrecords.h"
#include "model/session.h"
#include "model/sessionfile.h"
#include "shell/mainwindow.h"
#include "shell/pdfexport.h"

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <unistd.h>

using namespace tarvek;

namespace
{

const QLocale kPt(QLocale::Portuguese, QLocale::Brazil);
const QString kExample = ReportSession::exampleFile();

} // namespace

class TestPdfExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void sameBytesAsTheBatch_data();
    void sameBytesAsTheBatch();
    void dialogSignalRuns();
    void signalsOfAFileChangedSinceTheImport();
    void dialogFitsASmallScreen();
    void chosenColumnsOfTheResultsTable();
    void enabledOnceAnalysed();
    void dialogSections();
    void previewShowsThePages();
    void failedWriteKeepsTheOldFile();
    void neverOverTheSession_data();
    void neverOverTheSession();
};

void TestPdfExport::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    qputenv("SOURCE_DATE_EPOCH", SessionPdf::kEpoch);
}

void TestPdfExport::init()
{
    QSettings(QStringLiteral("tarvek"), QStringLiteral("tarvek"))
        .remove(ResultsTableWindow::settingsKey());
}

void TestPdfExport::cleanupTestCase()
{
    qunsetenv("SOURCE_DATE_EPOCH");
}

void TestPdfExport::sameBytesAsTheBatch_data()
{
    QTest::addColumn<QList<int>>("signalRuns");
    QTest::newRow("the chart list") << QList<int>();
    QTest::newRow("and the signals of runs 3 and 1") << QList<int>{3, 1};
}

void TestPdfExport::sameBytesAsTheBatch()
{
    QFETCH(QList<int>, signalRuns);
    QTemporaryDir dir;
    Session session;
    ReportSession::prepareExample(session);
    const QString saved = dir.filePath(QStringLiteral("s.tarvek"));
    QVERIFY(SessionFile::write(saved, session));
    // The window of the session as it opens from the file.
    Session opened;
    QVERIFY(SessionFile::read(saved, &opened));
    MainWindow w(opened);
    const QString out = dir.filePath(QStringLiteral("r.pdf"));
    QVERIFY(w.exportPdf(out, signalRuns));
    const QByteArray window = FileBytes::readAll(out);
    QVERIFY(window.startsWith("%PDF-"));
    QStringList runs;
    for (const int run : signalRuns)
        runs << QString::number(run);
    QCOMPARE(window, SessionPdf::fromBatch(saved, runs.isEmpty()
                                                      ? QStringList()
                                                      : QStringList{QStringLiteral("--sinais"),
                                                                    runs.join(QLatin1Char(','))}));
    // Again: the same bytes.
    QVERIFY(w.exportPdf(out, signalRuns));
    QCOMPARE(FileBytes::readAll(out), window);
    if (signalRuns.isEmpty())
        return;
    QVERIFY(window != SessionPdf::fromBatch(saved));
    const QString text = QString::fromUtf8([&] {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {out, QStringLiteral("-")});
        p.waitForFinished();
        return p.readAllStandardOutput();
    }());
    QVERIFY(text.contains(QStringLiteral("Sinais do ensaio 3 (ensaio-exemplo.dat)")));
    QVERIFY(text.contains(QStringLiteral("Sinais do ensaio 1 (ensaio-exemplo.dat)")));
}

void TestPdfExport::signalsOfAFileChangedSinceTheImport()
{
    // Imported in the window, the session has no SHA-256 yet: the import's own fingerprint
    // tells a change of one digit, the size and the modification time kept.
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("ensaio.dat"));
    QVERIFY(QFile::copy(kExample, copy));
    QVERIFY(QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner));
    Session session;
    MainWindow w(session);
    QVERIFY(w.importFile(copy));
    session.commands.enable({Cmd::cmbcalcular, Cmd::cmbcalcularm});
    QList<int> entries;
    for (int i = 0; i < session.lstarquivos.size(); ++i)
        entries << i;
    const auto refused = AnalysisCommand::runEntries(session, sampleInputs(), kPt, entries);
    QVERIFY(!refused || refused->done);
    QVERIFY(session.importedFileSha256.isEmpty());
    const QString out = dir.filePath(QStringLiteral("r.pdf"));
    const auto textOf = [&out] {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {out, QStringLiteral("-")});
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput()).simplified();
    };
    QVERIFY(w.exportPdf(out, {2}));
    QVERIFY(textOf().contains(QStringLiteral("Tempo (s)")));
    {
        QFile f(copy);
        QVERIFY(f.open(QIODevice::ReadWrite));
        const QDateTime modified = f.fileTime(QFileDevice::FileModificationTime);
        QByteArray bytes = f.readAll();
        const qsizetype at = bytes.indexOf("1582.2");
        QVERIFY(at > 0);
        bytes[at + 5] = '3';
        QVERIFY(f.seek(0));
        QCOMPARE(f.write(bytes), bytes.size());
        f.flush();
        QVERIFY(f.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    QVERIFY(w.exportPdf(out, {2}));
    const QString text = textOf();
    QVERIFY2(text.contains(QStringLiteral("Sinais do ensaio 2 (ensaio.dat) ") +
                           RunRecords::changedText()),
             qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("Tempo (s)")));
}

void TestPdfExport::dialogSignalRuns()
{
    Session session;
    ReportSession::prepareExample(session);
    PdfExportDialog dialog(session, nullptr);
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("lstsinais"));
    QVERIFY(list);
    // Every analysed run, none checked at first.
    QCOMPARE(list->count(), session.lstboxflags.size());
    QVERIFY(dialog.signalRuns().isEmpty());
    list->item(3)->setCheckState(Qt::Checked);
    list->item(1)->setCheckState(Qt::Checked);
    QCOMPARE(dialog.signalRuns(),
             (QList<int>{session.lstboxflags.at(1).toInt(), session.lstboxflags.at(3).toInt()}));
    // What the dialog's choice prints.
    const TestReportOptions options =
        PdfExport::options(session, dialog.sections(), dialog.signalRuns());
    QCOMPARE(options.signalRuns, dialog.signalRuns());
}

void TestPdfExport::dialogFitsASmallScreen()
{
    // With a long list of runs the dialog still fits a 1024 x 600 screen with a window
    // manager's title bar and frames; the list scrolls.
    Session session;
    ReportSession::prepareExample(session);
    for (int run = 5; run <= 400; ++run)
        session.lstboxflags << QString::number(run);
    PdfExportDialog dialog(session, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QSize size = dialog.size();
    QVERIFY2(size.width() <= 1024 - 8 && size.height() <= 600 - 40,
             qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
    QVERIFY(dialog.minimumSizeHint().height() <= 600 - 40);
    for (QWidget *child : dialog.findChildren<QWidget *>()) {
        if (child->isVisible())
            QVERIFY2(dialog.rect().contains(QRect(child->mapTo(&dialog, QPoint()), child->size())),
                     qPrintable(child->objectName()));
    }
}

void TestPdfExport::chosenColumnsOfTheResultsTable()
{
    QTemporaryDir dir;
    Session session;
    ReportSession::prepareExample(session);
    const QString saved = dir.filePath(QStringLiteral("s.tarvek"));
    QVERIFY(SessionFile::write(saved, session));
    // Everything hidden on the table but these, which the PDF prints in the table's order.
    const QList<QByteArray> shown{"ensaio", "tempoensaio", "velmed", "forcamed", "tracaomed"};
    QStringList hidden;
    for (const QByteArray &name : TestReport::printableColumns()) {
        if (!shown.contains(name))
            hidden << QString::fromLatin1(name);
    }
    hidden << QStringLiteral("avisos");
    QSettings(QStringLiteral("tarvek"), QStringLiteral("tarvek"))
        .setValue(ResultsTableWindow::settingsKey(), hidden);
    const TestReportOptions options = PdfExport::options(session, TestReportOptions::AllSections);
    QCOMPARE(options.columns, shown);

    Session opened;
    QVERIFY(SessionFile::read(saved, &opened));
    PdfExport exporter(opened, nullptr);
    const QString out = dir.filePath(QStringLiteral("r.pdf"));
    QVERIFY(exporter.write(out));
    QCOMPARE(FileBytes::readAll(out),
             SessionPdf::fromBatch(
                 saved, {QStringLiteral("--colunas"),
                         QStringLiteral("ensaio,tempoensaio,velmed,forcamed,tracaomed")}));
}

void TestPdfExport::enabledOnceAnalysed()
{
    Session session;
    MainWindow w(session);
    auto *action = w.findChild<QAction *>(QStringLiteral("cmbexportarpdfm"));
    QVERIFY(action);
    QCOMPARE(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+E")));
    QVERIFY(!action->statusTip().isEmpty());
    w.refreshAll();
    QVERIFY(!action->isEnabled());
    ReportSession::prepareExample(session);
    w.refreshAll();
    QVERIFY(action->isEnabled());
}

void TestPdfExport::dialogSections()
{
    Session session;
    ReportSession::prepareExample(session);
    PdfExportDialog dialog(session, nullptr);
    QCOMPARE(dialog.sections(), unsigned(TestReportOptions::AllSections));
    dialog.findChild<QCheckBox *>(QStringLiteral("chkgraficos"))->setChecked(false);
    dialog.findChild<QCheckBox *>(QStringLiteral("chkrosto"))->setChecked(false);
    QCOMPARE(dialog.sections(), unsigned(TestReportOptions::AllSections &
                                         ~(TestReportOptions::Charts | TestReportOptions::Title)));
    // Without a design or a chart list those sections cannot be chosen.
    Session plain;
    ReportSession::prepareExample(plain);
    plain.design = TrialDesign();
    plain.lstboxgraficos.clear();
    PdfExportDialog other(plain, nullptr);
    QVERIFY(!other.findChild<QCheckBox *>(QStringLiteral("chkcomparacao"))->isEnabled());
    QVERIFY(!(other.sections() & (TestReportOptions::Comparison | TestReportOptions::Charts)));
}

void TestPdfExport::previewShowsThePages()
{
    Session session;
    ReportSession::prepareExample(session);
    PdfExportDialog dialog(session, nullptr);
    int pages = -1;
    QTimer::singleShot(0, [&pages] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *preview = qobject_cast<QPrintPreviewDialog *>(w);
            if (!preview || !preview->isVisible())
                continue;
            if (auto *widget = preview->findChild<QPrintPreviewWidget *>())
                pages = widget->pageCount();
            preview->reject();
        }
    });
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("cmbvisualizar")),
                      Qt::LeftButton);
    // The pages the PDF of the same sections has.
    TestReportOptions options = PdfExport::options(session, dialog.sections());
    const QByteArray pdf = TestReport::pdf(session, options);
    QCOMPARE(pages, int(pdf.count("/Type /Page ") + pdf.count("/Type /Page>") +
                        pdf.count("/Type /Page\n")));
    QVERIFY(pages > 3);
}

void TestPdfExport::failedWriteKeepsTheOldFile()
{
    if (geteuid() != 0)
        QSKIP("mounting a small disk needs root");
    QTemporaryDir dir;
    const QString disk = dir.filePath(QStringLiteral("disco"));
    QDir().mkpath(disk);
    if (QProcess::execute(QStringLiteral("mount"),
                          {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                           QStringLiteral("size=64k"), QStringLiteral("tmpfs"), disk}) != 0)
        QSKIP("no tmpfs could be mounted");
    const QString out = disk + QStringLiteral("/r.pdf");
    const QByteArray old(40 * 1024, 'x');
    {
        QFile f(out);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(old), old.size());
    }
    Session session;
    ReportSession::prepareExample(session);
    MainWindow w(session);
    bool written = true;
    QStringList texts;
    {
        MessageCatcher catcher;
        written = w.exportPdf(out);
        texts = catcher.texts();
    }
    const QByteArray after = FileBytes::readAll(out);
    const QStringList left = QDir(disk).entryList(QDir::Files);
    QProcess::execute(QStringLiteral("umount"), {disk});
    QCOMPARE(after, old);
    QCOMPARE(left, QStringList{QStringLiteral("r.pdf")});
    QVERIFY(!written);
    QCOMPARE(texts.size(), 1);
    QVERIFY2(texts.first().startsWith(QStringLiteral("Não foi possível salvar o relatório PDF")),
             qPrintable(texts.first()));
}

void TestPdfExport::neverOverTheSession_data()
{
    QTest::addColumn<bool>("throughALink");
    QTest::newRow("the session") << false;
    QTest::newRow("a link to it") << true;
}

// The PDF chosen over the session saved is refused, the session kept as it was.
void TestPdfExport::neverOverTheSession()
{
    QFETCH(bool, throughALink);
    QTemporaryDir dir;
    Session session;
    ReportSession::prepareExample(session);
    MainWindow w(session);
    const QString saved = dir.filePath(QStringLiteral("s.tarvek"));
    QVERIFY(w.saveSession(saved));
    const QByteArray before = FileBytes::readAll(saved);
    QString out = saved;
    if (throughALink) {
        out = dir.filePath(QStringLiteral("r.pdf"));
        QVERIFY(QFile::link(saved, out));
    }
    MessageCatcher catcher;
    QVERIFY(!w.exportPdf(out, {2}));
    QCOMPARE(catcher.texts(),
             QStringList{QStringLiteral("%1 é o arquivo da sessão; escolha outro arquivo de saída.")
                             .arg(QDir::toNativeSeparators(out))});
    QCOMPARE(FileBytes::readAll(saved), before);
}

QTEST_MAIN(TestPdfExport)
#include "tst_pdfexport.moc"
