// SPDX-License-Identifier: GPL-3.0-or-later
#include "datalogger/datalogreader.h"
#include "datalogger/importcommand.h"
#include "model/session.h"

#include <QTest>

using namespace tarvek;

namespace
{

QString fixture(const char *name)
{
    return QStringLiteral(TARVEK_TEST_DATA "/datalogger/") + QLatin1String(name);
}

// Every accumulator column, so that a comparison misses none.
QList<double> accumulators(const RunAccumulators &a)
{
    return {a.somacol1,      a.ultimacol1,    a.somaforca,     a.somacomb,      a.somavel,
            a.somapulsosrde, a.somapulsosrdd, a.somapulsosrte, a.somapulsosrtd, a.somapot,
            a.nmostras,      a.forcamin,      a.forcamax,      a.velmin,        a.velmax,
            a.potmin,        a.potmax};
}

// Every column of a row: accumulators, test conditions and results.
QList<double> columns(const RunRow &r)
{
    return accumulators(r) +
           QList<double>{r.perimetrord, r.perimetrort, r.comprimento, double(r.frequencia),
                         r.tempoensaio, r.consumohora, r.consumoarea, r.capacidade,
                         r.ritmo,       r.velmed,      r.forcamed,    r.potmed,
                         r.distrtd,     r.distrte,     r.distrdd,     r.distrde,
                         r.patrtd,      r.patrte,      r.patrdd,      r.patrde};
}

bool tableIsZero(const TestTable &table)
{
    const QList<double> zero = columns(RunRow());
    for (int r = 0; r < TestTable::kRunCount; ++r) {
        if (columns(table.row(r)) != zero)
            return false;
    }
    return true;
}

} // namespace

class TestImportCommand : public QObject
{
    Q_OBJECT

private slots:
    void apply_data();
    void apply();
    void addsOntoWhatIsThere();
    void failedChangesNothing_data();
    void failedChangesNothing();
    void tableReset();
};

void TestImportCommand::apply_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("lstarquivos");
    QTest::newRow("interleaved runs with a header")
        << fixture("intercalados.dat") << QStringList{"3", "1", "3", "2"};
    QTest::newRow("run 4999 after an out-of-range record")
        << fixture("ensaio-5000.dat") << QStringList{"7", "4999"};
    QTest::newRow("empty file") << fixture("vazio.dat") << QStringList{};
    QTest::newRow("example trial")
        << QStringLiteral(TARVEK_EXAMPLES "/ensaio-exemplo.dat") << QStringList{"1", "2", "3", "4"};
}

void TestImportCommand::apply()
{
    QFETCH(QString, file);
    const ImportResult result = DatalogReader::readFile(file);
    QVERIFY2(result.ok, qPrintable(result.error));
    Session session;
    CommandState expected = session.commands;
    expected.setEnabled(Cmd::cmbcalcular, true);
    expected.setEnabled(Cmd::cmbcalcularm, true);
    expected.setEnabled(Cmd::cmbimportarm, false);
    expected.setEnabled(Cmd::cmbimportarm, false);

    QVERIFY(ImportCommand::apply(session, result));
    QTEST(session.lstarquivos, "lstarquivos");
    QCOMPARE(session.lstarquivosSel, -1);
    QVERIFY(session.commands == expected);
    for (int r = 0; r < TestTable::kRunCount; ++r) {
        QCOMPARE(accumulators(session.table.row(r)), accumulators(result.runs[size_t(r)]));
        // The result columns wait for the analysis.
        QCOMPARE(columns(session.table.row(r)).mid(17), columns(RunRow()).mid(17));
    }
}

void TestImportCommand::addsOntoWhatIsThere()
{
    const ImportResult result = DatalogReader::readFile(fixture("intercalados.dat"));
    Session session;
    session.lstarquivos << QStringLiteral("9");
    QVERIFY(ImportCommand::apply(session, result));
    QVERIFY(ImportCommand::apply(session, result));
    QCOMPARE(session.lstarquivos, (QStringList{"9", "3", "1", "3", "2", "3", "1", "3", "2"}));
    const RunRow &one = session.table.row(1);
    QCOMPARE(one.nmostras, 4.0);
    QCOMPARE(one.somaforca, 2 * (900.5 - 10));
    QCOMPARE(one.forcamin, -10.0);
    QCOMPARE(one.forcamax, 900.5);
    QCOMPARE(one.ultimacol1, 2.0);
}

void TestImportCommand::failedChangesNothing_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("missing file") << 0;
    QTest::newRow("directory") << 1;
    QTest::newRow("cancelled") << 2;
    QTest::newRow("result never filled") << 3;
}

void TestImportCommand::failedChangesNothing()
{
    QFETCH(int, kind);
    ImportResult result;
    switch (kind) {
    case 0:
        result = DatalogReader::readFile(fixture("nao-existe.dat"));
        break;
    case 1:
        result = DatalogReader::readFile(QStringLiteral(TARVEK_TEST_DATA "/datalogger"));
        break;
    case 2:
        result = DatalogReader::readFile(fixture("intercalados.dat"),
                                         [](qint64, qint64, qint64) { return false; });
        QVERIFY(result.cancelled);
        break;
    default:
        break;
    }
    Session session;
    session.lstarquivos << QStringLiteral("5");
    session.table.row(5).nmostras = 3;
    const CommandState before = session.commands;
    QVERIFY(!ImportCommand::apply(session, result));
    QCOMPARE(session.lstarquivos, QStringList{"5"});
    QVERIFY(session.commands == before);
    QVERIFY(session.commands.enabled(Cmd::cmbimportarm));
    QVERIFY(!session.commands.enabled(Cmd::cmbcalcular));
    session.table.row(5).nmostras = 0;
    QVERIFY(tableIsZero(session.table));
}

void TestImportCommand::tableReset()
{
    Session session;
    QVERIFY(ImportCommand::apply(session, DatalogReader::readFile(fixture("intercalados.dat"))));
    QVERIFY(ImportCommand::apply(session, DatalogReader::readFile(fixture("ensaio-5000.dat"))));
    RunRow &analysed = session.table.row(3);
    analysed.velmed = 5;
    analysed.patrde = 12;
    analysed.frequencia = 5;
    QVERIFY(!tableIsZero(session.table));
    session.table.reset();
    QVERIFY(tableIsZero(session.table));
}

QTEST_GUILESS_MAIN(TestImportCommand)
#include "tst_importcommand.moc"
