// SPDX-License-Identifier: GPL-3.0-or-later
// The design CSV: the forms spreadsheets save it in, read to the same design, and what is
// refused, each at its line.

#include "comparison/designcsv.h"

#include <QtTest>

using namespace tarvek;

namespace
{

// "run:treatment:block" of each entry, in file order.
QStringList entriesOf(const DesignCsv::Result &r)
{
    QStringList out;
    for (const DesignCsv::Entry &e : r.entries) {
        const auto run = static_cast<size_t>(e.run);
        out << QStringLiteral("%1:%2:%3")
                   .arg(e.run)
                   .arg(r.design.tratamento[run], r.design.bloco[run]);
    }
    return out;
}

} // namespace

class TestDesignCsv : public QObject
{
    Q_OBJECT

private slots:
    void accepted_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QList<int>>("lines");
        QTest::newRow("plain") << QByteArray("ensaio,tratamento\n3,T1\n1,T2\n")
                               << QStringList{"3:T1:", "1:T2:"} << QList<int>{2, 3};
        QTest::newRow("BOM, ';', CR LF, blocks, no last line end")
            << QByteArray("\xEF\xBB\xBF"
                          "ensaio;tratamento;bloco\r\n0;marcha 2ª;I\r\n4999;T;II")
            << QStringList{"0:marcha 2ª:I", "4999:T:II"} << QList<int>{2, 3};
        QTest::newRow("quoted, separator and quote inside")
            << QByteArray("\"ensaio\",\"tratamento\"\n\"7\",\"lastro, \"\"pesado\"\"\"\n")
            << QStringList{"7:lastro, \"pesado\":"} << QList<int>{2};
        QTest::newRow("blank lines and lines of separators skipped, header in capitals")
            << QByteArray("\n Ensaio , TRATAMENTO \n\n5 , A \n;;\n,,\n6,B\n\n")
            << QStringList{"5:A:", "6:B:"} << QList<int>{4, 7};
        QTest::newRow("a ';' header reads ',' inside fields as text")
            << QByteArray("ensaio;tratamento\n2;1,5 bar\n") << QStringList{"2:1,5 bar:"}
            << QList<int>{2};
    }
    void accepted()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QStringList, entries);
        QFETCH(QList<int>, lines);
        const DesignCsv::Result r = DesignCsv::parse(csv);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(entriesOf(r), entries);
        QList<int> got;
        for (const DesignCsv::Entry &e : r.entries)
            got << e.line;
        QCOMPARE(got, lines);
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("error");
        QTest::newRow("only a BOM") << QByteArray("\xEF\xBB\xBF") << 1
                                    << "linha 1: falta o cabeçalho ensaio,tratamento ou "
                                       "ensaio,tratamento,bloco";
        QTest::newRow("header after a blank line")
            << QByteArray("\n\nensaio;grupo\n") << 3
            << "linha 3: falta o cabeçalho ensaio;tratamento ou ensaio;tratamento;bloco";
        QTest::newRow("a column more in the header")
            << QByteArray("ensaio,tratamento,bloco,x\n") << 1 << "linha 1: falta o cabeçalho";
        QTest::newRow("negative run") << QByteArray("ensaio,tratamento\n-1,A\n") << 2
                                      << "linha 2: o ensaio \"-1\" não é um número de ensaio";
        QTest::newRow("decimal run") << QByteArray("ensaio,tratamento\n1.0,A\n") << 2
                                     << "linha 2: o ensaio \"1.0\" não é um número de ensaio";
        QTest::newRow("huge run") << QByteArray("ensaio,tratamento\n99999999999999999999,A\n") << 2
                                  << "linha 2: o ensaio \"99999999999999999999\"";
        QTest::newRow("empty run") << QByteArray("ensaio,tratamento\n,A\n") << 2
                                   << "linha 2: o ensaio \"\" não é um número";
        QTest::newRow("repeated, after blank lines")
            << QByteArray("ensaio,tratamento\n1,A\n\n\n1,B\n") << 5
            << "linha 5: o ensaio 1 já está na linha 2";
        QTest::newRow("spaces only treatment") << QByteArray("ensaio,tratamento\n1,   \n") << 2
                                               << "linha 2: o tratamento do ensaio 1 está vazio";
        QTest::newRow("tab in a field") << QByteArray("ensaio,tratamento\n1,A\tB\n") << 2
                                        << "linha 2: um campo contém um caractere de controle";
        QTest::newRow("line end inside quotes") << QByteArray("ensaio,tratamento\n1,\"A\nB\"\n")
                                                << 2 << "linha 2: aspas abertas e não fechadas";
        QTest::newRow("C1 control") << QByteArray("ensaio,tratamento\n1,A\xc2\x85\n") << 2
                                    << "linha 2: um campo contém um caractere de controle";
        QTest::newRow("field too long") << QByteArray("ensaio,tratamento\n1,") +
                                               QByteArray(DesignCsv::kMaxFieldChars + 1, 'x') + '\n'
                                        << 2 << "linha 2: um campo tem mais de 1024 caracteres";
        QTest::newRow("file too big")
            << QByteArray("ensaio,tratamento\n") + QByteArray(DesignCsv::kMaxFileBytes, ' ') << 0
            << "o arquivo tem mais de 4 MB, o limite de um delineamento";
    }
    void refused()
    {
        QFETCH(QByteArray, csv);
        QFETCH(int, line);
        QFETCH(QString, error);
        const DesignCsv::Result r = DesignCsv::parse(csv);
        QVERIFY(!r.ok());
        QVERIFY2(r.error.startsWith(error), qPrintable(r.error));
        QCOMPARE(r.errorLine, line);
        QVERIFY(r.entries.isEmpty());
        QVERIFY(r.design.isEmpty());
    }

    // Every run once: the largest design is read whole.
    void everyRun()
    {
        QByteArray csv = "ensaio,tratamento,bloco\n";
        for (int run = TestTable::kRunCount - 1; run >= 0; --run)
            csv += QByteArray::number(run) + ",T" + QByteArray::number(run % 50) + ",B" +
                   QByteArray::number(run / 50) + '\n';
        const DesignCsv::Result r = DesignCsv::parse(csv);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.entries.size(), TestTable::kRunCount);
        QCOMPARE(r.design.tratamento[4999], QStringLiteral("T49"));
        QCOMPARE(r.design.bloco[0], QStringLiteral("B0"));
    }
};

QTEST_GUILESS_MAIN(TestDesignCsv)
#include "tst_designcsv.moc"
