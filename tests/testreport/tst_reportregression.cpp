// SPDX-License-Identifier: GPL-3.0-or-later
// The regression chosen for the test report, read back with poppler's tools and qpdf: the
// equation and R² of a fit known from elsewhere, the chart's title and labels drawn as text
// over vector graphics, its bookmark, the reason where no fit can be made, and tarvek-batch
// pdf --regressao giving the same bytes as the session that holds the choice.

#include "analysis/analysiscommand.h"
#include "common/batchprocess.h"
#include "common/reportsession.h"
#include "common/sampleinputs.h"
#include "model/session.h"
#include "model/sessionfile.h"
#include "pdf/pdfreadback.h"
#include "testreport/scatterchart.h"
#include "testreport/testreport.h"

#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <vector>

using namespace tarvek;

namespace
{

const QLocale kPt(QLocale::Portuguese, QLocale::Brazil);
const QString kWhenText = QStringLiteral("2026-12-06T21:05:09");

// R's datasets::cars: speed (mph) and stopping distance (ft) of 50 cars (Ezekiel 1930), here
// the mean speed (km/h) and the mean force (kgf) of runs 1 to 50.
const std::vector<double> kSpeed = {4,  4,  7,  7,  8,  9,  10, 10, 10, 11, 11, 12, 12,
                                    12, 12, 13, 13, 13, 13, 14, 14, 14, 14, 15, 15, 15,
                                    16, 16, 17, 17, 17, 18, 18, 18, 18, 19, 19, 19, 20,
                                    20, 20, 20, 20, 22, 23, 24, 24, 24, 24, 25};
const std::vector<double> kDistance = {2,  10, 4,  22, 16, 10, 18, 26, 34, 17,  28, 14, 20,
                                       24, 28, 26, 34, 34, 46, 26, 36, 60, 80,  20, 26, 54,
                                       32, 40, 32, 40, 50, 42, 56, 76, 84, 36,  46, 68, 32,
                                       48, 52, 56, 64, 66, 54, 70, 92, 93, 120, 85};

// The first `count` cars as analysed runs of ten records each; no design.
Session carsSession(size_t count = kSpeed.size())
{
    Session s;
    QList<int> entries;
    for (size_t i = 0; i < count; ++i) {
        const int run = int(i) + 1;
        RunRow &r = s.table.row(run);
        r.nmostras = 10;
        r.somacol1 = 10;
        r.ultimacol1 = 1;
        r.somavel = 10 * kSpeed[i] / 3.6;
        r.somaforca = 10 * kDistance[i];
        r.somacomb = 10 * 20.0;
        r.somapot = 10 * 20.0;
        r.somapulsosrtd = 800;
        r.velmin = r.velmax = kSpeed[i] / 3.6;
        s.lstarquivos << QString::number(run);
        entries << int(i);
    }
    s.commands.enable({Cmd::cmbcalcular, Cmd::cmbcalcularm});
    const auto refused = AnalysisCommand::runEntries(s, sampleInputs(), kPt, entries);
    if (refused && !refused->done)
        qFatal("the runs were not analysed");
    return s;
}

QString textOf(const QByteArray &pdf)
{
    return PdfReadBack::popplerTool(QStringLiteral("pdftotext"), {}, pdf);
}

// The page of `text` (pages parted by form feeds) holding `needle`, -1 for none.
int pageWith(const QString &text, const QString &needle)
{
    const QStringList pages = text.split(QLatin1Char('\f'));
    for (int i = 0; i < pages.size(); ++i) {
        if (pages.at(i).contains(needle))
            return i;
    }
    return -1;
}

} // namespace

class TestReportRegression : public QObject
{
    Q_OBJECT

private slots:
    void knownFit_data();
    void knownFit();
    void noFitSaysWhy_data();
    void noFitSaysWhy();
    void withoutAChoiceNothingOfIt();
    void extremeValuesReadable_data();
    void extremeValuesReadable();
    void curveOverThePoints();
    void spanPastTheLargestDouble();
    void batchChoosesIt();
    void batchRefusals_data();
    void batchRefusals();
};

