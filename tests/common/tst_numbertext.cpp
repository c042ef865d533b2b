// SPDX-License-Identifier: GPL-3.0-or-later
// Number texts on the panel and the reading of the six fields, under Portuguese and
// English regional settings.

#include "analysis/analysiscommand.h"
#include "common/numbertext.h"

#include "common/exactcompare.h"

#include <QtTest>

#include <cfenv>
#include <cmath>
#include <limits>

using namespace tarvek;

class TestNumberText : public QObject
{
    Q_OBJECT

private slots:
    void f2_data();
    void f2();
    void general_data();
    void general();
    void cvTooltip_data();
    void cvTooltip();
    void parseField_data();
    void parseField();
    void wholeFrequency_data();
    void wholeFrequency();
    void displayLocaleUnderAnySystem_data();
    void displayLocaleUnderAnySystem();
};

void TestNumberText::f2_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("pt grouping") << "pt_BR" << 1234.5 << "1.234,50";
    QTest::newRow("pt millions") << "pt_BR" << 1234567.891 << "1.234.567,89";
    QTest::newRow("pt exact tie up") << "pt_BR" << 2.125 << "2,13";
    QTest::newRow("pt exact tie 0.125") << "pt_BR" << 0.125 << "0,13";
    QTest::newRow("pt negative tie away") << "pt_BR" << -2.125 << "-2,13";
    QTest::newRow("pt binary below tie") << "pt_BR" << 2.675 << "2,67"; // 2.67499999...
    QTest::newRow("pt small negative") << "pt_BR" << -0.004 << "-0,00";
    QTest::newRow("pt zero") << "pt_BR" << 0.0 << "0,00";
    QTest::newRow("pt slip 7.004") << "pt_BR" << 7.004 << "7,00";
    QTest::newRow("en grouping") << "en_US" << 1234.5 << "1,234.50";
    QTest::newRow("en exact tie") << "en_US" << 2.125 << "2.13";
    QTest::newRow("en small negative") << "en_US" << -0.004 << "-0.00";
    QTest::newRow("infinity") << "pt_BR" << qInf() << "N/A";
    QTest::newRow("minus infinity") << "en_US" << -qInf() << "N/A";
    QTest::newRow("nan") << "pt_BR" << qQNaN() << "N/A";
}

void TestNumberText::f2()
{
    QFETCH(QString, locale);
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(NumberText::f2(value, QLocale(locale)), text);
}

void TestNumberText::general_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("pt 12.4") << "pt_BR" << 12.4 << "12,4";
    QTest::newRow("pt 40") << "pt_BR" << 40.0 << "40";
    QTest::newRow("infinity") << "pt_BR" << qInf() << "N/A";
    QTest::newRow("pt no grouping") << "pt_BR" << 1234.5 << "1234,5";
    QTest::newRow("pt 37.2") << "pt_BR" << 37.2 << "37,2";
    QTest::newRow("pt 15 digits") << "pt_BR" << 8.199999999999996 << "8,2";
    QTest::newRow("pt 1/3") << "pt_BR" << 1.0 / 3 << "0,333333333333333";
    QTest::newRow("en 12.4") << "en_US" << 12.4 << "12.4";
    QTest::newRow("en no grouping") << "en_US" << 1234.5 << "1234.5";
}

void TestNumberText::general()
{
    QFETCH(QString, locale);
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(NumberText::general(value, QLocale(locale)), text);
}

void TestNumberText::cvTooltip_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tooltip");
    QTest::newRow("pt 1,47") << "pt_BR"
                             << "1,47"
                             << "2,00 cv";
    QTest::newRow("pt 12,35") << "pt_BR"
                              << "12,35"
                              << "16,80 cv";
    QTest::newRow("pt 0,00") << "pt_BR"
                             << "0,00"
                             << "0,00 cv";
    QTest::newRow("pt grouped caption") << "pt_BR"
                                        << "1.234,50"
                                        << "1.679,59 cv";
    QTest::newRow("en 1.47") << "en_US"
                             << "1.47"
                             << "2.00 cv";
    QTest::newRow("en 12.35") << "en_US"
                              << "12.35"
                              << "16.80 cv";
    QTest::newRow("en 0.00") << "en_US"
                             << "0.00"
                             << "0.00 cv";
    QTest::newRow("en grouped caption") << "en_US"
                                        << "1,234.50"
                                        << "1,679.59 cv";
}

void TestNumberText::cvTooltip()
{
    QFETCH(QString, locale);
    QFETCH(QString, caption);
    QFETCH(QString, tooltip);
    QCOMPARE(NumberText::cvTooltip(caption, QLocale(locale)), tooltip);
    // The caller's own number options must not change how the caption reads back.
    QLocale strict(locale);
    strict.setNumberOptions(QLocale::RejectGroupSeparator);
    QCOMPARE(NumberText::cvTooltip(caption, strict), tooltip);
}

