// SPDX-License-Identifier: GPL-3.0-or-later
// The run view on the offscreen platform: the records of the run, their values at given times,
// the time axes moving together, the wheel, a run of one record, the changed file and the
// run without records, the images, and the CSV equal to tarvek-batch sinais.

#include "common/batchprocess.h"
#include "common/filebytes.h"
#include "common/messagecatcher.h"

#include "datalogger/filefingerprint.h"
#include "signals/gui/signalchartview.h"
#include "signals/gui/signalwindow.h"

#include <QAbstractButton>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <memory>

using namespace tarvek;

namespace
{

const QString kFive = QStringLiteral(TARVEK_TEST_DATA "/signals/cinco-registros.dat");
const QString kExample = QStringLiteral(TARVEK_EXAMPLES "/ensaio-exemplo.dat");
const QString kOne = QStringLiteral(TARVEK_TEST_DATA "/signals/um-registro.dat");

SignalSource sourceOf(const QString &path, int run, bool perimeters = false)
{
    SignalSource source;
    source.path = path;
    source.fingerprint = FileFingerprint::ofFile(path);
    source.run = run;
    if (perimeters) {
        source.parameters.hasPerimeters = true;
        source.parameters.perimetrord = 3.2;
        source.parameters.perimetrort = 4.1;
    }
    return source;
}

std::unique_ptr<SignalWindow> openWindow(const SignalSource &source, bool *ok = nullptr)
{
    auto window = std::make_unique<SignalWindow>(source);
    // Tall enough for every plot to be in sight.
    window->resize(1000, 1900);
    window->show();
    QSignalSpy loaded(window.get(), &SignalWindow::loaded);
    window->load();
    if (!loaded.wait(20000))
        return window;
    if (ok)
        *ok = loaded.first().first().toBool();
    return window;
}

using FileBytes::readAll;

// A turn of the wheel over the middle of a plot, as the system sends it.
void turnWheel(SignalChartView *view, int notches, Qt::KeyboardModifiers modifiers)
{
    const QPointF middle(view->viewport()->width() / 2.0, view->viewport()->height() / 2.0);
    QWheelEvent wheel(middle, view->viewport()->mapToGlobal(middle), QPoint(),
                      QPoint(0, 120 * notches), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &wheel);
}

// Pixels of exactly that colour in what the widget paints.
int pixelsOf(QWidget *widget, const QColor &colour)
{
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y).rgb() == colour.rgb();
    }
    return count;
}

const SignalKind kAll[] = {SignalKind::Speed,          SignalKind::Force,
                           SignalKind::Power,          SignalKind::Fuel,
                           SignalKind::WheelFrontLeft, SignalKind::WheelFrontRight,
                           SignalKind::WheelRearLeft,  SignalKind::WheelRearRight};

} // namespace

class TestSignalWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void showsEveryRecordOfTheRun();
    void valuesAtGivenTimes_data();
    void valuesAtGivenTimes();
    void meanAndShading();
    void zoomMovesEveryTimeAxis();
    void wheelScrollsCtrlWheelZooms();
    void rangeStaysWithinTheRun();
    void timeTicksAtRoundTimes();
    void oneRecordIsADot();
    void recordCounts_data();
    void recordCounts();
    void changedFileShowsNothing();
    void emptyStateHasNothingToActOn_data();
    void emptyStateHasNothingToActOn();
    void csvEqualsBatch_data();
    void csvEqualsBatch();
    void visibleRecordsOnly();
    void failedExportIsTold();
    void changedBeforeExportIsTold();
    void images();
    void imageNameIsSafe_data();
    void imageNameIsSafe();
    void neverOverItsInputs_data();
    void neverOverItsInputs();
    void cancelClosesTheWindow();
    void stretchMarkedTypedSuggested();
};

void TestSignalWindow::initTestCase()
{
    // Numbers as the user's regional format writes them.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // The window keeps its size in settings of the tests' own.
    QStandardPaths::setTestModeEnabled(true);
    QSettings(QStringLiteral("tarvek"), QStringLiteral("tarvek")).remove(SignalWindow::sizeKey());
}

void TestSignalWindow::showsEveryRecordOfTheRun()
{
    bool ok = false;
    const auto window = openWindow(sourceOf(kFive, 2), &ok);
    QVERIFY(ok);
    QCOMPARE(window->windowTitle(), QStringLiteral("Sinais do ensaio 2"));
    QCOMPARE(window->runSignals().records(), qint64(5));
    QVERIFY(window->message().isEmpty());
    for (SignalKind kind : kAll) {
        QVERIFY(window->chartView(kind));
        QCOMPARE(window->dataSeries(kind)->count(), 5);
    }
    // Plotted in single precision.
    const QList<QPointF> speed = window->dataSeries(SignalKind::Speed)->points();
    const QList<QPointF> expected{{0, 5.4}, {0.2, 7.2}, {0.4, 9.0}, {0.6, 0}, {0.8, 4.5}};
    QCOMPARE(speed.size(), expected.size());
    for (int i = 0; i < speed.size(); ++i) {
        QCOMPARE(speed[i].x(), expected[i].x());
        QCOMPARE(float(speed[i].y()), float(expected[i].y()));
    }
    // The whole run in view, first record to last.
    QCOMPARE(window->timeFrom(), 0.0);
    QCOMPARE(window->timeTo(), 0.8);
    QCOMPARE(window->timeAxis(SignalKind::WheelRearRight)->max(), 0.8);
    // The keys scroll the plots; nothing is typed into the stretch unasked.
    QCOMPARE(window->focusWidget(), window->findChild<QWidget *>(QStringLiteral("areagraficos")));
}