// R 4.2 over the cars: lm(dist ~ speed) and lm(dist ~ speed + I(speed^2)), the coefficients to
// four significant digits as the comparison window writes them.
void TestReportRegression::knownFit_data()
{
    QTest::addColumn<int>("degree");
    QTest::addColumn<QString>("equation");
    QTest::addColumn<QString>("rSquared");
    QTest::addColumn<QString>("kind");
    QTest::newRow("line") << 1 << QStringLiteral("y = \u221217,58 + 3,932\u00b7x")
                          << QStringLiteral("0,6511") << QStringLiteral("Reta (grau 1)");
    QTest::newRow("parabola") << 2
                              << QStringLiteral("y = 2,470 + 0,9133\u00b7x + 0,09996\u00b7x\u00b2")
                              << QStringLiteral("0,6673") << QStringLiteral("Parábola (grau 2)");
}

void TestReportRegression::knownFit()
{
    QFETCH(int, degree);
    QFETCH(QString, equation);
    QFETCH(QString, rSquared);
    QFETCH(QString, kind);
    Session s = carsSession();
    s.regressao = RegressionChoice{"velmed", "forcamed", degree};
    const QByteArray pdf = ReportSession::pdf(s);
    QVERIFY(pdf.startsWith("%PDF-"));
    const QString text = textOf(pdf);

    // A comparison section with no design, and the regression in it.
    const QString heading = QStringLiteral("Regressão: Força média × Velocidade média");
    const int page = pageWith(text, heading);
    QVERIFY2(page > 0, qPrintable(text));
    const QString onPage = text.split(QLatin1Char('\f')).at(page);
    QVERIFY(onPage.contains(QStringLiteral("4 Comparação de tratamentos")));
    QVERIFY(onPage.contains(
        QStringLiteral("A sessão não tem delineamento: nenhum tratamento comparado.")));
    QVERIFY(onPage.contains(kind));
    // The chart's title and axis labels.
    QVERIFY(onPage.contains(QStringLiteral("\nForça média × Velocidade média\n")));
    QVERIFY(onPage.contains(QStringLiteral("\nVelocidade média (km/h)\n")));
    QVERIFY(onPage.contains(QStringLiteral("\nForça média (kgf)\n")));
    // The equation, R² and n as printed, each on the line of its label.
    const QString layout = PdfReadBack::popplerTool(
        QStringLiteral("pdftotext"),
        {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page + 1),
         QStringLiteral("-l"), QString::number(page + 1)},
        pdf);
    const auto line = [&layout](const QString &label) {
        for (const QString &l : layout.split(QLatin1Char('\n'))) {
            if (l.trimmed().startsWith(label + QLatin1Char(' ')))
                return l.trimmed().mid(label.size()).trimmed();
        }
        return QString();
    };
    QCOMPARE(line(QStringLiteral("Equação")), equation);
    QCOMPARE(line(QStringLiteral("R²")), rSquared);
    QCOMPARE(line(QStringLiteral("Ensaios (n)")), QStringLiteral("50"));

    // Its bookmark under the section's, on its page.
    const QStringList outline = PdfReadBack::outline(pdf);
    const QStringList marks = outline.filter(QStringLiteral("  ") + heading + QStringLiteral(" @"));
    QCOMPARE(marks.size(), 1);
    QVERIFY2(marks.first().contains(QStringLiteral("@%1:").arg(page)), qPrintable(marks.first()));

    // Drawn, not pasted as a picture.
    const QString images =
        PdfReadBack::popplerTool(QStringLiteral("pdfimages"), {QStringLiteral("-list")}, pdf);
    QCOMPARE(images.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 2); // the header

    // Same bytes twice.
    QCOMPARE(ReportSession::pdf(s), pdf);
}

void TestReportRegression::noFitSaysWhy_data()
{
    QTest::addColumn<int>("runs");
    QTest::addColumn<QByteArray>("y");
    QTest::addColumn<int>("degree");
    QTest::addColumn<QString>("reason");
    QTest::newRow("too few points")
        << 2 << QByteArray("forcamed") << 1
        << QStringLiteral("Sem ajuste: a regressão de grau 1 precisa de 3 pontos (há 2)");
    QTest::newRow("too few for a parabola")
        << 3 << QByteArray("forcamed") << 2
        << QStringLiteral("Sem ajuste: a regressão de grau 2 precisa de 4 pontos (há 3)");
    QTest::newRow("y constant") << 10 << QByteArray("tempoensaio") << 1
                                << QStringLiteral("Sem ajuste: y é constante");
}

