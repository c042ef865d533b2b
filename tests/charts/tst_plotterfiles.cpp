// SPDX-License-Identifier: GPL-3.0-or-later
// The plotter's data file and script, byte for byte.

#include "charts/plotterfiles.h"
#include "common/filebytes.h"
#include "model/testtable.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>
#include <cmath>
#include <cstdio>

using namespace tarvek;

namespace
{

QByteArray crlf(const QList<QByteArray> &lines)
{
    QByteArray text;
    for (const QByteArray &line : lines)
        text += line + "\r\n";
    return text;
}

QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(TARVEK_TEST_DATA "/charts/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture %s missing", qPrintable(name));
    return file.readAll();
}

using FileBytes::readAll;

const QStringList kRuns357 = {QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("7")};

} // namespace

class TestPlotterFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void scriptOfEveryKind_data();
    void scriptOfEveryKind();
    void dataColumnOfEveryKind_data();
    void dataColumnOfEveryKind();
    void speedExampleMatchesFixture();
    void slipExampleWithImageMatchesFixture();
    void singleRunAxisAndTicks();
    void numbers_data();
    void numbers();
    void commaLocaleStillWritesPoints();
    void entriesThatAreNoRun_data();
    void entriesThatAreNoRun();
    void sameRunTwiceGivesTwoBars();
    void unfilledRunIsZero();
    void saveLines_data();
    void saveLines();
    void drawnFileInTheScriptThenTheImage();
    void refusedTextsGiveNoScript_data();
    void refusedTextsGiveNoScript();
    void writeIntoFolder();
    void writeReportsUnwritableFolder();
};

void TestPlotterFiles::scriptOfEveryKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("title");
    QTest::addColumn<QByteArray>("ylabel");
    QTest::addColumn<QList<QByteArray>>("style");
    QTest::addColumn<QList<QByteArray>>("plot");

    const QList<QByteArray> one = {"set boxwidth 0.5", "set style fill solid 0.5", "set nokey"};
    QTest::newRow("1 capacidade")
        << 1 << QByteArray("set title 'Capacidade de campo efetiva'")
        << QByteArray("set ylabel 'Capacidade de campo efetiva (ha/h)'") << one
        << QList<QByteArray>{"plot 'dados.txt' t'Capacidade de campo efetiva' with boxes fill "
                             "pattern 3 lt 10"};
    QTest::newRow("2 velocidade")
        << 2 << QByteArray("set title 'Velocidade média'")
        << QByteArray("set ylabel 'Velocidade média (km/h)'") << one
        << QList<QByteArray>{
               "plot 'dados.txt' t'Velocidade média' with boxes fill pattern 3 lt 10"};
    QTest::newRow("3 força") << 3
                             << QByteArray("set title 'Força média demandada na barra de tração'")
                             << QByteArray("set ylabel 'Força média na barra de tração (kgf)'")
                             << one
                             << QList<QByteArray>{
                                    "plot 'dados.txt' t'Força média na barra de tração' with boxes "
                                    "fill pattern 3 lt 10"};
    QTest::newRow("4 patinagem")
        << 4 << QByteArray("set title 'Patinagem'") << QByteArray("set ylabel 'Patinagem (%)'")
        << QList<QByteArray>{"set boxwidth 0.1", "set style fill solid 0.1",
                             "set key outside below horizontal reverse Left spacing 1.2 width 1"}
        << QList<QByteArray>{
               "plot 'dados.txt' using ($1-0.15 ):($2) t'RTD' with boxes fill pattern 3 lt 3",
               "rep 'dados.txt' using ($1-0.05):($3) t'RTE' with boxes fill pattern 3 lt 14",
               "rep 'dados.txt' using ($1+0.05):($4) t'RDD' with boxes fill pattern 3 lt 10",
               "rep 'dados.txt' using ($1+0.15 ):($5) t'RDE' with boxes fill pattern 3 lt 17"};
    QTest::newRow("5 consumo horário")
        << 5 << QByteArray("set title 'Consumo horário de combustível'")
        << QByteArray("set ylabel 'Consumo (L/ha)'") << one
        << QList<QByteArray>{"plot 'dados.txt' t'Consumo' with boxes fill pattern 3 lt 10"};
    QTest::newRow("6 ritmo") << 6 << QByteArray("set title 'Ritmo operacional'")
                             << QByteArray("set ylabel 'Ritmo operacional (h/ha)'") << one
                             << QList<QByteArray>{"plot 'dados.txt' t'Ritmo operacional' with "
                                                  "boxes fill pattern 3 lt 10"};
    QTest::newRow("7 potência")
        << 7 << QByteArray("set title 'Potência média demandada na barra de tração'")
        << QByteArray("set ylabel 'Potência média na barra de tração (kW)'") << one
        << QList<QByteArray>{"plot 'dados.txt' t'Potência média na barra de tração' with boxes "
                             "fill pattern 3 lt 10"};
    QTest::newRow("8 consumo por área")
        << 8 << QByteArray("set title 'Consumo de combustível por área'")
        << QByteArray("set ylabel 'Consumo/área (L/ha)'") << one
        << QList<QByteArray>{"plot 'dados.txt' t'Consumo/área' with boxes fill pattern 3 lt 10"};
}