void TestSignalWindow::valuesAtGivenTimes_data()
{
    QTest::addColumn<double>("time");
    QTest::addColumn<QStringList>("parts");
    QTest::newRow("first record") << 0.0
                                  << QStringList{QStringLiteral("t = 0,00 s (registro 0)"),
                                                 QStringLiteral("Velocidade 5,40 km/h"),
                                                 QStringLiteral("Força 1.000,00 kgf (9,81 kN)"),
                                                 QStringLiteral("Combustível 36,00 L/h"),
                                                 QStringLiteral("RDE 60,00 pulsos")};
    QTest::newRow("nearest record to 0.27 s")
        << 0.27
        << QStringList{QStringLiteral("t = 0,20 s (registro 1)"),
                       QStringLiteral("Velocidade 7,20 km/h"), QStringLiteral("RTD 0,00 pulsos"),
                       QStringLiteral("Potência 23,54 kW")};
    QTest::newRow("after the end: the last record")
        << 5.0
        << QStringList{QStringLiteral("t = 0,80 s (registro 4)"),
                       QStringLiteral("Combustível 54,00 L/h")};
}

void TestSignalWindow::valuesAtGivenTimes()
{
    QFETCH(double, time);
    QFETCH(QStringList, parts);
    const auto window = openWindow(sourceOf(kFive, 2));
    window->showValuesAt(time);
    const QStringList readout = window->readout().split(QStringLiteral(" · "));
    for (const QString &part : parts)
        QVERIFY2(readout.contains(part), qPrintable(window->readout()));
}

void TestSignalWindow::meanAndShading()
{
    const auto window = openWindow(sourceOf(kFive, 2));
    const QList<QPointF> mean = window->meanSeries(SignalKind::Force)->points();
    QCOMPARE(mean.size(), 2);
    QCOMPARE(mean.first().y(), 840.0); // (1000 + 1200 + 0 + 900 + 1100) / 5
    QCOMPARE(window->meanSeries(SignalKind::Force)->pen().style(), Qt::DashLine);
    // No pull at 0.4 s: one shaded span over that record on the force plot.
    const QList<QPointF> pull = window->shading(SignalKind::Force)->upperSeries()->points();
    QCOMPARE(pull.size(), 4);
    QCOMPARE(pull.first().x(), 0.4);
    QCOMPARE(pull.last().x(), 0.6000000000000001);
    // Standing at 0.6 s: the speed plot; the power plot shades both.
    QCOMPARE(window->shading(SignalKind::Speed)->upperSeries()->points().first().x(), 0.6);
    QCOMPARE(window->shading(SignalKind::Power)->upperSeries()->points().first().x(), 0.4);
    QCOMPARE(window->shading(SignalKind::Power)->upperSeries()->points().last().x(), 0.8);
    // The rear right wheel counted nothing at 0.2 s while the others turned; at 0.6 s no
    // wheel turned, which is no wheel fault.
    const QList<QPointF> rtd = window->shading(SignalKind::WheelRearRight)->upperSeries()->points();
    QCOMPARE(rtd.size(), 4);
    QCOMPARE(rtd.first().x(), 0.2);
    QVERIFY(window->shading(SignalKind::WheelFrontLeft)->upperSeries()->points().isEmpty());
    QVERIFY(window->shading(SignalKind::Fuel)->upperSeries()->points().isEmpty());
}

