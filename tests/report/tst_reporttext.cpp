// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/session.h"
#include "report/reportentries.h"
#include "report/reporttext.h"
#include "reportfixture.h"

#include <QTest>

using namespace tarvek;

using namespace ReportFixture;

class TestReportText : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(ptBR()); }

    void workedExample();
    void resultLines_data();
    void resultLines();
    void emptyDescriptionLines();
    void dateAndTime_data();
    void dateAndTime();
    void fileLayout();
};

// Run 3 with the example's values and description: header and body byte for byte.
void TestReportText::workedExample()
{
    Session session;
    session.table.row(3) = sampleAnalysedRow();
    offer(session, 3);
    choose(session, 3);
    QVERIFY(!ReportEntries::include(session, exampleDescription(), ptBR()));
    ReportEntries::generate(session, exampleClock(), ptBR());

    QCOMPARE(session.txtcabecalho.toUtf8(), fixture(QStringLiteral("exemplo-cabecalho.txt")));
    QCOMPARE(session.txtrelatorio.toUtf8(), fixture(QStringLiteral("exemplo-corpo.txt")));
    QVERIFY(session.blocoresultados[3].startsWith(session.blocoparcial[3] + "\r\n"));
    QVERIFY(session.blocoparcial[3].endsWith(QStringLiteral("Velocidade máxima: 5,60 km/h")));
}

void TestReportText::resultLines_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("line");

    QTest::newRow("negative slip rear left")
        << "patrte" << -3.456 << "            Rodado traseiro esquerdo: -3,46 %";
    QTest::newRow("negative slip front right")
        << "patrdd" << -0.5 << "            Rodado dianteiro direito: -0,50 %";
    QTest::newRow("zero capacity")
        << "capacidade" << 0.0 << "Capacidade de campo efetiva: 0,00 ha/h";
    QTest::newRow("fuel per area left at zero")
        << "consumoarea" << 0.0 << "Consumo de combustível por área: 0,00 L/ha";
    QTest::newRow("rhythm left at zero") << "ritmo" << 0.0 << "Ritmo operacional: 0,00 h/ha";
    QTest::newRow("grouping") << "forcamax" << 1234567.891
                              << "Força máxima na barra de tração: 1.234.567,89 kgf";
    QTest::newRow("max speed") << "velmax" << 12.0 << "Velocidade máxima: 12,00 km/h";
    QTest::newRow("negative min power")
        << "potmin" << -1.2 << "Potência mínima na barra de tração: -1,20 kW";
}

// One value changed from the example row shows in exactly its line.
void TestReportText::resultLines()
{
    QFETCH(QString, field);
    QFETCH(double, value);
    QFETCH(QString, line);

    RunRow row = sampleAnalysedRow();
    double RunRow::*member = nullptr;
    const std::pair<const char *, double RunRow::*> fields[] = {
        {"patrte", &RunRow::patrte},
        {"patrdd", &RunRow::patrdd},
        {"capacidade", &RunRow::capacidade},
        {"consumoarea", &RunRow::consumoarea},
        {"ritmo", &RunRow::ritmo},
        {"forcamax", &RunRow::forcamax},
        {"tempoensaio", &RunRow::tempoensaio},
        {"velmax", &RunRow::velmax},
        {"potmin", &RunRow::potmin}};
    for (const auto &f : fields) {
        if (field == QLatin1String(f.first))
            member = f.second;
    }
    QVERIFY(member);
    row.*member = value;

    const QString partial = ReportText::partialBlock(row, ptBR());
    const QString block = ReportText::resultsBlock(partial, row, ptBR());
    const QStringList lines = block.split(QStringLiteral("\r\n"));
    QVERIFY2(lines.contains(line), qPrintable(block));
    QCOMPARE(lines.size(), 19 + 3 + 1); // 19 lines, 3 empty, and the text after the last break
}

// Empty boxes leave their labels with nothing after them; the run text is taken as chosen.
void TestReportText::emptyDescriptionLines()
{
    QCOMPARE(ReportText::characterisationBlock(QStringLiteral("12"), ReportDescription()),
             QStringLiteral("Ensaio: 12\r\nTrator/Máquina: \r\nRotação de trabalho (RPM): \r\n"
                            "Marcha de trabalho: \r\nMáquina/implemento: \r\nObservação: \r\n"));
}

void TestReportText::dateAndTime_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QDateTime>("clock");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");

    QTest::newRow("pt_BR evening") << ptBR() << exampleClock() << "06/12/2026"
                                   << "21:05:09";
    QTest::newRow("pt_BR midnight")
        << ptBR() << QDateTime(QDate(2027, 1, 2), QTime(0, 0, 0)) << "02/01/2027"
        << "00:00:00";
    // Qt's short formats carry two-digit years here; the report keeps four.
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << exampleClock()
                           << "12/6/2026"
                           << "9:05:09 PM";
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << exampleClock()
                           << "06.12.2026"
                           << "21:05:09";
}

// "Data: " and "Horário: " lines; no time zone, no line break after the time.
void TestReportText::dateAndTime()
{
    QFETCH(QLocale, locale);
    QFETCH(QDateTime, clock);
    QFETCH(QString, date);
    QFETCH(QString, time);

    const QString header = ReportText::header(clock, locale);
    QVERIFY2(header.endsWith(QStringLiteral("\r\n\r\nData: ") + date +
                             QStringLiteral("\r\nHorário: ") + time),
             qPrintable(header));
    QVERIFY(header.startsWith(QStringLiteral("UNIVERSIDADE ESTADUAL DE VELMORA\r\n")));
}

// Header, three empty lines, body, final line break; CR LF only; UTF-8 accents.
void TestReportText::fileLayout()
{
    const QByteArray header = fixture(QStringLiteral("exemplo-cabecalho.txt"));
    const QByteArray body = fixture(QStringLiteral("exemplo-corpo.txt"));
    const QByteArray file =
        ReportText::fileContent(QString::fromUtf8(header), QString::fromUtf8(body));
    QCOMPARE(file, fixture(QStringLiteral("exemplo-arquivo.txt")));
    QVERIFY(file.contains("Horário: 21:05:09\r\n\r\n\r\n\r\nEnsaio: 3\r\n"));
    QVERIFY(file.endsWith("4,88 %\r\n\r\n\r\n\r\n\r\n\r\n"));
    QVERIFY(!file.endsWith("4,88 %\r\n\r\n\r\n\r\n\r\n\r\n\r\n"));
    QCOMPARE(file.count('\n'), file.count("\r\n"));
    QCOMPARE(file.count('\r'), file.count("\r\n"));
    QVERIFY(file.contains("AGR\xc3\x8d"
                          "COLA"));
}

QTEST_GUILESS_MAIN(TestReportText)
#include "tst_reporttext.moc"
