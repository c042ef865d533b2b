// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/onescreen.h"
#include "common/widgetparts.h"
#include "datalogger/filefingerprint.h"
#include "model/session.h"
#include "shell/mainwindow.h"
#include "signals/gui/signalchartview.h"
#include "signals/gui/signalwindow.h"
#include "widgets/svgpicture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <cstdio>
#include <functional>

using namespace tarvek;

// Every control of every screen of the main window and of "Sinais do ensaio" on a given
// screen size and scale can be seen or scrolled to; "Sinais do ensaio" opens inside the
// screen and comes back at the size it was left at. A process has one screen, so each case
// runs this program again on the offscreen platform with that screen, QT_SCALE_FACTOR and a
// settings folder of its own, in the mode below.

namespace
{

const char kOneScreen[] = "--one-screen";
const char kMain[] = "principal";
const char kSignals[] = "sinais";
// "Sinais do ensaio" as designed.
constexpr QSize kSignalsDesigned(1100, 820);

// A title bar and side frames of a window manager must fit around the window as well.
constexpr int kTitleBar = 40;
constexpr int kSideFrames = 8;

QString describe(const QWidget *w)
{
    return w->objectName() + QLatin1Char('(') + QString::fromLatin1(w->metaObject()->className()) +
           QLatin1Char(')');
}

bool isControl(const QWidget *w)
{
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w) ||
           qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractItemView *>(w) ||
           qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w) ||
           qobject_cast<const QLabel *>(w) || qobject_cast<const SvgPicture *>(w) ||
           qobject_cast<const SignalChartView *>(w);
}

QRect rectIn(const QWidget *w, const QWidget *ancestor)
{
    return QRect(w->mapTo(ancestor, QPoint()), w->size());
}

// The problems of the window as shown now, one line each; `scroll` holds the part that
// may scroll.
QStringList unreachable(QWidget &w, QScrollArea *scroll, const QString &screen)
{
    QStringList problems;
    if (!scroll || !scroll->widget())
        return {QStringLiteral("no scroll area around the panes")};
    QWidget *panes = scroll->widget();
    QWidget *viewport = scroll->viewport();
    if (viewport->width() <= 0 || viewport->height() <= 0 ||
        !w.rect().contains(rectIn(viewport, &w)))
        problems << QStringLiteral("%1: the panes' view is not inside the window").arg(screen);
    // Whatever does not fit, a scroll bar on show reaches.
    for (QScrollBar *bar : {scroll->horizontalScrollBar(), scroll->verticalScrollBar()}) {
        const bool needed = bar->orientation() == Qt::Horizontal
                                ? panes->width() > viewport->width()
                                : panes->height() > viewport->height();
        if (needed && (!bar->isVisibleTo(&w) || !w.rect().contains(rectIn(bar, &w))))
            problems << QStringLiteral("%1: no scroll bar to reach the rest").arg(screen);
    }

    for (QWidget *c : w.findChildren<QWidget *>()) {
        if (!c->isVisibleTo(&w) || !isControl(c) || isPartOfAnother(c, &w))
            continue;
        const QString name = screen + QStringLiteral(": ") + describe(c);
        if (c->width() <= 0 || c->height() <= 0) {
            problems << name + QStringLiteral(" has no size");
            continue;
        }
        // Not cut off by what holds it, up to the window.
        for (QWidget *p = c->parentWidget(); p && p != &w; p = p->parentWidget()) {
            if (p == viewport)
                break;
            if (!p->rect().contains(rectIn(c, p))) {
                problems << name + QStringLiteral(" sticks out of ") + describe(p);
                break;
            }
        }
        if (!panes->isAncestorOf(c)) {
            if (!w.rect().contains(rectIn(c, &w)))
                problems << name + QStringLiteral(" is outside the window");
            continue;
        }
        // Scrolled so that its top left corner comes first, as far as the bars go.
        const QRect inPanes = rectIn(c, panes);
        scroll->horizontalScrollBar()->setValue(inPanes.left());
        scroll->verticalScrollBar()->setValue(inPanes.top());
        const QRect seen = rectIn(c, viewport) & viewport->rect();
        if (seen.width() < std::min(c->width(), viewport->width()) ||
            seen.height() < std::min(c->height(), viewport->height()))
            problems << name + QStringLiteral(" cannot be scrolled into view");
    }
    return problems;
}

// The menus, whether the bar shows them all or in its extension.
QStringList menusCutOff(MainWindow &w, const QString &screen)
{
    QStringList problems;
    for (QAction *menu : w.menuBar()->actions()) {
        const QRect r = w.menuBar()->actionGeometry(menu);
        if (r.isValid() && !w.menuBar()->rect().contains(r))
            problems << screen + QStringLiteral(": menu ") + menu->text() +
                            QStringLiteral(" is cut off");
    }
    return problems;
}

