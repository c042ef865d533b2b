// SPDX-License-Identifier: GPL-3.0-or-later
// The test report's PDF read back with poppler's tools and qpdf: every run's numbers as the
// results table prints them, the warnings, the analysis of variance, the bookmarks, the
// contents, the fonts, the page sizes, the same bytes every time and from tarvek-batch.

#include "analysis/analysiscommand.h"
#include "analysis/extraindices.h"
#include "analysis/qualitywarnings.h"
#include "analysis/resultcolumns.h"
#include "charts/plotterfiles.h"
#include "common/batchprocess.h"
#include "common/filebytes.h"
#include "common/sampleinputs.h"
#include "comparison/sessioncomparison.h"
#include "datalogger/datalogreader.h"
#include "datalogger/filefingerprint.h"
#include "datalogger/importcommand.h"
#include "datalogger/sessionfingerprint.h"
#include "model/runstretch.h"
#include "model/session.h"
#include "model/sessionfile.h"
#include "pdf/pdfreadback.h"
#include "testreport/testreport.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace tarvek;

namespace
{

const QLocale kPt(QLocale::Portuguese, QLocale::Brazil);
const QDateTime kWhen(QDate(2026, 12, 6), QTime(21, 5, 9));
const QString kExample = QStringLiteral(TARVEK_EXAMPLES "/ensaio-exemplo.dat");

void analyse(Session &s)
{
    s.commands.enable({Cmd::cmbcalcular, Cmd::cmbcalcularm});
    QList<int> entries;
    for (int i = 0; i < s.lstarquivos.size(); ++i)
        entries << i;
    const auto refused = AnalysisCommand::runEntries(s, sampleInputs(), kPt, entries);
    if (refused && !refused->done)
        qFatal("the sample runs were not analysed");
    s.lstboxgraficos = s.lstboxflags;
    s.graficos = qint16(s.lstboxgraficos.size());
}

// The example datalogger file, every run analysed under the sample conditions and in the
// chart list.
Session exampleSession()
{
    Session s;
    const ImportResult result = DatalogReader::readFile(kExample);
    if (!result.ok || !ImportCommand::apply(s, result, kExample))
        qFatal("the example file was not imported");
    SessionFingerprint::complete(s, FileFingerprint());
    analyse(s);
    return s;
}

// `count` runs of 10 records each, the mean force of run k 1000 + 10·k kgf and its mean speed
// k km/h; so short that each has a warning. Runs up to half of them "leve", the others
// "pesado".
Session designedSession(int count = 6)
{
    Session s;
    for (int run = 1; run <= count; ++run) {
        RunRow &r = s.table.row(run);
        r.nmostras = 10;
        r.somacol1 = 10;
        r.ultimacol1 = 1;
        r.somavel = 10 * (run % 7 + 1) / 3.6;
        r.somaforca = 10 * (1000.0 + 10 * run + (run % 3) * 7);
        r.somacomb = 10 * (20 + run % 4);
        r.somapot = 10 * (20.0 + run);
        r.somapulsosrtd = 800 + run;
        r.velmin = r.velmax = (run % 7 + 1) / 3.6;
        s.lstarquivos << QString::number(run);
        s.design.tratamento[size_t(run)] =
            run <= count / 2 ? QStringLiteral("leve") : QStringLiteral("pesado");
    }
    analyse(s);
    return s;
}

QByteArray pdfOf(const Session &s, TestReportOptions options = {})
{
    if (!options.dateTime.isValid())
        options.dateTime = kWhen;
    options.locale = kPt;
    QString error;
    const QByteArray pdf = TestReport::pdf(s, options, &error);
    if (pdf.isEmpty())
        qWarning("no PDF: %s", qPrintable(error));
    return pdf;
}

QString textOf(const QByteArray &pdf)
{
    return PdfReadBack::popplerTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout")}, pdf);
}

// A value as the results table shows it.
QString shown(const ResultColumn &column, const std::optional<double> &value)
{
    if (!value)
        return QStringLiteral("—");
    if (column.decimals == 0)
        return QString::number(qint64(*value));
    return kPt.toString(*value, 'f', column.decimals);
}

// The lines of the text from the heading line `from` (alone on its line) to the next line
// that is `to`.
QStringList linesBetween(const QString &text, const QString &from, const QString &to)
{
    QStringList lines;
    bool inside = false;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed == from)
            inside = true;
        else if (trimmed == to && inside)
            break;
        else if (inside)
            lines << line;
    }
    return lines;
}