void TestSignalWindow::zoomMovesEveryTimeAxis()
{
    const auto window = openWindow(sourceOf(kExample, 3));
    QCOMPARE(window->runSignals().records(), qint64(208));
    const double from = window->timeFrom();
    const double to = window->timeTo();
    const auto sameEverywhere = [&] {
        for (SignalKind kind : kAll) {
            if (window->timeAxis(kind)->min() != window->timeFrom() ||
                window->timeAxis(kind)->max() != window->timeTo())
                return false;
        }
        return true;
    };

    // Ctrl + wheel over the power plot zooms in about the pointer, on every plot.
    SignalChartView *power = window->chartView(SignalKind::Power);
    turnWheel(power, 2, Qt::ControlModifier);
    QVERIFY(window->timeTo() - window->timeFrom() < 0.7 * (to - from));
    const double middle = power->timeAt(power->viewport()->width() / 2.0);
    QVERIFY(window->timeFrom() < middle && middle < window->timeTo());
    QVERIFY(sameEverywhere());
    QVERIFY(window->dataSeries(SignalKind::WheelRearLeft)->count() < 208);

    // A rubber band (right button) on the speed plot picks a span.
    SignalChartView *speed = window->chartView(SignalKind::Speed);
    const QRectF area = speed->chart()->plotArea();
    const int y = static_cast<int>(area.center().y());
    const double expectFrom = speed->timeAt(area.left() + area.width() * 0.25);
    const double expectTo = speed->timeAt(area.left() + area.width() * 0.5);
    QTest::mousePress(speed->viewport(), Qt::RightButton, {},
                      QPoint(static_cast<int>(area.left() + area.width() * 0.25), y));
    QTest::mouseMove(speed->viewport(),
                     QPoint(static_cast<int>(area.left() + area.width() * 0.5), y));
    QTest::mouseRelease(speed->viewport(), Qt::RightButton, {},
                        QPoint(static_cast<int>(area.left() + area.width() * 0.5), y));
    QVERIFY(std::abs(window->timeFrom() - expectFrom) < 0.05);
    QVERIFY(std::abs(window->timeTo() - expectTo) < 0.05);
    QVERIFY(sameEverywhere());

    // Dragging on the last plot moves every plot back in time.
    const double span = window->timeTo() - window->timeFrom();
    const double before = window->timeFrom();
    SignalChartView *rtd = window->chartView(SignalKind::WheelRearRight);
    const QRectF rtdArea = rtd->chart()->plotArea();
    const QPoint start(static_cast<int>(rtdArea.center().x()),
                       static_cast<int>(rtdArea.center().y()));
    QTest::mousePress(rtd->viewport(), Qt::LeftButton, {}, start);
    QMouseEvent move(QEvent::MouseMove, start + QPoint(100, 0),
                     rtd->viewport()->mapToGlobal(start + QPoint(100, 0)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(rtd->viewport(), &move);
    QTest::mouseRelease(rtd->viewport(), Qt::LeftButton, {}, start + QPoint(100, 0));
    QVERIFY(window->timeFrom() < before);
    QCOMPARE(window->timeTo() - window->timeFrom(), span);
    QVERIFY(sameEverywhere());

    // "Ajustar": the whole run again.
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("cmbajustar")),
                      Qt::LeftButton);
    QCOMPARE(window->timeFrom(), from);
    QCOMPARE(window->timeTo(), to);
    QCOMPARE(window->dataSeries(SignalKind::WheelRearLeft)->count(), 208);
    QVERIFY(sameEverywhere());
}

// The wheel alone scrolls the page of plots down to the last and leaves the time range; with
// Ctrl it zooms.
void TestSignalWindow::wheelScrollsCtrlWheelZooms()
{
    const auto window = openWindow(sourceOf(kExample, 3));
    QVERIFY(window->isLoaded());
    window->resize(900, 600);
    QTest::qWait(50);
    auto *area = window->findChild<QScrollArea *>(QStringLiteral("areagraficos"));
    QScrollBar *bar = area->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), 0);
    const double from = window->timeFrom();
    const double to = window->timeTo();

    SignalChartView *speed = window->chartView(SignalKind::Speed);
    turnWheel(speed, -3, Qt::NoModifier);
    QVERIFY(bar->value() > 0);
    QCOMPARE(window->timeFrom(), from);
    QCOMPARE(window->timeTo(), to);
    // Down to the end, whichever plot is under the pointer as the page moves.
    for (int i = 0; i < 100 && bar->value() < bar->maximum(); ++i) {
        QWidget *under = area->viewport()->childAt(area->viewport()->rect().center());
        SignalChartView *view = nullptr;
        for (QWidget *w = under; w && !view; w = w->parentWidget())
            view = qobject_cast<SignalChartView *>(w);
        QVERIFY(view);
        turnWheel(view, -1, Qt::NoModifier);
    }
    QCOMPARE(bar->value(), bar->maximum());
    SignalChartView *last = window->chartView(SignalKind::WheelRearRight);
    const QRect lastSeen =
        QRect(last->mapTo(area->viewport(), QPoint()), last->size()) & area->viewport()->rect();
    QCOMPARE(lastSeen.height(), last->height());
    QCOMPARE(window->timeFrom(), from);
    QCOMPARE(window->timeTo(), to);
    // Back up a notch, and Ctrl zooms without scrolling.
    const int at = bar->value();
    turnWheel(last, 1, Qt::NoModifier);
    QVERIFY(bar->value() < at);
    const int scrolled = bar->value();
    turnWheel(last, 1, Qt::ControlModifier);
    QCOMPARE(bar->value(), scrolled);
    QVERIFY(window->timeTo() - window->timeFrom() < to - from);
}

