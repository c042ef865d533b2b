// SPDX-License-Identifier: GPL-3.0-or-later
// BatchSession, which the batch subcommands share: options, run choice and the session
// they get.

#include "analysis/analysiscommand.h"
#include "analysis/resultcsv.h"
#include "batch/batchsession.h"
#include "datalogger/datalogreader.h"
#include "datalogger/importcommand.h"
#include "model/session.h"

#include <QtTest>

#include <QCommandLineParser>

using namespace tarvek;

namespace
{

const QString kExample = QStringLiteral(TARVEK_EXAMPLES "/ensaio-exemplo.dat");
const QString kRepeated = QStringLiteral(TARVEK_TEST_DATA "/analysis/repetidos.dat");

bool parse(QCommandLineParser &parser, const QStringList &options)
{
    BatchSession::addAnalysisOptions(parser);
    return parser.parse(
        QStringList{QStringLiteral("tarvek-batch"), QStringLiteral("x")} +
        QStringList{QStringLiteral("--perimetrord=3,2"), QStringLiteral("--perimetrort=4.1"),
                    QStringLiteral("--comprimento=50"), QStringLiteral("--largura=3"),
                    QStringLiteral("--eficiencia=80"), QStringLiteral("--frequencia=5")} +
        options);
}

} // namespace

class TestBatchSession : public QObject
{
    Q_OBJECT

private slots:
    void runsOption_data();
    void runsOption();
    void prepareRuns_data();
    void prepareRuns();
    void sessionAsTheWindowWouldHaveIt();
    void refusedParameter();
    void sameAsOneAnalysisAfterAnother();
};

void TestBatchSession::runsOption_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("runs");
    QTest::newRow("absent") << QStringList() << QStringList();
    QTest::newRow("three") << QStringList{QStringLiteral("--ensaios"), QStringLiteral("3,5,3")}
                           << QStringList{QStringLiteral("3"), QStringLiteral("5"),
                                          QStringLiteral("3")};
    QTest::newRow("blanks trimmed") << QStringList{QStringLiteral("--ensaios= 3 ,5")}
                                    << QStringList{QStringLiteral("3"), QStringLiteral("5")};
    QTest::newRow("empty entry kept")
        << QStringList{QStringLiteral("--ensaios=3,,5")}
        << QStringList{QStringLiteral("3"), QString(""), QStringLiteral("5")};
}

void TestBatchSession::runsOption()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, runs);
    QCommandLineParser parser;
    QVERIFY(parse(parser, options));
    QCOMPARE(BatchSession::runsOption(parser), runs);
}

void TestBatchSession::prepareRuns_data()
{
    QTest::addColumn<bool>("each");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("runs");
    QTest::addColumn<QStringList>("analysed");
    const QString one = QStringLiteral("1");
    const QString two = QStringLiteral("2");
    const QString three = QStringLiteral("3");
    // prepare(): each run once, in the order of its first appearance.
    QTest::newRow("prepare: every run once")
        << false << kRepeated << QStringList() << QStringList{one, two};
    QTest::newRow("prepare: repeated names once")
        << false << kExample << QStringList{three, one, three} << QStringList{three, one};
    QTest::newRow("prepare: a name listed once, twice is fine")
        << false << kRepeated << QStringList{two, two} << QStringList{two};
    // prepareEach(): every name one analysis.
    QTest::newRow("each: every entry")
        << true << kRepeated << QStringList() << QStringList{one, two, one};
    QTest::newRow("each: named twice")
        << true << kRepeated << QStringList{one, one} << QStringList{one, one};
}

void TestBatchSession::prepareRuns()
{
    QFETCH(bool, each);
    QFETCH(QString, file);
    QFETCH(QStringList, runs);
    QFETCH(QStringList, analysed);
    QCommandLineParser parser;
    QVERIFY(parse(parser, {}));
    Session session;
    BatchSession::Failure failure;
    QStringList done;
    const bool ok = each ? BatchSession::prepareEach(session, file, parser, runs, &failure, &done)
                         : BatchSession::prepare(session, file, parser, runs, &failure, &done);
    QVERIFY2(ok, qPrintable(failure.text));
    QCOMPARE(done, analysed);
    QCOMPARE(session.lstboxflags, analysed);
    QCOMPARE(session.comboarq, analysed);
    QCOMPARE(session.comboarqgraficos, analysed);
    QCOMPARE(int(session.posicao), analysed.size());
}