QStringList words(const QString &line)
{
    return line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

} // namespace

class TestReportTest : public QObject
{
    Q_OBJECT

private slots:
    void runsAsTheResultsTablePrintsThem_data();
    void runsAsTheResultsTablePrintsThem();
    void wideTableInParts();
    void analysedStretches();
    void warningsRunByRun();
    void comparisonOfTreatments();
    void bookmarksAndContents();
    void sameBytesEveryTime();
    void fontsEmbeddedAndPagesA4();
    void longTableRepeatsItsHeader();
    void sectionsLeftOut();
    void batchGivesTheSameBytes();
    void batchWithoutDisplay();
    void batchWithDesign();
    void batchSameBytesWhateverTheHashSeed();
    void batchRefusals_data();
    void batchRefusals();
    void batchKeepsTheSessionsDataFile_data();
    void batchKeepsTheSessionsDataFile();
    void batchLendsNoHashToASessionSavedWithout();
    void standardInputHasNoSize();
};

void TestReportTest::runsAsTheResultsTablePrintsThem_data()
{
    QTest::addColumn<QList<QByteArray>>("columns");
    QTest::newRow("panel's indices") << QList<QByteArray>();
    QTest::newRow("chosen columns")
        << QList<QByteArray>{"ensaio", "nmostras", "forcamed", "tracaomed", "consumoespecifico"};
}

void TestReportTest::runsAsTheResultsTablePrintsThem()
{
    QFETCH(QList<QByteArray>, columns);
    Session s = exampleSession();
    s.extras.densidade = 0.84; // some additional indices computable, not all
    TestReportOptions options;
    options.columns = columns;
    const QString text = textOf(pdfOf(s, options));
    const QStringList lines = linesBetween(text, QStringLiteral("2 Resultados"),
                                           QStringLiteral("3 Verificação dos dados"));
    QVERIFY2(!lines.isEmpty(), qPrintable(text));
    const QList<QByteArray> names = columns.isEmpty() ? TestReport::defaultColumns() : columns;
    for (const QString &name : s.lstboxflags) {
        const int run = name.toInt();
        const RunRow &row = s.table.row(run);
        const ExtraIndices extra = ExtraIndices::of(row, s.extras);
        QStringList expected;
        for (const QByteArray &column : names) {
            const ResultColumn &c = ResultColumns::all().at(ResultColumns::indexOf(column));
            expected << shown(c, ResultColumns::value(c, {run, row, extra}));
        }
        bool found = false;
        for (const QString &line : lines) {
            const QStringList w = words(line);
            if (!w.isEmpty() && w.first() == name && w.size() == expected.size()) {
                QCOMPARE(w, expected);
                found = true;
            }
        }
        QVERIFY2(found,
                 qPrintable(QStringLiteral("run %1 not in:\n%2").arg(name, lines.join('\n'))));
    }
}

void TestReportTest::wideTableInParts()
{
    // Every column: wider than a landscape page, so printed in parts side by side, each with
    // the run's number first, no column cut off.
    Session s = exampleSession();
    TestReportOptions options;
    options.columns = TestReport::printableColumns();
    const QString text = textOf(pdfOf(s, options));
    const QStringList lines = linesBetween(text, QStringLiteral("2 Resultados"),
                                           QStringLiteral("3 Verificação dos dados"));
    for (const QString &name : s.lstboxflags) {
        const int run = name.toInt();
        const RunRow &row = s.table.row(run);
        const ExtraIndices extra = ExtraIndices::of(row, s.extras);
        QStringList printed;
        int parts = 0;
        for (const QString &line : lines) {
            const QStringList w = words(line);
            if (w.size() > 1 && w.first() == name) {
                printed << w.mid(1);
                ++parts;
            }
        }
        QStringList expected;
        for (const QByteArray &column : options.columns.mid(1)) {
            const ResultColumn &c = ResultColumns::all().at(ResultColumns::indexOf(column));
            expected << shown(c, ResultColumns::value(c, {run, row, extra}));
        }
        QVERIFY2(parts >= 2, qPrintable(QString::number(parts)));
        QCOMPARE(printed, expected);
    }
}

