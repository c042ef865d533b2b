// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/analysiscommand.h"
#include "common/batchprocess.h"
#include "datalogger/datalogreader.h"
#include "datalogger/importcommand.h"
#include "model/session.h"
#include "report/reportentries.h"
#include "report/reporttext.h"
#include "reportfixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvek;

using namespace ReportFixture;

namespace
{

const QString kExample = QStringLiteral(TARVEK_EXAMPLES "/ensaio-exemplo.dat");

QStringList parameters()
{
    return {QStringLiteral("--perimetrord"), QStringLiteral("3,2"),
            QStringLiteral("--perimetrort"), QStringLiteral("4.5"),
            QStringLiteral("--comprimento"), QStringLiteral("50"),
            QStringLiteral("--largura"),     QStringLiteral("2,5"),
            QStringLiteral("--eficiencia"),  QStringLiteral("75"),
            QStringLiteral("--frequencia"),  QStringLiteral("5")};
}

QStringList description()
{
    return {QStringLiteral("--trator"),     QStringLiteral("Trator A"),
            QStringLiteral("--rotacao"),    QStringLiteral("1900"),
            QStringLiteral("--marcha"),     QStringLiteral("B2"),
            QStringLiteral("--implemento"), QStringLiteral("Grade aradora"),
            QStringLiteral("--observacao"), QStringLiteral("solo úmido")};
}

using Result = BatchProcess::Result;

Result batch(const QStringList &arguments)
{
    return BatchProcess::run(
        QStringList{QStringLiteral("relatorio")} + arguments,
        BatchProcess::environmentWith(QStringLiteral("LC_ALL"), QStringLiteral("pt_BR.UTF-8")));
}

// What the windows make of the same file: import, ANALISAR per run, INCLUIR per name,
// "Gerar relatório", then the bytes "Salvar" writes.
QByteArray windowsReport(const QStringList &names, const ReportDescription &d,
                         const QDateTime &clock)
{
    Session s;
    ImportCommand::apply(s, DatalogReader::readFile(kExample));
    AnalysisInputs inputs;
    inputs.txtraiord = QStringLiteral("3,2");
    inputs.txtraiort = QStringLiteral("4,5");
    inputs.txtdt = QStringLiteral("50");
    inputs.txtlargtrab = QStringLiteral("2,5");
    inputs.txteficiencia = QStringLiteral("75");
    inputs.txtfreq = QStringLiteral("5");
    QStringList analysed;
    for (const QString &name : names) {
        if (analysed.contains(name))
            continue;
        s.lstarquivosSel = s.lstarquivos.indexOf(name);
        if (AnalysisCommand::run(s, inputs, ptBR()))
            return QByteArray("<analysis refused>");
        analysed << name;
    }
    for (const QString &name : names) {
        s.comboarqSel = s.comboarq.indexOf(name);
        if (ReportEntries::include(s, d, ptBR()))
            return QByteArray("<include refused>");
    }
    ReportEntries::generate(s, clock, ptBR());
    return ReportText::fileContent(s.txtcabecalho, s.txtrelatorio);
}

ReportDescription typedDescription()
{
    ReportDescription d = exampleDescription();
    d.txtobservacao = QStringLiteral("solo úmido");
    return d;
}

QByteArray withoutClockLines(QByteArray text)
{
    QList<QByteArray> lines = text.split('\n');
    lines.removeIf([](const QByteArray &l) {
        return l.startsWith("Data: ") || l.startsWith("Hor\xc3\xa1rio: ");
    });
    return lines.join('\n');
}

} // namespace

class TestReportBatch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void sameBytesAsTheWindows();
    void repeatedRunListedTwice();
    void sameBytesUnderAnySystemLocale_data();
    void sameBytesUnderAnySystemLocale();
    void currentClock();
    void writesOutputFile();
    void failedOutputKeepsEarlierFile();
    void refusals_data();
    void refusals();
    void help();
};

void TestReportBatch::initTestCase()
{
    QLocale::setDefault(ptBR());
    QVERIFY2(QFile::exists(QStringLiteral(TARVEK_BIN_DIR "/tarvek-batch")),
             "tarvek-batch is not built");
    QVERIFY(QFile::exists(kExample));
}

void TestReportBatch::sameBytesAsTheWindows()
{
    const Result r = batch(QStringList{kExample} + parameters() + description() +
                           QStringList{"--ensaios", "3,1", "--data-hora", "2026-12-06T21:05:09"});
    QCOMPARE(r.exitCode, 0);
    const QByteArray expected = windowsReport({"3", "1"}, typedDescription(), exampleClock());
    QVERIFY(expected.startsWith("UNIVERSIDADE"));
    QCOMPARE(r.out, expected);
    QVERIFY(r.out.contains(
        "Data: 06/12/2026\r\nHor\xc3\xa1rio: 21:05:09\r\n\r\n\r\n\r\nEnsaio: 3\r\n"));
    QVERIFY(r.out.indexOf("Ensaio: 3\r\n") < r.out.indexOf("Ensaio: 1\r\n"));
    QVERIFY(r.out.contains("Observa\xc3\xa7\xc3\xa3o: solo \xc3\xba"
                           "mido\r\n"));
}

