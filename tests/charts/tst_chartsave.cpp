// SPDX-License-Identifier: GPL-3.0-or-later
// Saving a chart over an earlier picture: the earlier one stays byte for byte whenever the
// plotter fails (killed, ended with an error, left the image half done), and is replaced only
// by a whole new image. Against the real file system, with the real gnuplot and with stand-ins
// for it that fail on purpose.

#include "chartrun.h"
#include "charts/chartimage.h"
#include "charts/plotterfiles.h"
#include "fakerunner.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include "common/filebytes.h"

using namespace tarvek;

namespace
{

using FileBytes::readAll;
using FileBytes::writeFile;

// The start of every stand-in: where the script asks the chart to be drawn.
const char kFindOutput[] = "#!/bin/sh\n"
                           "out=$(sed -n \"s/^set output '\\(.*\\)'\\r\\$/\\1/p\" comandos.txt)\n";

} // namespace

class TestChartSave : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { GnuplotRunner::closeAll(); }

    void failedPlotterKeepsTheEarlierImage_data();
    void failedPlotterKeepsTheEarlierImage();
    void wholeImageReplacesTheEarlierOne_data();
    void wholeImageReplacesTheEarlierOne();
    void windowReplacesAtThePauseOrAtTheEnd_data();
    void windowReplacesAtThePauseOrAtTheEnd();

private:
    QTemporaryDir m_bin;
    QByteArray m_path;
};

void TestChartSave::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    const QString real = GnuplotRunner::program();
    if (real.isEmpty())
        QFAIL("gnuplot is not installed (apt install gnuplot-qt)");
    m_path = qgetenv("PATH");
    // Stand-ins, each in a folder of its own to be put first on PATH.
    const QByteArray partial = "printf '\\211PNG\\r\\n\\032\\n\\0\\0\\0\\rIHDR' > \"$out\"\n";
    const struct {
        const char *name;
        QByteArray body;
    } fakes[] = {
        // The real one, killed once it has begun writing.
        {"killed", QFile::encodeName(real) +
                       " \"$@\" & pid=$!\n"
                       "i=0; while [ ! -s \"$out\" ] && [ $i -lt 500 ]; do sleep 0.01; "
                       "i=$((i+1)); done\n"
                       "kill -9 $pid; wait $pid; kill -9 $$\n"},
        {"half-then-killed", partial + "kill -9 $$\n"},
        {"whole-then-error",
         "cp \"" + QFile::encodeName(m_bin.filePath("whole.png")) + "\" \"$out\"\nexit 1\n"},
        {"half-then-ends-well", partial + "exit 0\n"},
    };
    for (const auto &fake : fakes) {
        const QString folder = m_bin.filePath(QString::fromLatin1(fake.name));
        QVERIFY(QDir().mkdir(folder));
        const QString program = folder + QStringLiteral("/gnuplot");
        writeFile(program, kFindOutput + fake.body);
        QVERIFY(::chmod(QFile::encodeName(program).constData(), 0755) == 0);
    }
    // A whole PNG for the stand-in that ends with an error after writing one.
    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("whole.png"));
    const ChartRun::Outcome o = ChartRun::batch(image, dir.path(), QStringLiteral("2"));
    QVERIFY(o.exitCode == 0);
    QVERIFY(QFile::copy(image, m_bin.filePath(QStringLiteral("whole.png"))));
}

void TestChartSave::failedPlotterKeepsTheEarlierImage_data()
{
    QTest::addColumn<bool>("window");
    QTest::addColumn<QString>("fake");
    QTest::addColumn<QString>("cause");
    const struct {
        const char *fake;
        const char *cause;
    } cases[] = {{"killed", "o gnuplot foi interrompido"},
                 {"half-then-killed", "o gnuplot foi interrompido"},
                 {"whole-then-error", "o gnuplot terminou com erro (1)"},
                 {"half-then-ends-well", "o gnuplot não terminou a imagem"}};
    for (const bool window : {false, true}) {
        for (const auto &c : cases)
            QTest::addRow("%s %s", window ? "window" : "batch", c.fake)
                << window << QString::fromLatin1(c.fake) << QString::fromUtf8(c.cause);
    }
}

void TestChartSave::failedPlotterKeepsTheEarlierImage()
{
    QFETCH(bool, window);
    QFETCH(QString, fake);
    QFETCH(QString, cause);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("graficos"));
    QVERIFY(QDir().mkdir(target));
    const QString image = target + QStringLiteral("/bom.png");
    const QByteArray earlier = readAll(m_bin.filePath(QStringLiteral("whole.png"))) + "earlier";
    writeFile(image, earlier);
    writeFile(target + QStringLiteral("/outro.txt"), "someone else's");
    const QMap<QByteArray, QByteArray> before = ChartRun::listing(target);

    qputenv("PATH", QFile::encodeName(m_bin.filePath(fake)) + ':' + m_path);
    const ChartRun::Outcome o =
        window ? ChartRun::window(image, 7)
               : ChartRun::batch(image, dir.filePath(QStringLiteral("pasta")), QStringLiteral("7"),
                                 QProcessEnvironment::systemEnvironment());
    qputenv("PATH", m_path);

    QCOMPARE(o.exitCode, window ? 0 : 1);
    QVERIFY(!o.messages.isEmpty());
    QCOMPARE(o.messages.first(),
             QStringLiteral("Não foi possível salvar o gráfico em %1: %2.").arg(image, cause));
    // Byte for byte as it was, and what the plotter drew is gone.
    QCOMPARE(ChartRun::listing(target), before);
    if (!window) {
        // The script names the chosen file, to be run again once the cause is mended.
        QVERIFY(readAll(dir.filePath(QStringLiteral("pasta/comandos.txt")))
                    .contains("\r\nset output '" + image.toUtf8() + "'\r\n"));
    }
}

