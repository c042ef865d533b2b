// SPDX-License-Identifier: GPL-3.0-or-later
// "Tabela de resultados" on small and large screens: it opens inside the screen's available
// area with every control whole, comes back at the size it was left at (never larger than
// the screen), and a column too narrow for its caption shows it in lines shortened with "…".
// A process has one screen, so each case runs this program again on the offscreen platform
// with that screen, its own settings folder and QT_SCALE_FACTOR, in the modes below.

#include "analysis/analysiscommand.h"
#include "analysis/gui/resultstablemodel.h"
#include "analysis/gui/resultstablewindow.h"
#include "common/onescreen.h"
#include "common/sampleinputs.h"
#include "common/widgetparts.h"
#include "datalogger/datalogreader.h"
#include "datalogger/importcommand.h"
#include "model/session.h"
#include "widgets/wrappingheader.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

using namespace tarvek;

namespace
{

const char kOneScreen[] = "--one-screen";

// A title bar and side frames of a window manager must fit around the window as well.
constexpr int kTitleBar = 40;
constexpr int kSideFrames = 8;
constexpr QSize kDesigned(1100, 600);

QString describe(const QWidget *w)
{
    return w->objectName() + QLatin1Char('(') + QString::fromLatin1(w->metaObject()->className()) +
           QLatin1Char(')');
}

// The window on this screen, from settings as the previous run of the program left them:
// mode "open" checks it and, given a size, leaves it at that size for the next run.
int checkThisScreen(const QStringList &args)
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    const QSize expectedSize(args.value(0).toInt(), args.value(1).toInt());
    const QSize leaveAt(args.value(2).toInt(), args.value(3).toInt());
    Session session;
    if (!ImportCommand::apply(session,
                              DatalogReader::readFile(TARVEK_EXAMPLES "/ensaio-exemplo.dat")))
        return 2;
    for (const QString &run : session.lstarquivos.mid(0, 2)) {
        session.lstarquivosSel = int(session.lstarquivos.indexOf(run));
        if (AnalysisCommand::run(session, sampleInputs(),
                                 QLocale(QLocale::Portuguese, QLocale::Brazil)))
            return 2;
    }
    auto *w = new ResultsTableWindow(session);
    w->show();
    if (!QTest::qWaitForWindowExposed(w)) {
        std::puts("the window was never shown");
        return 1;
    }
    QStringList problems;
    const QRect area = w->screen()->availableGeometry();
    std::printf("screen %dx%d, window %dx%d\n", area.width(), area.height(), w->width(),
                w->height());
    const QSize room = area.size() - QSize(kSideFrames, kTitleBar);
    if (w->size() != expectedSize.boundedTo(room))
        problems << QStringLiteral("opened at %1x%2, not %3x%4")
                        .arg(w->width())
                        .arg(w->height())
                        .arg(expectedSize.boundedTo(room).width())
                        .arg(expectedSize.boundedTo(room).height());
    if (!area.contains(w->geometry()))
        problems << QStringLiteral("the window is not inside the screen's available area");
    for (QWidget *c : w->findChildren<QWidget *>()) {
        if (!c->isVisibleTo(w) || isPartOfAnother(c, w))
            continue;
        if (!qobject_cast<QAbstractButton *>(c) && !qobject_cast<QLineEdit *>(c) &&
            !qobject_cast<QLabel *>(c) && !qobject_cast<QTableView *>(c))
            continue;
        if (c->width() <= 0 || c->height() <= 0)
            problems << describe(c) + QStringLiteral(" has no size");
        else if (!w->rect().contains(QRect(c->mapTo(w, QPoint()), c->size())))
            problems << describe(c) + QStringLiteral(" is outside the window");
        else if (c->width() < c->minimumSizeHint().width() && !qobject_cast<QTableView *>(c))
            problems << describe(c) + QStringLiteral(" is narrower than it needs");
    }
    if (leaveAt.isValid()) {
        w->resize(leaveAt);
        QCoreApplication::processEvents();
    }
    // As the program ends, the table still open.
    delete w;
    for (const QString &p : problems)
        std::puts(qPrintable(p));
    return problems.isEmpty() ? 0 : 1;
}

} // namespace

class TestResultsTableFit : public QObject
{
    Q_OBJECT
private slots:
    void opensInsideTheScreen_data();
    void opensInsideTheScreen();
    void comesBackAtItsSize();
    void captionLines_data();
    void captionLines();
    void tableCaptionsShortened();

private:
    // Runs one screen case; false with the child's output when it failed.
    static bool runOnScreen(const QString &settings, QSize pixels, const QString &scale,
                            QSize expected, QSize leaveAt, QString *output);
};

bool TestResultsTableFit::runOnScreen(const QString &settings, QSize pixels, const QString &scale,
                                      QSize expected, QSize leaveAt, QString *output)
{
    return OneScreen::run(settings, pixels, scale,
                          {QString::fromLatin1(kOneScreen), QString::number(expected.width()),
                           QString::number(expected.height()), QString::number(leaveAt.width()),
                           QString::number(leaveAt.height())},
                          output);
}