// Zooming out and dragging stop at the first and the last record.
void TestSignalWindow::rangeStaysWithinTheRun()
{
    const auto window = openWindow(sourceOf(kExample, 3));
    QVERIFY(window->isLoaded());
    const double end = window->runSignals().duration();
    QCOMPARE(window->timeFrom(), 0.0);
    QCOMPARE(window->timeTo(), end);
    SignalChartView *force = window->chartView(SignalKind::Force);
    turnWheel(force, -10, Qt::ControlModifier);
    QCOMPARE(window->timeFrom(), 0.0);
    QCOMPARE(window->timeTo(), end);
    QCOMPARE(force->chart()->axes(Qt::Horizontal).size(), 1);
    QCOMPARE(window->timeAxis(SignalKind::Force)->min(), 0.0);
    QCOMPARE(window->timeAxis(SignalKind::Force)->max(), end);

    // Zoomed in, then dragged far to the right (back in time) and far to the left.
    turnWheel(force, 6, Qt::ControlModifier);
    const double span = window->timeTo() - window->timeFrom();
    QVERIFY(span < 0.5 * end);
    const QRectF area = force->chart()->plotArea();
    const auto drag = [&](int dx) {
        const QPoint start(static_cast<int>(area.center().x()),
                           static_cast<int>(area.center().y()));
        QTest::mousePress(force->viewport(), Qt::LeftButton, {}, start);
        QMouseEvent move(QEvent::MouseMove, start + QPoint(dx, 0),
                         force->viewport()->mapToGlobal(start + QPoint(dx, 0)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(force->viewport(), &move);
        QTest::mouseRelease(force->viewport(), Qt::LeftButton, {}, start + QPoint(dx, 0));
    };
    for (int i = 0; i < 20; ++i)
        drag(400);
    QCOMPARE(window->timeFrom(), 0.0);
    QCOMPARE(window->timeTo(), span);
    for (int i = 0; i < 20; ++i)
        drag(-400);
    QCOMPARE(window->timeTo(), end);
    QVERIFY(std::abs(window->timeTo() - window->timeFrom() - span) < 1e-9);
    // Asked for directly, too.
    window->setTimeRange(-50, end + 50);
    QCOMPARE(window->timeFrom(), 0.0);
    QCOMPARE(window->timeTo(), end);
}

// The time axes' ticks fall on round times whatever the range: 1, 2 or 5 times a power of
// ten apart, from 0, four to eight of them in sight.
void TestSignalWindow::timeTicksAtRoundTimes()
{
    const auto window = openWindow(sourceOf(kExample, 3));
    QVERIFY(window->isLoaded());
    const auto check = [&] {
        for (SignalKind kind : kAll) {
            const QValueAxis *axis = window->timeAxis(kind);
            if (axis->tickType() != QValueAxis::TicksDynamic || axis->tickAnchor() != 0)
                return QStringLiteral("ticks not anchored at 0");
            const double step = axis->tickInterval();
            const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
            if (std::abs(mantissa - 1) > 1e-6 && std::abs(mantissa - 2) > 1e-6 &&
                std::abs(mantissa - 5) > 1e-6)
                return QStringLiteral("a step of %1").arg(step);
            const double ticks =
                std::floor(axis->max() / step + 1e-9) - std::ceil(axis->min() / step - 1e-9) + 1;
            if (ticks < 4 || ticks > 8)
                return QStringLiteral("%1 ticks over %2 to %3")
                    .arg(ticks)
                    .arg(axis->min())
                    .arg(axis->max());
        }
        return QString();
    };
    // The whole run of 41,4 s: every 10 s, not at fifths of it ("41" at its end).
    QCOMPARE(check(), QString());
    QCOMPARE(window->timeAxis(SignalKind::Speed)->tickInterval(), 10.0);
    for (const auto &[from, to] : {std::pair{3.3, 7.9}, std::pair{10.0, 10.9}, std::pair{0.0, 1.0},
                                   std::pair{12.34, 40.1}}) {
        window->setTimeRange(from, to);
        QVERIFY2(check().isEmpty(), qPrintable(check()));
    }
}

// A line needs two points: the single record of a run is drawn as a dot on every plot.
void TestSignalWindow::oneRecordIsADot()
{
    bool ok = false;
    const auto window = openWindow(sourceOf(kOne, 4), &ok);
    QVERIFY(ok);
    QCOMPARE(window->runSignals().records(), qint64(1));
    QVERIFY(window->timeFrom() < 0 && 0 < window->timeTo());
    for (SignalKind kind : kAll) {
        QLineSeries *data = window->dataSeries(kind);
        QCOMPARE(data->count(), 1);
        const int dot = pixelsOf(window->chartView(kind), data->pen().color());
        QVERIFY2(dot >= 9, qPrintable(SignalKinds::shortName(kind) + QStringLiteral(": ") +
                                      QString::number(dot)));
    }
    // The mean, the record's value, across the whole view.
    const QList<QPointF> mean = window->meanSeries(SignalKind::Force)->points();
    QCOMPARE(mean.size(), 2);
    QCOMPARE(mean.first(), QPointF(window->timeFrom(), 1000));
    QCOMPARE(mean.last(), QPointF(window->timeTo(), 1000));
    // Zooming changes nothing of it.
    turnWheel(window->chartView(SignalKind::Speed), -3, Qt::ControlModifier);
    turnWheel(window->chartView(SignalKind::Speed), 5, Qt::ControlModifier);
    QVERIFY(window->timeFrom() < 0 && 0 < window->timeTo());
    QCOMPARE(window->dataSeries(SignalKind::Speed)->count(), 1);
    QCOMPARE(window->findChild<QLabel *>(QStringLiteral("lblinfo"))->text(),
             QStringLiteral("1 registro, 0,0 s a 5 registros/s; rodas em pulsos por registro "
                            "(ensaio não analisado)"));
}

void TestSignalWindow::recordCounts_data()
{
    QTest::addColumn<qint64>("records");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << qint64(0) << QStringLiteral("0 registros");
    QTest::newRow("one") << qint64(1) << QStringLiteral("1 registro");
    QTest::newRow("two") << qint64(2) << QStringLiteral("2 registros");
    QTest::newRow("a thousand") << qint64(1000) << QStringLiteral("1.000 registros");
    QTest::newRow("millions") << qint64(12345678) << QStringLiteral("12.345.678 registros");
}

void TestSignalWindow::recordCounts()
{
    QFETCH(qint64, records);
    QFETCH(QString, text);
    // The program's format whatever the system's.
    QLocale::setDefault(QLocale::c());
    const QString count = SignalWindow::recordCount(records);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QCOMPARE(count, text);
}

void TestSignalWindow::changedFileShowsNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ensaio.dat"));
    QVERIFY(QFile::copy(kFive, path));
    const SignalSource source = sourceOf(path, 2);
    QFile file(path);
    QVERIFY(file.open(QIODevice::Append));
    file.write("1,0,0,1000,2,1.5,60,60,60,60,2\n");
    file.close();
    bool ok = true;
    const auto window = openWindow(source, &ok);
    QVERIFY(!ok);
    QCOMPARE(window->message(), QStringLiteral("O arquivo foi alterado depois da importação."));
    QCOMPARE(window->dataSeries(SignalKind::Speed)->count(), 0);
    QVERIFY(!window->findChild<QWidget *>(QStringLiteral("areagraficos"))->isVisible());
    QVERIFY(!window->findChild<QWidget *>(QStringLiteral("cmbexportarsinais"))->isEnabled());
}

void TestSignalWindow::emptyStateHasNothingToActOn_data()
{
    QTest::addColumn<int>("run");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("message");
    QTest::newRow("changed file") << 2 << true
                                  << QStringLiteral("O arquivo foi alterado depois da importação.");
    QTest::newRow("run without records")
        << 9 << false << QStringLiteral("O ensaio 9 não tem registros no arquivo.");
}

// One message where the plots were; no command that acts on plots or on the stretch, no hint
// about the plots, whatever was marked before.
void TestSignalWindow::emptyStateHasNothingToActOn()
{
    QFETCH(int, run);
    QFETCH(bool, changed);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ensaio.dat"));
    QVERIFY(QFile::copy(kFive, path));
    SignalSource source = sourceOf(path, run);
    source.stretch = RunStretch{0.2, 0.6};
    if (changed) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        file.write("1,0,0,1000,2,1.5,60,60,60,60,2\n");
    }
    bool ok = true;
    const auto window = openWindow(source, &ok);
    QVERIFY(!ok);
    QCOMPARE(window->message(), message);
    auto *text = window->findChild<QLabel *>(QStringLiteral("lblmensagem"));
    QVERIFY(text->isVisible());
    QVERIFY(!window->findChild<QWidget *>(QStringLiteral("areagraficos"))->isVisible());
    QVERIFY(!window->findChild<QWidget *>(QStringLiteral("lblcursor"))->isVisible());
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w))
            QVERIFY2(!w->isVisible() || !w->isEnabled(), qPrintable(w->objectName()));
    }
    // It takes the window's height, so nothing floats in the middle of it.
    QTRY_VERIFY(text->height() > window->height() / 2);
    // Nor does anything act on the plots from outside.
    QSignalSpy analyse(window.get(), &SignalWindow::analyseRequested);
    window->fitAll();
    window->chooseImage();
    window->chooseExport(true);
    QVERIFY(!window->saveImage(dir.filePath(QStringLiteral("sinais.png"))));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("sinais.png"))));
    QVERIFY(analyse.isEmpty());
}

