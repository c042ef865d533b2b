// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tarvek
{

// The six texts typed on the analysis screen, as they stand at the moment of ANALISAR.
struct AnalysisInputs {
    QString txtraiord;                     // front wheel perimeter, m
    QString txtraiort;                     // rear wheel perimeter, m
    QString txtdt;                         // plot length, m
    QString txtlargtrab;                   // working width, m
    QString txteficiencia;                 // field efficiency, %
    QString txtfreq = QStringLiteral("5"); // records per second
};

} // namespace tarvek
