// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTest>

#include <cmath>

// Figures of a statistics package agree to a relative 1e-9 (p-values to an absolute 1e-6);
// the message names the figure and both values in full.
#define COMPARE_RELATIVE(actual, expected, tolerance)                                              \
    do {                                                                                           \
        const double a_ = (actual);                                                                \
        const double e_ = (expected);                                                              \
        QVERIFY2(std::fabs(a_ - e_) <= (tolerance)*std::fabs(e_),                                  \
                 qPrintable(QStringLiteral("%1 is %2, expected %3")                                \
                                .arg(QStringLiteral(#actual))                                      \
                                .arg(a_, 0, 'g', 17)                                               \
                                .arg(e_, 0, 'g', 17)));                                            \
    } while (0)

#define COMPARE_ABSOLUTE(actual, expected, tolerance)                                              \
    do {                                                                                           \
        const double a_ = (actual);                                                                \
        const double e_ = (expected);                                                              \
        QVERIFY2(std::fabs(a_ - e_) <= (tolerance),                                                \
                 qPrintable(QStringLiteral("%1 is %2, expected %3")                                \
                                .arg(QStringLiteral(#actual))                                      \
                                .arg(a_, 0, 'g', 17)                                               \
                                .arg(e_, 0, 'g', 17)));                                            \
    } while (0)