void TestSignalWindow::csvEqualsBatch_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("run");
    QTest::addColumn<bool>("perimeters");
    QTest::addColumn<QStringList>("options");
    QTest::newRow("example run 3, perimeters")
        << kExample << 3 << true
        << QStringList{QStringLiteral("--perimetrord"), QStringLiteral("3,2"),
                       QStringLiteral("--perimetrort"), QStringLiteral("4,1")};
    QTest::newRow("example run 1, pulses") << kExample << 1 << false << QStringList{};
    QTest::newRow("five records, a skipped line") << kFive << 2 << false << QStringList{};
}

void TestSignalWindow::csvEqualsBatch()
{
    QFETCH(QString, file);
    QFETCH(int, run);
    QFETCH(bool, perimeters);
    QFETCH(QStringList, options);
    const auto window = openWindow(sourceOf(file, run, perimeters));
    window->setTimeRange(1, 2); // what is visible does not matter to the whole run
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sinais.csv"));
    QVERIFY(window->exportSignals(path, true));
    const BatchProcess::Result batch =
        BatchProcess::run(QStringList{QStringLiteral("sinais"), file, QStringLiteral("--ensaio"),
                                      QString::number(run)} +
                          options);
    QCOMPARE(batch.exitCode, 0);
    QCOMPARE(readAll(path), batch.out);
}

