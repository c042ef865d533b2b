// SPDX-License-Identifier: GPL-3.0-or-later
// The keystroke filter of the analysis fields: typed keys, editing keys, pasted text.
#include "analysis/keystrokefilter.h"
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
    void strip_data();
    void strip();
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

void TestNumberField::strip_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("keptCursor");

    QTest::newRow("pt_BR digits comma minus") << "pt_BR"
                                              << "-12,5" << 5 << "-12,5" << 5;
    QTest::newRow("pt_BR period dropped") << "pt_BR"
                                          << "1.5" << 3 << "15" << 2;
    QTest::newRow("pt_BR cursor before the drop") << "pt_BR"
                                                  << "1.5" << 1 << "15" << 1;
    QTest::newRow("pt_BR cursor after two drops") << "pt_BR"
                                                  << "a 7" << 2 << "7" << 0;
    QTest::newRow("pt_BR letters and blanks") << "pt_BR"
                                              << "a b" << 3 << "" << 0;
    QTest::newRow("pt_BR exponent letter") << "pt_BR"
                                           << "1e5" << 3 << "15" << 2;
    QTest::newRow("pt_BR plus sign") << "pt_BR"
                                     << "+3" << 2 << "3" << 1;
    QTest::newRow("pt_BR backspace is no content") << "pt_BR"
                                                   << "1\b2" << 3 << "12" << 2;
    QTest::newRow("pt_BR non-ASCII digits") << "pt_BR" << QString::fromUtf8("١٢") << 2 << "" << 0;
    QTest::newRow("pt_BR unicode minus") << "pt_BR" << QString::fromUtf8("−3") << 2 << "3" << 1;
    QTest::newRow("en_US period is the decimal") << "en_US"
                                                 << "1.5" << 3 << "1.5" << 3;
    QTest::newRow("en_US comma still taken") << "en_US"
                                             << "1,5" << 3 << "1,5" << 3;
    QTest::newRow("en_US blank dropped") << "en_US"
                                         << "1 000.5" << 7 << "1000.5" << 6;
    QTest::newRow("de_DE period dropped") << "de_DE"
                                          << "2.5" << 3 << "25" << 2;
}

void TestNumberField::strip()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(int, cursor);
    QFETCH(QString, kept);
    QFETCH(int, keptCursor);

    int pos = cursor;
    QCOMPARE(KeystrokeFilter::strip(text, localeNamed(locale), &pos), kept);
    QCOMPARE(pos, keptCursor);
    QCOMPARE(KeystrokeFilter::strip(text, localeNamed(locale)), kept);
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
