// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/session.h"
#include "report/reportentries.h"
#include "report/reporttext.h"
#include "reportfixture.h"

#include <QTest>

#include <limits>

using namespace tarvek;

using namespace ReportFixture;

namespace
{

// Everything the report commands may touch, for "nothing changed" checks.
struct ReportState {
    QStringList lstrelatorio;
    int lstrelatorioSel;
    qint16 flags;
    qint16 ativabotao;
    QString txtcabecalho;
    QString txtrelatorio;
    CommandState commands;
    std::vector<QString> blocks;

    explicit ReportState(const Session &s)
        : lstrelatorio(s.lstrelatorio), lstrelatorioSel(s.lstrelatorioSel), flags(s.flags),
          ativabotao(s.ativabotao), txtcabecalho(s.txtcabecalho), txtrelatorio(s.txtrelatorio),
          commands(s.commands)
    {
        blocks = s.blococaracterizacao;
        blocks.insert(blocks.end(), s.blocoparcial.begin(), s.blocoparcial.end());
        blocks.insert(blocks.end(), s.blocoresultados.begin(), s.blocoresultados.end());
    }
    bool operator==(const ReportState &o) const
    {
        return lstrelatorio == o.lstrelatorio && lstrelatorioSel == o.lstrelatorioSel &&
               flags == o.flags && ativabotao == o.ativabotao && txtcabecalho == o.txtcabecalho &&
               txtrelatorio == o.txtrelatorio && commands == o.commands && blocks == o.blocks;
    }
};

ReportDescription described(const QString &trator)
{
    ReportDescription d = exampleDescription();
    d.txttrator = trator;
    return d;
}

// Runs 2, 3 and 5 analysed, with distinct rows.
Session analysedSession()
{
    Session s;
    for (int run : {3, 5, 2}) {
        s.table.row(run) = sampleAnalysedRow();
        s.table.row(run).tempoensaio = run * 10;
        offer(s, run);
    }
    return s;
}

void include(Session &s, int run, const QString &trator = QStringLiteral("Trator A"))
{
    choose(s, run);
    QVERIFY(!ReportEntries::include(s, described(trator), ptBR()));
}

QString entryOf(const Session &s, int run)
{
    const auto r = static_cast<size_t>(run);
    return s.blococaracterizacao[r] + "\r\n" + s.blocoresultados[r] + "\r\n";
}

} // namespace

class TestReportEntries : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(ptBR()); }

    void includeWithoutChoice_data();
    void includeWithoutChoice();
    void includeEnablesGeneration();
    void sameRunTwice();
    void bodyInListOrder();
    void blocksFrozenAtInclusion();
    void countCannotOverflow();
    void generateShowsReport();
    void generateSelectsLast();
    void reportKeptUntilNextGeneration();
    void removeWithoutSelection();
    void removeByPosition();
    void removeLastDisablesGeneration();
};

void TestReportEntries::includeWithoutChoice_data()
{
    QTest::addColumn<int>("selection");
    QTest::newRow("nothing chosen") << -1;
    QTest::newRow("past the end") << 3;
}

void TestReportEntries::includeWithoutChoice()
{
    QFETCH(int, selection);
    Session s = analysedSession();
    s.comboarqSel = selection;
    const ReportState before(s);
    const auto message = ReportEntries::include(s, exampleDescription(), ptBR());
    QVERIFY(message);
    QCOMPARE(message->text, QStringLiteral("selecione um ensaio"));
    QCOMPARE(message->focus, QStringLiteral("comboarq"));
    QVERIFY(ReportState(s) == before);
}

void TestReportEntries::includeEnablesGeneration()
{
    Session s = analysedSession();
    QVERIFY(!s.commands.enabled(Cmd::cmbokrelatorio));
    include(s, 5);
    QCOMPARE(s.lstrelatorio, QStringList{"5"});
    QCOMPARE(s.flags, qint16(1));
    for (Cmd c : {Cmd::cmbokrelatorio, Cmd::cmbrelatoriom, Cmd::cmbexcuirrelatorio})
        QVERIFY2(s.commands.enabled(c), qPrintable(cmdName(c)));
    QVERIFY(!s.commands.enabled(Cmd::cmbsalvarm));
    QCOMPARE(s.ativabotao, qint16(0));
    QVERIFY(s.txtrelatorio.isEmpty());
}