void TestSignalWindow::visibleRecordsOnly()
{
    const auto window = openWindow(sourceOf(kExample, 1));
    window->setTimeRange(1.0, 2.0); // records 5 to 10 at 5 records/s
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("trecho.csv"));
    QVERIFY(window->exportSignals(path, false));
    const QList<QByteArray> lines = readAll(path).split('\n');
    QCOMPARE(lines.size(), 1 + 6 + 1);
    QVERIFY(lines.at(1).startsWith("5,1,"));
    QVERIFY(lines.at(6).startsWith("10,2,"));
}

void TestSignalWindow::failedExportIsTold()
{
    const auto window = openWindow(sourceOf(kFive, 2));
    MessageCatcher catcher;
    QVERIFY(!window->exportSignals(QStringLiteral("/nonexistent/sinais.csv"), true));
    QTRY_COMPARE(catcher.texts().size(), 1);
    QVERIFY(catcher.texts().first().startsWith(
        QStringLiteral("Não foi possível salvar os sinais em /nonexistent/sinais.csv: ")));
}

void TestSignalWindow::changedBeforeExportIsTold()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ensaio.dat"));
    QVERIFY(QFile::copy(kFive, path));
    const auto window = openWindow(sourceOf(path, 2));
    QVERIFY(window->isLoaded());
    QFile file(path);
    QVERIFY(file.open(QIODevice::Append));
    file.write("1,0,0,1000,2,1.5,60,60,60,60,2\n");
    file.close();
    MessageCatcher catcher;
    const QString csv = dir.filePath(QStringLiteral("sinais.csv"));
    QVERIFY(!window->exportSignals(csv, true));
    QTRY_COMPARE(catcher.texts(),
                 QStringList{QStringLiteral("O arquivo foi alterado depois da importação.")});
    QVERIFY(!QFile::exists(csv));
}

void TestSignalWindow::images()
{
    const auto window = openWindow(sourceOf(kExample, 2));
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("sinais.png"));
    QVERIFY(window->saveImage(png));
    const QImage image(png);
    const QWidget *plots = window->findChild<QWidget *>(QStringLiteral("graficos"));
    // The plots at twice their size under a title line.
    QCOMPARE(image.width(), plots->width() * 2);
    const int title = image.height() - plots->height() * 2;
    QVERIFY2(title >= 20 && title <= 120, qPrintable(QString::number(title)));
    // The line is written: dark pixels in it, none above or below its text.
    int dark = 0;
    for (int y = 0; y < title; ++y) {
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 100;
    }
    QVERIFY(dark > 200);
    const QString svg = dir.filePath(QStringLiteral("sinais.svg"));
    QVERIFY(window->saveImage(svg));
    const QByteArray text = readAll(svg);
    QVERIFY(text.startsWith("<?xml"));
    QVERIFY(text.contains("<svg"));
    QVERIFY(text.contains("Velocidade (km/h)"));
    QVERIFY(text.contains(">Sinais do ensaio 2 – ensaio-exemplo.dat</text>"));
    QVERIFY(text.contains("<title>Sinais do ensaio 2 – ensaio-exemplo.dat</title>"));

    // The dialog's name without extension takes the filter's.
    QString offered;
    window->chooseSaveFile = [&](QWidget *, const QString &, const QString &suggested,
                                 const QString &filters, QString *chosen) {
        offered = suggested;
        *chosen = filters.split(QStringLiteral(";;")).last();
        return dir.filePath(QStringLiteral("escolhido"));
    };
    window->chooseImage();
    QCOMPARE(offered, QStringLiteral(TARVEK_EXAMPLES "/ensaio-exemplo-ensaio-2-sinais.png"));
    QVERIFY(readAll(dir.filePath(QStringLiteral("escolhido.svg"))).contains("<svg"));
    // The CSV keeps its name.
    window->chooseSaveFile = [&](QWidget *, const QString &, const QString &suggested,
                                 const QString &, QString *) {
        offered = suggested;
        return QString();
    };
    window->chooseExport(true);
    QCOMPARE(offered, QStringLiteral(TARVEK_EXAMPLES "/ensaio-exemplo-ensaio-2.csv"));
}