// Named twice, analysed once and listed twice.
void TestReportBatch::repeatedRunListedTwice()
{
    const Result r =
        batch(QStringList{kExample} + parameters() +
              QStringList{"--ensaios", "2,4,02", "--data-hora", "2026-12-06T21:05:09"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, windowsReport({"2", "4", "2"}, ReportDescription(), exampleClock()));
    QCOMPARE(r.out.count("Ensaio: 2\r\n"), 2);
    QCOMPARE(r.out.count("Ensaio: "), 3);
}

void TestReportBatch::sameBytesUnderAnySystemLocale_data()
{
    QTest::addColumn<QString>("system");
    for (const char *system : {"en_US.UTF-8", "de_DE.UTF-8", "C.UTF-8", "pt_PT.UTF-8"})
        QTest::newRow(system) << QString::fromLatin1(system);
}

// The report is Portuguese, its numbers, date and time too: the system's locale changes none.
void TestReportBatch::sameBytesUnderAnySystemLocale()
{
    QFETCH(QString, system);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANG"), system);
    env.insert(QStringLiteral("LC_ALL"), system);
    const Result r = BatchProcess::run(
        QStringList{QStringLiteral("relatorio"), kExample} + parameters() + description() +
            QStringList{"--ensaios", "3,1", "--data-hora", "2026-12-06T21:05:09"},
        env);
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, windowsReport({"3", "1"}, typedDescription(), exampleClock()));
}

void TestReportBatch::currentClock()
{
    const QDateTime before = QDateTime::currentDateTime();
    const Result r = batch(QStringList{kExample} + parameters() + QStringList{"--ensaios", "1"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(withoutClockLines(r.out),
             withoutClockLines(windowsReport({"1"}, ReportDescription(), before)));
    const QByteArray date = ReportText::dateText(before.date(), ptBR()).toUtf8();
    const QByteArray dayAfter = ReportText::dateText(before.date().addDays(1), ptBR()).toUtf8();
    QVERIFY(r.out.contains("\r\nData: " + date + "\r\n") ||
            r.out.contains("\r\nData: " + dayAfter + "\r\n"));
}

void TestReportBatch::writesOutputFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("relatorio.doc"));
    const QStringList args = QStringList{kExample} + parameters() +
                             QStringList{"--ensaios", "4", "--data-hora", "2026-12-06T21:05:09"};
    const Result toFile = batch(args + QStringList{"--saida", path});
    QCOMPARE(toFile.exitCode, 0);
    QVERIFY(toFile.out.isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), batch(args).out);
}

void TestReportBatch::failedOutputKeepsEarlierFile()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("pasta"));
    QVERIFY(QDir().mkdir(folder));
    const Result r = batch(QStringList{kExample} + parameters() +
                           QStringList{"--ensaios", "1", "--saida", folder});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.out.isEmpty());
    QVERIFY2(r.err.endsWith(QStringLiteral("Não foi possível salvar o relatório em %1: é uma "
                                           "pasta, não um arquivo.\n")
                                .arg(folder)),
             qPrintable(r.err));
    QVERIFY(QFileInfo(folder).isDir());
}

void TestReportBatch::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("message");

    const QStringList file{kExample};
    QTest::newRow("no --ensaios") << file + parameters() << 2 << QByteArray("--ensaios");
    QTest::newRow("no file") << parameters() + QStringList{"--ensaios", "1"} << 2
                             << QByteArray("Falta o arquivo");
    QTest::newRow("bad clock") << file + parameters() +
                                      QStringList{"--ensaios", "1", "--data-hora", "amanhã"}
                               << 2 << QByteArray("--data-hora");
    QTest::newRow("unknown option")
        << file + parameters() + QStringList{"--ensaios", "1", "--tratorr", "x"} << 2
        << QByteArray("--tratorr");
    QTest::newRow("run not in file")
        << file + parameters() + QStringList{"--ensaios", "1,9"} << 1 << QByteArray("9");
    QTest::newRow("missing file") << QStringList{QStringLiteral("/nao/existe.dat")} + parameters() +
                                         QStringList{"--ensaios", "1"}
                                  << 1 << QByteArray("abrir");
    QStringList noWidth = parameters();
    noWidth[7] = QString();
    QTest::newRow("empty width") << file + noWidth + QStringList{"--ensaios", "1"} << 2
                                 << QByteArray("--largura");
}

// Usage errors exit 2, input errors 1; a message on stderr and nothing on stdout.
void TestReportBatch::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QByteArray, message);
    const Result r = batch(arguments);
    QCOMPARE(r.exitCode, code);
    QVERIFY(r.out.isEmpty());
    QVERIFY(!r.err.trimmed().isEmpty());
    QVERIFY2(r.err.contains(QString::fromUtf8(message)), qPrintable(r.err));
}

void TestReportBatch::help()
{
    const Result r = batch({QStringLiteral("--help")});
    QCOMPARE(r.exitCode, 0);
    for (const char *option : {"--ensaios", "--trator", "--rotacao", "--marcha", "--implemento",
                               "--observacao", "--saida", "--data-hora", "--perimetrord"})
        QVERIFY2(r.out.contains(option), option);
    QVERIFY(r.out.contains("Uso: tarvek-batch relatorio"));
    QVERIFY(r.err.isEmpty());
}

QTEST_GUILESS_MAIN(TestReportBatch)
#include "tst_reportbatch.moc"
