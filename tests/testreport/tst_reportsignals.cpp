// SPDX-License-Identifier: GPL-3.0-or-later
// The signals of chosen runs in the test report's charts, read back with pdftotext and qpdf:
// a chart per signal with its title, axis labels and units, in the order chosen; at most a
// bounded number of points whatever the run's length, its spikes kept; an explanation in its
// place when the datalogger file changed, is gone or was standard input; the same bytes from
// tarvek-batch pdf --sinais.

#include "charts/plotterfiles.h"
#include "common/batchprocess.h"
#include "common/filebytes.h"
#include "common/reportsession.h"
#include "datalogger/datalogreader.h"
#include "datalogger/importcommand.h"
#include "datalogger/runrecords.h"
#include "model/session.h"
#include "model/sessionfile.h"
#include "pdf/pdfreadback.h"
#include "signals/signalkind.h"
#include "testreport/signalcharts.h"
#include "testreport/testreport.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace tarvek;

namespace
{

const QString kExample = ReportSession::exampleFile();

// `file` (the example by default) imported, every run analysed under the sample conditions
// and in the chart list.
Session analysedSession(const QString &file = kExample)
{
    Session s;
    ReportSession::importAndAnalyse(s, file);
    ReportSession::chartEveryRun(s);
    return s;
}

QByteArray pdfOf(const Session &s, const QList<int> &signalRuns,
                 unsigned sections = TestReportOptions::AllSections)
{
    TestReportOptions options = ReportSession::options();
    options.signalRuns = signalRuns;
    options.sections = sections;
    return ReportSession::pdf(s, options);
}

QString textOf(const QByteArray &pdf)
{
    return PdfReadBack::popplerTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout")}, pdf);
}

SignalParameters parametersOf(const Session &s, int run)
{
    const RunRow &row = s.table.row(run);
    SignalParameters p;
    p.frequency = row.frequencia;
    p.hasPerimeters = true;
    p.perimetrord = row.perimetrord;
    p.perimetrort = row.perimetrort;
    return p;
}

bool copyFile(const QString &from, const QString &to)
{
    QFile::remove(to);
    return QFile::copy(from, to) && QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
}

const QStringList kParameters{QStringLiteral("--perimetrord"), QStringLiteral("3,2"),
                              QStringLiteral("--perimetrort"), QStringLiteral("4,1"),
                              QStringLiteral("--comprimento"), QStringLiteral("50"),
                              QStringLiteral("--largura"),     QStringLiteral("3"),
                              QStringLiteral("--eficiencia"),  QStringLiteral("80"),
                              QStringLiteral("--frequencia"),  QStringLiteral("5")};

} // namespace

class TestReportSignals : public QObject
{
    Q_OBJECT

private slots:
    void chartsOfTheChosenRuns();
    void withoutTheChartListsCharts();
    void explanationInItsPlace_data();
    void explanationInItsPlace();
    void boundedPointsOfALongRun();
    void oddValuesAreDrawn_data();
    void oddValuesAreDrawn();
    void batchGivesTheSameBytes();
    void batchExplainsAChangedFile();
    void batchRefusals_data();
    void sessionsDataNeverReplaced_data();
    void sessionsDataNeverReplaced();
    void batchRefusals();
};

