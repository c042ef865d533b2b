// SPDX-License-Identifier: GPL-3.0-or-later
// A stretch of a run analysed against a file cut by hand to the records it keeps.

#include "analysis/analysiscommand.h"
#include "analysis/resultcolumns.h"
#include "analysis/resultcsv.h"
#include "common/csvnumber.h"
#include "datalogger/datalogreader.h"
#include "datalogger/importcommand.h"
#include "datalogger/runrecords.h"
#include "model/runstretch.h"
#include "model/session.h"
#include "model/sessionfile.h"
#include "report/reporttext.h"

#include "common/filebytes.h"
#include "common/sampleinputs.h"

#include <QtTest>

#include <limits>

namespace
{

constexpr double kToEnd = std::numeric_limits<double>::infinity();

// One record line of run `run`; `i` makes its values differ from record to record.
QByteArray recordLine(int run, int i)
{
    const double speed = 1.2 + 0.37 * ((i * 7) % 11) / 10.0;
    const double force = 1500 + 43.1 * ((i * 5) % 13);
    return QByteArray::number(i % 3 + 1) + ',' + QByteArray::number(0.2 * i, 'g', 17) + ',' +
           QByteArray::number(i) + ',' + QByteArray::number(force, 'g', 17) + ',' +
           QByteArray::number(0.4 + 0.01 * (i % 9), 'g', 17) + ',' +
           QByteArray::number(speed, 'g', 17) + ',' + QByteArray::number(5 + i % 2) + ',' +
           QByteArray::number(5 + i % 3) + ',' + QByteArray::number(4 + i % 2) + ',' +
           QByteArray::number(4) + ',' + QByteArray::number(run) + '\n';
}

// Run 2's 20 records come in two list entries around run 3, with lines that are no record
// among them (one ending in the run's number): the stretch counts the run's records, not the
// lines.
struct Datalog {
    QByteArray text;
    QList<QByteArray> run2; // run 2's record lines, in order
};

Datalog datalog()
{
    Datalog d;
    for (int i = 0; i < 12; ++i) {
        d.run2 << recordLine(2, i);
        // Run numbers as a datalogger may also write them: the reading that passes over other
        // runs' lines must still take these.
        if (i == 7)
            d.run2.back().replace(",2\n", ", 2.0\r\n");
        if (i == 8)
            d.run2.back().replace(",2\n", ",002 \n");
        d.text += d.run2.back();
        if (i == 4)
            d.text += "não é um registro\n1,2,3,2\n";
    }
    for (int i = 0; i < 7; ++i)
        d.text += recordLine(3, 100 + i);
    for (int i = 12; i < 20; ++i) {
        d.run2 << recordLine(2, i);
        d.text += d.run2.back();
    }
    return d;
}

Session imported(const QString &path)
{
    Session s;
    const ImportResult result = DatalogReader::readFile(path);
    if (!result.ok || !ImportCommand::apply(s, result, path))
        qFatal("import failed");
    return s;
}

int entryOf(const Session &s, const QString &run)
{
    return int(s.lstarquivos.indexOf(run));
}

} // namespace

class TestRunStretch : public QObject
{
    Q_OBJECT

private slots:
    void sameAsCutFile_data();
    void sameAsCutFile();
    void keepsNothing();
    void parse_data();
    void parse();
    void texts();
    void reportLine();
    void sessionKeepsStretches();
    void sessionStretchRefused_data();
    void sessionStretchRefused();

private:
    QTemporaryDir m_dir;
};

void TestRunStretch::sameAsCutFile_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<int>("first"); // run 2's records kept: [first, last)
    QTest::addColumn<int>("last");
    // At 5 records/s, record i is at i/5 s.
    QTest::newRow("at the start") << 0.0 << 2.0 << 0 << 10;
    QTest::newRow("in the middle, over run 3") << 1.1 << 3.3 << 6 << 17;
    QTest::newRow("an end at a record is left out") << 1.0 << 3.0 << 5 << 15;
    QTest::newRow("to the end") << 2.0 << kToEnd << 10 << 20;
    QTest::newRow("one record") << 0.4 << 0.5 << 2 << 3;
    QTest::newRow("the last record") << 3.8 << 100.0 << 19 << 20;
    QTest::newRow("the whole run") << 0.0 << kToEnd << 0 << 20;
}

