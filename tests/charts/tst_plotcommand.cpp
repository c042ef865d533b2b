// SPDX-License-Identifier: GPL-3.0-or-later
// PLOTAR on the session: the kind check, the files of a new plot folder, the command started.

#include "charts/plotcommand.h"
#include "common/filebytes.h"
#include "common/workfolder.h"
#include "fakerunner.h"
#include "model/session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace tarvek;

namespace
{

using FileBytes::readAll;

QByteArray fixture(const QString &name)
{
    return readAll(QStringLiteral(TARVEK_TEST_DATA "/charts/") + name);
}

using FileBytes::writeFile;

int plotFolders()
{
    return static_cast<int>(
        QDir(WorkFolder::path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// Runs 3, 5, 7 with the speeds of the worked example, in the chart list.
Session speedChart()
{
    Session s;
    s.table.row(3).velmed = 5.4;
    s.table.row(5).velmed = 6.25;
    s.table.row(7).velmed = 4.8;
    s.lstboxgraficos = {QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("7")};
    s.graficos = 3;
    s.opcao = 2;
    s.commands.enable({Cmd::cmbgerargrafico, Cmd::cmbcriarrelatoriom, Cmd::cmbnovografico});
    return s;
}

} // namespace

class TestPlotCommand : public QObject
{
    Q_OBJECT

private slots:
    // Portuguese settings: the files still use points.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
    void noKindWritesNothing();
    void writesBothFilesAndStartsGnuplot();
    void savingDrawsBesideTheChosenFile();
    void refusedNameWritesNothing_data();
    void refusedNameWritesNothing();
    void listAndKindStayAndLastEntryIsSelected();
    void failedStartIsTold();
    void everyPlotHasItsOwnFolder();
};

void TestPlotCommand::noKindWritesNothing()
{
    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("grafico.gif"));
    writeFile(image, "GIF89a older chart");
    Session s = speedChart();
    s.opcao = 0;
    s.checksalvar = true;
    s.lstboxgraficosSel = 0;
    FakeRunner runner;
    const int folders = plotFolders();
    const auto message = PlotCommand::run(s, image, runner);
    QVERIFY(message);
    QCOMPARE(message->text, QStringLiteral("Escolha um tipo de gráfico para plotar"));
    QVERIFY(runner.started.isEmpty());
    QCOMPARE(plotFolders(), folders);
    QVERIFY(s.checksalvar); // stays ticked
    QCOMPARE(s.lstboxgraficosSel, 0);
    // No chart replaces it, so it is not deleted.
    QCOMPARE(readAll(image), QByteArray("GIF89a older chart"));
}

void TestPlotCommand::writesBothFilesAndStartsGnuplot()
{
    Session s = speedChart();
    FakeRunner runner;
    runner.setHeadless(QStringLiteral("dumb"));
    QString folder;
    QVERIFY(!PlotCommand::run(s, QString(), runner, &folder));
    QVERIFY(folder.startsWith(WorkFolder::path() + QLatin1Char('/')));
    QCOMPARE(readAll(QDir(folder).filePath(QStringLiteral("dados.txt"))),
             fixture(QStringLiteral("velocidade-3-5-7.dados.txt")));
    QCOMPARE(readAll(QDir(folder).filePath(QStringLiteral("comandos.txt"))),
             fixture(QStringLiteral("velocidade-3-5-7.comandos.txt")));
    QCOMPARE(runner.started.size(), 1);
    const PlotterCommand &c = runner.started.first();
    QCOMPARE(c.program, GnuplotRunner::program());
    QCOMPARE(c.arguments,
             (QStringList{QStringLiteral("-persist"), QStringLiteral("comandos.txt")}));
    QCOMPARE(c.folder, folder);
    QVERIFY(c.image.isEmpty());
}

void TestPlotCommand::savingDrawsBesideTheChosenFile()
{
    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("it's a gráfico.gif"));
    writeFile(image, "GIF89a older chart");
    Session s = speedChart();
    s.checksalvar = true;
    FakeRunner runner;
    QString folder;
    QVERIFY(!PlotCommand::run(s, image, runner, &folder));
    // Untouched until a complete new chart replaces it.
    QCOMPARE(readAll(image), QByteArray("GIF89a older chart"));
    QVERIFY(!s.checksalvar);
    const PlotterCommand &c = runner.started.first();
    QCOMPARE(c.image, image);
    QCOMPARE(QFileInfo(c.drawn).absolutePath(), dir.path());
    QVERIFY(QFileInfo(c.drawn).fileName().startsWith(QLatin1String(".tarvek-grafico-")));
    const QByteArray script = readAll(QDir(folder).filePath(QStringLiteral("comandos.txt")));
    QVERIFY(script.endsWith("set terminal gif\r\nset output '" + c.drawn.toUtf8() +
                            "'\r\nreplot\r\npause -1 'Fechar?'\r\nexit\r\n"));
}

void TestPlotCommand::refusedNameWritesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("character");
    QTest::newRow("line feed") << QStringLiteral("a\nsystem \"touch X\"\n.png")
                               << QStringLiteral("quebra de linha");
    QTest::newRow("bytes not UTF-8")
        << QStringLiteral("a\ufffd.png") << QStringLiteral("caractere inválido em UTF-8");
    // Half of a pair has no UTF-8 form: toUtf8() would write "?" and name another file.
    QTest::newRow("lone high surrogate")
        << QStringLiteral("a") + QChar(0xd83d) + QStringLiteral("b.png")
        << QStringLiteral("caractere inválido em UTF-8");
    QTest::newRow("lone low surrogate")
        << QStringLiteral("a") + QChar(0xde00) + QStringLiteral(".png")
        << QStringLiteral("caractere inválido em UTF-8");
    QTest::newRow("high surrogate at the end")
        << QStringLiteral("a.png") + QChar(0xd83d) << QStringLiteral("caractere inválido em UTF-8");
}