void TestNumberText::parseField_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::newRow("pt comma") << "pt_BR"
                              << "3,2" << true << 3.2;
    QTest::newRow("pt integer") << "pt_BR"
                                << "50" << true << 50.0;
    QTest::newRow("pt negative") << "pt_BR"
                                 << "-1,5" << true << -1.5;
    QTest::newRow("pt leading comma") << "pt_BR"
                                      << ",5" << true << 0.5;
    QTest::newRow("pt trailing comma") << "pt_BR"
                                       << "1," << true << 1.0;
    QTest::newRow("pt lone minus") << "pt_BR"
                                   << "-" << false << 0.0;
    QTest::newRow("pt lone comma") << "pt_BR"
                                   << "," << false << 0.0;
    QTest::newRow("pt minus between digits") << "pt_BR"
                                             << "1-2" << false << 0.0;
    QTest::newRow("pt two commas") << "pt_BR"
                                   << "1,2,3" << false << 0.0;
    QTest::newRow("pt pasted point is not fifteen") << "pt_BR"
                                                    << "1.5" << false << 0.0;
    QTest::newRow("pt pasted grouping") << "pt_BR"
                                        << "1.234,5" << false << 0.0;
    QTest::newRow("pt pasted letters") << "pt_BR"
                                       << "abc" << false << 0.0;
    QTest::newRow("pt pasted nan") << "pt_BR"
                                   << "nan" << false << 0.0;
    QTest::newRow("pt pasted inf") << "pt_BR"
                                   << "inf" << false << 0.0;
    QTest::newRow("pt blanks only") << "pt_BR"
                                    << "  " << false << 0.0;
    QTest::newRow("en point") << "en_US"
                              << "3.2" << true << 3.2;
    QTest::newRow("en typed comma is the decimal point") << "en_US"
                                                         << "3,2" << true << 3.2;
    QTest::newRow("en typed comma not grouping") << "en_US"
                                                 << "1,234" << true << 1.234;
    QTest::newRow("en two separators") << "en_US"
                                       << "1,2.5" << false << 0.0;
    QTest::newRow("en lone comma") << "en_US"
                                   << "," << false << 0.0;
    QTest::newRow("en lone minus") << "en_US"
                                   << "-" << false << 0.0;
}

void TestNumberText::parseField()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    double parsed = -99;
    QCOMPARE(AnalysisCommand::parseField(text, QLocale(locale), &parsed), ok);
    if (ok)
        TARVEK_COMPARE_EXACT(parsed, value);
    else
        TARVEK_COMPARE_EXACT(parsed, -99.0); // untouched
}

void TestNumberText::wholeFrequency_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("frequency");
    QTest::newRow("5") << 5.0 << true << 5;
    QTest::newRow("2.5 to even 2") << 2.5 << true << 2;
    QTest::newRow("3.5 to even 4") << 3.5 << true << 4;
    QTest::newRow("1.5 to even 2") << 1.5 << true << 2;
    QTest::newRow("4.4999") << 4.4999 << true << 4;
    QTest::newRow("4.5001") << 4.5001 << true << 5;
    QTest::newRow("0.6 to 1") << 0.6 << true << 1;
    QTest::newRow("0.5 to even 0") << 0.5 << false << 0;
    QTest::newRow("0.4 to 0") << 0.4 << false << 0;
    QTest::newRow("0") << 0.0 << false << 0;
    QTest::newRow("-0.4") << -0.4 << false << 0;
    QTest::newRow("-1") << -1.0 << false << 0;
    QTest::newRow("32767") << 32767.0 << true << 32767;
    QTest::newRow("32767.4") << 32767.4 << true << 32767;
    QTest::newRow("32766.5 to even 32766") << 32766.5 << true << 32766;
    QTest::newRow("32767.5 to even 32768") << 32767.5 << false << 0;
    QTest::newRow("32768") << 32768.0 << false << 0;
    QTest::newRow("1e10") << 1e10 << false << 0;
    QTest::newRow("-1e10") << -1e10 << false << 0;
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << false << 0;
}

void TestNumberText::wholeFrequency()
{
    QFETCH(double, value);
    QFETCH(bool, ok);
    QFETCH(int, frequency);
    // Halves go to the even neighbour whatever rounding mode the process is left in.
    for (int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        std::fesetround(mode);
        qint16 whole = -7;
        const bool result = AnalysisCommand::wholeFrequency(value, &whole);
        std::fesetround(FE_TONEAREST);
        QCOMPARE(result, ok);
        QCOMPARE(int(whole), ok ? frequency : -7);
    }
}

void TestNumberText::displayLocaleUnderAnySystem_data()
{
    QTest::addColumn<QLocale>("system");
    QTest::newRow("C") << QLocale::c();
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany);
    QTest::newRow("pt_PT") << QLocale(QLocale::Portuguese, QLocale::Portugal);
}

// The numbers shown read as the program's language does, not as the system's.
void TestNumberText::displayLocaleUnderAnySystem()
{
    QFETCH(QLocale, system);
    const QLocale saved;
    QLocale::setDefault(system);
    const QLocale shown = NumberText::displayLocale();
    QLocale::setDefault(saved);
    QCOMPARE(shown.language(), QLocale::Portuguese);
    QCOMPARE(shown.territory(), QLocale::Brazil);
    QCOMPARE(NumberText::f2(1243.5, shown), QStringLiteral("1.243,50"));
    bool ok = false;
    QCOMPARE(NumberText::parse(QStringLiteral("4,9"), shown, &ok), 4.9);
    QVERIFY(ok);
}

QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
