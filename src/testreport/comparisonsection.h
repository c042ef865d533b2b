// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>

namespace tarvek
{

class ReportPages;
class Session;
struct TestReportOptions;

// The test report's comparison of treatments: the design's analyses, then the regression.
class ComparisonSection
{
public:
    // Each index of `options` (the results panel's when it names none) compared between the
    // design's treatments at its significance level: the analysis of variance, the means with
    // Tukey's letters and their chart, the assumptions' tests; or why an index was not analysed.
    static void treatments(ReportPages &pages, const Session &session,
                           const TestReportOptions &options, const QLocale &locale);

    // The scatter of the regression chosen in the comparison window over the analysed runs,
    // its fitted curve, the equation and R² as the window writes them; the reason where no fit
    // could be made.
    static void regression(ReportPages &pages, const Session &session, const QLocale &locale);
};

} // namespace tarvek