// Both entries of a run included twice show its latest blocks.
void TestReportEntries::sameRunTwice()
{
    Session s = analysedSession();
    include(s, 3, QStringLiteral("Trator A"));
    include(s, 3, QStringLiteral("Trator B"));
    QCOMPARE(s.lstrelatorio, (QStringList{"3", "3"}));
    QCOMPARE(s.flags, qint16(2));
    ReportEntries::generate(s, exampleClock(), ptBR());
    QCOMPARE(s.txtrelatorio, entryOf(s, 3) + entryOf(s, 3));
    QVERIFY(s.txtrelatorio.contains(QStringLiteral("Trator/Máquina: Trator B\r\n")));
    QVERIFY(!s.txtrelatorio.contains(QStringLiteral("Trator A")));
}

void TestReportEntries::bodyInListOrder()
{
    Session s = analysedSession();
    include(s, 5);
    include(s, 2);
    ReportEntries::generate(s, exampleClock(), ptBR());
    QCOMPARE(s.txtrelatorio, entryOf(s, 5) + entryOf(s, 2));
    QVERIFY(s.txtrelatorio.indexOf(QStringLiteral("Ensaio: 5\r\n")) <
            s.txtrelatorio.indexOf(QStringLiteral("Ensaio: 2\r\n")));
    QVERIFY(s.txtrelatorio.contains(QStringLiteral("Tempo de ensaio: 50,00 s\r\n")));
    // four empty lines between one run's last wheel line and the next run
    QVERIFY(s.txtrelatorio.contains(QStringLiteral("4,88 %\r\n\r\n\r\n\r\n\r\nEnsaio: 2\r\n")));
}

// The row and the boxes are read at INCLUIR only; including again rereads them.
void TestReportEntries::blocksFrozenAtInclusion()
{
    Session s = analysedSession();
    include(s, 3);
    s.table.row(3).velmax = 9.99;
    ReportEntries::generate(s, exampleClock(), ptBR());
    QVERIFY(s.txtrelatorio.contains(QStringLiteral("Velocidade máxima: 5,60 km/h")));
    include(s, 3);
    ReportEntries::generate(s, exampleClock(), ptBR());
    QVERIFY(!s.txtrelatorio.contains(QStringLiteral("5,60 km/h")));
    QCOMPARE(s.txtrelatorio.count(QStringLiteral("Velocidade máxima: 9,99 km/h")), 2);
}

void TestReportEntries::countCannotOverflow()
{
    Session s = analysedSession();
    s.flags = std::numeric_limits<qint16>::max();
    choose(s, 3);
    const ReportState before(s);
    const auto message = ReportEntries::include(s, exampleDescription(), ptBR());
    QVERIFY(message);
    QVERIFY(message->text.contains(QStringLiteral("32767")));
    QVERIFY(ReportState(s) == before);
}

void TestReportEntries::generateShowsReport()
{
    Session s = analysedSession();
    s.commands.applyScreenCommand(ScreenCommand::GerarRelatorio, false);
    include(s, 3);
    ReportEntries::generate(s, exampleClock(), ptBR());
    QCOMPARE(s.ativabotao, qint16(1));
    QVERIFY(s.commands.visible(Screen::framerelatorio));
    QVERIFY(s.commands.visible(Screen::frmrelatorio));
    QCOMPARE(s.commands.shownScreen(), Screen::framerelatorio);
    for (Cmd c : {Cmd::cmbsalvarm, Cmd::cmbimprimirm, Cmd::cmbrelatorio})
        QVERIFY2(s.commands.enabled(c), qPrintable(cmdName(c)));
    QVERIFY(!s.commands.enabled(Cmd::cmbinserirm));
    QVERIFY(s.commands.enabled(Cmd::cmbokrelatorio));
    QCOMPARE(s.txtcabecalho.toUtf8(), fixture(QStringLiteral("exemplo-cabecalho.txt")));
}