void TestResultsTableFit::opensInsideTheScreen_data()
{
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<QString>("scale");
    for (const QSize pixels : {QSize(1024, 600), QSize(1280, 720), QSize(1366, 768)})
        QTest::addRow("%dx%d", pixels.width(), pixels.height()) << pixels << QStringLiteral("1");
    QTest::newRow("1920x1080 at 1.5") << QSize(1920, 1080) << QStringLiteral("1.5");
}

// The first time: the designed size where the screen has room, else the room there is.
void TestResultsTableFit::opensInsideTheScreen()
{
    QFETCH(QSize, pixels);
    QFETCH(QString, scale);
    QTemporaryDir settings;
    QVERIFY(settings.isValid());
    QString output;
    QVERIFY2(runOnScreen(settings.path(), pixels, scale, kDesigned, QSize(), &output),
             qPrintable(output));
}

// Left smaller, it opens so the next time; left larger than a smaller screen holds, it
// opens as large as that screen allows.
void TestResultsTableFit::comesBackAtItsSize()
{
    QTemporaryDir settings;
    QVERIFY(settings.isValid());
    QString output;
    const QSize large(1900, 1000);
    QVERIFY2(runOnScreen(settings.path(), QSize(1920, 1080), QStringLiteral("1"), kDesigned,
                         QSize(900, 450), &output),
             qPrintable(output));
    QVERIFY2(runOnScreen(settings.path(), QSize(1920, 1080), QStringLiteral("1"), QSize(900, 450),
                         large, &output),
             qPrintable(output));
    QVERIFY2(runOnScreen(settings.path(), QSize(1920, 1080), QStringLiteral("1"), large, QSize(),
                         &output),
             qPrintable(output));
    QVERIFY2(runOnScreen(settings.path(), QSize(1024, 600), QStringLiteral("1"), large, QSize(),
                         &output),
             qPrintable(output));
}

void TestResultsTableFit::captionLines_data()
{
    // The box: as wide as `widthOf` in the font, `rows` lines tall.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("widthOf");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("expected"); // "…" at the end: shortened there
    QTest::newRow("fits on one line") << "Ensaio"
                                      << "Ensaio e mais" << 3 << QStringList{"Ensaio"};
    QTest::newRow("wraps at the words") << "Força média (kgf)"
                                        << "média" << 3 << QStringList{"Força", "média", "(kgf)"};
    QTest::newRow("the last line takes the rest, shortened")
        << "Consumo médio de combustível (L/h)"
        << "Consumo médio" << 2 << QStringList{"Consumo médio", "de combustível…"};
    QTest::newRow("a word wider than the column")
        << "Velocidade (km/h)"
        << "(km/h)" << 3 << QStringList{"Velo…", "(km/h)"};
    QTest::newRow("one line only")
        << "Tempo de ensaio (s)"
        << "Tempo de ensaio (s)" << 1 << QStringList{"Tempo de ensaio (s)"};
}

void TestResultsTableFit::captionLines()
{
    QFETCH(QString, text);
    QFETCH(QString, widthOf);
    QFETCH(int, rows);
    QFETCH(QStringList, expected);
    const QFontMetrics metrics(QApplication::font());
    const QSize box(metrics.horizontalAdvance(widthOf) + 1, metrics.lineSpacing() * rows);
    const QStringList lines = WrappingHeader::lines(text, metrics, box);
    QVERIFY(!lines.isEmpty());
    QVERIFY(lines.size() <= rows);
    for (const QString &line : lines)
        QVERIFY2(metrics.horizontalAdvance(line) <= box.width(), qPrintable(line));
    // Shortened where and only where the expectation says so; the words kept in order.
    QCOMPARE(lines.size(), expected.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &want = expected.at(i);
        if (want.endsWith(QChar(0x2026))) {
            QVERIFY2(lines.at(i).endsWith(QChar(0x2026)), qPrintable(lines.at(i)));
            QVERIFY2(!lines.at(i).chopped(1).isEmpty() && text.contains(lines.at(i).chopped(1)),
                     qPrintable(lines.at(i)));
        } else {
            QCOMPARE(lines.at(i), want);
        }
    }
}

// The table's header is one that shortens what does not fit, and at a narrow column every
// caption is shown in lines within it.
void TestResultsTableFit::tableCaptionsShortened()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    Session session;
    ResultsTableWindow w(session);
    auto *header = qobject_cast<WrappingHeader *>(w.view()->horizontalHeader());
    QVERIFY(header);
    QVERIFY(header->sectionsClickable());
    QVERIFY(w.view()->isSortingEnabled());
    const QFontMetrics metrics = header->fontMetrics();
    const QSize narrow(metrics.horizontalAdvance(QStringLiteral("0")) * 6, header->minimumHeight());
    int shortened = 0;
    for (int c = 0; c < header->count(); ++c) {
        const QString text = w.model()->headerData(c, Qt::Horizontal).toString();
        const QStringList lines = WrappingHeader::lines(text, metrics, narrow);
        QVERIFY(lines.size() <= 3);
        shortened += lines.join(QLatin1Char(' ')) != text;
    }
    QVERIFY(shortened > 0);
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], kOneScreen) == 0)
        return checkThisScreen(QCoreApplication::arguments().mid(2));
    TestResultsTableFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_resultstablefit.moc"