void TestReportSignals::chartsOfTheChosenRuns()
{
    const Session s = analysedSession();
    // Run 9 was not analysed: left out.
    const QByteArray pdf = pdfOf(s, {3, 2, 9});
    const QString text = textOf(pdf);
    const QString flat = text.simplified();
    const QString third = QStringLiteral("Sinais do ensaio 3 (ensaio-exemplo.dat)");
    const QString second = QStringLiteral("Sinais do ensaio 2 (ensaio-exemplo.dat)");
    QVERIFY2(flat.contains(third) && flat.contains(second), qPrintable(flat));
    QVERIFY(flat.indexOf(third) < flat.indexOf(second));
    QVERIFY(!flat.contains(QStringLiteral("Sinais do ensaio 9")));
    // After the chart list's charts, in the charts section.
    QVERIFY(flat.indexOf(PlotterFiles::legend(PlotterFiles::kKindCount).title) <
            flat.indexOf(third));
    QVERIFY(flat.lastIndexOf(QStringLiteral("4 Gráficos")) < flat.indexOf(third));
    // Every signal's chart with its title, under the heading of its run; the time axis and the
    // unit of each; the force's second scale.
    const QString ofThird = flat.section(third, 1).section(second, 0, 0);
    for (int k = 0; k < SignalKinds::kCount; ++k) {
        const SignalKind kind = SignalKinds::at(k);
        QVERIFY2(ofThird.contains(SignalKinds::title(kind, parametersOf(s, 3))),
                 qPrintable(SignalKinds::title(kind, parametersOf(s, 3))));
        QVERIFY(flat.section(second, 1).contains(SignalKinds::title(kind, parametersOf(s, 2))));
    }
    QCOMPARE(int(text.count(QStringLiteral("Tempo (s)"))), 2 * SignalKinds::kCount);
    for (const QString &unit : {QStringLiteral("km/h"), QStringLiteral("kgf"), QStringLiteral("kN"),
                                QStringLiteral("kW"), QStringLiteral("L/h")})
        QVERIFY2(QRegularExpression(QStringLiteral("(^|\\n)\\s*") +
                                    QRegularExpression::escape(unit) + QStringLiteral("\\s*\\n"))
                     .match(text.section(third, 1))
                     .hasMatch(),
                 qPrintable(unit));
    // Each run's signals bookmarked under the charts.
    const QStringList outline = PdfReadBack::outline(pdf);
    QVERIFY2(!outline.filter(QStringLiteral("  ") + third + QStringLiteral(" @")).isEmpty(),
             qPrintable(outline.join('\n')));
    // None chosen, none drawn.
    QVERIFY(!textOf(pdfOf(s, {})).contains(QStringLiteral("Sinais do ensaio")));
}

void TestReportSignals::withoutTheChartListsCharts()
{
    // The signals make a charts section of their own when the chart list's charts are left out
    // or the list is empty.
    Session s = analysedSession();
    const QString text =
        textOf(pdfOf(s, {2}, TestReportOptions::AllSections & ~TestReportOptions::Charts))
            .simplified();
    QVERIFY(text.contains(QStringLiteral("4 Gráficos")));
    QVERIFY(text.contains(QStringLiteral("Sinais do ensaio 2 (ensaio-exemplo.dat)")));
    QVERIFY(!text.contains(PlotterFiles::legend(1).title));
    s.lstboxgraficos.clear();
    s.graficos = 0;
    QVERIFY(textOf(pdfOf(s, {2})).contains(QStringLiteral("Sinais do ensaio 2")));
}

void TestReportSignals::explanationInItsPlace_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("changed since the import") << QStringLiteral("changed");
    QTest::newRow("gone") << QStringLiteral("gone");
    QTest::newRow("from standard input") << QStringLiteral("stdin");
}

void TestReportSignals::explanationInItsPlace()
{
    QFETCH(QString, what);
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("ensaio.dat"));
    QVERIFY(copyFile(kExample, copy));
    Session s = analysedSession(copy);
    QString expected;
    if (what == QLatin1String("changed")) {
        // One digit other, the size the same.
        QFile f(copy);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        const qsizetype at = bytes.indexOf("1582.2");
        QVERIFY(at > 0);
        bytes[at + 5] = '3';
        QVERIFY(f.seek(0));
        QCOMPARE(f.write(bytes), bytes.size());
        f.close();
        expected = RunRecords::changedText();
    } else if (what == QLatin1String("gone")) {
        QVERIFY(QFile::remove(copy));
        expected = RunRecords::read(copy, 2, RunRecords::kAllEntries, {}).error;
        QVERIFY(!expected.isEmpty());
    } else {
        s.importedFromStandardInput = true;
        s.importedFile.clear();
        expected = Session::standardInputText();
    }
    const QByteArray pdf = pdfOf(s, {2, 3});
    QVERIFY(pdf.startsWith("%PDF-"));
    const QString text = textOf(pdf).simplified();
    // Each run's heading and the reason in place of its charts; the rest of the report is there.
    for (const int run : {2, 3}) {
        const QString heading = what == QLatin1String("stdin")
                                    ? QStringLiteral("Sinais do ensaio %1").arg(run)
                                    : QStringLiteral("Sinais do ensaio %1 (ensaio.dat)").arg(run);
        QVERIFY2(text.contains(heading + QLatin1Char(' ') + expected), qPrintable(text));
    }
    QVERIFY(!text.contains(QStringLiteral("Tempo (s)")));
    QVERIFY(text.contains(PlotterFiles::legend(1).title));
}