void TestPlotterFiles::scriptOfEveryKind()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, title);
    QFETCH(QByteArray, ylabel);
    QFETCH(QList<QByteArray>, style);
    QFETCH(QList<QByteArray>, plot);

    QList<QByteArray> lines = {"unset mouse",          "reset",       "set grid",
                               "set xrange [0.5:3.5]", "set xtics 1", title,
                               "set xlabel 'Ensaios'", ylabel};
    lines += style;
    lines += "set yrange [*<0:0<*]";
    lines += "set xzeroaxis; set xtics ('3' 1,'5' 2,'7' 3)";
    lines += plot;
    lines += {"pause -1 'Fechar?'", "exit"};
    const QByteArray script = PlotterFiles::scriptText(kRuns357, kind, QString());
    QCOMPARE(script, crlf(lines));
    QVERIFY(QString::fromUtf8(script).toUtf8() == script); // valid UTF-8
}

void TestPlotterFiles::dataColumnOfEveryKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("line");
    // Row 3 holds a different value in every column a chart can show.
    QTest::newRow("1 capacidade") << 1 << QByteArray("1 1.1");
    QTest::newRow("2 velmed") << 2 << QByteArray("1 2.2");
    QTest::newRow("3 forcamed") << 3 << QByteArray("1 3.3");
    QTest::newRow("4 patinagem rtd rte rdd rde") << 4 << QByteArray("1 4.1 4.2 4.3 4.4");
    QTest::newRow("5 consumohora") << 5 << QByteArray("1 5.5");
    QTest::newRow("6 ritmo") << 6 << QByteArray("1 6.6");
    QTest::newRow("7 potmed") << 7 << QByteArray("1 7.7");
    QTest::newRow("8 consumoarea") << 8 << QByteArray("1 8.8");
}

void TestPlotterFiles::dataColumnOfEveryKind()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, line);
    TestTable table;
    RunRow &row = table.row(3);
    row.capacidade = 1.1;
    row.velmed = 2.2;
    row.forcamed = 3.3;
    row.patrtd = 4.1;
    row.patrte = 4.2;
    row.patrdd = 4.3;
    row.patrde = 4.4;
    row.consumohora = 5.5;
    row.ritmo = 6.6;
    row.potmed = 7.7;
    row.consumoarea = 8.8;
    row.tempoensaio = 99;
    QCOMPARE(PlotterFiles::dataText(table, {QStringLiteral("3")}, kind), line + "\r\n");
}

void TestPlotterFiles::speedExampleMatchesFixture()
{
    TestTable table;
    table.row(3).velmed = 5.4;
    table.row(5).velmed = 6.25;
    table.row(7).velmed = 4.8;
    QCOMPARE(PlotterFiles::dataText(table, kRuns357, 2),
             fixture(QStringLiteral("velocidade-3-5-7.dados.txt")));
    QCOMPARE(PlotterFiles::scriptText(kRuns357, 2, QString()),
             fixture(QStringLiteral("velocidade-3-5-7.comandos.txt")));
}