void TestReportTest::analysedStretches()
{
    Session s = exampleSession();
    RunStretch::setOnRow(s.table.row(2), RunStretch{5, 20});
    RunStretch::setOnRow(s.table.row(3), RunStretch{2.5});
    const QString text = textOf(pdfOf(s)).simplified();
    QVERIFY(text.contains(QStringLiteral("Trechos analisados")));
    QVERIFY(text.contains(QStringLiteral("2 ") + RunStretch{5, 20}.text(kPt)));
    QVERIFY(text.contains(QStringLiteral("3 ") + RunStretch{2.5}.text(kPt)));
    QVERIFY(!textOf(pdfOf(exampleSession())).contains(QStringLiteral("Trechos analisados")));
}

void TestReportTest::warningsRunByRun()
{
    const Session s = designedSession();
    // A run's warnings may go on over a page's foot.
    const QString text = textOf(pdfOf(s)).simplified().remove(
        QRegularExpression(QStringLiteral("Relatório de ensaio Página \\d+ de \\d+ ")));
    int warned = 0;
    for (const QString &name : s.lstboxflags) {
        const QStringList texts = QualityWarnings::texts(s.table.row(name.toInt()), kPt);
        if (texts.isEmpty())
            continue;
        ++warned;
        QString block = QStringLiteral("Ensaio ") + name;
        for (const QString &warning : texts)
            block += QStringLiteral(" • ") + warning;
        QVERIFY2(text.contains(block), qPrintable(block));
    }
    QVERIFY(warned > 0);
    QVERIFY(text.contains(QStringLiteral("%1 de %2 ensaios com avisos.").arg(warned).arg(6)));
}

void TestReportTest::comparisonOfTreatments()
{
    const Session s = designedSession(8);
    // The panel's indices, of which some cannot be compared here (the fuel per area).
    const QVector<IndexComparison> compared =
        SessionComparison::compare(s, SessionComparison::defaultIndices(), 0.05);
    const QByteArray pdf = pdfOf(s);
    QVERIFY(!pdf.isEmpty());
    const QString text = textOf(pdf);
    const QString flat = text.simplified();
    int analysed = 0;
    int refused = 0;
    for (const IndexComparison &index : compared) {
        const ResultColumn &c = ResultColumns::all().at(ResultColumns::indexOf(index.index));
        QVERIFY2(text.contains(c.header()), c.name);
        if (!index.result.ok()) {
            ++refused;
            QVERIFY2(flat.contains(QStringLiteral("Não analisado: ") + index.result.error),
                     qPrintable(index.result.error));
            continue;
        }
        ++analysed;
        for (const AnovaRow &row : index.result.anova) {
            QStringList expected{row.source, QString::number(row.df),
                                 kPt.toString(row.sumOfSquares, 'f', 4)};
            if (row.meanSquare)
                expected << kPt.toString(*row.meanSquare, 'f', 4);
            if (row.f)
                expected << kPt.toString(*row.f, 'f', 4);
            QVERIFY2(flat.contains(expected.join(QLatin1Char(' '))),
                     qPrintable(expected.join(QLatin1Char(' '))));
        }
        if (index.result.cv)
            QVERIFY(flat.contains(QStringLiteral("CV ") + kPt.toString(*index.result.cv, 'f', 2) +
                                  QStringLiteral(" %")));
        for (const TreatmentSummary &t : index.result.means)
            QVERIFY2(flat.contains(QStringLiteral("%1 %2 ").arg(t.treatment).arg(t.n) +
                                   kPt.toString(t.mean, 'f', std::max(2, c.decimals))),
                     qPrintable(t.treatment));
    }
    QVERIFY(analysed > 0);
    QVERIFY(refused > 0);
}

