// SPDX-License-Identifier: GPL-3.0-or-later
// The real gnuplot on our files, always without a window.

#include "charts/chartimage.h"
#include "charts/gnuplotrunner.h"
#include "charts/plotcommand.h"
#include "charts/plotterfiles.h"
#include "common/filebytes.h"
#include "common/permissions.h"
#include "fakerunner.h"
#include "model/session.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace tarvek;

namespace
{

QByteArray head(const QString &path, int size = 8)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(size) : QByteArray();
}

using FileBytes::readAll;

TestTable sampleTable()
{
    TestTable table;
    for (int run : {3, 5, 7}) {
        RunRow &row = table.row(run);
        row.capacidade = 0.8 + run / 10.0;
        row.velmed = 4 + run / 3.0;
        row.forcamed = 1500 + run * 20;
        row.patrtd = run;
        row.patrte = run - 4; // a negative slip too
        row.patrdd = run / 2.0;
        row.patrde = 1.0 / 3.0;
        row.consumohora = 15 + run;
        row.ritmo = 1.0 / (0.8 + run / 10.0);
        row.potmed = 20 + run;
        row.consumoarea = 17 + run / 7.0;
    }
    return table;
}

const QStringList kRuns = {QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("7")};

// As PLOTAR and the batch prepare a saving plot: the drawing file beside the image, the
// files in `folder`, a headless command.
PlotterCommand saving(GnuplotRunner &runner, const QString &folder, int kind, const QString &image,
                      QString *cause = nullptr)
{
    PlotterCommand command = runner.command(folder, image);
    QString why;
    command.drawn = ChartImage::makeDrawingFile(image, &why);
    if (cause)
        *cause = why;
    PlotterFiles::write(folder, sampleTable(), kRuns, kind, image, nullptr, command.drawn);
    return command;
}

// A session ready for PLOTAR of kind 2 over runs 3, 5, 7.
Session plottable()
{
    Session s;
    s.table = sampleTable();
    s.lstboxgraficos = kRuns;
    s.graficos = 3;
    s.opcao = 2;
    return s;
}

} // namespace

class TestGnuplotRunner : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { GnuplotRunner::closeAll(); }

    void rendersEveryKindAndFormat_data();
    void rendersEveryKindAndFormat();
    void quoteBlanksAndAccentsInThePath();
    void headlessCommandNeverUsesTheDisplay();
    void windowCommandKeepsTheDisplay();
    void unwritableImageIsAnError();
    void imageNotWrittenMessage_data();
    void imageNotWrittenMessage();
    void startDeletesDataWhenFinished();
    void startTellsAnImageNotWritten();
    void missingGnuplotIsTold();
    void failedStartRemovesData_data();
    void failedStartRemovesData();
    void secondPlotLeavesTheOpenOneAlone();
};

void TestGnuplotRunner::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    if (GnuplotRunner::program().isEmpty())
        QFAIL("gnuplot is not installed (apt install gnuplot-qt)");
}

void TestGnuplotRunner::rendersEveryKindAndFormat_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("magic");
    const struct {
        const char *name;
        QByteArray magic;
    } formats[] = {{"grafico.gif", "GIF8"},
                   {"grafico.jpeg", "GIF8"},
                   {"grafico.png", "\x89PNG"},
                   {"grafico.svg", "<?xml"},
                   {"grafico.pdf", "%PDF"}};
    for (int kind = 1; kind <= PlotterFiles::kKindCount; ++kind) {
        for (const auto &f : formats)
            QTest::addRow("kind %d %s", kind, f.name)
                << kind << QString::fromLatin1(f.name) << f.magic;
    }
}

