// SPDX-License-Identifier: GPL-3.0-or-later
// How wide the bars come out, measured in the PNG the real gnuplot draws: half a run's room
// (a tenth for each wheel of the slip chart) whatever the number of runs, so that a chart of
// one run has a real bar rather than a hairline.

#include "charts/chartimage.h"
#include "charts/gnuplotrunner.h"
#include "charts/plotterfiles.h"
#include "model/testtable.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using namespace tarvek;

namespace
{

// gnuplot's colours of the fill patterns' line types 10 (one bar per run) and 3, 14, 10, 17
// (the slip chart's RTD, RTE, RDD, RDE).
const QRgb kOneBar = qRgb(0x00, 0x9e, 0x73);
const QRgb kWheels[] = {qRgb(0x56, 0xb4, 0xe9), qRgb(0x00, 0x72, 0xb2), qRgb(0x00, 0x9e, 0x73),
                        qRgb(0x94, 0x00, 0xd3)};

bool near(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b)) < 24;
}

bool dark(QRgb c)
{
    return qRed(c) < 60 && qGreen(c) < 60 && qBlue(c) < 60;
}

struct Row {
    QList<QPair<int, int>> runs; // first column and width of each run of the colour
    double unit = 0;             // pixels of one run's room on the x axis
};

// Along the image row half way up the bars: every run of pixels of `colour`, and the room
// of one run, the plot's width between its left and right border over the runs.
Row measure(const QImage &image, QRgb colour, int runs)
{
    // The bars: the first rows holding the colour, down to the first row without it (the
    // slip chart's legend samples come lower, apart).
    const auto holds = [&image, colour](int y) {
        for (int x = 0; x < image.width(); ++x) {
            if (near(image.pixel(x, y), colour))
                return true;
        }
        return false;
    };
    int top = 0;
    while (top < image.height() && !holds(top))
        ++top;
    int bottom = top;
    while (bottom + 1 < image.height() && holds(bottom + 1))
        ++bottom;
    if (top == image.height())
        top = -1;
    Row row;
    if (top < 0)
        return row;
    const int y = (top + bottom) / 2;
    // The plot's borders: dark columns all the way through the bars' height, unlike text.
    const auto border = [&image, top, bottom](int x) {
        for (int yy = top; yy <= bottom; ++yy) {
            if (!dark(image.pixel(x, yy)))
                return false;
        }
        return true;
    };
    int left = -1, right = -1;
    for (int x = 0; x < image.width(); ++x) {
        if (border(x)) {
            if (left < 0)
                left = x;
            right = x;
        }
    }
    row.unit = double(right - left) / runs;
    for (int x = 0; x < image.width(); ++x) {
        if (!near(image.pixel(x, y), colour))
            continue;
        const int first = x;
        while (x < image.width() && near(image.pixel(x, y), colour))
            ++x;
        row.runs << qMakePair(first, x - first);
    }
    return row;
}

// The chart of `runs` runs of equal values, as PNG.
QImage render(int kind, int runs)
{
    QTemporaryDir dir;
    TestTable table;
    QStringList entries;
    for (int i = 1; i <= runs; ++i) {
        RunRow &row = table.row(i);
        row.velmed = 5;
        row.patrtd = row.patrte = row.patrdd = row.patrde = 10;
        entries << QString::number(i);
    }
    const QString image = dir.filePath(QStringLiteral("barras.png"));
    GnuplotRunner runner;
    runner.setHeadless(QStringLiteral("dumb"));
    PlotterCommand command = runner.command(dir.path(), image);
    QString error;
    command.drawn = ChartImage::makeDrawingFile(image, &error);
    if (!PlotterFiles::write(dir.path(), table, entries, kind, image, &error, command.drawn) ||
        !GnuplotRunner::runToEnd(command, 30000, &error))
        qWarning("%s", qPrintable(error));
    return QImage(image).convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestChartBars : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void oneBarPerRun_data();
    void oneBarPerRun();
    void fourBarsPerRun_data();
    void fourBarsPerRun();
};

void TestChartBars::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    if (GnuplotRunner::program().isEmpty())
        QFAIL("gnuplot is not installed (apt install gnuplot-qt)");
}

void TestChartBars::oneBarPerRun_data()
{
    QTest::addColumn<int>("runs");
    for (int runs : {1, 2, 3, 20})
        QTest::addRow("%d", runs) << runs;
}

void TestChartBars::oneBarPerRun()
{
    QFETCH(int, runs);
    const QImage image = render(2, runs);
    QCOMPARE(image.size(), QSize(1600, 1200));
    const Row row = measure(image, kOneBar, runs);
    QCOMPARE(row.runs.size(), runs);
    for (const auto &bar : row.runs) {
        const double share = bar.second / row.unit;
        QVERIFY2(qAbs(share - 0.5) < 0.03,
                 qPrintable(QStringLiteral("bar %1 px of %2 px").arg(bar.second).arg(row.unit)));
    }
    if (runs == 1)
        QVERIFY(row.runs.first().second > 600); // of a plot some 1400 px wide
}

void TestChartBars::fourBarsPerRun_data()
{
    oneBarPerRun_data();
}

void TestChartBars::fourBarsPerRun()
{
    QFETCH(int, runs);
    const QImage image = render(4, runs);
    for (const QRgb wheel : kWheels) {
        const Row row = measure(image, wheel, runs);
        QCOMPARE(row.runs.size(), runs);
        for (const auto &bar : row.runs) {
            // Neighbouring bars blend their edge pixels.
            QVERIFY2(
                qAbs(bar.second - 0.1 * row.unit) <= qMax(0.02 * row.unit, 2.5),
                qPrintable(QStringLiteral("bar %1 px of %2 px").arg(bar.second).arg(row.unit)));
        }
        if (runs == 1)
            QVERIFY(row.runs.first().second > 100);
    }
}

QTEST_MAIN(TestChartBars)
#include "tst_chartbars.moc"
