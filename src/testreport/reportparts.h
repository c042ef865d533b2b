// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "testreport/signalcharts.h"

#include <QLocale>
#include <QVector>

#include <vector>

namespace tarvek
{

class ReportPages;
class Session;

// Parts of the test report's sections drawn on its pages.
class ReportParts
{
public:
    // Under the conditions: the band each analysis of `runs` lit its lamps by, as the analysis
    // screen names it (once when they share it), and the radar tolerance the checks were made
    // with (the session's: it is not kept per analysis).
    static void slipBands(ReportPages &pages, const Session &session, const std::vector<int> &runs,
                          const QLocale &locale);

    // Under the charts: each chosen run's signals over time, four a page, the stretch analysed
    // shaded; or why they are not there.
    static void signalCharts(ReportPages &pages, const Session &session,
                             const QVector<RunSignalCharts> &charts, const QLocale &locale);
};

} // namespace tarvek