void TestReportTest::bookmarksAndContents()
{
    const QByteArray pdf = pdfOf(exampleSession());
    const QStringList outline = PdfReadBack::outline(pdf);
    const QString text = textOf(pdf);
    // The contents on the title page give each section's page, which its bookmark opens.
    const QStringList sections{
        QStringLiteral("1 Condições de ensaio"), QStringLiteral("2 Resultados"),
        QStringLiteral("3 Verificação dos dados"), QStringLiteral("4 Gráficos")};
    const QString titlePage = text.section(QLatin1Char('\f'), 0, 0);
    for (const QString &section : sections) {
        const QRegularExpression entry(QRegularExpression::escape(section) +
                                       QStringLiteral("\\s+(\\d+)\\n"));
        const QRegularExpressionMatch m = entry.match(titlePage);
        QVERIFY2(m.hasMatch(), qPrintable(section));
        const int page = m.captured(1).toInt();
        const QString bookmark = outline
                                     .filter(QRegularExpression(
                                         QStringLiteral("^") + QRegularExpression::escape(section) +
                                         QStringLiteral(" ")))
                                     .value(0);
        QVERIFY2(bookmark.contains(QStringLiteral("@%1:").arg(page - 1)),
                 qPrintable(bookmark + QLatin1Char(' ') + QString::number(page)));
        // The section's heading is on that page.
        QVERIFY(text.section(QLatin1Char('\f'), page - 1, page - 1).contains(section));
    }
    // Every chart kind under the charts' bookmark.
    for (int kind = 1; kind <= PlotterFiles::kKindCount; ++kind)
        QVERIFY2(!outline
                      .filter(QRegularExpression(
                          QStringLiteral("^  ") +
                          QRegularExpression::escape(PlotterFiles::legend(kind).title) +
                          QStringLiteral(" @")))
                      .isEmpty(),
                 qPrintable(outline.join('\n')));
    // One link per entry of the contents, on the title page.
    const QStringList links = PdfReadBack::links(pdf);
    QCOMPARE(links.size(), sections.size());
    for (const QString &link : links)
        QVERIFY(link.startsWith(QStringLiteral("0: ")));
    // Each chart's title and axis labels are text of the PDF.
    for (int kind = 1; kind <= PlotterFiles::kKindCount; ++kind) {
        const PlotterFiles::Legend legend = PlotterFiles::legend(kind);
        QVERIFY(text.contains(legend.title));
        for (const QString &series : legend.series)
            if (legend.series.size() > 1)
                QVERIFY(text.contains(series));
    }
    QVERIFY(text.contains(QStringLiteral("Ensaios")));
}

void TestReportTest::sameBytesEveryTime()
{
    const Session s = designedSession(8);
    const QByteArray first = pdfOf(s);
    QCOMPARE(pdfOf(s), first);
    // From SOURCE_DATE_EPOCH when no date is given: the header and the PDF's date alike.
    qputenv("SOURCE_DATE_EPOCH", "1790000000");
    TestReportOptions options;
    options.locale = kPt;
    const QByteArray epoch = TestReport::pdf(s, options);
    const QByteArray again = TestReport::pdf(s, options);
    qunsetenv("SOURCE_DATE_EPOCH");
    QCOMPARE(again, epoch);
    QVERIFY(epoch != first);
    const QDateTime when = QDateTime::fromSecsSinceEpoch(1790000000).toLocalTime();
    QVERIFY(PdfReadBack::info(epoch)
                .value(QStringLiteral("CreationDate"))
                .startsWith(QDateTime::fromSecsSinceEpoch(1790000000, Qt::UTC)
                                .toString(QStringLiteral("yyyy-MM-ddTHH:mm"))));
    QVERIFY(textOf(epoch).contains(QStringLiteral("Horário: ") +
                                   when.time().toString(QStringLiteral("HH:mm:ss"))));
}

void TestReportTest::fontsEmbeddedAndPagesA4()
{
    const QByteArray pdf = pdfOf(designedSession(8));
    const QStringList fonts =
        PdfReadBack::popplerTool(QStringLiteral("pdffonts"), {}, pdf).split(QLatin1Char('\n'));
    QVERIFY(fonts.size() > 2);
    const qsizetype emb = fonts.at(0).indexOf(QStringLiteral("emb"));
    int listed = 0;
    for (const QString &line : fonts.mid(2)) {
        if (line.trimmed().isEmpty())
            continue;
        ++listed;
        QVERIFY2(line.startsWith(QStringLiteral("LiberationSans")), qPrintable(line));
        QCOMPARE(line.mid(emb, 3), QStringLiteral("yes"));
    }
    QVERIFY(listed >= 2);
    // A4 throughout; the wide results table on landscape pages, the rest portrait.
    const QString sizes = PdfReadBack::popplerTool(
        QStringLiteral("pdfinfo"),
        {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("999")},
        pdf);
    const QStringList text = textOf(pdf).split(QLatin1Char('\f'));
    const QRegularExpression size(
        QStringLiteral("Page +(\\d+) size: +([0-9.]+) x ([0-9.]+) pts \\(A4\\)"));
    int pages = 0;
    QRegularExpressionMatchIterator it = size.globalMatch(sizes);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const int page = m.captured(1).toInt();
        const bool landscape = m.captured(2).toDouble() > m.captured(3).toDouble();
        const bool results = text.value(page - 1).contains(QStringLiteral("2 Resultados\n"));
        if (results)
            QVERIFY2(landscape, qPrintable(QString::number(page)));
        if (page == 1 || text.value(page - 1).contains(QStringLiteral("Gráficos")))
            QVERIFY(!landscape);
        ++pages;
    }
    QVERIFY2(pages > 3, qPrintable(sizes));
}