void TestReportSignals::boundedPointsOfALongRun()
{
    // One run of 300 000 records (a 16-hour run at 5 Hz) with a one-record spike of force.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("longo.dat"));
    constexpr int kRecords = 300000;
    constexpr int kSpike = 123457;
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QByteArray lines;
        for (int i = 0; i < kRecords; ++i) {
            lines += "1," + QByteArray::number(i * 0.2, 'f', 1) + ',' + QByteArray::number(i) +
                     (i == kSpike ? ",9999.0" : ",1600.0") + ",0.450,1.400,5,5,4,4,7\n";
            if (lines.size() > (1 << 20)) {
                f.write(lines);
                lines.clear();
            }
        }
        f.write(lines);
    }
    Session s;
    const ImportResult result = DatalogReader::readFile(path);
    QVERIFY(result.ok && ImportCommand::apply(s, result, path));
    // Only analysed runs are drawn; the analysis itself is not needed for the signals.
    QVERIFY(SignalCharts::read(s, {7}).isEmpty());
    s.lstboxflags << QStringLiteral("7");
    const QVector<RunSignalCharts> charts = SignalCharts::read(s, {7, 7});
    QCOMPARE(charts.size(), 1);
    QVERIFY2(charts.first().problem.isEmpty(), qPrintable(charts.first().problem));
    QCOMPARE(charts.first().charts.size(), SignalKinds::kCount);
    for (const LineChart &chart : charts.first().charts)
        QVERIFY2(chart.points.size() <= 2 * SignalCharts::kColumns + 4,
                 qPrintable(QString::number(chart.points.size())));
    const LineChart &force = charts.first().charts.at(SignalKinds::indexOf(SignalKind::Force));
    const auto highest =
        std::max_element(force.points.begin(), force.points.end(),
                         [](const QPointF &a, const QPointF &b) { return a.y() < b.y(); });
    QCOMPARE(highest->y(), 9999.0);
    // Time in seconds over the whole run.
    QVERIFY(std::abs(force.points.last().x() - (kRecords - 1) / 5.0) < 1000);
}

void TestReportSignals::oddValuesAreDrawn_data()
{
    // The force of each record; the other signals stay alike.
    QTest::addColumn<QByteArrayList>("forces");
    QTest::newRow("one record") << QByteArrayList{"1600.0"};
    QTest::newRow("all equal") << QByteArrayList(40, "1600.0");
    // A unit each side of these is lost in their rounding.
    QTest::newRow("all equal and huge") << QByteArrayList(40, "1e17");
    QTest::newRow("huge with a spread below the step")
        << QByteArrayList{"1e17", "100000000000000016", "1e17", "100000000000000032"};
    QTest::newRow("huge either way") << QByteArrayList{"1e300", "-1e300", "1e300"};
}

void TestReportSignals::oddValuesAreDrawn()
{
    QFETCH(QByteArrayList, forces);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("estranho.dat"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < forces.size(); ++i)
            f.write("1," + QByteArray::number(i * 0.2, 'f', 1) + ',' + QByteArray::number(i) + ',' +
                    forces.at(i) + ",0.450,1.400,5,5,4,4,7\n");
    }
    Session s;
    const ImportResult result = DatalogReader::readFile(path);
    QVERIFY(result.ok && ImportCommand::apply(s, result, path));
    s.lstboxflags << QStringLiteral("7");
    // Drawn, and drawing ends: the axes count their ticks in steps the values keep.
    const QString text = textOf(pdfOf(s, {7}));
    QVERIFY2(text.contains(QStringLiteral("Sinais do ensaio 7 (estranho.dat)")), qPrintable(text));
    QCOMPARE(int(text.count(QStringLiteral("Tempo (s)"))), SignalKinds::kCount);
}