void TestGnuplotRunner::rendersEveryKindAndFormat()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(QByteArray, magic);
    QTemporaryDir dir;
    const QString image = dir.filePath(name);
    QString error;
    GnuplotRunner runner;
    runner.setHeadless(QStringLiteral("gif"));
    const PlotterCommand command = saving(runner, dir.path(), kind, image);
    QVERIFY2(GnuplotRunner::runToEnd(command, 30000, &error), qPrintable(error));
    QVERIFY(head(image).startsWith(magic));
    QVERIFY(ChartImage::isComplete(image, image));
    // Drawn beside it and renamed: nothing else is left.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("comandos.txt"), QStringLiteral("dados.txt"), name}));
    // The script kept names the image, as it would be run again by hand.
    QVERIFY(readAll(dir.filePath(QStringLiteral("comandos.txt")))
                .contains("\r\nset output '" + image.toUtf8() + "'\r\n"));
    QVERIFY(QFileInfo(image).size() > 1000);
    // The batch keeps both files.
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("dados.txt"))));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("comandos.txt"))));
}

void TestGnuplotRunner::quoteBlanksAndAccentsInThePath()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("x")));
    const QString image = dir.filePath(QStringLiteral("x/it's a gráfico.gif"));
    GnuplotRunner runner;
    runner.setHeadless(QStringLiteral("gif"));
    QString error;
    QVERIFY2(GnuplotRunner::runToEnd(saving(runner, dir.path(), 4, image), 30000, &error),
             qPrintable(error));
    QVERIFY(head(image).startsWith("GIF8"));
    // Exactly that file and no other.
    QCOMPARE(QDir(dir.filePath(QStringLiteral("x"))).entryList(QDir::Files),
             QStringList{QStringLiteral("it's a gráfico.gif")});
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
             (QStringList{QStringLiteral("comandos.txt"), QStringLiteral("dados.txt")}));
}

void TestGnuplotRunner::headlessCommandNeverUsesTheDisplay()
{
    qputenv("DISPLAY", ":0");
    GnuplotRunner runner;
    runner.setHeadless(QStringLiteral("gif"));
    const PlotterCommand c = runner.command(QStringLiteral("/tmp/p"), QString());
    qunsetenv("DISPLAY");
    QVERIFY(c.headless);
    QCOMPARE(c.environment.value(QStringLiteral("GNUTERM")), QStringLiteral("gif"));
    QVERIFY(!c.environment.contains(QStringLiteral("DISPLAY")));
    QVERIFY(!c.environment.contains(QStringLiteral("WAYLAND_DISPLAY")));
    QCOMPARE(c.arguments,
             (QStringList{QStringLiteral("-persist"), QStringLiteral("comandos.txt")}));
    QCOMPARE(c.folder, QStringLiteral("/tmp/p"));
    QCOMPARE(c.program, GnuplotRunner::program());
}

void TestGnuplotRunner::windowCommandKeepsTheDisplay()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("DISPLAY", ":7");
    GnuplotRunner runner;
    const PlotterCommand window = runner.command(QStringLiteral("/tmp/p"), QString());
    // Qt's offscreen platform is no display either, DISPLAY or not.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const PlotterCommand offscreen = runner.command(QStringLiteral("/tmp/p"), QString());
    qunsetenv("DISPLAY");
    qputenv("QT_QPA_PLATFORM", platform);
    QVERIFY(!window.headless);
    QCOMPARE(window.environment.value(QStringLiteral("DISPLAY")), QStringLiteral(":7"));
    QVERIFY(!window.environment.contains(QStringLiteral("GNUTERM")));
    QVERIFY(offscreen.headless);
    QCOMPARE(offscreen.environment.value(QStringLiteral("GNUTERM")), QStringLiteral("dumb"));
}

void TestGnuplotRunner::unwritableImageIsAnError()
{
    QTemporaryDir dir;
    // gnuplot itself cannot write there: the folder went away after the drawing file was made.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sai")));
    const QString image = dir.filePath(QStringLiteral("sai/grafico.gif"));
    GnuplotRunner runner;
    runner.setHeadless(QStringLiteral("gif"));
    const PlotterCommand command = saving(runner, dir.path(), 1, image);
    QVERIFY(QDir(dir.filePath(QStringLiteral("sai"))).removeRecursively());
    QString error;
    QVERIFY(!GnuplotRunner::runToEnd(command, 30000, &error));
    // Ours first, then gnuplot's own.
    QVERIFY2(error.startsWith(QStringLiteral("Não foi possível salvar o gráfico em %1: o gnuplot "
                                             "terminou com erro (1).\n")
                                  .arg(image)),
             qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("cannot open file")), qPrintable(error));
}

