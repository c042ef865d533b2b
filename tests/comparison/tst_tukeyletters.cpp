// SPDX-License-Identifier: GPL-3.0-or-later
#include "comparison/tukeytest.h"

#include <QRandomGenerator>
#include <QTest>

#include <vector>

using namespace tarvek;

namespace
{

// "0-2,1-3": the pairs Tukey's test separates, by position along the decreasing means.
std::vector<char> separations(int count, const QString &pairs)
{
    std::vector<char> s(size_t(count) * count, 0);
    for (const QString &pair : pairs.split(u',', Qt::SkipEmptyParts)) {
        const QStringList ij = pair.split(u'-');
        s[size_t(ij[0].toInt()) * count + ij[1].toInt()] = 1;
    }
    return s;
}

} // namespace

class TestTukeyLetters : public QObject
{
    Q_OBJECT

private slots:
    void letters_data();
    void letters();
    void manyLetters();
    void lettersShowTheTest();
};

void TestTukeyLetters::letters_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("separated");
    QTest::addColumn<QStringList>("letters");

    QTest::newRow("none separated") << 3 << "" << QStringList{"a", "a", "a"};
    QTest::newRow("all separated") << 3 << "0-1,0-2,1-2" << QStringList{"a", "b", "c"};
    QTest::newRow("one treatment") << 1 << "" << QStringList{"a"};
    // The shape of PlantGrowth: only the extremes differ.
    QTest::newRow("overlap a, ab, b") << 3 << "0-2" << QStringList{"a", "ab", "b"};
    QTest::newRow("chain a, ab, bc, c") << 4 << "0-2,0-3,1-3" << QStringList{"a", "ab", "bc", "c"};
    // After 0-1 the groups are {1,2} and {0,2}; 0-2 splits {0,2} into {0} and {2}, and {2}
    // lies inside {1,2}: without the absorb step the last treatment would read "bc".
    QTest::newRow("absorb step") << 3 << "0-1,0-2" << QStringList{"a", "b", "b"};
    // Unequal counts can separate two middle means and neither extreme: the first treatment
    // is in both groups, which take their letters in the order they appear.
    QTest::newRow("middle pair separated") << 4 << "1-2" << QStringList{"ab", "a", "b", "ab"};
    QTest::newRow("a, b, b, c") << 4 << "0-1,0-2,0-3,1-3,2-3" << QStringList{"a", "b", "b", "c"};
}

void TestTukeyLetters::letters()
{
    QFETCH(int, count);
    QFETCH(QString, separated);
    QFETCH(QStringList, letters);
    QCOMPARE(TukeyTest::letters(count, separations(count, separated)), letters);
}

void TestTukeyLetters::manyLetters()
{
    // 60 treatments all separated: past z come A-Z, then the letters again with a prime.
    const int count = 60;
    std::vector<char> all(size_t(count) * count, 1);
    const QStringList letters = TukeyTest::letters(count, all);
    QCOMPARE(letters.size(), count);
    QCOMPARE(letters[0], QStringLiteral("a"));
    QCOMPARE(letters[25], QStringLiteral("z"));
    QCOMPARE(letters[26], QStringLiteral("A"));
    QCOMPARE(letters[51], QStringLiteral("Z"));
    QCOMPARE(letters[52], QStringLiteral("a'"));
    QCOMPARE(letters[59], QStringLiteral("h'"));
}

void TestTukeyLetters::lettersShowTheTest()
{
    // Any pattern of separations: two treatments share a letter exactly when they are not
    // separated, no letter's treatments lie within another's, and letters first appear in
    // alphabetical order along the means.
    QRandomGenerator random(20040601);
    for (int round = 0; round < 300; ++round) {
        const int count = 2 + int(random.bounded(9));
        std::vector<char> separated(size_t(count) * count, 0);
        const int percent = int(random.bounded(100));
        for (int i = 0; i < count; ++i)
            for (int j = i + 1; j < count; ++j)
                separated[size_t(i) * count + j] = int(random.bounded(100)) < percent;
        const QStringList letters = TukeyTest::letters(count, separated);
        const QString context = QStringLiteral("round %1: %2").arg(round).arg(letters.join(u' '));
        QCOMPARE(letters.size(), count);

        for (int i = 0; i < count; ++i) {
            QVERIFY2(!letters[i].isEmpty(), qPrintable(context));
            for (int j = i + 1; j < count; ++j) {
                bool share = false;
                for (QChar c : letters[i])
                    share = share || letters[j].contains(c);
                QVERIFY2(share == !separated[size_t(i) * count + j], qPrintable(context));
            }
        }
        QString seen;
        for (const QString &l : letters)
            for (QChar c : l)
                if (!seen.contains(c)) {
                    QCOMPARE(c, QChar(char16_t(u'a' + seen.size())));
                    seen += c;
                }
        for (QChar a : seen)
            for (QChar b : seen) {
                if (a == b)
                    continue;
                bool inside = true;
                for (const QString &l : letters)
                    inside = inside && (!l.contains(a) || l.contains(b));
                QVERIFY2(!inside, qPrintable(context + QStringLiteral(" (%1 in %2)").arg(a, b)));
            }
    }
}

QTEST_GUILESS_MAIN(TestTukeyLetters)
#include "tst_tukeyletters.moc"