int checkMainWindow()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    Session session;
    MainWindow w(session);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) {
        std::puts("the window was never shown");
        return 1;
    }
    QStringList problems;
    const QRect area = w.screen()->availableGeometry();
    std::printf("screen %dx%d, window %dx%d, designed %dx%d\n", area.width(), area.height(),
                w.width(), w.height(), w.maximumWidth(), w.maximumHeight());
    if (w.windowFlags() & Qt::WindowMaximizeButtonHint)
        problems << QStringLiteral("the window can be maximised");
    // The designed size: 961 x 684 under the menu bar, more with a larger font.
    const QSize designed = w.maximumSize();
    if (designed.width() < 961 || designed.height() < 684 + w.menuBar()->height())
        problems << QStringLiteral("designed size %1x%2 is below the design")
                        .arg(designed.width())
                        .arg(designed.height());
    const QSize room = area.size() - QSize(kSideFrames, kTitleBar);
    const QSize expected = designed.boundedTo(room);
    if (w.size() != expected)
        problems << QStringLiteral("opened at %1x%2, not %3x%4")
                        .arg(w.width())
                        .arg(w.height())
                        .arg(expected.width())
                        .arg(expected.height());
    if (!area.contains(w.geometry()))
        problems << QStringLiteral("the window is not inside the screen's available area");
    const std::pair<const char *, std::function<void()>> screens[] = {
        {"Frame1", [&] { w.showAnalysisScreen(); }},
        {"frmrelatorio", [&] { w.showReportEntryScreen(); }},
        {"framerelatorio", [&] { w.showReportScreen(); }},
        {"Framegraficos", [&] { w.showChartScreen(); }},
    };
    for (const auto &[name, show] : screens) {
        show();
        QCoreApplication::processEvents();
        problems << unreachable(w, w.findChild<QScrollArea *>(), QString::fromLatin1(name))
                 << menusCutOff(w, QString::fromLatin1(name));
        // Where the design fits, each screen is shown as designed: nothing to scroll.
        auto *scroll = w.findChild<QScrollArea *>();
        if (scroll && designed.width() <= room.width() && designed.height() <= room.height() &&
            (scroll->horizontalScrollBar()->isVisible() ||
             scroll->verticalScrollBar()->isVisible()))
            problems << QStringLiteral("%1: scroll bars at the designed size").arg(name);
    }
    for (const QString &p : problems)
        std::puts(qPrintable(p));
    return problems.isEmpty() ? 0 : 1;
}

// "Sinais do ensaio" of a run of the example, from settings as the previous run of the
// program left them: it opens at `expected` where the screen has room, else at the room there
// is, and, given a size, is left at that size for the next run.
int checkSignalWindow(const QStringList &args)
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    const QSize expected(args.value(0).toInt(), args.value(1).toInt());
    const QSize leaveAt(args.value(2).toInt(), args.value(3).toInt());
    SignalSource source;
    source.path = QStringLiteral(TARVEK_EXAMPLES "/ensaio-exemplo.dat");
    source.fingerprint = FileFingerprint::ofFile(source.path);
    source.run = 3;
    auto *w = new SignalWindow(source);
    w->show();
    if (!QTest::qWaitForWindowExposed(w)) {
        std::puts("the window was never shown");
        return 1;
    }
    QSignalSpy loaded(w, &SignalWindow::loaded);
    w->load();
    if (!loaded.wait(20000) || !loaded.first().first().toBool()) {
        std::puts("the run was not read");
        return 1;
    }
    QCoreApplication::processEvents();
    QStringList problems;
    const QRect area = w->screen()->availableGeometry();
    std::printf("screen %dx%d, window %dx%d, minimum %dx%d\n", area.width(), area.height(),
                w->width(), w->height(), w->minimumSizeHint().width(),
                w->minimumSizeHint().height());
    const QSize room = area.size() - QSize(kSideFrames, kTitleBar);
    if (w->size() != expected.boundedTo(room))
        problems << QStringLiteral("opened at %1x%2, not %3x%4")
                        .arg(w->width())
                        .arg(w->height())
                        .arg(expected.boundedTo(room).width())
                        .arg(expected.boundedTo(room).height());
    if (!area.contains(w->geometry()))
        problems << QStringLiteral("the window is not inside the screen's available area");
    auto *plots = w->findChild<QScrollArea *>(QStringLiteral("areagraficos"));
    problems << unreachable(*w, plots, QStringLiteral("Sinais do ensaio"));
    // The commands that go on in another line stay whole, none over another.
    QList<QWidget *> commands;
    for (QWidget *c : w->findChildren<QWidget *>()) {
        if (c->isVisibleTo(w) && isControl(c) && !plots->isAncestorOf(c))
            commands << c;
    }
    for (qsizetype i = 0; i < commands.size(); ++i) {
        for (qsizetype j = i + 1; j < commands.size(); ++j) {
            if (rectIn(commands[i], w).intersects(rectIn(commands[j], w)))
                problems << describe(commands[i]) + QStringLiteral(" overlaps ") +
                                describe(commands[j]);
        }
        if (rectIn(commands[i], w).intersects(rectIn(plots, w)))
            problems << describe(commands[i]) + QStringLiteral(" overlaps the plots");
    }
    if (leaveAt.isValid()) {
        w->resize(leaveAt);
        QCoreApplication::processEvents();
    }
    // As the program ends, the window still open.
    delete w;
    for (const QString &p : problems)
        std::puts(qPrintable(p));
    return problems.isEmpty() ? 0 : 1;
}

} // namespace