void TestGnuplotRunner::startDeletesDataWhenFinished()
{
    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("g.png"));
    GnuplotRunner runner;
    runner.setHeadless(QStringLiteral("dumb"));
    QSignalSpy notWritten(&runner, &GnuplotRunner::imageNotWritten);
    QVERIFY(runner.start(saving(runner, dir.path(), 7, image)));
    QTRY_COMPARE_WITH_TIMEOUT(GnuplotRunner::runningCount(), 0, 30000);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("dados.txt"))));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("comandos.txt"))));
    QVERIFY(head(image).startsWith("\x89PNG"));
    QCOMPARE(notWritten.count(), 0);
}

void TestGnuplotRunner::startTellsAnImageNotWritten()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sai")));
    const QString image = dir.filePath(QStringLiteral("sai/g.gif"));
    GnuplotRunner runner;
    runner.setHeadless(QStringLiteral("dumb"));
    QSignalSpy notWritten(&runner, &GnuplotRunner::imageNotWritten);
    const PlotterCommand command = saving(runner, dir.path(), 2, image);
    QVERIFY(QDir(dir.filePath(QStringLiteral("sai"))).removeRecursively());
    QVERIFY(runner.start(command));
    QTRY_COMPARE_WITH_TIMEOUT(notWritten.count(), 1, 30000);
    QCOMPARE(notWritten.at(0).at(0).toString(), image);
    QCOMPARE(notWritten.at(0).at(1).toString(),
             QStringLiteral("Não foi possível salvar o gráfico em %1: o gnuplot terminou com "
                            "erro (1).")
                 .arg(image));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("dados.txt"))));
}

void TestGnuplotRunner::imageNotWrittenMessage_data()
{
    QTest::addColumn<QString>("name"); // in a new temporary folder
    QTest::addColumn<QString>("cause");
    QTest::addColumn<bool>("denied"); // only when permissions bind this user
    QTest::newRow("missing folder") << "falta/g.gif"
                                    << "a pasta não existe" << false;
    QTest::newRow("a folder") << "pasta"
                              << "é uma pasta, não um arquivo" << false;
    QTest::newRow("folder without write permission") << "somente-leitura/g.gif"
                                                     << "sem permissão de escrita" << true;
    QTest::newRow("file without write permission") << "trancado.gif"
                                                   << "sem permissão de escrita" << true;
    // gnuplot failed for a reason of its own: nothing to add.
    QTest::newRow("writable") << "g.gif" << QString() << false;
}

