// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/widgetparts.h"
#include "model/session.h"
#include "shell/mainwindow.h"
#include "widgets/svgpicture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <cstdio>
#include <functional>

using namespace tarvek;

// Every control of every screen on a given screen size and scale can be seen or scrolled
// to. A process has one screen, so each case runs this program again on the offscreen
// platform with that screen and QT_SCALE_FACTOR, in the mode below.

namespace
{

const char kOneScreen[] = "--one-screen";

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
           qobject_cast<const QLabel *>(w) || qobject_cast<const SvgPicture *>(w);
}

QRect rectIn(const QWidget *w, const QWidget *ancestor)
{
    return QRect(w->mapTo(ancestor, QPoint()), w->size());
}

// The problems of the window as shown now, one line each.
QStringList unreachable(MainWindow &w, const QString &screen)
{
    QStringList problems;
    auto *scroll = w.findChild<QScrollArea *>();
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
    // The menus, whether the bar shows them all or in its extension.
    for (QAction *menu : w.menuBar()->actions()) {
        const QRect r = w.menuBar()->actionGeometry(menu);
        if (r.isValid() && !w.menuBar()->rect().contains(r))
            problems << screen + QStringLiteral(": menu ") + menu->text() +
                            QStringLiteral(" is cut off");
    }
    return problems;
}

int checkThisScreen()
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
        problems << unreachable(w, QString::fromLatin1(name));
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

} // namespace

class TestWindowFit : public QObject
{
    Q_OBJECT
private slots:
    void everyControlReachable_data();
    void everyControlReachable();
};

void TestWindowFit::everyControlReachable_data()
{
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<QString>("scale");
    for (const QSize pixels :
         {QSize(1024, 600), QSize(1280, 720), QSize(1366, 768), QSize(1920, 1080)}) {
        for (const char *scale : {"1", "1.25", "1.5", "2"}) {
            QTest::addRow("%dx%d at %s", pixels.width(), pixels.height(), scale)
                << pixels << QString::fromLatin1(scale);
        }
    }
}

void TestWindowFit::everyControlReachable()
{
    QFETCH(QSize, pixels);
    QFETCH(QString, scale);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("{\"screens\": [{\"name\": \"tela\", \"x\": 0, \"y\": 0, "
                              "\"width\": %1, \"height\": %2, \"logicalDpi\": 96, "
                              "\"logicalBaseDpi\": 96, \"dpr\": 1}]}\n")
                   .arg(pixels.width())
                   .arg(pixels.height())
                   .toUtf8());
    file.close();

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kOneScreen)});
    QVERIFY(child.waitForFinished(60000));
    const QString output = QString::fromUtf8(child.readAll());
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("screen ")))
            qInfo("%s", qPrintable(line));
    }
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             qPrintable(output));
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], kOneScreen) == 0)
        return checkThisScreen();
    TestWindowFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowfit.moc"
