// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/analysisinputs.h"

using namespace tarvek;

// The conditions most tests and benchmarks analyse under, as typed in Brazilian Portuguese:
// 3,2 m front and 4,1 m rear wheel perimeters, a 50 m plot, 3 m of width at 80 %, 5 records/s.
// A case about one field changes that field only.
inline AnalysisInputs sampleInputs()
{
    AnalysisInputs in;
    in.txtraiord = QStringLiteral("3,2");
    in.txtraiort = QStringLiteral("4,1");
    in.txtdt = QStringLiteral("50");
    in.txtlargtrab = QStringLiteral("3");
    in.txteficiencia = QStringLiteral("80");
    in.txtfreq = QStringLiteral("5");
    return in;
}