void TestReportTest::longTableRepeatsItsHeader()
{
    const int count = 300;
    const QString text = textOf(pdfOf(designedSession(count)));
    const QStringList pages = text.split(QLatin1Char('\f'));
    QSet<QString> seen;
    int tablePages = 0;
    for (const QString &page : pages) {
        if (!page.contains(QStringLiteral("Potência")) || page.contains(QStringLiteral("Sumário")))
            continue;
        bool rows = false;
        for (const QString &line : linesBetween(QStringLiteral("X\n") + page, QStringLiteral("X"),
                                                QStringLiteral("3 Verificação dos dados"))) {
            const QStringList w = words(line);
            if (w.size() == TestReport::defaultColumns().size() && w.first().toInt() > 0) {
                seen.insert(w.first());
                rows = true;
            }
        }
        if (!rows)
            continue;
        ++tablePages;
        // Every page of the table starts with its header.
        QVERIFY(page.contains(QStringLiteral("Ensaio")));
        QVERIFY(page.contains(QStringLiteral("Velocidade")));
    }
    QVERIFY(tablePages > 3);
    QCOMPARE(seen.size(), count);
}

void TestReportTest::sectionsLeftOut()
{
    TestReportOptions options;
    options.sections = TestReportOptions::Results | TestReportOptions::Checks;
    const QByteArray pdf = pdfOf(designedSession(), options);
    const QString text = textOf(pdf);
    QVERIFY(!text.contains(QStringLiteral("Sumário")));
    QVERIFY(!text.contains(QStringLiteral("Comparação de tratamentos")));
    QVERIFY(!text.contains(QStringLiteral("Capacidade de campo efetiva\n")));
    // The wide table's landscape page is the first: no empty portrait page before it.
    QVERIFY2(text.section(QLatin1Char('\f'), 0, 0).contains(QStringLiteral("1 Resultados")),
             qPrintable(text.left(400)));
    QVERIFY(text.contains(QStringLiteral("2 Verificação dos dados")));
    // Without a design there is no comparison to print.
    QVERIFY(!textOf(pdfOf(exampleSession())).contains(QStringLiteral("Comparação")));
}

void TestReportTest::batchGivesTheSameBytes()
{
    QTemporaryDir dir;
    const QString session = dir.filePath(QStringLiteral("s.tarvek"));
    Session made = designedSession(8);
    QVERIFY(SessionFile::write(session, made));
    Session read;
    QVERIFY(SessionFile::read(session, &read, nullptr, SessionFile::ReportText::Leave));
    const QString out = dir.filePath(QStringLiteral("r.pdf"));
    const BatchProcess::Result r = BatchProcess::run(
        {QStringLiteral("pdf"), QStringLiteral("--sessao"), session, QStringLiteral("--data-hora"),
         QStringLiteral("2026-12-06T21:05:09"), QStringLiteral("--saida"), out});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), pdfOf(read));

    // From the datalogger file the same as the session the same steps make.
    const QStringList parameters{QStringLiteral("--perimetrord"), QStringLiteral("3,2"),
                                 QStringLiteral("--perimetrort"), QStringLiteral("4,1"),
                                 QStringLiteral("--comprimento"), QStringLiteral("50"),
                                 QStringLiteral("--largura"),     QStringLiteral("3"),
                                 QStringLiteral("--eficiencia"),  QStringLiteral("80"),
                                 QStringLiteral("--frequencia"),  QStringLiteral("5")};
    const BatchProcess::Result fromData = BatchProcess::run(
        QStringList{QStringLiteral("pdf"), kExample} + parameters +
        QStringList{QStringLiteral("--ensaios"), QStringLiteral("1,2,3,4"),
                    QStringLiteral("--data-hora"), QStringLiteral("2026-12-06T21:05:09"),
                    QStringLiteral("--saida"), QStringLiteral("-")});
    QVERIFY2(fromData.exitCode == 0, qPrintable(fromData.err));
    QCOMPARE(fromData.out, pdfOf(exampleSession()));
}

