// SPDX-License-Identifier: GPL-3.0-or-later
// The steady stretch "Sugerir trecho" proposes.

#include "signals/steadystretch.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <vector>

using namespace tarvek;

namespace
{

constexpr double kToEnd = std::numeric_limits<double>::infinity();
constexpr double kRate = 5; // records per second

// A small repeatable wobble of +-`fraction` around 1.
double wobble(int i, double fraction)
{
    return 1 + fraction * std::sin(i * 1.7) * std::cos(i * 0.31);
}

struct Run {
    std::vector<double> speed;
    std::vector<double> force;
    void add(double v, double f)
    {
        const int i = int(speed.size());
        speed.push_back(v * wobble(i, 0.03));
        force.push_back(f * wobble(i + 7, 0.06));
    }
};

} // namespace

class TestSteadyStretch : public QObject
{
    Q_OBJECT

private slots:
    void startAndStopLeftOut();
    void cases_data();
    void cases();
    void runningMedianIgnoresSpikes();
};

// 10 s from standstill to 7 km/h, 60 s at work, 4 s of braking and 6 s stopped.
void TestSteadyStretch::startAndStopLeftOut()
{
    Run run;
    for (int i = 0; i < 10 * kRate; ++i)
        run.add(7.0 * i / (10 * kRate), 1500.0 * i / (10 * kRate));
    for (int i = 0; i < 60 * kRate; ++i)
        run.add(7, 1500);
    for (int i = 0; i < 4 * kRate; ++i)
        run.add(7.0 * (1 - i / (4 * kRate)), 1500.0 * (1 - i / (4 * kRate)));
    for (int i = 0; i < 6 * kRate; ++i)
        run.add(0, 0);
    const std::optional<RunStretch> s = SteadyStretch::suggest(run.speed, run.force, 1 / kRate);
    QVERIFY(s);
    // Below 90 % of the working speed (before 9 s, after 70.4 s) nothing is kept...
    QVERIFY2(s->start >= 9 && s->end <= 70.4,
             qPrintable(QStringLiteral("%1 to %2").arg(s->start).arg(s->end)));
    // ...and the whole of the work is.
    QVERIFY(s->start <= 10);
    QVERIFY(s->end >= 70);
}

void TestSteadyStretch::cases_data()
{
    QTest::addColumn<std::vector<double>>("speed");
    QTest::addColumn<std::vector<double>>("force");
    QTest::addColumn<bool>("found");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    const std::vector<double> steady(100, 6.0);
    const std::vector<double> pull(100, 1200.0);
    QTest::newRow("steady throughout") << steady << pull << true << 0.0 << kToEnd;
    QTest::newRow("never moves") << std::vector<double>(100, 0.0) << pull << false << 0.0 << 0.0;
    QTest::newRow("nothing") << std::vector<double>() << std::vector<double>() << false << 0.0
                             << 0.0;
    // A loss of pull of 10 s (samples 30 to 79 at 5 per second) parts the run; the longer part,
    // after it, is taken, from where most of the window is past the loss.
    std::vector<double> speed(200, 6.0);
    std::vector<double> force(200, 1200.0);
    for (size_t i = 30; i < 80; ++i)
        force[i] = 300;
    QTest::newRow("the longer of two") << speed << force << true << 16.0 << kToEnd;
}

void TestSteadyStretch::cases()
{
    QFETCH(std::vector<double>, speed);
    QFETCH(std::vector<double>, force);
    QFETCH(bool, found);
    QFETCH(double, start);
    QFETCH(double, end);
    const std::optional<RunStretch> s = SteadyStretch::suggest(speed, force, 1 / kRate);
    QCOMPARE(s.has_value(), found);
    if (!found)
        return;
    QCOMPARE(s->start, start);
    QCOMPARE(s->end, end);
}

void TestSteadyStretch::runningMedianIgnoresSpikes()
{
    std::vector<double> values(40, 5.0);
    values[20] = 500;
    values[21] = -500;
    // 5 s at 5 per second: 12 samples on each side.
    const std::vector<double> medians = SteadyStretch::runningMedian(values, 0.2);
    for (double m : medians)
        QCOMPARE(m, 5.0);
    // Lower middle of an even count at the ends: samples 0..12 of 1, 2, ... give 7.
    std::vector<double> ramp(40);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = double(i + 1);
    QCOMPARE(SteadyStretch::runningMedian(ramp, 0.2).front(), 7.0);
    QCOMPARE(SteadyStretch::runningMedian(ramp, 0.2).at(20), 21.0);
}

QTEST_GUILESS_MAIN(TestSteadyStretch)
#include "tst_steadystretch.moc"
