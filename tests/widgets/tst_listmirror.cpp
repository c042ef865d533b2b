// SPDX-License-Identifier: GPL-3.0-or-later
// The mirror of a session list in a list box and in a drop-down: the rows follow every kind
// of edit, only the rows that differ are touched, the choice is the session's, and the
// screen's "user chose" signals stay quiet while it is set.
#include "widgets/listmirror.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QListWidget>
#include <QSignalSpy>
#include <QtTest>

using namespace tarvek;

namespace
{

QStringList texts(const QListWidget &list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << list.item(i)->text();
    return out;
}

QStringList texts(const QComboBox &combo)
{
    QStringList out;
    for (int i = 0; i < combo.count(); ++i)
        out << combo.itemText(i);
    return out;
}

// Rows the model took out and put in, and whether it was reset, from the moment it is made.
class RowCount
{
public:
    explicit RowCount(QAbstractItemModel *model)
    {
        QObject::connect(
            model, &QAbstractItemModel::rowsRemoved, &m_context,
            [this](const QModelIndex &, int first, int last) { removed += last - first + 1; });
        QObject::connect(
            model, &QAbstractItemModel::rowsInserted, &m_context,
            [this](const QModelIndex &, int first, int last) { inserted += last - first + 1; });
        QObject::connect(model, &QAbstractItemModel::modelReset, &m_context,
                         [this] { reset = true; });
    }
    int removed = 0;
    int inserted = 0;
    bool reset = false;

private:
    QObject m_context;
};

const QStringList kFive{"1", "2", "3", "4", "5"};

} // namespace

class TestListMirror : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    void followsEdits_data();
    void followsEdits();
    void startsOverWhenRowsCameFromElsewhere_data();
    void startsOverWhenRowsCameFromElsewhere();
    void comboKeepsNothingChosen();
    void listSelectionIsTheSessions();
    void userChoiceStillHeard();
};

void TestListMirror::followsEdits_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("sel");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("inserted");

    QTest::newRow("first run") << QStringList{} << QStringList{"4"} << -1 << 0 << 1;
    QTest::newRow("appended") << kFive << QStringList{"1", "2", "3", "4", "5", "6"} << 5 << 0 << 1;
    QTest::newRow("appended, nothing chosen")
        << kFive << QStringList{"1", "2", "3", "4", "5", "6"} << -1 << 0 << 1;
    QTest::newRow("first removed") << kFive << QStringList{"2", "3", "4", "5"} << -1 << 1 << 0;
    QTest::newRow("first removed, first chosen")
        << kFive << QStringList{"2", "3", "4", "5"} << 0 << 1 << 0;
    QTest::newRow("middle removed") << kFive << QStringList{"1", "2", "4", "5"} << 2 << 1 << 0;
    QTest::newRow("last removed") << kFive << QStringList{"1", "2", "3", "4"} << 3 << 1 << 0;
    QTest::newRow("one of a repeated run removed")
        << QStringList{"3", "3", "5", "3"} << QStringList{"3", "5", "3"} << 0 << 1 << 0;
    QTest::newRow("repeated run appended")
        << QStringList{"3"} << QStringList{"3", "3"} << 1 << 0 << 1;
    QTest::newRow("all replaced") << kFive << QStringList{"7", "8"} << 1 << 5 << 2;
    QTest::newRow("middle replaced") << kFive << QStringList{"1", "9", "5"} << 1 << 3 << 1;
    QTest::newRow("one text changed")
        << kFive << QStringList{"1", "2", "x", "4", "5"} << 2 << 1 << 1;
    QTest::newRow("emptied") << kFive << QStringList{} << -1 << 5 << 0;
    QTest::newRow("choice past the end") << kFive << QStringList{"1", "2"} << 4 << 3 << 0;
    // Equal texts in a list of its own: compared, not shared.
    QTest::newRow("unchanged") << kFive << QStringList{"1", "2", "3", "4", "5"} << 4 << 0 << 0;
    QTest::newRow("unchanged, empty") << QStringList{} << QStringList{} << -1 << 0 << 0;
}

void TestListMirror::followsEdits()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(int, sel);
    QFETCH(int, removed);
    QFETCH(int, inserted);
    const int shownSel = sel < after.size() ? sel : -1;

    QListWidget list;
    ListMirror listMirror;
    listMirror.show(&list, before, before.isEmpty() ? -1 : 0);
    QCOMPARE(texts(list), before);
    QSignalSpy listChosen(&list, &QListWidget::itemSelectionChanged);
    RowCount listRows(list.model());
    listMirror.show(&list, after, sel);
    QCOMPARE(texts(list), after);
    QCOMPARE(list.currentRow(), shownSel);
    QCOMPARE(list.selectedItems().size(), shownSel < 0 ? 0 : 1);
    if (shownSel >= 0)
        QVERIFY(list.item(shownSel)->isSelected());
    QCOMPARE(listChosen.count(), 0);
    QCOMPARE(listRows.removed, removed);
    QCOMPARE(listRows.inserted, inserted);
    QVERIFY(!listRows.reset);

    QComboBox combo;
    ListMirror comboMirror;
    comboMirror.show(&combo, before, -1);
    QCOMPARE(texts(combo), before);
    QCOMPARE(combo.currentIndex(), -1);
    QSignalSpy comboChosen(&combo, qOverload<int>(&QComboBox::currentIndexChanged));
    RowCount comboRows(combo.model());
    comboMirror.show(&combo, after, sel);
    QCOMPARE(texts(combo), after);
    QCOMPARE(combo.currentIndex(), shownSel);
    QCOMPARE(comboChosen.count(), 0);
    QCOMPARE(comboRows.removed, removed);
    QCOMPARE(comboRows.inserted, inserted);
    QVERIFY(!comboRows.reset);

    // Once more with the same list: nothing to do.
    RowCount listAgain(list.model());
    RowCount comboAgain(combo.model());
    listMirror.show(&list, after, sel);
    comboMirror.show(&combo, after, sel);
    QCOMPARE(listAgain.removed + listAgain.inserted, 0);
    QCOMPARE(comboAgain.removed + comboAgain.inserted, 0);
    QCOMPARE(list.currentRow(), shownSel);
    QCOMPARE(combo.currentIndex(), shownSel);
}