void TestSignalWindow::imageNameIsSafe_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("offered");
    QTest::newRow("plain") << "campo 3.dat"
                           << "campo 3-ensaio-2-sinais.png";
    QTest::newRow("a backslash") << "a\\..\\b.dat"
                                 << "a_.._b-ensaio-2-sinais.png";
    QTest::newRow("a line break and a tab") << "linha\nnova\tum.dat"
                                            << "linha_nova_um-ensaio-2-sinais.png";
    QTest::newRow("escape and delete") << "x\x1b[1my\x7f.dat"
                                       << "x_[1my_-ensaio-2-sinais.png";
    QTest::newRow("no base name") << ".dat"
                                  << "sinais-ensaio-2-sinais.png";
    QTest::newRow("accents kept") << "Ensaio de tração.dat"
                                  << "Ensaio de tração-ensaio-2-sinais.png";
    QTest::newRow("quotes") << "o \"bom\" 'ensaio'.dat"
                            << "o \"bom\" 'ensaio'-ensaio-2-sinais.png";
    QTest::newRow("a leading dash") << "-rf.dat"
                                    << "-rf-ensaio-2-sinais.png";
    QTest::newRow("no extension") << "ensaio"
                                  << "ensaio-ensaio-2-sinais.png";
    // 255 bytes, the longest name there may be: the base gives way to the tail.
    QTest::newRow("255 bytes") << QString(251, QLatin1Char('a')) + ".dat"
                               << QString(235, QLatin1Char('a')) + "-ensaio-2-sinais.png";
    QTest::newRow("255 bytes of two-byte letters")
        << QString(125, QChar(0xe7)) + "x.dat"
        << QString(117, QChar(0xe7)) + "-ensaio-2-sinais.png";
}

// The name offered for the image stays in the file's folder and carries nothing of the file's
// name that could not be typed; the title line in the image neither.
void TestSignalWindow::imageNameIsSafe()
{
    QFETCH(QString, fileName);
    QFETCH(QString, offered);
    QTemporaryDir dir;
    const QString path = dir.filePath(fileName);
    QVERIFY(QFile::copy(kFive, path));
    const auto window = openWindow(sourceOf(path, 2));
    QVERIFY(window->isLoaded());
    QString suggested;
    window->chooseSaveFile = [&](QWidget *, const QString &, const QString &name, const QString &,
                                 QString *) {
        suggested = name;
        return QString();
    };
    window->chooseImage();
    QCOMPARE(suggested, dir.filePath(offered));
    // A name that can be written as offered.
    QVERIFY(window->saveImage(suggested));
    QVERIFY(QImage(suggested).width() > 0);
    const QString svg = dir.filePath(QStringLiteral("sinais.svg"));
    QVERIFY(window->saveImage(svg));
    const QString text = QString::fromUtf8(readAll(svg));
    const qsizetype at = text.indexOf(QStringLiteral(">Sinais do ensaio 2 – "));
    QVERIFY(at > 0);
    const QString line = text.mid(at + 1, text.indexOf(QLatin1Char('<'), at) - at - 1);
    for (const QChar c : line)
        QVERIFY2(c.category() != QChar::Other_Control, qPrintable(line));
}

void TestSignalWindow::neverOverItsInputs_data()
{
    QTest::addColumn<QString>("over");
    QTest::addColumn<QString>("format");
    for (const char *over : {"datalogger file", "session", "session through a link"}) {
        for (const char *format : {"png", "svg", "csv"})
            QTest::addRow("%s as %s", over, format) << over << format;
    }
}

// An image or the records chosen over the datalogger file or the session are refused, and
// the file stays as it was.
void TestSignalWindow::neverOverItsInputs()
{
    QFETCH(QString, over);
    QFETCH(QString, format);
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("ensaio.dat"));
    QVERIFY(QFile::copy(kFive, data));
    const QString session = dir.filePath(QStringLiteral("campo.tarvek"));
    QFile file(session);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("sessão\n");
    file.close();
    SignalSource source = sourceOf(data, 2);
    source.sessionFile = [&session] { return session; };
    const auto window = openWindow(source);
    QVERIFY(window->isLoaded());
    QString target = over == QLatin1String("datalogger file") ? data : session;
    if (over == QLatin1String("session through a link")) {
        target = dir.filePath(QStringLiteral("outra.") + format);
        QVERIFY(QFile::link(session, target));
    }
    const QByteArray before = readAll(over == QLatin1String("datalogger file") ? data : session);
    MessageCatcher catcher;
    const bool written = format == QLatin1String("csv") ? window->exportSignals(target, true)
                                                        : window->saveImage(target);
    QVERIFY(!written);
    const QString said = over == QLatin1String("datalogger file")
                             ? QStringLiteral("%1 é o próprio arquivo de dados; escolha outro "
                                              "arquivo de saída.")
                             : QStringLiteral("%1 é o arquivo da sessão; escolha outro arquivo "
                                              "de saída.");
    QTRY_COMPARE(catcher.texts(), QStringList{said.arg(QDir::toNativeSeparators(target))});
    QCOMPARE(readAll(over == QLatin1String("datalogger file") ? data : session), before);
}

