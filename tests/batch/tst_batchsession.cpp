// SPDX-License-Identifier: GPL-3.0-or-later
// BatchSession, which the batch subcommands share: options, run choice and the session
// they get.

#include "batch/batchsession.h"
#include "model/session.h"

#include <QtTest>

#include <QCommandLineParser>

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
    QString error;
    QStringList done;
    const bool ok = each ? BatchSession::prepareEach(session, file, parser, runs, &error, &done)
                         : BatchSession::prepare(session, file, parser, runs, &error, &done);
    QVERIFY2(ok, qPrintable(error));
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
    QString error;
    QVERIFY(BatchSession::prepare(session, kExample, parser,
                                  {QStringLiteral("2"), QStringLiteral("4")}, &error));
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
    QString error;
    QVERIFY(!BatchSession::prepare(session, kExample, parser, {}, &error));
    QCOMPARE(error, QStringLiteral("Informe uma frequência de aquisição entre 1 e 32767 "
                                   "(--frequencia)."));
    QVERIFY(session.lstarquivos.isEmpty()); // refused before the file is read
}

QTEST_GUILESS_MAIN(TestBatchSession)
#include "tst_batchsession.moc"