class TestWindowFit : public QObject
{
    Q_OBJECT
private slots:
    void everyControlReachable_data();
    void everyControlReachable();
    void signalWindowComesBackAtItsSize_data();
    void signalWindowComesBackAtItsSize();

private:
    // Runs one screen case in a child with that settings folder; false with the child's
    // output when it failed.
    static bool runOnScreen(const QString &settings, const QString &window, QSize pixels,
                            const QString &scale, const QStringList &args, QString *output);
};

bool TestWindowFit::runOnScreen(const QString &settings, const QString &window, QSize pixels,
                                const QString &scale, const QStringList &args, QString *output)
{
    const bool ok = OneScreen::run(settings, pixels, scale,
                                   QStringList{QString::fromLatin1(kOneScreen), window} + args,
                                   output, {{QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8")}});
    for (const QString &line : output->split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("screen ")))
            qInfo("%s", qPrintable(line));
    }
    return ok;
}

void TestWindowFit::everyControlReachable_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<QString>("scale");
    for (const char *window : {kMain, kSignals}) {
        for (const QSize pixels :
             {QSize(1024, 600), QSize(1280, 720), QSize(1366, 768), QSize(1920, 1080)}) {
            for (const char *scale : {"1", "1.25", "1.5", "2"}) {
                QTest::addRow("%s %dx%d at %s", window, pixels.width(), pixels.height(), scale)
                    << QString::fromLatin1(window) << pixels << QString::fromLatin1(scale);
            }
        }
    }
}

// The first time: the designed size where the screen has room, else the room there is.
void TestWindowFit::everyControlReachable()
{
    QFETCH(QString, window);
    QFETCH(QSize, pixels);
    QFETCH(QString, scale);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString output;
    const QStringList args = window == QLatin1String(kSignals)
                                 ? QStringList{QString::number(kSignalsDesigned.width()),
                                               QString::number(kSignalsDesigned.height())}
                                 : QStringList{};
    QVERIFY2(runOnScreen(dir.path(), window, pixels, scale, args, &output), qPrintable(output));
}

void TestWindowFit::signalWindowComesBackAtItsSize_data()
{
    // Left at a size on one screen, opened again on another.
    QTest::addColumn<QSize>("leftOn");
    QTest::addColumn<QSize>("leftAt");
    QTest::addColumn<QSize>("openedOn");
    QTest::addColumn<QString>("scale");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("smaller, same screen")
        << QSize(1920, 1080) << QSize(900, 450) << QSize(1920, 1080) << "1" << QSize(900, 450);
    QTest::newRow("larger, same screen")
        << QSize(1920, 1080) << QSize(1800, 1000) << QSize(1920, 1080) << "1" << QSize(1800, 1000);
    QTest::newRow("larger, then a small screen")
        << QSize(1920, 1080) << QSize(1800, 1000) << QSize(1024, 600) << "1" << QSize(1800, 1000);
    QTest::newRow("larger, then 1920x1080 at 1.5")
        << QSize(1920, 1080) << QSize(1800, 1000) << QSize(1920, 1080) << "1.5"
        << QSize(1800, 1000);
}

// The size it was left at, never larger than the screen then holds.
void TestWindowFit::signalWindowComesBackAtItsSize()
{
    QFETCH(QSize, leftOn);
    QFETCH(QSize, leftAt);
    QFETCH(QSize, openedOn);
    QFETCH(QString, scale);
    QFETCH(QSize, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString output;
    const QString window = QString::fromLatin1(kSignals);
    const auto sizes = [](QSize a, QSize b) {
        return QStringList{QString::number(a.width()), QString::number(a.height()),
                           QString::number(b.width()), QString::number(b.height())};
    };
    QVERIFY2(runOnScreen(dir.path(), window, leftOn, QStringLiteral("1"),
                         sizes(kSignalsDesigned, leftAt), &output),
             qPrintable(output));
    QVERIFY2(runOnScreen(dir.path(), window, openedOn, scale, sizes(expected, QSize()), &output),
             qPrintable(output));
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc > 2 && qstrcmp(argv[1], kOneScreen) == 0) {
        if (qstrcmp(argv[2], kSignals) == 0)
            return checkSignalWindow(QCoreApplication::arguments().mid(3));
        return checkMainWindow();
    }
    TestWindowFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowfit.moc"