void TestGnuplotRunner::imageNotWrittenMessage()
{
    QFETCH(QString, name);
    QFETCH(QString, cause);
    QFETCH(bool, denied);
    if (denied && permissionsIgnored())
        QSKIP(permissionsIgnored());
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("pasta")));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("somente-leitura")));
    QFile locked(dir.filePath(QStringLiteral("trancado.gif")));
    QVERIFY(locked.open(QIODevice::WriteOnly));
    locked.close();
    QFile::setPermissions(dir.filePath(QStringLiteral("somente-leitura")),
                          QFile::ReadOwner | QFile::ExeOwner);
    QFile::setPermissions(locked.fileName(), QFile::ReadOwner);
    const QString image = dir.filePath(name);
    QString why;
    ChartImage::discard(ChartImage::makeDrawingFile(image, &why));
    const QString message = GnuplotRunner::imageNotWrittenMessage(image, why);
    QFile::setPermissions(dir.filePath(QStringLiteral("somente-leitura")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (cause.isEmpty())
        QCOMPARE(message, QStringLiteral("Não foi possível salvar o gráfico em %1.").arg(image));
    else
        QCOMPARE(message,
                 QStringLiteral("Não foi possível salvar o gráfico em %1: %2.").arg(image, cause));
}

void TestGnuplotRunner::missingGnuplotIsTold()
{
    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("antigo.gif"));
    QFile old(image);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("GIF89a the user's own picture");
    old.close();

    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(dir.path()));
    GnuplotRunner runner;
    const PlotterCommand command = runner.command(dir.path(), QString());
    Session s = plottable();
    s.checksalvar = true;
    const auto message = PlotCommand::run(s, image, runner);
    qputenv("PATH", path);

    QVERIFY(command.program.isEmpty());
    QVERIFY(!runner.start(command));
    QVERIFY(message);
    QCOMPARE(message->text, QStringLiteral("Não foi possível iniciar o gnuplot. Instale o pacote "
                                           "gnuplot-qt (sudo apt install gnuplot-qt)."));
    QVERIFY(!s.checksalvar);
    // Nothing would replace it, so the chosen file is left alone.
    QCOMPARE(readAll(image), QByteArray("GIF89a the user's own picture"));
}

void TestGnuplotRunner::failedStartRemovesData_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("not installed") << QString();
    QTest::newRow("not executable") << QStringLiteral("comandos.txt");
    QTest::newRow("gone") << QStringLiteral("/nonexistent/gnuplot");
}

void TestGnuplotRunner::failedStartRemovesData()
{
    QFETCH(QString, program);
    QTemporaryDir dir;
    QVERIFY(PlotterFiles::write(dir.path(), sampleTable(), kRuns, 2, QString()));
    GnuplotRunner runner;
    runner.setHeadless(QStringLiteral("dumb"));
    PlotterCommand command = runner.command(dir.path(), QString());
    command.program =
        program.isEmpty() || program.startsWith(QLatin1Char('/')) ? program : dir.filePath(program);
    QVERIFY(!runner.start(command));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("dados.txt"))));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("comandos.txt"))));
    QCOMPARE(GnuplotRunner::runningCount(), 0);
}

void TestGnuplotRunner::secondPlotLeavesTheOpenOneAlone()
{
    WaitingRunner runner;
    Session s = plottable();
    QString first, second;
    QVERIFY(!PlotCommand::run(s, QString(), runner, &first));
    const QString firstData = QDir(first).filePath(QStringLiteral("dados.txt"));
    const QByteArray data = readAll(firstData);
    const QByteArray script = readAll(QDir(first).filePath(QStringLiteral("comandos.txt")));
    QCOMPARE(data.count('\n'), 3);
    QTest::qWait(300); // gnuplot is at its pause now, as a window would be
    QCOMPARE(GnuplotRunner::runningCount(), 1);

    s.opcao = 4;
    s.table.row(3).patrtd = 99;
    QVERIFY(!PlotCommand::run(s, QString(), runner, &second));
    QVERIFY(first != second);
    QTest::qWait(300);
    QCOMPARE(GnuplotRunner::runningCount(), 2);
    QCOMPARE(readAll(firstData), data);
    QCOMPARE(readAll(QDir(first).filePath(QStringLiteral("comandos.txt"))), script);
    QVERIFY(readAll(QDir(second).filePath(QStringLiteral("dados.txt"))).startsWith("1 99 "));

    // The program's end: both leave their pause and finish, and only then lose their data.
    GnuplotRunner::closeAll();
    QCOMPARE(GnuplotRunner::runningCount(), 0);
    QVERIFY(!QFile::exists(firstData));
    QVERIFY(!QFile::exists(QDir(second).filePath(QStringLiteral("dados.txt"))));
    QVERIFY(QFile::exists(QDir(second).filePath(QStringLiteral("comandos.txt"))));
}

QTEST_GUILESS_MAIN(TestGnuplotRunner)
#include "tst_gnuplotrunner.moc"