void TestReportTest::batchWithoutDisplay()
{
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    const QString out = dir.filePath(QStringLiteral("r.pdf"));
    const BatchProcess::Result r = BatchProcess::run(
        {QStringLiteral("pdf"), kExample, QStringLiteral("--perimetrord"), QStringLiteral("3,2"),
         QStringLiteral("--perimetrort"), QStringLiteral("4,1"), QStringLiteral("--comprimento"),
         QStringLiteral("50"), QStringLiteral("--largura"), QStringLiteral("3"),
         QStringLiteral("--eficiencia"), QStringLiteral("80"), QStringLiteral("--frequencia"),
         QStringLiteral("5"), QStringLiteral("--ensaios"), QStringLiteral("2"),
         QStringLiteral("--saida"), out},
        env);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY(QFileInfo(out).size() > 1000);
    // Only the import's summary on stderr, none of the platform's notes (no runtime folder).
    QCOMPARE(r.err, QStringLiteral("674 registros importados de 4 ensaios.\n"));
}

void TestReportTest::batchWithDesign()
{
    QTemporaryDir dir;
    const QString designPath = dir.filePath(QStringLiteral("d.csv"));
    const auto writeDesign = [&](const QByteArray &bytes) {
        QFile f(designPath);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    QVERIFY(writeDesign("ensaio;tratamento\n1;A\n2;A\n3;B\n4;B\n"));
    const QStringList arguments{QStringLiteral("pdf"),
                                kExample,
                                QStringLiteral("--perimetrord"),
                                QStringLiteral("3,2"),
                                QStringLiteral("--perimetrort"),
                                QStringLiteral("4,1"),
                                QStringLiteral("--comprimento"),
                                QStringLiteral("50"),
                                QStringLiteral("--largura"),
                                QStringLiteral("3"),
                                QStringLiteral("--eficiencia"),
                                QStringLiteral("80"),
                                QStringLiteral("--frequencia"),
                                QStringLiteral("5"),
                                QStringLiteral("--ensaios"),
                                QStringLiteral("1,2,3,4"),
                                QStringLiteral("--delineamento"),
                                designPath,
                                QStringLiteral("--indices"),
                                QStringLiteral("forcamed,velmed"),
                                QStringLiteral("--data-hora"),
                                QStringLiteral("2026-12-06T21:05:09"),
                                QStringLiteral("--saida"),
                                QStringLiteral("-")};
    const BatchProcess::Result r = BatchProcess::run(arguments);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // The same as the session with that design.
    Session s = exampleSession();
    for (int run = 1; run <= 4; ++run)
        s.design.tratamento[size_t(run)] = run <= 2 ? QStringLiteral("A") : QStringLiteral("B");
    TestReportOptions options;
    options.indices = {"forcamed", "velmed"};
    QCOMPARE(r.out, pdfOf(s, options));
    const QString text = textOf(r.out);
    QVERIFY(text.contains(QStringLiteral("4 Comparação de tratamentos")));
    QVERIFY(text.contains(QStringLiteral("Força média (kgf)")));

    // A run of the design that was not analysed.
    QVERIFY(writeDesign("ensaio,tratamento\n1,A\n2,A\n3,B\n9,B\n"));
    const BatchProcess::Result refused = BatchProcess::run(arguments);
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.contains(QStringLiteral("linha 5: o ensaio 9 não está entre os ensaios "
                                                 "analisados")),
             qPrintable(refused.err));
    QVERIFY(refused.out.isEmpty());
}

void TestReportTest::batchSameBytesWhateverTheHashSeed()
{
    // Qt's hashes are seeded at random in each process (which once showed in the fonts' names
    // about every other run); the PDF must not show it.
    QSet<QByteArray> outputs;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_HASH_SEED"));
    for (int time = 0; time < 8; ++time) {
        const BatchProcess::Result r = BatchProcess::run(
            {QStringLiteral("pdf"),           kExample,
             QStringLiteral("--perimetrord"), QStringLiteral("3,2"),
             QStringLiteral("--perimetrort"), QStringLiteral("4,1"),
             QStringLiteral("--comprimento"), QStringLiteral("50"),
             QStringLiteral("--largura"),     QStringLiteral("3"),
             QStringLiteral("--eficiencia"),  QStringLiteral("80"),
             QStringLiteral("--frequencia"),  QStringLiteral("5"),
             QStringLiteral("--ensaios"),     QStringLiteral("1,3"),
             QStringLiteral("--data-hora"),   QStringLiteral("2026-12-06T21:05:09"),
             QStringLiteral("--saida"),       QStringLiteral("-")},
            env);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        outputs.insert(r.out);
    }
    QCOMPARE(outputs.size(), 1);
}