void TestPlotterFiles::slipExampleWithImageMatchesFixture()
{
    TestTable table;
    RunRow &row = table.row(4);
    row.patrtd = 12.5;
    row.patrte = 7.3;
    row.patrdd = 3.2;
    row.patrde = 2.1;
    const QStringList runs = {QStringLiteral("4")};
    QCOMPARE(PlotterFiles::dataText(table, runs, 4),
             fixture(QStringLiteral("patinagem-4.dados.txt")));
    QCOMPARE(
        PlotterFiles::scriptText(runs, 4, QStringLiteral("/home/ana/Gráficos/patinagem 1.gif")),
        fixture(QStringLiteral("patinagem-4-salvar.comandos.txt")));
}

void TestPlotterFiles::singleRunAxisAndTicks()
{
    const QList<QByteArray> lines =
        PlotterFiles::scriptText({QStringLiteral("4")}, 2, QString()).split('\n');
    QCOMPARE(lines.at(3), QByteArray("set xrange [0.5:1.5]\r"));
    QCOMPARE(lines.at(12), QByteArray("set xzeroaxis; set xtics ('4' 1)\r"));
}

void TestPlotterFiles::numbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("one third, 15 digits") << 1.0 / 3.0 << QByteArray("0.333333333333333");
    QTest::newRow("two thirds rounds") << 2.0 / 3.0 << QByteArray("0.666666666666667");
    QTest::newRow("zero") << 0.0 << QByteArray("0");
    QTest::newRow("negative slip") << -3.75 << QByteArray("-3.75");
    QTest::newRow("no trailing zeros") << 12.5 << QByteArray("12.5");
    QTest::newRow("whole number") << 40.0 << QByteArray("40");
    QTest::newRow("no thousands separator") << 12345.678 << QByteArray("12345.678");
    QTest::newRow("15 digits of a long number")
        << 123456789.123456789 << QByteArray("123456789.123457");
    QTest::newRow("very large") << 1e20 << QByteArray("1e+20");
    QTest::newRow("very small") << 1.5e-7 << QByteArray("1.5e-07");
}

void TestPlotterFiles::numbers()
{
    QFETCH(double, value);
    QFETCH(QByteArray, text);
    QCOMPARE(PlotterFiles::number(value), text);
    // The same as C's %.15g in the C locale, which is what gnuplot reads best.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    QCOMPARE(PlotterFiles::number(value), QByteArray(buffer));
}

void TestPlotterFiles::commaLocaleStillWritesPoints()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Where the system has a comma locale, the C library uses it too.
    const char *before = std::setlocale(LC_NUMERIC, nullptr);
    const QByteArray saved = before ? QByteArray(before) : QByteArray("C");
    const bool cComma = std::setlocale(LC_NUMERIC, "pt_BR.UTF-8") != nullptr;
    TestTable table;
    table.row(3).velmed = 5.4;
    table.row(5).velmed = 1234.5;
    table.row(7).velmed = 1.0 / 3.0;
    const QByteArray data = PlotterFiles::dataText(table, kRuns357, 2);
    const QByteArray script = PlotterFiles::scriptText(kRuns357, 2, QString());
    std::setlocale(LC_NUMERIC, saved.constData());
    QLocale::setDefault(QLocale::c());
    QCOMPARE(data, QByteArray("1 5.4\r\n2 1234.5\r\n3 0.333333333333333\r\n"));
    QVERIFY(script.contains("set xrange [0.5:3.5]\r\n"));
    QVERIFY(script.contains("set boxwidth 0.5\r\n"));
    if (!cComma)
        qInfo("no pt_BR C locale here: only QLocale's default was Portuguese");
}

void TestPlotterFiles::entriesThatAreNoRun_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("not a number") << QStringLiteral("abc");
    QTest::newRow("past the last run") << QStringLiteral("5000");
    QTest::newRow("negative") << QStringLiteral("-1");
    QTest::newRow("decimal") << QStringLiteral("2.5");
    QTest::newRow("empty") << QString();
}

void TestPlotterFiles::entriesThatAreNoRun()
{
    QFETCH(QString, entry);
    TestTable table;
    table.row(3).velmed = 5.4;
    table.row(4999).velmed = 7;
    const QStringList runs = {QStringLiteral("3"), entry, QStringLiteral("4999")};
    QCOMPARE(PlotterFiles::dataText(table, runs, 2), QByteArray("1 5.4\r\n3 7\r\n"));
    const QByteArray script = PlotterFiles::scriptText(runs, 2, QString());
    QVERIFY(script.contains("set xrange [0.5:3.5]\r\n"));
    QVERIFY(script.contains("set xzeroaxis; set xtics ('3' 1,'" + entry.toUtf8() +
                            "' 2,'4999' 3)\r\n"));
}

