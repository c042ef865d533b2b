// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// QCOMPARE compares doubles fuzzily; the indices must match to the last bit.

#include <QString>
#include <QtTest>

#define TARVEK_COMPARE_EXACT(actual, expected)                                                     \
    do {                                                                                           \
        const double actual_ = (actual);                                                           \
        const double expected_ = (expected);                                                       \
        QVERIFY2(actual_ == expected_, qPrintable(QStringLiteral(#actual " is %1, expected %2")    \
                                                      .arg(actual_, 0, 'g', 17)                    \
                                                      .arg(expected_, 0, 'g', 17)));               \
    } while (false)