void TestReportTest::batchRefusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    const QStringList base{QStringLiteral("pdf"),           kExample,
                           QStringLiteral("--perimetrord"), QStringLiteral("3,2"),
                           QStringLiteral("--perimetrort"), QStringLiteral("4,1"),
                           QStringLiteral("--comprimento"), QStringLiteral("50"),
                           QStringLiteral("--largura"),     QStringLiteral("3"),
                           QStringLiteral("--eficiencia"),  QStringLiteral("80"),
                           QStringLiteral("--frequencia"),  QStringLiteral("5")};
    QTest::newRow("no output") << (base +
                                   QStringList{QStringLiteral("--ensaios"), QStringLiteral("1")})
                               << 2 << QStringLiteral("--saida");
    QTest::newRow("no runs") << (base + QStringList{QStringLiteral("--saida"),
                                                    QStringLiteral("/dev/null")})
                             << 2 << QStringLiteral("--ensaios");
    QTest::newRow("unknown column")
        << (base + QStringList{QStringLiteral("--ensaios"), QStringLiteral("1"),
                               QStringLiteral("--colunas"), QStringLiteral("ensaio,nada"),
                               QStringLiteral("--saida"), QStringLiteral("/dev/null")})
        << 2 << QStringLiteral("\"nada\"");
    QTest::newRow("unknown index")
        << (base + QStringList{QStringLiteral("--ensaios"), QStringLiteral("1"),
                               QStringLiteral("--indices"), QStringLiteral("avisos"),
                               QStringLiteral("--saida"), QStringLiteral("/dev/null")})
        << 2 << QStringLiteral("\"avisos\"");
    QTest::newRow("bad date")
        << (base + QStringList{QStringLiteral("--ensaios"), QStringLiteral("1"),
                               QStringLiteral("--data-hora"), QStringLiteral("2026-02-30T10:00:00"),
                               QStringLiteral("--saida"), QStringLiteral("/dev/null")})
        << 2 << QStringLiteral("--data-hora");
    QTest::newRow("output is the input")
        << (base + QStringList{QStringLiteral("--ensaios"), QStringLiteral("1"),
                               QStringLiteral("--saida"), kExample})
        << 1 << QString();
    QTest::newRow("full disk") << (base + QStringList{QStringLiteral("--ensaios"),
                                                      QStringLiteral("1"),
                                                      QStringLiteral("--saida"),
                                                      QStringLiteral("/dev/full")})
                               << 1 << QStringLiteral("/dev/full");
    QTest::newRow("session beside parameters")
        << QStringList{QStringLiteral("pdf"),      QStringLiteral("--sessao"),
                       QStringLiteral("x.tarvek"), QStringLiteral("--largura"),
                       QStringLiteral("3"),        QStringLiteral("--saida"),
                       QStringLiteral("/dev/null")}
        << 2 << QStringLiteral("--largura");
}

void TestReportTest::batchRefusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const QByteArray before = [] {
        QFile f(kExample);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const BatchProcess::Result r = BatchProcess::run(arguments);
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QFile f(kExample);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
}

void TestReportTest::batchKeepsTheSessionsDataFile_data()
{
    QTest::addColumn<QString>("output");
    QTest::newRow("its name") << QStringLiteral("d.dat");
    QTest::newRow("another way") << QStringLiteral("sub/../d.dat");
    QTest::newRow("a symbolic link") << QStringLiteral("atalho.dat");
    QTest::newRow("a hard link") << QStringLiteral("duro.dat");
}