void TestReportSignals::batchGivesTheSameBytes()
{
    const BatchProcess::Result r = BatchProcess::run(
        QStringList{QStringLiteral("pdf"), kExample} + kParameters +
        QStringList{QStringLiteral("--ensaios"), QStringLiteral("1,2,3,4"),
                    QStringLiteral("--sinais"), QStringLiteral("3, 2"),
                    QStringLiteral("--data-hora"), QStringLiteral("2026-12-06T21:05:09"),
                    QStringLiteral("--saida"), QStringLiteral("-")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(r.out, pdfOf(analysedSession(), {3, 2}));
    const QString text = textOf(r.out);
    QVERIFY(text.contains(QStringLiteral("Sinais do ensaio 3 (ensaio-exemplo.dat)")));
    QVERIFY(text.contains(QStringLiteral("Tempo (s)")));

    // From standard input the records cannot be read again: said in their place.
    const BatchProcess::Result piped = BatchProcess::runRedirected(
        QStringList{QStringLiteral("pdf"), QStringLiteral("-")} + kParameters +
            QStringList{QStringLiteral("--ensaios"), QStringLiteral("1,2"),
                        QStringLiteral("--sinais"), QStringLiteral("2"), QStringLiteral("--saida"),
                        QStringLiteral("-")},
        kExample, QString());
    QVERIFY2(piped.exitCode == 0, qPrintable(piped.err));
    QVERIFY(textOf(piped.out).simplified().contains(QStringLiteral("Sinais do ensaio 2 ") +
                                                    Session::standardInputText()));
}

void TestReportSignals::batchExplainsAChangedFile()
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("ensaio.dat"));
    QVERIFY(copyFile(kExample, copy));
    Session s = analysedSession(copy);
    const QString saved = dir.filePath(QStringLiteral("s.tarvek"));
    QVERIFY(SessionFile::write(saved, s));
    {
        // Appended to: no longer the file imported.
        QFile f(copy);
        QVERIFY(f.open(QIODevice::Append));
        f.write("1,99.0,999,1500.0,0.400,1.300,5,5,4,4,4\n");
    }
    const QString out = dir.filePath(QStringLiteral("r.pdf"));
    const BatchProcess::Result r = BatchProcess::run(
        {QStringLiteral("pdf"), QStringLiteral("--sessao"), saved, QStringLiteral("--sinais"),
         QStringLiteral("4"), QStringLiteral("--saida"), out});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QFile f(out);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = textOf(f.readAll()).simplified();
    QVERIFY2(text.contains(QStringLiteral("Sinais do ensaio 4 (ensaio.dat) ") +
                           RunRecords::changedText()),
             qPrintable(text));
}

void TestReportSignals::batchRefusals_data()
{
    QTest::addColumn<QString>("runs");
    QTest::addColumn<QString>("message");
    QTest::newRow("not analysed")
        << QStringLiteral("2,4")
        << QStringLiteral("O ensaio 4 de --sinais não está entre os ensaios analisados.");
    QTest::newRow("not a number") << QStringLiteral("2,x")
                                  << QStringLiteral(
                                         "Número de ensaio inválido em --sinais: \"x\".");
    QTest::newRow("empty") << QString() << QStringLiteral("em --sinais: \"\"");
}

void TestReportSignals::batchRefusals()
{
    QFETCH(QString, runs);
    QFETCH(QString, message);
    const BatchProcess::Result r =
        BatchProcess::run(QStringList{QStringLiteral("pdf"), kExample} + kParameters +
                          QStringList{QStringLiteral("--ensaios"), QStringLiteral("1,2,3"),
                                      QStringLiteral("--sinais"), runs, QStringLiteral("--saida"),
                                      QStringLiteral("-")});
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
}

void TestReportSignals::sessionsDataNeverReplaced_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("throughALink");
    for (const char *command : {"pdf", "analisar"}) {
        QTest::addRow("%s, the file", command) << command << false;
        QTest::addRow("%s, a link to it", command) << command << true;
    }
}

// With --sessao the datalogger file the session names is read (the signals, its check): an
// output over it is refused and the file stays as it was.
void TestReportSignals::sessionsDataNeverReplaced()
{
    QFETCH(QString, command);
    QFETCH(bool, throughALink);
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("ensaio.dat"));
    QVERIFY(copyFile(kExample, copy));
    const QString saved = dir.filePath(QStringLiteral("s.tarvek"));
    QVERIFY(SessionFile::write(saved, analysedSession(copy)));
    const QByteArray before = FileBytes::readAll(copy);
    QString out = copy;
    if (throughALink) {
        out = dir.filePath(QStringLiteral("saida.pdf"));
        QVERIFY(QFile::link(copy, out));
    }
    QStringList arguments{command, QStringLiteral("--sessao"), saved, QStringLiteral("--saida"),
                          out};
    if (command == QLatin1String("pdf"))
        arguments << QStringLiteral("--sinais") << QStringLiteral("2");
    const BatchProcess::Result r = BatchProcess::run(arguments);
    QCOMPARE(r.exitCode, 1);
    // The output named, and the session's data file it would replace.
    QVERIFY2(r.err.contains(QDir::toNativeSeparators(out) +
                            QStringLiteral(" é o próprio arquivo de dados (") +
                            QDir::toNativeSeparators(copy) +
                            QStringLiteral("); escolha outro arquivo de saída.")),
             qPrintable(r.err));
    QCOMPARE(FileBytes::readAll(copy), before);
}

QTEST_MAIN(TestReportSignals)
#include "tst_reportsignals.moc"