void TestPlotterFiles::sameRunTwiceGivesTwoBars()
{
    TestTable table;
    table.row(2).forcamed = 812.25;
    const QStringList runs = {QStringLiteral("2"), QStringLiteral("2")};
    QCOMPARE(PlotterFiles::dataText(table, runs, 3), QByteArray("1 812.25\r\n2 812.25\r\n"));
    QVERIFY(PlotterFiles::scriptText(runs, 3, QString())
                .contains("set xzeroaxis; set xtics ('2' 1,'2' 2)\r\n"));
}

void TestPlotterFiles::unfilledRunIsZero()
{
    TestTable table;
    QCOMPARE(PlotterFiles::dataText(table, {QStringLiteral("17")}, 4), QByteArray("1 0 0 0 0\r\n"));
}

void TestPlotterFiles::saveLines_data()
{
    QTest::addColumn<QString>("image");
    QTest::addColumn<QByteArray>("terminal");
    QTest::addColumn<QByteArray>("output");
    QTest::newRow("gif") << QStringLiteral("/tmp/grafico1.gif") << QByteArray("set terminal gif")
                         << QByteArray("set output '/tmp/grafico1.gif'");
    QTest::newRow("jpeg name, GIF content")
        << QStringLiteral("/tmp/grafico1.jpeg") << QByteArray("set terminal gif")
        << QByteArray("set output '/tmp/grafico1.jpeg'");
    QTest::newRow("no extension") << QStringLiteral("/tmp/grafico")
                                  << QByteArray("set terminal gif")
                                  << QByteArray("set output '/tmp/grafico'");
    const QByteArray png = "set terminal pngcairo size 1600,1200 fontscale 2.2 linewidth 2";
    QTest::newRow("png") << QStringLiteral("/tmp/a.png") << png
                         << QByteArray("set output '/tmp/a.png'");
    QTest::newRow("PNG upper case")
        << QStringLiteral("/tmp/A.PNG") << png << QByteArray("set output '/tmp/A.PNG'");
    QTest::newRow("svg") << QStringLiteral("/tmp/a.svg") << QByteArray("set terminal svg")
                         << QByteArray("set output '/tmp/a.svg'");
    QTest::newRow("pdf") << QStringLiteral("/tmp/a.pdf") << QByteArray("set terminal pdfcairo")
                         << QByteArray("set output '/tmp/a.pdf'");
    // A name with a quote goes inside double quotes: gnuplot cannot read two quotes in a row
    // inside single ones.
    QTest::newRow("quote, blanks and accent")
        << QStringLiteral("/tmp/x/it's a gráfico.gif") << QByteArray("set terminal gif")
        << QByteArray("set output \"/tmp/x/it's a gr\xc3\xa1\x66ico.gif\"");
    QTest::newRow("two quotes in a row")
        << QStringLiteral("/tmp/''.png") << png << QByteArray("set output \"/tmp/''.png\"");
    QTest::newRow("quote, backslash, double quote, backtick")
        << QStringLiteral("/tmp/'\\\"`.gif") << QByteArray("set terminal gif")
        << QByteArray("set output \"/tmp/'\\\\\\\"\\`.gif\"");
    QTest::newRow("backslash stays")
        << QStringLiteral("/tmp/a\\b.gif") << QByteArray("set terminal gif")
        << QByteArray("set output '/tmp/a\\b.gif'");
    QTest::newRow("backtick stays inside single quotes")
        << QStringLiteral("/tmp/`touch x`.gif") << QByteArray("set terminal gif")
        << QByteArray("set output '/tmp/`touch x`.gif'");
}