void TestPlotCommand::refusedNameWritesNothing()
{
    QFETCH(QString, name);
    QFETCH(QString, character);
    QTemporaryDir dir;
    Session s = speedChart();
    s.checksalvar = true;
    FakeRunner runner;
    const int folders = plotFolders();
    const auto message = PlotCommand::run(s, dir.filePath(name), runner);
    QVERIFY(message);
    QCOMPARE(message->text, QStringLiteral("O nome do arquivo contém um caractere que o gnuplot "
                                           "não aceita (%1).")
                                .arg(character));
    QVERIFY(runner.started.isEmpty());
    QCOMPARE(plotFolders(), folders);
    QVERIFY(QDir(dir.path()).isEmpty());
    QVERIFY(s.checksalvar); // nothing happened: another name can be tried
}

void TestPlotCommand::listAndKindStayAndLastEntryIsSelected()
{
    Session s = speedChart();
    s.lstboxgraficosSel = 0;
    const CommandState commands = s.commands;
    FakeRunner runner;
    QVERIFY(!PlotCommand::run(s, QString(), runner));
    QCOMPARE(s.lstboxgraficos.size(), 3);
    QCOMPARE(s.graficos, qint16(3));
    QCOMPARE(s.opcao, qint16(2));
    QCOMPARE(s.lstboxgraficosSel, 2);
    QVERIFY(s.commands == commands);
    // The same chart again at once.
    QVERIFY(!PlotCommand::run(s, QString(), runner));
    QCOMPARE(runner.started.size(), 2);
}

void TestPlotCommand::failedStartIsTold()
{
    Session s = speedChart();
    s.checksalvar = true;
    FakeRunner runner;
    runner.startSucceeds = false;
    const auto message = PlotCommand::run(s, QString(), runner);
    QVERIFY(message);
    QCOMPARE(message->text, GnuplotRunner::notStartedMessage());
    QVERIFY(!s.checksalvar);
}

void TestPlotCommand::everyPlotHasItsOwnFolder()
{
    Session s = speedChart();
    FakeRunner runner;
    QString first, second;
    QVERIFY(!PlotCommand::run(s, QString(), runner, &first));
    const QByteArray data = readAll(QDir(first).filePath(QStringLiteral("dados.txt")));
    s.table.row(3).velmed = 9;
    QVERIFY(!PlotCommand::run(s, QString(), runner, &second));
    QVERIFY(first != second);
    QCOMPARE(readAll(QDir(first).filePath(QStringLiteral("dados.txt"))), data);
    QVERIFY(readAll(QDir(second).filePath(QStringLiteral("dados.txt"))).startsWith("1 9\r\n"));
}

QTEST_GUILESS_MAIN(TestPlotCommand)
#include "tst_plotcommand.moc"
