// SPDX-License-Identifier: GPL-3.0-or-later
#include "testreport/comparisonsection.h"

#include "analysis/resultcolumns.h"
#include "comparison/sessioncomparison.h"
#include "model/session.h"
#include "testreport/barchart.h"
#include "testreport/reportpages.h"
#include "testreport/scatterchart.h"
#include "testreport/testreport.h"

#include <algorithm>
#include <cmath>

namespace tarvek
{

namespace
{

using Style = ReportPages::Style;

// Shown where a value could not be computed, as on the results table.
const QString kNotComputable = QStringLiteral("—");
// The tables and the chart of one index compared, without its means' rows.
constexpr double kIndexPoints = 520;
// The regression's heading, chart and equation, kept on one page.
constexpr double kScatterPoints = 300;
constexpr double kRegressionPoints = kScatterPoints + 130;

QString fixed(double value, const QLocale &locale, int decimals = 4)
{
    if (!std::isfinite(value))
        return kNotComputable;
    return locale.toString(value, 'f', decimals);
}

QString pText(double p, const QLocale &locale)
{
    if (!std::isfinite(p))
        return kNotComputable;
    if (p < 0.0001)
        return QStringLiteral("< ") + locale.toString(0.0001, 'f', 4);
    return locale.toString(p, 'f', 4);
}

} // namespace

void ComparisonSection::treatments(ReportPages &pages, const Session &session,
                                   const TestReportOptions &options, const QLocale &locale)
{
    if (session.design.isEmpty()) {
        pages.paragraph(QStringLiteral("A sessão não tem delineamento: nenhum tratamento "
                                       "comparado."));
        return;
    }
    const QList<QByteArray> indices =
        options.indices.isEmpty() ? SessionComparison::defaultIndices() : options.indices;
    const QVector<IndexComparison> compared =
        SessionComparison::compare(session, indices, options.alpha);
    pages.paragraph(QStringLiteral("Tratamentos comparados ao nível de significância de "
                                   "%1 %.")
                        .arg(locale.toString(options.alpha * 100, 'g', 6)));
    for (const IndexComparison &index : compared) {
        const int at = ResultColumns::indexOf(index.index);
        const QString name =
            at >= 0 ? ResultColumns::all().at(at).header() : QString::fromLatin1(index.index);
        const ComparisonResult &r = index.result;
        // An analysed index on one page, its chart with its tables; an explanation where
        // it stands.
        if (r.ok())
            pages.keep(kIndexPoints + 14 * r.means.size());
        pages.heading(name, 2, 40);
        if (!r.ok()) {
            pages.paragraph(QStringLiteral("Não analisado: %1").arg(r.error));
            continue;
        }
        const int decimals = at >= 0 ? std::max(2, ResultColumns::all().at(at).decimals) : 2;
        pages.paragraph(
            r.design == ComparisonDesign::RandomisedBlocks
                ? QStringLiteral("Delineamento em blocos casualizados (DBC), %1 observações.")
                      .arg(r.observations)
                : QStringLiteral("Delineamento inteiramente casualizado (DIC), %1 observações.")
                      .arg(r.observations));
        if (!r.leftOutRuns.isEmpty()) {
            QStringList runs;
            for (const int run : r.leftOutRuns)
                runs << QString::number(run);
            pages.paragraph(QStringLiteral("Ensaios sem valor, deixados de fora: %1.")
                                .arg(runs.join(QStringLiteral(", "))));
        }
        ReportTable anova;
        anova.header = QStringList{QStringLiteral("Fonte de variação"),
                                   QStringLiteral("GL"),
                                   QStringLiteral("SQ"),
                                   QStringLiteral("QM"),
                                   QStringLiteral("F"),
                                   QStringLiteral("p")};
        anova.rightAligned = {false, true, true, true, true, true};
        for (const AnovaRow &row : r.anova)
            anova.rows << QStringList{row.source,
                                      QString::number(row.df),
                                      fixed(row.sumOfSquares, locale),
                                      row.meanSquare ? fixed(*row.meanSquare, locale) : QString(),
                                      row.f ? fixed(*row.f, locale) : QString(),
                                      row.p ? pText(*row.p, locale) : QString()};
        pages.table(anova);
        pages.field(QStringLiteral("Média geral"), fixed(r.overallMean, locale, decimals));
        pages.field(QStringLiteral("CV"),
                    r.cv ? fixed(*r.cv, locale, 2) + QStringLiteral(" %") : kNotComputable);
        pages.field(QStringLiteral("DMS (Tukey)"),
                    r.pairs.isEmpty() ? kNotComputable
                                      : fixed(r.pairs.first().minimumDifference, locale, decimals));
        pages.skip(4);

        ReportTable means;
        means.header =
            QStringList{QStringLiteral("Tratamento"), QStringLiteral("n"), QStringLiteral("Média"),
                        QStringLiteral("Desvio padrão"), QStringLiteral("Tukey")};
        means.rightAligned = {false, true, true, true, false};
        BarChart chart;
        chart.title = QStringLiteral("Médias de %1").arg(name);
        chart.xLabel = QStringLiteral("Tratamentos");
        chart.yLabel = name;
        chart.series << name;
        chart.values.resize(1);
        for (const TreatmentSummary &t : r.means) {
            means.rows << QStringList{t.treatment, QString::number(t.n),
                                      fixed(t.mean, locale, decimals),
                                      fixed(t.standardDeviation, locale, decimals), t.letters};
            chart.categories << t.treatment;
            chart.values[0] << t.mean;
            chart.errors << t.standardDeviation;
            chart.labels << t.letters;
        }
        pages.table(means);
        pages.paragraph(QStringLiteral("Médias seguidas da mesma letra não diferem pelo "
                                       "teste de Tukey."),
                        Style::Small);
        const auto check = [&](const QString &label, const QString &statistic,
                               const AssumptionTest &test) {
            pages.field(label,
                        test.computed ? QStringLiteral("%1 = %2; p = %3")
                                            .arg(statistic, fixed(test.statistic, locale),
                                                 pText(test.p, locale))
                                      : test.reason,
                        180);
        };
        check(QStringLiteral("Normalidade (Shapiro-Wilk)"), QStringLiteral("W"), r.shapiroWilk);
        check(QStringLiteral("Homogeneidade (Bartlett)"), QStringLiteral("K²"), r.bartlett);
        pages.skip(6);
        const QRectF area = pages.block(260);
        BarChartPainter::paint(pages.painter(), area, pages.unit(), chart, pages.font(Style::Body),
                               locale);
    }
}

void ComparisonSection::regression(ReportPages &pages, const Session &session,
                                   const QLocale &locale)
{
    if (!session.regressao)
        return;
    const RegressionChoice &choice = *session.regressao;
    const ResultColumn *x = ResultColumns::named(choice.x);
    const ResultColumn *y = ResultColumns::named(choice.y);
    if (!x || !y)
        return;
    const QString xName = QString::fromUtf8(x->caption);
    const QString yName = QString::fromUtf8(y->caption);
    ScatterChart chart;
    SessionComparison::points(session, choice.x, choice.y, {}, &chart.xs, &chart.ys);
    chart.fit = Regression::fit(chart.xs, chart.ys, choice.grau);
    chart.title = QStringLiteral("%1 × %2").arg(yName, xName);
    chart.xLabel = x->header();
    chart.yLabel = y->header();
    const RegressionFit &fit = chart.fit;

    pages.keep(kRegressionPoints);
    if (!pages.atTop())
        pages.skip(10);
    pages.heading(QStringLiteral("Regressão: %1 × %2").arg(yName, xName), 2, 40);
    pages.paragraph((choice.grau == 2
                         ? QStringLiteral("Parábola (grau 2) ajustada por mínimos quadrados "
                                          "aos ensaios analisados: ")
                         : QStringLiteral("Reta (grau 1) ajustada por mínimos quadrados aos "
                                          "ensaios analisados: ")) +
                    QStringLiteral("x é %1, y é %2.").arg(x->header(), y->header()));
    if (ScatterChartPainter::drawable(chart)) {
        pages.skip(4);
        const QRectF area = pages.block(kScatterPoints);
        ScatterChartPainter::paint(pages.painter(), area, pages.unit(), chart,
                                   pages.font(Style::Body), locale);
        pages.skip(6);
    }
    if (!fit.ok()) {
        pages.paragraph(QStringLiteral("Sem ajuste: ") + fit.error, Style::Bold);
        return;
    }
    pages.field(QStringLiteral("Equação"), Regression::equation(fit, locale), 90);
    pages.field(QStringLiteral("R²"), fixed(fit.rSquared, locale), 90);
    pages.field(QStringLiteral("Ensaios (n)"), QString::number(fit.n), 90);
}

} // namespace tarvek
