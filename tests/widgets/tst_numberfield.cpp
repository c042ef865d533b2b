// SPDX-License-Identifier: GPL-3.0-or-later
// The keystroke filter of the number fields: typed keys, editing keys, pasted text.
#include "widgets/numberfieldfilter.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QtTest>

using namespace tarvek;

class TestNumberField : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void typing_data();
    void typing();
    void editingKeys();
    void shortcuts();
    void paste_data();
    void paste();
    void inputMethod();

private:
    static QLocale localeNamed(const QString &name) { return QLocale(name); }
};

void TestNumberField::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void TestNumberField::typing_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");

    QTest::newRow("pt_BR one period five") << "pt_BR"
                                           << "1.5"
                                           << "15";
    QTest::newRow("pt_BR decimal comma") << "pt_BR"
                                         << "12,5"
                                         << "12,5";
    QTest::newRow("pt_BR letter blank letter") << "pt_BR"
                                               << "a b"
                                               << "";
    QTest::newRow("pt_BR minus") << "pt_BR"
                                 << "-3"
                                 << "-3";
    QTest::newRow("pt_BR lone comma") << "pt_BR"
                                      << ","
                                      << ",";
    QTest::newRow("pt_BR mixed") << "pt_BR"
                                 << "x4 5,m0%"
                                 << "45,0";
    QTest::newRow("pt_BR minus between digits") << "pt_BR"
                                                << "1-2"
                                                << "1-2";
    QTest::newRow("en_US period") << "en_US"
                                  << "1.5"
                                  << "1.5";
    QTest::newRow("en_US comma") << "en_US"
                                 << "1,5"
                                 << "1,5";
    QTest::newRow("en_US blank") << "en_US"
                                 << "1 5"
                                 << "15";
}

void TestNumberField::typing()
{
    QFETCH(QString, locale);
    QFETCH(QString, keys);
    QFETCH(QString, text);

    QLineEdit field;
    NumberFieldFilter::attach(&field, localeNamed(locale));
    QTest::keyClicks(&field, keys);
    QCOMPARE(field.text(), text);
}

void TestNumberField::editingKeys()
{
    QLineEdit field;
    NumberFieldFilter::attach(&field, localeNamed("pt_BR"));

    QTest::keyClicks(&field, "123");
    QTest::keyClick(&field, Qt::Key_Backspace);
    QCOMPARE(field.text(), QStringLiteral("12"));

    QTest::keyClick(&field, Qt::Key_Left);
    QTest::keyClicks(&field, "5");
    QCOMPARE(field.text(), QStringLiteral("152"));

    QTest::keyClick(&field, Qt::Key_Home);
    QTest::keyClicks(&field, "-");
    QCOMPARE(field.text(), QStringLiteral("-152"));

    QTest::keyClick(&field, Qt::Key_Delete);
    QCOMPARE(field.text(), QStringLiteral("-52"));

    QTest::keyClick(&field, Qt::Key_End);
    QTest::keyClicks(&field, ",7");
    QCOMPARE(field.text(), QStringLiteral("-52,7"));
    QCOMPARE(field.cursorPosition(), 5);

    QTest::keyClick(&field, Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClicks(&field, "9");
    QCOMPARE(field.text(), QStringLiteral("9"));
}

void TestNumberField::shortcuts()
{
    QLineEdit field;
    NumberFieldFilter::attach(&field, localeNamed("pt_BR"));
    QApplication::clipboard()->clear();

    QTest::keyClicks(&field, "3,25");
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(field.selectedText(), QStringLiteral("3,25"));
    QTest::keyClick(&field, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("3,25"));
    QTest::keyClick(&field, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(field.text(), QString());
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(field.text(), QStringLiteral("3,253,25"));
    QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(field.text(), QStringLiteral("3,25"));

    // A discarded key never reaches the field, so it leaves the undo history alone.
    field.clear();
    QTest::keyClicks(&field, "12");
    QTest::keyClick(&field, Qt::Key_Period);
    QCOMPARE(field.text(), QStringLiteral("12"));
    QVERIFY(field.isUndoAvailable());
    QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(field.text(), QString());
}

void TestNumberField::paste_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursorAfter");

    QTest::newRow("pt_BR period dropped") << "pt_BR"
                                          << "" << 0 << "1.5"
                                          << "15" << 2;
    QTest::newRow("pt_BR unit dropped") << "pt_BR"
                                        << "" << 0 << "12,5 m"
                                        << "12,5" << 4;
    QTest::newRow("pt_BR nothing usable") << "pt_BR"
                                          << "7" << 1 << "abc"
                                          << "7" << 1;
    QTest::newRow("pt_BR into the middle") << "pt_BR"
                                           << "12" << 1 << "a3.4"
                                           << "1342" << 3;
    QTest::newRow("pt_BR line break") << "pt_BR"
                                      << "" << 0 << "4\n2"
                                      << "42" << 2;
    QTest::newRow("en_US period kept") << "en_US"
                                       << "" << 0 << "1.5"
                                       << "1.5" << 3;
}

void TestNumberField::paste()
{
    QFETCH(QString, locale);
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(QString, clipboard);
    QFETCH(QString, text);
    QFETCH(int, cursorAfter);

    QLineEdit field;
    NumberFieldFilter::attach(&field, localeNamed(locale));
    field.setText(before);
    field.setCursorPosition(cursor);
    QApplication::clipboard()->setText(clipboard);

    field.paste();
    QCOMPARE(field.text(), text);
    QCOMPARE(field.cursorPosition(), cursorAfter);

    // The paste key goes the same way.
    field.setText(before);
    field.setCursorPosition(cursor);
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(field.text(), text);
}

void TestNumberField::inputMethod()
{
    QLineEdit field;
    NumberFieldFilter::attach(&field, localeNamed("pt_BR"));
    field.setText("8");
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("1.5x"));
    QApplication::sendEvent(&field, &commit);
    QCOMPARE(field.text(), QStringLiteral("815"));
}

QTEST_MAIN(TestNumberField)
#include "tst_numberfield.moc"
