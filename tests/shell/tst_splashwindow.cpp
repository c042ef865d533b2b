// SPDX-License-Identifier: GPL-3.0-or-later
#include "programend.h"
#include "shell/splashwindow.h"
#include "shell/windowkeeper.h"

#include <QScreen>
#include <QtTest>

using namespace tarvek;

class TestSplashWindow : public QObject
{
    Q_OBJECT
private slots:
    void looks();
    void edgeLines_data();
    void edgeLines();
    void ticksOnceThenMainWindow();
};

void TestSplashWindow::looks()
{
    SplashWindow splash;
    QCOMPARE(splash.objectName(), QStringLiteral("Form2"));
    QCOMPARE(splash.size(), QSize(481, 361));
    QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(splash.intervalMs(), 2000);
    // Running from the moment it is made, not from the show.
    QVERIFY(splash.isTicking());
}

void TestSplashWindow::edgeLines_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::newRow("top left end") << QPoint(0, 0);
    QTest::newRow("top middle") << QPoint(240, 0);
    QTest::newRow("top right corner") << QPoint(480, 0);
    QTest::newRow("right middle") << QPoint(480, 180);
    QTest::newRow("bottom right corner") << QPoint(480, 360);
    QTest::newRow("bottom middle") << QPoint(240, 360);
    QTest::newRow("bottom left end") << QPoint(0, 360);
}

void TestSplashWindow::edgeLines()
{
    QFETCH(QPoint, point);
    SplashWindow splash(60000);
    const QImage image = splash.grab().toImage();
    QCOMPARE(image.size(), QSize(481, 361));
    QCOMPARE(image.pixelColor(point), QColor(Qt::black));
}

void TestSplashWindow::ticksOnceThenMainWindow()
{
    WindowKeeper keeper;
    SplashWindow splash(30);
    bool mainShownWhileSplashUp = false;
    connect(&splash, &SplashWindow::finished, &keeper, &WindowKeeper::show);
    connect(&splash, &SplashWindow::finished, this,
            [&] { mainShownWhileSplashUp = keeper.window()->isVisible() && splash.isVisible(); });
    QSignalSpy finished(&splash, &SplashWindow::finished);
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    QCOMPARE(splash.geometry().center(), splash.screen()->availableGeometry().center());

    // The splash ticks inside the program's own loop; the program must go on after it.
    QVERIFY(!programEnds([] {}, 1000));
    QCOMPARE(finished.count(), 1);
    // The main window comes up before the splash goes: the program never has no window.
    QVERIFY(mainShownWhileSplashUp);
    QVERIFY(!splash.isVisible());
    QVERIFY(!splash.isTicking());
    QVERIFY(keeper.window()->isVisible());

    QTest::qWait(100);
    QCOMPARE(finished.count(), 1);
}

QTEST_MAIN(TestSplashWindow)
#include "tst_splashwindow.moc"