void TestReportRegression::noFitSaysWhy()
{
    QFETCH(int, runs);
    QFETCH(QByteArray, y);
    QFETCH(int, degree);
    QFETCH(QString, reason);
    Session s = carsSession(size_t(runs));
    s.regressao = RegressionChoice{"velmed", y, degree};
    const QByteArray pdf = ReportSession::pdf(s);
    QVERIFY(pdf.startsWith("%PDF-"));
    const QString text = textOf(pdf);
    QVERIFY2(text.contains(reason), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("Equação")));
    QVERIFY(!text.contains(QStringLiteral("R²")));
}

void TestReportRegression::extremeValuesReadable_data()
{
    QTest::addColumn<double>("scale"); // of the sum of speeds, a column the scatter takes
    QTest::addColumn<bool>("onX");
    QTest::newRow("near the largest double, on x") << 1e298 << true;
    QTest::newRow("near the smallest double, on y") << 1e-300 << false;
}

// From -1e308 to 1e308 no axis can be drawn (its span is past the largest double): no chart,
// rather than an empty frame without its points; the fit, which centres x, is printed.
void TestReportRegression::spanPastTheLargestDouble()
{
    Session s = carsSession(10);
    for (int run = 1; run <= 10; ++run)
        s.table.row(run).somavel = (run % 2 ? 1 : -1) * 1.7e308;
    s.regressao = RegressionChoice{"somavel", "forcamed", 1};
    const QString text = textOf(ReportSession::pdf(s));
    const int page = pageWith(text, QStringLiteral("Regressão: "));
    QVERIFY(page >= 0);
    const QString shown = text.split(QLatin1Char('\f')).at(page);
    QVERIFY2(shown.contains(QStringLiteral("Equação")), qPrintable(shown));
    QVERIFY2(!shown.contains(QStringLiteral("\nForça média (kgf)\n")), qPrintable(shown));
}

// Values far from one are drawn and fitted all the same: the axes' numbers and the equation
// in powers of ten, not hundreds of digits across the page nor rows of zeros.
void TestReportRegression::extremeValuesReadable()
{
    QFETCH(double, scale);
    QFETCH(bool, onX);
    Session s = carsSession();
    for (int run = 1; run <= int(kSpeed.size()); ++run)
        s.table.row(run).somavel *= scale;
    s.regressao = onX ? RegressionChoice{"somavel", "forcamed", 1}
                      : RegressionChoice{"forcamed", "somavel", 1};
    const QString text = textOf(ReportSession::pdf(s));
    const int page = pageWith(text, QStringLiteral("Regressão: "));
    QVERIFY(page >= 0);
    const QString shown = text.split(QLatin1Char('\f')).at(page);
    QVERIFY2(!shown.contains(QRegularExpression(QStringLiteral("\\d{16}"))), qPrintable(shown));
    QVERIFY2(!shown.contains(QStringLiteral("0,000000")), qPrintable(shown));
    // Each number of the axis and the equation's slope.
    QVERIFY2(shown.count(QStringLiteral("\u00b710")) >= 4, qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("Equação")), qPrintable(shown));
    QVERIFY(!shown.contains(QStringLiteral("Sem ajuste")));
}

// Thousands of runs cover the plot with their points: the fitted curve is drawn over them, as
// the comparison window draws it, not hidden under them.
void TestReportRegression::curveOverThePoints()
{
    ScatterChart chart;
    for (int i = 0; i < 400; ++i) {
        chart.xs.push_back(i);
        chart.ys.push_back(2.0 * i);
    }
    chart.fit = Regression::fit(chart.xs, chart.ys, 1);
    QVERIFY(chart.fit.ok());
    QImage image(800, 500, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        ScatterChartPainter::paint(painter, QRectF(0, 0, 800, 500), 1.0, chart, QFont(), kPt);
    }
    const QColor curve(0xc0, 0x50, 0x4d);
    int curvePixels = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - curve.red()) < 40 && std::abs(c.green() - curve.green()) < 40 &&
                std::abs(c.blue() - curve.blue()) < 40)
                ++curvePixels;
        }
    }
    // The line across the plot, some 700 pixels long.
    QVERIFY2(curvePixels > 500, qPrintable(QString::number(curvePixels)));
}