void TestRunStretch::sameAsCutFile()
{
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(int, first);
    QFETCH(int, last);
    const Datalog d = datalog();
    const QString path = m_dir.filePath(QStringLiteral("dados.dat"));
    FileBytes::writeFile(path, d.text);
    QByteArray cut;
    for (int i = first; i < last; ++i)
        cut += d.run2.at(i);
    const QString cutPath = m_dir.filePath(QStringLiteral("cortado.dat"));
    FileBytes::writeFile(cutPath, cut);

    RunStretch stretch;
    stretch.start = start;
    stretch.end = end;
    const RunRecords::StretchSums read = RunRecords::stretch(path, {2}, stretch, 5);
    QVERIFY2(read.read.ok, qPrintable(read.read.error));
    QCOMPARE(read.read.records, qint64(last - first));

    Session s = imported(path);
    s.lstarquivosSel = entryOf(s, QStringLiteral("2"));
    const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    const auto message =
        AnalysisCommand::runStretch(s, sampleInputs(), locale, stretch, read.sums.at(0));
    QVERIFY2(!message || message->done, qPrintable(message ? message->text : QString()));

    Session whole = imported(cutPath);
    whole.lstarquivosSel = 0;
    QCOMPARE(AnalysisCommand::run(whole, sampleInputs(), locale).has_value(), message.has_value());

    // Every column but the stretch's, bit for bit as the CSV writes them.
    const QList<QByteArray> got = ResultCsv::allFields(2, s.table.row(2), s.extras);
    const QList<QByteArray> want = ResultCsv::allFields(2, whole.table.row(2), whole.extras);
    const int stretchColumns = 2;
    QCOMPARE(got.size(), ResultColumns::all().size());
    for (int c = 0; c < got.size() - stretchColumns; ++c)
        QVERIFY2(got.at(c) == want.at(c), ResultColumns::all().at(c).name);
    QCOMPARE(got.at(got.size() - 2), csvNumber(start));
    QCOMPARE(got.at(got.size() - 1), end == kToEnd ? QByteArray() : csvNumber(end));
    QCOMPARE(want.at(want.size() - 2), QByteArray());
    QCOMPARE(want.at(want.size() - 1), QByteArray());
    // The sums the session keeps too.
    QCOMPARE(s.table.row(2).velspread.m2, whole.table.row(2).velspread.m2);
    QCOMPARE(s.table.row(2).nforcazero, whole.table.row(2).nforcazero);
    // The other run is as imported.
    QCOMPARE(s.table.row(3).nmostras, 7.0);
}

void TestRunStretch::keepsNothing()
{
    const QString path = m_dir.filePath(QStringLiteral("dados.dat"));
    FileBytes::writeFile(path, datalog().text);
    RunStretch stretch;
    stretch.start = 4; // record 20 would be at 4 s: run 2 has 20
    stretch.end = 9;
    const RunRecords::StretchSums read = RunRecords::stretch(path, {2, 3}, stretch, 5);
    QVERIFY(read.read.ok);
    QCOMPARE(read.sums.at(0).nmostras, 0.0);
    QCOMPARE(read.sums.at(1).nmostras, 0.0);

    Session s = imported(path);
    s.lstarquivosSel = entryOf(s, QStringLiteral("2"));
    const Session before = s;
    const auto message = AnalysisCommand::runStretch(
        s, sampleInputs(), QLocale(QLocale::Portuguese, QLocale::Brazil), stretch, read.sums.at(0));
    QVERIFY(message);
    QVERIFY(!message->done);
    QCOMPARE(message->text, QStringLiteral("O ensaio 2 não pode ser analisado: o trecho de 4,0 s "
                                           "a 9,0 s não tem registros."));
    QCOMPARE(s.posicao, before.posicao);
    QCOMPARE(s.lstarquivos, before.lstarquivos);
    QCOMPARE(s.table.row(2).nmostras, 20.0);
    QVERIFY(!RunStretch::ofRow(s.table.row(2)));
}

void TestRunStretch::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::newRow("both") << "5:60" << true << 5.0 << 60.0;
    QTest::newRow("to the end") << "5:" << true << 5.0 << kToEnd;
    QTest::newRow("decimals, comma") << "0,5:2.25" << true << 0.5 << 2.25;
    QTest::newRow("blanks") << " 1 : 2 " << true << 1.0 << 2.0;
    QTest::newRow("from 0") << "0:0.2" << true << 0.0 << 0.2;
    QTest::newRow("start equals end") << "5:5" << false << 0.0 << 0.0;
    QTest::newRow("start after end") << "6:5" << false << 0.0 << 0.0;
    QTest::newRow("negative start") << "-1:3" << false << 0.0 << 0.0;
    QTest::newRow("no start") << ":3" << false << 0.0 << 0.0;
    QTest::newRow("no colon") << "5" << false << 0.0 << 0.0;
    QTest::newRow("two colons") << "1:2:3" << false << 0.0 << 0.0;
    QTest::newRow("not a number") << "a:3" << false << 0.0 << 0.0;
    QTest::newRow("nan") << "nan:3" << false << 0.0 << 0.0;
    QTest::newRow("infinite end") << "1:inf" << false << 0.0 << 0.0;
    QTest::newRow("exponent") << "1e1:30" << false << 0.0 << 0.0;
    QTest::newRow("plus") << "+1:3" << false << 0.0 << 0.0;
}

