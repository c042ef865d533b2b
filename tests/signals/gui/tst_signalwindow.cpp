// SPDX-License-Identifier: GPL-3.0-or-later
// The run view on the offscreen platform: the records of the run, their values at given times,
// the time axes moving together, the changed file, and the CSV equal to tarvek-batch sinais.

#include "common/batchprocess.h"
#include "common/filebytes.h"
#include "common/messagecatcher.h"

#include "datalogger/filefingerprint.h"
#include "signals/gui/signalchartview.h"
#include "signals/gui/signalwindow.h"

#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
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
    void changedFileShowsNothing();
    void csvEqualsBatch_data();
    void csvEqualsBatch();
    void visibleRecordsOnly();
    void failedExportIsTold();
    void changedBeforeExportIsTold();
    void images();
    void cancelClosesTheWindow();
    void stretchMarkedTypedSuggested();
};

void TestSignalWindow::initTestCase()
{
    // Numbers as the user's regional format writes them.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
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

    // The wheel over the power plot zooms in about the pointer, on every plot.
    SignalChartView *power = window->chartView(SignalKind::Power);
    const QPointF middle(power->viewport()->width() / 2.0, power->viewport()->height() / 2.0);
    QWheelEvent wheel(middle, power->viewport()->mapToGlobal(middle), QPoint(), QPoint(0, 240),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(power->viewport(), &wheel);
    QVERIFY(window->timeTo() - window->timeFrom() < 0.7 * (to - from));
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
    QCOMPARE(image.size(), plots->size() * 2);
    const QString svg = dir.filePath(QStringLiteral("sinais.svg"));
    QVERIFY(window->saveImage(svg));
    const QByteArray text = readAll(svg);
    QVERIFY(text.startsWith("<?xml"));
    QVERIFY(text.contains("<svg"));
    QVERIFY(text.contains("Velocidade (km/h)"));

    // The dialog's name without extension takes the filter's.
    window->chooseSaveFile = [&](QWidget *, const QString &, const QString &suggested,
                                 const QString &filters, QString *chosen) {
        [&] { QVERIFY(suggested.endsWith(QStringLiteral("ensaio-exemplo-ensaio-2.png"))); }();
        *chosen = filters.split(QStringLiteral(";;")).last();
        return dir.filePath(QStringLiteral("escolhido"));
    };
    window->chooseImage();
    QVERIFY(readAll(dir.filePath(QStringLiteral("escolhido.svg"))).contains("<svg"));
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