// A session without a choice and without a design has no comparison section at all.
void TestReportRegression::withoutAChoiceNothingOfIt()
{
    Session s = carsSession(5);
    const QString text = textOf(ReportSession::pdf(s));
    QVERIFY(!text.contains(QStringLiteral("Comparação de tratamentos")));
    QVERIFY(!text.contains(QStringLiteral("Regressão")));
    TestReportOptions noComparison = ReportSession::options();
    noComparison.sections &= ~TestReportOptions::Comparison;
    s.regressao = RegressionChoice{"velmed", "forcamed", 1};
    QVERIFY(!textOf(ReportSession::pdf(s, noComparison)).contains(QStringLiteral("Regressão")));
}

// --regressao gives the PDF of the session with that choice, over a session's own choice too.
void TestReportRegression::batchChoosesIt()
{
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("s.tarvek"));
    const QString chosen = dir.filePath(QStringLiteral("c.tarvek"));
    Session s = carsSession();
    QVERIFY(SessionFile::write(plain, s));
    s.regressao = RegressionChoice{"forcamed", "velmed", 1};
    QVERIFY(SessionFile::write(chosen, s));
    Session read;
    QVERIFY(SessionFile::read(plain, &read, nullptr, SessionFile::ReportText::Leave));
    const auto batch = [&](const QString &session, const QStringList &extra) {
        const BatchProcess::Result r =
            BatchProcess::run(QStringList{QStringLiteral("pdf"), QStringLiteral("--sessao"),
                                          session, QStringLiteral("--data-hora"), kWhenText,
                                          QStringLiteral("--saida"), QStringLiteral("-")} +
                              extra);
        if (r.exitCode != 0)
            qWarning("tarvek-batch pdf: %s", qPrintable(r.err));
        return r.out;
    };
    // The session's own choice.
    Session withChoice = read;
    withChoice.regressao = RegressionChoice{"forcamed", "velmed", 1};
    const QByteArray own = batch(chosen, {});
    QCOMPARE(own, ReportSession::pdf(withChoice));
    QVERIFY(textOf(own).contains(QStringLiteral("Regressão: Velocidade média × Força média")));
    // Chosen on the command line, the degree 1 unless given.
    for (const QString &session : {plain, chosen}) {
        withChoice.regressao = RegressionChoice{"velmed", "forcamed", 2};
        QCOMPARE(
            batch(session, {QStringLiteral("--regressao"), QStringLiteral("velmed,forcamed,2")}),
            ReportSession::pdf(withChoice));
        withChoice.regressao = RegressionChoice{"velmed", "forcamed", 1};
        QCOMPARE(batch(session, {QStringLiteral("--regressao"), QStringLiteral("velmed,forcamed")}),
                 ReportSession::pdf(withChoice));
    }
    // Without a choice, the PDF of the session as it is.
    QCOMPARE(batch(plain, {}), ReportSession::pdf(read));
}

void TestReportRegression::batchRefusals_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown x") << "velocidade,forcamed"
                               << "Nome desconhecido em --regressao: \"velocidade\".";
    QTest::newRow("unknown y") << "velmed,avisos"
                               << "Nome desconhecido em --regressao: \"avisos\".";
    QTest::newRow("the run") << "ensaio,forcamed"
                             << "Nome desconhecido em --regressao: \"ensaio\".";
    QTest::newRow("degree 3") << "velmed,forcamed,3"
                              << "O grau de --regressao deve ser 1 ou 2, não \"3\".";
    QTest::newRow("degree not a number") << "velmed,forcamed,reta"
                                         << "O grau de --regressao deve ser 1 ou 2, não \"reta\".";
    QTest::newRow("one column") << "velmed"
                                << "--regressao deve ser X,Y ou X,Y,GRAU, não \"velmed\".";
    QTest::newRow("four parts")
        << "velmed,forcamed,1,2"
        << "--regressao deve ser X,Y ou X,Y,GRAU, não \"velmed,forcamed,1,2\".";
}

void TestReportRegression::batchRefusals()
{
    QFETCH(QString, value);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString session = dir.filePath(QStringLiteral("s.tarvek"));
    Session s = carsSession(5);
    QVERIFY(SessionFile::write(session, s));
    const QString out = dir.filePath(QStringLiteral("r.pdf"));
    const BatchProcess::Result r =
        BatchProcess::run({QStringLiteral("pdf"), QStringLiteral("--sessao"), session,
                           QStringLiteral("--regressao"), value, QStringLiteral("--saida"), out});
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY(!QFileInfo::exists(out));
}

QTEST_MAIN(TestReportRegression)
#include "tst_reportregression.moc"
