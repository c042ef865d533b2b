// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/gui/chartscreen.h"
#include "model/session.h"
#include "report/gui/reportentryscreen.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QtTest>

#include <cmath>
#include <map>
#include <memory>

using namespace tarvek;

namespace
{

// WCAG 2 relative luminance of an sRGB colour.
double luminance(QColor c)
{
    auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrast(QColor a, QColor b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Ink {
    QColor ground; // the colour most of the entry is painted in
    QColor text;   // the colour that stands out most from it: the letters' core
};

// The colours an entry of the open list is really painted in, whatever palette, style
// sheet or delegate decided them.
Ink paintedInk(QAbstractItemView *view, int row)
{
    const QImage shot = view->viewport()->grab().toImage();
    const qreal dpr = shot.devicePixelRatio();
    // Inside the entry, clear of a focus frame along its edges.
    const QRect item = (view->visualRect(view->model()->index(row, 0)) & view->viewport()->rect())
                           .adjusted(3, 3, -3, -3);
    std::map<QRgb, int> counts;
    for (int y = int(item.top() * dpr); y < int((item.bottom() + 1) * dpr); ++y) {
        for (int x = int(item.left() * dpr); x < int((item.right() + 1) * dpr); ++x)
            ++counts[shot.pixel(x, y) | 0xff000000];
    }
    Ink ink;
    int most = 0;
    for (const auto &[rgb, n] : counts) {
        if (n > most) {
            most = n;
            ink.ground = QColor::fromRgb(rgb);
        }
    }
    ink.text = ink.ground;
    for (const auto &[rgb, n] : counts) {
        if (contrast(ink.ground, QColor::fromRgb(rgb)) > contrast(ink.ground, ink.text))
            ink.text = QColor::fromRgb(rgb);
    }
    return ink;
}

} // namespace

class TestListHighlight : public QObject
{
    Q_OBJECT
private slots:
    // As the program runs.
    void initTestCase() { QApplication::setStyle(QStringLiteral("Fusion")); }
    void ratioFormula();
    void runListEntries_data();
    void runListEntries();
};

// The figures the guidelines give: black on white 21:1, and the grey that just passes.
void TestListHighlight::ratioFormula()
{
    QCOMPARE(qRound(contrast(Qt::black, Qt::white) * 100), 2100);
    QCOMPARE(qRound(contrast(QColor(0x76, 0x76, 0x76), Qt::white) * 100), 454);
    QCOMPARE(qRound(contrast(Qt::white, QColor(0xff, 0xff, 0xc0)) * 100), 103);
}

void TestListHighlight::runListEntries_data()
{
    QTest::addColumn<bool>("charts");
    QTest::addColumn<QString>("combo");
    QTest::newRow("comboarq") << false << "comboarq";
    QTest::newRow("comboarqgraficos") << true << "comboarqgraficos";
}

// The highlighted entry of an open "Ensaios" list, and the others, can be read: WCAG AA.
void TestListHighlight::runListEntries()
{
    QFETCH(bool, charts);
    QFETCH(QString, combo);
    Session session;
    for (const QString &run : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}) {
        session.comboarq << run;
        session.comboarqgraficos << run;
    }
    std::unique_ptr<SessionScreen> screen;
    if (charts)
        screen = std::make_unique<ChartScreen>(session);
    else
        screen = std::make_unique<ReportEntryScreen>(session);
    screen->refresh();
    screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
    auto *box = screen->findChild<QComboBox *>(combo);
    QVERIFY(box);
    box->showPopup();
    QAbstractItemView *view = box->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    // Under the mouse or reached with the arrow keys: the view's current entry.
    view->setCurrentIndex(view->model()->index(1, 0));
    QVERIFY(view->selectionModel()->isRowSelected(1, QModelIndex()));

    const Ink highlighted = paintedInk(view, 1);
    const Ink plain = paintedInk(view, 2);
    box->hidePopup();
    const QString colours = highlighted.text.name() + QStringLiteral(" on ") +
                            highlighted.ground.name() + QStringLiteral(", ") + plain.text.name() +
                            QStringLiteral(" on ") + plain.ground.name();
    QVERIFY2(contrast(highlighted.ground, highlighted.text) >= 4.5, qPrintable(colours));
    QVERIFY2(contrast(plain.ground, plain.text) >= 4.5, qPrintable(colours));
    // Still told apart from the entries around it.
    QVERIFY2(contrast(highlighted.ground, plain.ground) >= 3, qPrintable(colours));
}

QTEST_MAIN(TestListHighlight)
#include "tst_listhighlight.moc"
