// SPDX-License-Identifier: GPL-3.0-or-later
// The flow layout: items in order, a new line where the width runs out, never past the width
// (unless an item alone is wider), the height it asks for the height it takes, and a window
// shrunk to its least that settles.

#include "widgets/flowlayout.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace tarvek;

namespace
{

// Counts the layout requests a widget gets: a layout that never settles keeps asking.
class RequestCounter : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::LayoutRequest;
        return false;
    }
};

} // namespace

class TestFlowLayout : public QObject
{
    Q_OBJECT

private slots:
    void noItems();
    void linesWithinTheWidth_data();
    void linesWithinTheWidth();
    void shrunkWindowSettles_data();
    void shrunkWindowSettles();
};

void TestFlowLayout::noItems()
{
    QWidget holder;
    auto *layout = new FlowLayout(&holder);
    layout->setContentsMargins(3, 4, 5, 6);
    QCOMPARE(layout->heightForWidth(0), 10);
    QCOMPARE(layout->heightForWidth(500), 10);
    QCOMPARE(layout->sizeHint(), QSize(8, 10));
    QCOMPARE(layout->minimumSize(), QSize(8, 10));
    layout->setGeometry(QRect(0, 0, 1, 1));
}

void TestFlowLayout::linesWithinTheWidth_data()
{
    QTest::addColumn<int>("width");
    for (const int width : {0, 1, 40, 99, 100, 101, 180, 250, 333, 1000, 100000})
        QTest::addRow("%d", width) << width;
}

void TestFlowLayout::linesWithinTheWidth()
{
    QFETCH(int, width);
    QWidget holder;
    auto *layout = new FlowLayout(&holder);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(6);
    QList<QPushButton *> buttons;
    for (const char *text : {"Ajustar", "Salvar imagem...", "Exportar sinais", "x",
                             "Analisar este trecho", "Ensaio inteiro"}) {
        auto *button = new QPushButton(QString::fromLatin1(text));
        layout->addWidget(button);
        buttons << button;
    }
    buttons.at(3)->setVisible(false);
    holder.show();
    const int height = layout->heightForWidth(width);
    layout->setGeometry(QRect(0, 0, width, height));
    QRect previous;
    int bottom = 0;
    for (const QPushButton *button : buttons) {
        if (button->isHidden())
            continue;
        const QRect at = button->geometry();
        // Inside the width, unless the item's least is wider; never over another, in order.
        QVERIFY(at.left() >= 2);
        if (button->minimumSizeHint().width() + 4 <= width)
            QVERIFY2(at.right() <= width - 3, qPrintable(QString::number(at.right())));
        QVERIFY(!at.intersects(previous));
        if (previous.isValid())
            QVERIFY(at.top() > previous.top() || at.left() > previous.right());
        previous = at;
        bottom = std::max(bottom, at.bottom());
    }
    QCOMPARE(height, bottom + 1 + 2);
}

void TestFlowLayout::shrunkWindowSettles_data()
{
    QTest::addColumn<int>("points");
    QTest::newRow("usual font") << 0;
    QTest::newRow("huge font") << 40;
}

// A row of commands in a window shrunk to its least (and less), and given room: the event
// loop goes quiet; with the room, the commands stay in the window.
void TestFlowLayout::shrunkWindowSettles()
{
    QFETCH(int, points);
    QWidget window;
    if (points > 0) {
        QFont font = window.font();
        font.setPointSize(points);
        window.setFont(font);
    }
    auto *column = new QVBoxLayout(&window);
    auto *holder = new QWidget;
    auto *flow = new FlowLayout(holder);
    for (const char *text : {"Ajustar", "Salvar imagem...", "Exportar sinais", "Sugerir trecho"})
        flow->addWidget(new QPushButton(QString::fromLatin1(text)));
    column->addWidget(holder);
    column->addStretch();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    RequestCounter counter;
    holder->installEventFilter(&counter);
    window.installEventFilter(&counter);
    // Shrunk to its least (1 x 1 becomes that), the window keeps a small screen's size
    // rather than every line: only a window given the height sees them all.
    const struct {
        QSize size;
        bool allLines;
    } sizes[] = {{QSize(1, 1), false},
                 {window.minimumSizeHint(), false},
                 {QSize(120, 2000), true},
                 {QSize(2000, 1), true}};
    for (const auto &[size, allLines] : sizes) {
        window.resize(size);
        QTest::qWait(30);
        counter.count = 0;
        QTest::qWait(200);
        QVERIFY2(counter.count <= 2, qPrintable(QString::number(counter.count)));
        if (!allLines)
            continue;
        QVERIFY2(holder->height() >= flow->heightForWidth(holder->width()) ||
                     window.height() >= window.maximumHeight(),
                 qPrintable(QStringLiteral("%1x%2 in %3x%4: %5")
                                .arg(holder->width())
                                .arg(holder->height())
                                .arg(window.width())
                                .arg(window.height())
                                .arg(flow->heightForWidth(holder->width()))));
    }
}

QTEST_MAIN(TestFlowLayout)
#include "tst_flowlayout.moc"