void TestPlotterFiles::saveLines()
{
    QFETCH(QString, image);
    QFETCH(QByteArray, terminal);
    QFETCH(QByteArray, output);
    const QByteArray script = PlotterFiles::scriptText(kRuns357, 6, image);
    const QByteArray tail = crlf({"plot 'dados.txt' t'Ritmo operacional' with boxes fill pattern 3 "
                                  "lt 10",
                                  terminal, output, "replot", "pause -1 'Fechar?'", "exit"});
    QVERIFY2(script.endsWith(tail), script.constData());
    QCOMPARE(script.count("\r\n"), 19);
}

void TestPlotterFiles::drawnFileInTheScriptThenTheImage()
{
    QTemporaryDir dir;
    TestTable table;
    const QString image = QStringLiteral("/tmp/it's.png");
    const QString drawn = QStringLiteral("/tmp/.tarvek-grafico-000000001");
    QVERIFY(PlotterFiles::write(dir.path(), table, kRuns357, 2, image, nullptr, drawn));
    const QString script = dir.filePath(QStringLiteral("comandos.txt"));
    const QByteArray kept = PlotterFiles::scriptText(kRuns357, 2, image);
    QByteArray run = kept;
    run.replace("set output \"/tmp/it's.png\"\r\n",
                "set output '/tmp/.tarvek-grafico-000000001'\r\n");
    QVERIFY(run != kept);
    // Only the output line differs: the terminal is still the image's.
    QCOMPARE(readAll(script), run);
    QVERIFY(run.contains("\r\nset terminal pngcairo size 1600,1200 fontscale 2.2 linewidth 2\r\n"));
    QVERIFY(PlotterFiles::nameImage(dir.path(), drawn, image));
    QCOMPARE(readAll(script), kept);
    // A script already removed stays removed.
    QVERIFY(QFile::remove(script));
    QVERIFY(PlotterFiles::nameImage(dir.path(), drawn, image));
    QVERIFY(!QFile::exists(script));
}

void TestPlotterFiles::refusedTextsGiveNoScript_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("image");
    QTest::newRow("line feed in the name") << kRuns357 << QStringLiteral("/tmp/a\nb.gif");
    QTest::newRow("NUL in the name")
        << kRuns357 << QStringLiteral("/tmp/a") + QChar(0) + QStringLiteral("b.gif");
    QTest::newRow("bytes not UTF-8") << kRuns357 << QStringLiteral("/tmp/a\ufffd.gif");
    QTest::newRow("relative name") << kRuns357 << QStringLiteral("a.gif");
    QTest::newRow("a command for gnuplot to pipe into") << kRuns357 << QStringLiteral("|touch x");
    QTest::newRow("line feed in a label") << QStringList{QStringLiteral("3\nexit")} << QString();
}

void TestPlotterFiles::refusedTextsGiveNoScript()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, image);
    QCOMPARE(PlotterFiles::scriptText(entries, 2, image), QByteArray());
    QTemporaryDir dir;
    QString error;
    QVERIFY(!PlotterFiles::write(dir.path(), TestTable(), entries, 2, image, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TestPlotterFiles::writeIntoFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TestTable table;
    table.row(3).velmed = 5.4;
    table.row(5).velmed = 6.25;
    table.row(7).velmed = 4.8;
    // Left from an earlier chart: overwritten, not appended to.
    QFile old(dir.filePath(QStringLiteral("dados.txt")));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9\r\n");
    old.close();
    QString error;
    QVERIFY(PlotterFiles::write(dir.path(), table, kRuns357, 2, QString(), &error));
    QVERIFY(error.isEmpty());
    QCOMPARE(readAll(dir.filePath(QStringLiteral("dados.txt"))),
             fixture(QStringLiteral("velocidade-3-5-7.dados.txt")));
    QCOMPARE(readAll(dir.filePath(QStringLiteral("comandos.txt"))),
             fixture(QStringLiteral("velocidade-3-5-7.comandos.txt")));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

void TestPlotterFiles::writeReportsUnwritableFolder()
{
    QTemporaryDir dir;
    QString error;
    TestTable table;
    QVERIFY(!PlotterFiles::write(dir.filePath(QStringLiteral("não existe")), table, kRuns357, 2,
                                 QString(), &error));
    QCOMPARE(error, dir.filePath(QStringLiteral("não existe/dados.txt")) +
                        QStringLiteral(": a pasta não existe"));
}

QTEST_GUILESS_MAIN(TestPlotterFiles)
#include "tst_plotterfiles.moc"