// So "Remover ensaio." takes the last run without a further click.
void TestReportEntries::generateSelectsLast()
{
    Session s = analysedSession();
    include(s, 3);
    include(s, 5);
    include(s, 2);
    s.lstrelatorioSel = 0;
    ReportEntries::generate(s, exampleClock(), ptBR());
    QCOMPARE(s.lstrelatorioSel, 2);
    QVERIFY(!ReportEntries::remove(s));
    QCOMPARE(s.lstrelatorio, (QStringList{"3", "5"}));
}

void TestReportEntries::reportKeptUntilNextGeneration()
{
    Session s = analysedSession();
    include(s, 3);
    ReportEntries::generate(s, exampleClock(), ptBR());
    const QString header = s.txtcabecalho;
    const QString body = s.txtrelatorio;
    include(s, 5);
    s.lstrelatorioSel = 0;
    QVERIFY(!ReportEntries::remove(s));
    QCOMPARE(s.txtcabecalho, header);
    QCOMPARE(s.txtrelatorio, body);
    ReportEntries::generate(s, exampleClock().addSecs(1), ptBR());
    QCOMPARE(s.txtrelatorio, entryOf(s, 5));
    QVERIFY(s.txtcabecalho.endsWith(QStringLiteral("Horário: 21:05:10")));
}

void TestReportEntries::removeWithoutSelection()
{
    Session s = analysedSession();
    include(s, 3);
    const ReportState before(s);
    const auto message = ReportEntries::remove(s);
    QVERIFY(message);
    QCOMPARE(message->text, QStringLiteral("selecione um ensaio para exluir"));
    QCOMPARE(message->focus, QStringLiteral("lstrelatorio"));
    QVERIFY(ReportState(s) == before);
}

// Of two equal entries only the selected one goes; nothing is selected afterwards.
void TestReportEntries::removeByPosition()
{
    Session s = analysedSession();
    include(s, 3);
    include(s, 5);
    include(s, 3);
    const QString block = s.blocoresultados[3];
    s.lstrelatorioSel = 2;
    QVERIFY(!ReportEntries::remove(s));
    QCOMPARE(s.lstrelatorio, (QStringList{"3", "5"}));
    QCOMPARE(s.flags, qint16(2));
    QCOMPARE(s.lstrelatorioSel, -1);
    QCOMPARE(s.blocoresultados[3], block);
    QVERIFY(s.commands.enabled(Cmd::cmbokrelatorio));
    QVERIFY(ReportEntries::remove(s)); // selection gone
    s.lstrelatorioSel = 0;
    QVERIFY(!ReportEntries::remove(s));
    QCOMPARE(s.lstrelatorio, QStringList{"5"});
}

void TestReportEntries::removeLastDisablesGeneration()
{
    Session s = analysedSession();
    include(s, 3);
    ReportEntries::generate(s, exampleClock(), ptBR());
    const QString body = s.txtrelatorio;
    QVERIFY(!ReportEntries::remove(s));
    QCOMPARE(s.flags, qint16(0));
    QVERIFY(s.lstrelatorio.isEmpty());
    for (Cmd c : {Cmd::cmbexcuirrelatorio, Cmd::cmbokrelatorio, Cmd::cmbrelatoriom})
        QVERIFY2(!s.commands.enabled(c), qPrintable(cmdName(c)));
    // saving and printing the shown report stay available
    QVERIFY(s.commands.enabled(Cmd::cmbsalvarm));
    QCOMPARE(s.txtrelatorio, body);
    QCOMPARE(s.ativabotao, qint16(1));
}

QTEST_GUILESS_MAIN(TestReportEntries)
#include "tst_reportentries.moc"
