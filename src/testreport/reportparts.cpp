// SPDX-License-Identifier: GPL-3.0-or-later
#include "testreport/reportparts.h"

#include "common/numbertext.h"
#include "model/runcolumns.h"
#include "model/runstretch.h"
#include "model/session.h"
#include "model/slipband.h"
#include "testreport/reportpages.h"

#include <algorithm>

namespace tarvek
{

namespace
{

// Four signals a page.
constexpr double kSignalPoints = 168;

} // namespace

void ReportParts::slipBands(ReportPages &pages, const Session &session,
                            const std::vector<int> &runs, const QLocale &locale)
{
    if (runs.empty())
        return;
    const SlipBand &first = session.table.row(runs.front()).faixa;
    const bool shared = std::all_of(runs.begin(), runs.end(),
                                    [&](int run) { return session.table.row(run).faixa == first; });
    pages.heading(QStringLiteral("Faixa de patinagem"), 2);
    if (shared) {
        pages.field(QStringLiteral("Todas as análises"), first.caption(locale), 220);
    } else {
        ReportTable bands;
        bands.header =
            QStringList{RunColumns::run().header(), QStringLiteral("Faixa de patinagem")};
        bands.rightAligned = {true, false};
        for (const int run : runs)
            bands.rows << QStringList{QString::number(run),
                                      session.table.row(run).faixa.caption(locale)};
        pages.table(bands);
    }
    pages.field(QStringLiteral("Tolerância do radar (%)"),
                NumberText::general(session.toleranciaradar, locale), 220);
}

void ReportParts::signalCharts(ReportPages &pages, const Session &session,
                               const QVector<RunSignalCharts> &charts, const QLocale &locale)
{
    using Style = ReportPages::Style;
    for (const RunSignalCharts &run : charts) {
        if (!pages.atTop())
            pages.skip(14);
        pages.heading(run.title, 2, run.problem.isEmpty() ? kSignalPoints : 40);
        if (!run.problem.isEmpty()) {
            pages.paragraph(run.problem);
            continue;
        }
        if (const auto stretch = RunStretch::ofRow(session.table.row(run.run)))
            pages.paragraph(
                QStringLiteral("Em destaque, o trecho analisado: %1.").arg(stretch->text(locale)),
                Style::Small);
        for (int i = 0; i < run.charts.size(); ++i) {
            // Apart from the time axis' label above, unless at a page's top.
            if (i > 0 && pages.spaceLeft() >= kSignalPoints + 5)
                pages.skip(5);
            const QRectF area = pages.block(kSignalPoints);
            LineChartPainter::paint(pages.painter(), area, pages.unit(), run.charts.at(i),
                                    pages.font(Style::Body), locale);
        }
    }
}

} // namespace tarvek