void TestChartSave::wholeImageReplacesTheEarlierOne_data()
{
    QTest::addColumn<bool>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("magic");
    for (const bool window : {false, true}) {
        const char *how = window ? "window" : "batch";
        QTest::addRow("%s png", how) << window << "g.png" << QByteArray("\x89PNG");
        QTest::addRow("%s gif", how) << window << "g.gif" << QByteArray("GIF8");
        QTest::addRow("%s svg", how) << window << "g.svg" << QByteArray("<?xml");
        QTest::addRow("%s pdf", how) << window << "g.pdf" << QByteArray("%PDF");
    }
}

void TestChartSave::wholeImageReplacesTheEarlierOne()
{
    QFETCH(bool, window);
    QFETCH(QString, name);
    QFETCH(QByteArray, magic);
    QTemporaryDir dir;
    const QString image = dir.filePath(name);
    writeFile(image, "an earlier picture");
    QVERIFY(::chmod(QFile::encodeName(image).constData(), 0604) == 0);
    const ChartRun::Outcome o =
        window ? ChartRun::window(image, 4)
               : ChartRun::batch(image, dir.filePath(QStringLiteral("pasta")), QStringLiteral("4"));
    QVERIFY2(o.exitCode == 0 && o.messages.isEmpty(), qPrintable(o.messages.join('\n')));
    QVERIFY(readAll(image).startsWith(magic));
    QVERIFY(ChartImage::isComplete(image, image));
    struct stat st;
    QVERIFY(::stat(QFile::encodeName(image).constData(), &st) == 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0604)); // the earlier file's permissions
    QList<QByteArray> expected = {QFile::encodeName(name)};
    if (!window)
        expected.append("pasta");
    QCOMPARE(ChartRun::listing(dir.path()).keys(), expected);
}

void TestChartSave::windowReplacesAtThePauseOrAtTheEnd_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("atPause");
    // At its pause gnuplot has written a PNG, GIF or SVG whole; a PDF only when it closes it.
    QTest::newRow("png at the pause") << "g.png" << true;
    QTest::newRow("gif at the pause") << "g.gif" << true;
    QTest::newRow("svg at the pause") << "g.svg" << true;
    QTest::newRow("pdf at the end") << "g.pdf" << false;
}

void TestChartSave::windowReplacesAtThePauseOrAtTheEnd()
{
    QFETCH(QString, name);
    QFETCH(bool, atPause);
    QTemporaryDir dir;
    const QString image = dir.filePath(name);
    writeFile(image, "an earlier picture");
    TestTable table;
    table.row(3).velmed = 5.4;
    WaitingRunner runner; // stays at its pause as under a window
    QSignalSpy notWritten(&runner, &GnuplotRunner::imageNotWritten);
    const QString folder = dir.filePath(QStringLiteral("pasta"));
    QVERIFY(QDir().mkdir(folder));
    PlotterCommand command = runner.command(folder, image);
    QString cause;
    command.drawn = ChartImage::makeDrawingFile(image, &cause);
    QVERIFY(PlotterFiles::write(folder, table, {QStringLiteral("3")}, 2, image, nullptr,
                                command.drawn));
    QVERIFY(runner.start(command));
    if (atPause) {
        QTRY_VERIFY_WITH_TIMEOUT(readAll(image) != "an earlier picture", 30000);
        QCOMPARE(GnuplotRunner::runningCount(), 1); // still at its pause
    } else {
        QTest::qWait(1000);
        QCOMPARE(GnuplotRunner::runningCount(), 1);
        QCOMPARE(readAll(image), QByteArray("an earlier picture"));
        QVERIFY(QFile::exists(command.drawn));
    }
    GnuplotRunner::closeAll();
    QCOMPARE(GnuplotRunner::runningCount(), 0);
    QVERIFY(ChartImage::isComplete(image, image));
    QVERIFY(!QFile::exists(command.drawn));
    QCOMPARE(notWritten.count(), 0);
    QVERIFY(readAll(folder + QStringLiteral("/comandos.txt"))
                .contains("\r\nset output '" + image.toUtf8() + "'\r\n"));
}

QTEST_MAIN(TestChartSave)
#include "tst_chartsave.moc"
