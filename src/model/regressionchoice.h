// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace tarvek
{

// The regression the user chose on the scatter of "Comparar tratamentos": y against x, two
// number columns of the analysed runs by their CSV names, fitted by a line (1) or a parabola
// (2). The test report draws it; a saved session keeps it.
struct RegressionChoice {
    QByteArray x;
    QByteArray y;
    int grau = 1;

    // A column the scatter can take: a number column of the results table (not the run, not
    // the warnings, nor one kept only in session files).
    static bool isColumn(const QByteArray &name);
    static bool isDegree(int degree) { return degree == 1 || degree == 2; }

    bool operator==(const RegressionChoice &o) const
    {
        return x == o.x && y == o.y && grau == o.grau;
    }
    bool operator!=(const RegressionChoice &o) const { return !(*this == o); }
};

} // namespace tarvek