void TestRunStretch::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, start);
    QFETCH(double, end);
    const std::optional<RunStretch> stretch = RunStretch::parse(text);
    QCOMPARE(stretch.has_value(), valid);
    if (!valid)
        return;
    QCOMPARE(stretch->start, start);
    QCOMPARE(stretch->end, end);
}

void TestRunStretch::texts()
{
    const QLocale pt(QLocale::Portuguese, QLocale::Brazil);
    RunStretch s;
    s.start = 5;
    s.end = 60;
    QCOMPARE(s.text(pt), QStringLiteral("de 5,0 s a 60,0 s"));
    QCOMPARE(s.span(QLocale::c()), QStringLiteral("5.0 s a 60.0 s"));
    s.start = 0.25;
    s.end = kToEnd;
    QCOMPARE(s.text(pt), QStringLiteral("de 0,25 s até o fim"));
    s.start = 1234.5;
    QCOMPARE(s.span(pt), QStringLiteral("1234,5 s até o fim"));
}

void TestRunStretch::reportLine()
{
    const QLocale pt(QLocale::Portuguese, QLocale::Brazil);
    RunRow row;
    row.patrdd = 1.5;
    const QString whole = ReportText::resultsBlock(QStringLiteral("parcial"), row, pt);
    QVERIFY(whole.endsWith(QStringLiteral("Rodado dianteiro direito: 1,50 %\r\n\r\n\r\n\r\n")));
    QVERIFY(!whole.contains(QStringLiteral("Trecho")));

    RunStretch stretch;
    stretch.start = 5;
    stretch.end = 60;
    RunStretch::setOnRow(row, stretch);
    // One line after the designed ones, before the empty lines that close the block.
    QCOMPARE(ReportText::resultsBlock(QStringLiteral("parcial"), row, pt),
             whole.chopped(6) +
                 QStringLiteral("Trecho analisado: de 5,0 s a 60,0 s\r\n\r\n\r\n\r\n"));
}

void TestRunStretch::sessionKeepsStretches()
{
    Session s;
    s.table.row(3).nmostras = 10;
    s.table.row(4).nmostras = 12;
    // Without a stretch the file is as it always was.
    QVERIFY(!SessionFile::toJson(s).contains("trechos"));

    RunStretch analysed;
    analysed.start = 5;
    RunStretch::setOnRow(s.table.row(3), analysed);
    RunStretch marked;
    marked.start = 1.5;
    marked.end = 20;
    s.markedStretches[7] = marked;
    const QByteArray json = SessionFile::toJson(s);
    QVERIFY(json.contains("\n  \"trechos\": {\n    \"analisados\": [[3, 5, \"inf\"]],\n    "
                          "\"marcados\": [[7, 1.5, 20]]\n  },"));
    Session read;
    const auto error = SessionFile::fromJson(json, &read);
    QVERIFY2(!error, qPrintable(error.value_or(QString())));
    QCOMPARE(RunStretch::ofRow(read.table.row(3)), std::optional<RunStretch>(analysed));
    QVERIFY(!RunStretch::ofRow(read.table.row(4)));
    QCOMPARE(read.markedStretches.size(), size_t(1));
    QCOMPARE(read.markedStretches.at(7), marked);
    QCOMPARE(SessionFile::toJson(read), json);
}

void TestRunStretch::sessionStretchRefused_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("message");
    QTest::newRow("end before start") << QByteArray("[3, 6, 5]")
                                      << "\"trechos.analisados[0]\": o trecho deveria começar em "
                                         "0 s ou depois e terminar depois do início";
    QTest::newRow("negative start") << QByteArray("[3, -1, 5]")
                                    << "\"trechos.analisados[0]\": o trecho deveria começar em 0 "
                                       "s ou depois e terminar depois do início";
    QTest::newRow("run out of range") << QByteArray("[5000, 1, 5]") << "trechos.analisados[0][0]";
    QTest::newRow("two values") << QByteArray("[3, 1]") << "trechos.analisados[0]";
    QTest::newRow("twice") << QByteArray("[3, 1, 2], [3, 1, 2]")
                           << "o ensaio 3 aparece duas vezes em \"trechos.analisados\"";
}

void TestRunStretch::sessionStretchRefused()
{
    QFETCH(QByteArray, entry);
    QFETCH(QString, message);
    Session s;
    s.table.row(3).nmostras = 10;
    RunStretch stretch;
    RunStretch::setOnRow(s.table.row(3), stretch);
    QByteArray json = SessionFile::toJson(s);
    const QByteArray written = "[[3, 0, \"inf\"]]";
    QVERIFY(json.contains(written));
    json.replace(written, "[" + entry + "]");
    Session read;
    const auto error = SessionFile::fromJson(json, &read);
    QVERIFY(error);
    QVERIFY2(error->contains(message), qPrintable(*error));
}

QTEST_GUILESS_MAIN(TestRunStretch)
#include "tst_runstretch.moc"