void TestSignalWindow::cancelClosesTheWindow()
{
    // Big enough for several progress calls.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grande.dat"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QByteArray line = "1,0,0,1582.2,0.467,1.386,5,5,4,4,3\n";
    QByteArray block;
    for (int i = 0; i < 1000; ++i)
        block += line;
    for (int i = 0; i < 100; ++i)
        file.write(block);
    file.close();

    auto *window = new SignalWindow(sourceOf(path, 3));
    window->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<SignalWindow> guard(window);
    QSignalSpy loaded(window, &SignalWindow::loaded);
    window->show();
    window->load();
    window->cancelLoad();
    QVERIFY(loaded.wait(20000));
    QCOMPARE(loaded.first().first().toBool(), false);
    // Closed, and deleted once the deferred deletion is handled.
    QVERIFY(guard && !guard->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(guard.isNull());
}

// 10 s from standstill to 7 km/h, 60 s at work, 4 s of braking, 6 s stopped, at 5 Hz.
QByteArray startWorkStop()
{
    QByteArray text;
    int i = 0;
    const auto add = [&](double kmh, double force) {
        const double wobble = 1 + 0.03 * std::sin(i * 1.7);
        text += QByteArray::number(i % 3 + 1) + ',' + QByteArray::number(0.2 * i) + ',' +
                QByteArray::number(i) + ',' + QByteArray::number(force * wobble) + ",0.45," +
                QByteArray::number(kmh * wobble / 3.6) + ",5,5,4,4,1\n";
        ++i;
    };
    for (int k = 0; k < 50; ++k)
        add(7.0 * k / 50, 1500.0 * k / 50);
    for (int k = 0; k < 300; ++k)
        add(7, 1500);
    for (int k = 0; k < 20; ++k)
        add(7.0 * (1 - k / 20.0), 1500.0 * (1 - k / 20.0));
    for (int k = 0; k < 30; ++k)
        add(0, 0);
    return text;
}

void TestSignalWindow::stretchMarkedTypedSuggested()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("partida.dat"));
    FileBytes::writeFile(path, startWorkStop());
    bool ok = false;
    const auto window = openWindow(sourceOf(path, 1), &ok);
    QVERIFY(ok);
    QSignalSpy changed(window.get(), &SignalWindow::stretchChanged);
    QSignalSpy analyse(window.get(), &SignalWindow::analyseRequested);
    auto *start = window->findChild<QLineEdit *>(QStringLiteral("txttrechoinicio"));
    auto *end = window->findChild<QLineEdit *>(QStringLiteral("txttrechofim"));
    auto *analyseButton = window->findChild<QPushButton *>(QStringLiteral("cmbanalisartrecho"));
    QVERIFY(start && end && analyseButton);
    QVERIFY(!window->stretch());
    QVERIFY(!analyseButton->isEnabled());

    // The suggestion leaves the start and the stop out (braking from 70 s, stopped from 74 s),
    // but for the first moments of braking, still within the band.
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("cmbsugerirtrecho")),
                      Qt::LeftButton);
    QVERIFY(window->stretch());
    QVERIFY(window->stretch()->start >= 9 && window->stretch()->start <= 10);
    QVERIFY2(window->stretch()->end >= 70 && window->stretch()->end <= 71,
             qPrintable(QString::number(window->stretch()->end)));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().first().toInt(), 1);
    QCOMPARE(start->text(), RunStretch::seconds(window->stretch()->start, QLocale()));
    QVERIFY(analyseButton->isEnabled());

    // Typed: an empty end runs to the end; a stretch ending before its start is refused.
    start->setText(QStringLiteral("5"));
    end->clear();
    QTest::keyClick(end, Qt::Key_Return);
    QCOMPARE(window->stretch()->start, 5.0);
    QVERIFY(window->stretch()->toEnd());
    start->setText(QStringLiteral("8,5"));
    end->setText(QStringLiteral("3"));
    QTest::keyClick(end, Qt::Key_Return);
    QCOMPARE(window->stretch()->start, 5.0);
    QCOMPARE(start->text(), QStringLiteral("5,0"));
    QCOMPARE(end->text(), QString());

    // Ctrl + drag across a plot marks the stretch and leaves the time range as it was.
    const double from = window->timeFrom();
    SignalChartView *force = window->chartView(SignalKind::Force);
    const QRectF area = force->chart()->plotArea();
    const int y = static_cast<int>(area.center().y());
    const QPoint left(static_cast<int>(area.left() + area.width() * 0.25), y);
    const QPoint right(static_cast<int>(area.left() + area.width() * 0.5), y);
    QTest::mousePress(force->viewport(), Qt::LeftButton, Qt::ControlModifier, left);
    QTest::mouseMove(force->viewport(), right);
    QTest::mouseRelease(force->viewport(), Qt::LeftButton, Qt::ControlModifier, right);
    QVERIFY(std::abs(window->stretch()->start - force->timeAt(left.x())) < 0.05);
    QVERIFY(std::abs(window->stretch()->end - force->timeAt(right.x())) < 0.05);
    QCOMPARE(window->timeFrom(), from);

    QTest::mouseClick(analyseButton, Qt::LeftButton);
    QCOMPARE(analyse.size(), 1);
    QCOMPARE(analyse.first().first().toInt(), 1);

    // "Trecho inteiro".
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("cmbtrechointeiro")),
                      Qt::LeftButton);
    QVERIFY(!window->stretch());
    QVERIFY(start->text().isEmpty());
    QVERIFY(!analyseButton->isEnabled());
}

QTEST_MAIN(TestSignalWindow)
#include "tst_signalwindow.moc"