void TestBatchSession::sessionAsTheWindowWouldHaveIt()
{
    QCommandLineParser parser;
    QVERIFY(parse(parser, {}));
    Session session;
    BatchSession::Failure failure;
    QVERIFY(BatchSession::prepare(session, kExample, parser,
                                  {QStringLiteral("2"), QStringLiteral("4")}, &failure));
    QCOMPARE(session.lstarquivos, QStringList({QStringLiteral("1"), QStringLiteral("3")}));
    QCOMPARE(session.txtflag, QStringLiteral("4"));
    QVERIFY(session.panel);
    QVERIFY(session.commands.enabled(Cmd::cmbrelatorio));
    QVERIFY(session.commands.enabled(Cmd::cmbgraficom));
    QVERIFY(session.commands.enabled(Cmd::cmbvoltar));
    QVERIFY(!session.commands.enabled(Cmd::cmbimportarm));
    QVERIFY(session.table.row(2).perimetrord == 3.2);
    QVERIFY(session.table.row(2).perimetrort == 4.1);
    QCOMPARE(session.largura, 3.0);
    QCOMPARE(session.eficiencia, 80.0);
    QVERIFY(session.table.row(1).tempoensaio == 0); // not analysed
}

void TestBatchSession::refusedParameter()
{
    QCommandLineParser parser;
    QVERIFY(parse(parser, {QStringLiteral("--frequencia=0")}));
    Session session;
    BatchSession::Failure failure;
    QVERIFY(!BatchSession::prepare(session, kExample, parser, {}, &failure));
    QCOMPARE(failure.text, QStringLiteral("Informe uma frequência de aquisição entre 1 e 32767 "
                                          "(--frequencia)."));
    QVERIFY(failure.usage);
    QVERIFY(session.lstarquivos.isEmpty()); // refused before the file is read
}

// The analyses taken in one go, the list shortened once, leave the session exactly as
// ANALISAR on each entry one after another: list, choosers, counter, rows, panel.
void TestBatchSession::sameAsOneAnalysisAfterAnother()
{
    QTemporaryDir dir;
    QFile data(dir.filePath(QStringLiteral("voltas.dat")));
    QVERIFY(data.open(QIODevice::WriteOnly));
    for (int run : {3, 1, 3, 2, 1, 4, 3})
        for (int k = 0; k < 20; ++k)
            data.write("1,0.2,1," + QByteArray::number(100 + k * run) + ",2,1." +
                       QByteArray::number(k) + ",60,61,62,63," + QByteArray::number(run) + "\n");
    data.close();
    const QStringList runs{QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("3"),
                           QStringLiteral("1")};
    QCommandLineParser parser;
    QVERIFY(parse(parser, {}));
    Session batch;
    BatchSession::Failure failure;
    QVERIFY2(BatchSession::prepareEach(batch, data.fileName(), parser, runs, &failure),
             qPrintable(failure.text));

    Session window;
    QVERIFY(ImportCommand::apply(window, DatalogReader::readFile(data.fileName())));
    AnalysisInputs inputs;
    inputs.txtraiord = QStringLiteral("3.2");
    inputs.txtraiort = QStringLiteral("4.1");
    inputs.txtdt = QStringLiteral("50");
    inputs.txtlargtrab = QStringLiteral("3");
    inputs.txteficiencia = QStringLiteral("80");
    inputs.txtfreq = QStringLiteral("5");
    for (const QString &run : runs) {
        window.lstarquivosSel = window.lstarquivos.indexOf(run);
        QVERIFY(!AnalysisCommand::run(window, inputs, QLocale::c()));
    }
    QCOMPARE(batch.lstarquivos, window.lstarquivos);
    QCOMPARE(batch.comboarq, window.comboarq);
    QCOMPARE(batch.lstboxflags, window.lstboxflags);
    QCOMPARE(batch.posicao, window.posicao);
    QCOMPARE(batch.txtflag, window.txtflag);
    QVERIFY(batch.commands == window.commands);
    QCOMPARE(ResultCsv::analysedRuns(batch), ResultCsv::analysedRuns(window));
}

QTEST_GUILESS_MAIN(TestBatchSession)
#include "tst_batchsession.moc"