// pdf --sessao reads the datalogger file the session names (its SHA-256): --saida over it is
// refused as over the session itself, and the trial's raw data stays as it was.
void TestReportTest::batchKeepsTheSessionsDataFile()
{
    QFETCH(QString, output);
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("d.dat"));
    QVERIFY(QFile::copy(kExample, data));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    QVERIFY(QFile::link(data, dir.filePath(QStringLiteral("atalho.dat"))));
    QVERIFY(::link(QFile::encodeName(data).constData(),
                   QFile::encodeName(dir.filePath(QStringLiteral("duro.dat"))).constData()) == 0);
    const QString session = dir.filePath(QStringLiteral("s.tarvek"));
    const BatchProcess::Result saved = BatchProcess::run(
        {QStringLiteral("analisar"), data, QStringLiteral("--perimetrord"), QStringLiteral("3,2"),
         QStringLiteral("--perimetrort"), QStringLiteral("4,1"), QStringLiteral("--comprimento"),
         QStringLiteral("50"), QStringLiteral("--largura"), QStringLiteral("3"),
         QStringLiteral("--eficiencia"), QStringLiteral("80"), QStringLiteral("--frequencia"),
         QStringLiteral("5"), QStringLiteral("--ensaios"), QStringLiteral("1,2,3"),
         QStringLiteral("--gravar-sessao"), session});
    QVERIFY2(saved.exitCode == 0, qPrintable(saved.err));
    const QByteArray before = FileBytes::readAll(data);
    const QString target = dir.filePath(output);
    const BatchProcess::Result r = BatchProcess::run(
        {QStringLiteral("pdf"), QStringLiteral("--sessao"), session, QStringLiteral("--regressao"),
         QStringLiteral("velmed,forcamed"), QStringLiteral("--saida"), target});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err, QStringLiteral("tarvek-batch: %1 é o próprio arquivo de dados (%2); escolha "
                                   "outro arquivo de saída.\n")
                        .arg(target, data));
    QCOMPARE(FileBytes::readAll(data), before);
    // Another name beside it is written.
    const BatchProcess::Result apart =
        BatchProcess::run({QStringLiteral("pdf"), QStringLiteral("--sessao"), session,
                           QStringLiteral("--saida"), dir.filePath(QStringLiteral("r.pdf"))});
    QVERIFY2(apart.exitCode == 0, qPrintable(apart.err));
    QVERIFY(FileBytes::readAll(dir.filePath(QStringLiteral("r.pdf"))).startsWith("%PDF-"));
    QCOMPARE(FileBytes::readAll(data), before);
}

// A session saved without the SHA-256 (its file had changed since the import) tells the size
// alone: the report of it prints none, not the hash of whatever file has that size now.
void TestReportTest::batchLendsNoHashToASessionSavedWithout()
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("d.dat"));
    QVERIFY(QFile::copy(kExample, data));
    Session s = exampleSession();
    s.importedFile = data;
    s.importedFileSize = QFileInfo(data).size();
    s.importedFileSha256.clear();
    const QString session = dir.filePath(QStringLiteral("s.tarvek"));
    QVERIFY(SessionFile::write(session, s));
    // The next trial written over the file, to the same size.
    QByteArray rewritten = FileBytes::readAll(data);
    rewritten[rewritten.size() / 2] = rewritten.at(rewritten.size() / 2) == '1' ? '2' : '1';
    QFile::remove(data);
    FileBytes::writeFile(data, rewritten);
    const QByteArray hash = QCryptographicHash::hash(rewritten, QCryptographicHash::Sha256).toHex();

    const BatchProcess::Result r =
        BatchProcess::run({QStringLiteral("pdf"), QStringLiteral("--sessao"), session,
                           QStringLiteral("--saida"), QStringLiteral("-")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QString text = textOf(r.out);
    QVERIFY2(!text.contains(QString::fromLatin1(hash)), qPrintable(text.left(2000)));
    QVERIFY(QRegularExpression(QStringLiteral("SHA-256 +—")).match(text).hasMatch());
}

// The data read from standard input, through "-" or /dev/stdin: the title page gives neither
// its size nor its hash, rather than "0 bytes".
void TestReportTest::standardInputHasNoSize()
{
    for (const QString &input : {QStringLiteral("-"), QStringLiteral("/dev/stdin")}) {
        const BatchProcess::Result r = BatchProcess::runRedirected(
            {QStringLiteral("pdf"), input, QStringLiteral("--perimetrord"), QStringLiteral("3,2"),
             QStringLiteral("--perimetrort"), QStringLiteral("4,1"),
             QStringLiteral("--comprimento"), QStringLiteral("50"), QStringLiteral("--largura"),
             QStringLiteral("3"), QStringLiteral("--eficiencia"), QStringLiteral("80"),
             QStringLiteral("--frequencia"), QStringLiteral("5"), QStringLiteral("--ensaios"),
             QStringLiteral("1"), QStringLiteral("--saida"), QStringLiteral("-")},
            kExample, QString());
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QString text = textOf(r.out);
        QVERIFY2(QRegularExpression(QStringLiteral("Tamanho +—\\n")).match(text).hasMatch(),
                 qPrintable(text.left(1500)));
        QVERIFY(QRegularExpression(QStringLiteral("SHA-256 +—\\n")).match(text).hasMatch());
    }
}

QTEST_MAIN(TestReportTest)
#include "tst_testreport.moc"
