// SPDX-License-Identifier: GPL-3.0-or-later
// The typing rule of number fields: what a typed or pasted text keeps, and where the cursor goes.
#include "common/keystrokefilter.h"

#include <QtTest>

using namespace tarvek;

class TestKeystrokeFilter : public QObject
{
    Q_OBJECT

private slots:
    void strip_data();
    void strip();
};

void TestKeystrokeFilter::strip_data()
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

void TestKeystrokeFilter::strip()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(int, cursor);
    QFETCH(QString, kept);
    QFETCH(int, keptCursor);

    int pos = cursor;
    QCOMPARE(KeystrokeFilter::strip(text, QLocale(locale), &pos), kept);
    QCOMPARE(pos, keptCursor);
    QCOMPARE(KeystrokeFilter::strip(text, QLocale(locale)), kept);
}

QTEST_GUILESS_MAIN(TestKeystrokeFilter)
#include "tst_keystrokefilter.moc"