void TestListMirror::startsOverWhenRowsCameFromElsewhere_data()
{
    QTest::addColumn<QStringList>("foreign");

    QTest::newRow("cleared") << QStringList{};
    QTest::newRow("one row more") << QStringList{"1", "2", "3", "4", "5", "9"};
    QTest::newRow("one row fewer") << QStringList{"1", "2", "3", "4"};
    QTest::newRow("other texts, other count") << QStringList{"a", "b"};
}

// What was kept no longer describes a widget whose rows someone else changed; the mirror
// notices by the count and fills the widget again.
void TestListMirror::startsOverWhenRowsCameFromElsewhere()
{
    QFETCH(QStringList, foreign);
    const QStringList after{"1", "3", "4", "5", "6"};

    QListWidget list;
    ListMirror listMirror;
    listMirror.show(&list, kFive, 1);
    list.clear();
    list.addItems(foreign);
    listMirror.show(&list, kFive, 1);
    QCOMPARE(texts(list), kFive);
    QCOMPARE(list.currentRow(), 1);
    list.clear();
    list.addItems(foreign);
    listMirror.show(&list, after, 2);
    QCOMPARE(texts(list), after);
    QCOMPARE(list.currentRow(), 2);

    QComboBox combo;
    ListMirror comboMirror;
    comboMirror.show(&combo, kFive, -1);
    combo.clear();
    combo.addItems(foreign);
    comboMirror.show(&combo, kFive, -1);
    QCOMPARE(texts(combo), kFive);
    QCOMPARE(combo.currentIndex(), -1);
    combo.clear();
    combo.addItems(foreign);
    comboMirror.show(&combo, after, 3);
    QCOMPARE(texts(combo), after);
    QCOMPARE(combo.currentIndex(), 3);
}

// Index -1 of a drop-down is "nothing chosen", also when runs are appended to it, into an
// empty box too (where inserting would pick the first item).
void TestListMirror::comboKeepsNothingChosen()
{
    QComboBox combo;
    QVERIFY(!combo.isEditable());
    ListMirror mirror;
    QStringList runs;
    for (int run = 1; run <= 4; ++run) {
        runs << QString::number(run);
        mirror.show(&combo, runs, -1);
        QCOMPARE(combo.count(), run);
        QCOMPARE(combo.currentIndex(), -1);
        QVERIFY(combo.currentText().isEmpty());
    }
    // A choice is kept as runs are appended after it and follows it when one before goes.
    mirror.show(&combo, runs, 1);
    runs << QStringLiteral("5");
    mirror.show(&combo, runs, 1);
    QCOMPARE(combo.currentText(), QStringLiteral("2"));
    runs.removeFirst();
    mirror.show(&combo, runs, 0);
    QCOMPARE(combo.currentText(), QStringLiteral("2"));
    // The chosen run taken out: nothing chosen again, not its neighbour.
    runs.removeFirst();
    mirror.show(&combo, runs, -1);
    QCOMPARE(combo.currentIndex(), -1);
    runs << QStringLiteral("6");
    mirror.show(&combo, runs, -1);
    QCOMPARE(combo.currentIndex(), -1);
}

// The session's selection comes back even when only the widget lost it.
void TestListMirror::listSelectionIsTheSessions()
{
    QListWidget list;
    ListMirror mirror;
    mirror.show(&list, kFive, 3);
    QSignalSpy chosen(&list, &QListWidget::itemSelectionChanged);

    list.clearSelection(); // the current row stays 3, unselected
    QCOMPARE(list.currentRow(), 3);
    chosen.clear();
    mirror.show(&list, kFive, 3);
    QVERIFY(list.item(3)->isSelected());
    QCOMPARE(list.selectedItems().size(), 1);

    mirror.show(&list, kFive, 0);
    QCOMPARE(list.currentRow(), 0);
    QCOMPARE(list.selectedItems(), QList<QListWidgetItem *>{list.item(0)});
    mirror.show(&list, kFive, -1);
    QCOMPARE(list.currentRow(), -1);
    QVERIFY(list.selectedItems().isEmpty());
    QCOMPARE(chosen.count(), 0);
}

// The signals are held back only while the mirror works.
void TestListMirror::userChoiceStillHeard()
{
    QListWidget list;
    QComboBox combo;
    ListMirror listMirror;
    ListMirror comboMirror;
    listMirror.show(&list, kFive, -1);
    comboMirror.show(&combo, kFive, -1);
    QSignalSpy listChosen(&list, &QListWidget::itemSelectionChanged);
    QSignalSpy comboChosen(&combo, qOverload<int>(&QComboBox::currentIndexChanged));
    list.setCurrentRow(2);
    combo.setCurrentIndex(4);
    QCOMPARE(listChosen.count(), 1);
    QCOMPARE(comboChosen.count(), 1);
    QCOMPARE(comboChosen.first().first().toInt(), 4);
}

QTEST_MAIN(TestListMirror)
#include "tst_listmirror.moc"
