// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison window's charts: the means with their bars and letters, the scatter of two
// indices with its fit, and their export as images written whole or not at all.
#include "comparison/gui/comparewindow.h"

#include "analysis/resultcolumns.h"
#include "common/wholefile.h"
#include "comparison/regression.h"
#include "comparison/sessioncomparison.h"
#include "model/session.h"

#include "ui_comparewindow.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QFileDialog>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QMessageBox>
#include <QPainter>
#include <QScatterSeries>
#include <QSvgGenerator>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace tarvek
{

void CompareWindow::drawMeans()
{
    QChart *chart = m_ui->graficomedias->chart();
    chart->removeAllSeries();
    for (QAbstractAxis *axis : chart->axes())
        chart->removeAxis(axis);
    qDeleteAll(m_letters);
    m_letters.clear();
    m_letterPoints.clear();

    const IndexComparison *shown = nullptr;
    for (const IndexComparison &c : m_comparisons) {
        if (c.index == m_chartIndex)
            shown = &c;
    }
    if (!shown && !m_comparisons.isEmpty())
        shown = &m_comparisons.first();
    if (!shown) {
        chart->setTitle(QStringLiteral("Médias: nenhum índice comparado"));
        return;
    }
    if (!shown->result.ok()) {
        chart->setTitle(indexCaption(shown->index) + QStringLiteral(": ") + shown->result.error);
        return;
    }
    const ComparisonResult &r = shown->result;
    chart->setTitle(indexCaption(shown->index) + QStringLiteral(": médias ± 1 DP"));
    auto *bars = new QBarSeries;
    auto *set = new QBarSet(QStringLiteral("Média"));
    set->setColor(QColor(0x4f, 0x81, 0xbd));
    QStringList categories;
    double top = 0;
    double bottom = 0;
    for (const TreatmentSummary &m : r.means) {
        *set << m.mean;
        categories << m.treatment;
        top = std::max(top, m.mean + m.standardDeviation);
        bottom = std::min(bottom, m.mean - m.standardDeviation);
    }
    bars->append(set);
    bars->setBarWidth(0.6);
    chart->addSeries(bars);
    auto *x = new QBarCategoryAxis;
    x->append(categories);
    // A treatment's name is read whole ("3ª marcha"); long ones wrap instead of "3ª mar...".
    x->setTruncateLabels(false);
    auto *y = new QValueAxis;
    // Room above the highest bar for its letters.
    const double span = top - bottom > 0 ? top - bottom : 1.0;
    y->setRange(bottom, top + 0.15 * span);
    y->applyNiceNumbers();
    y->setLabelFormat(QStringLiteral("%.5g"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    bars->attachAxis(x);
    bars->attachAxis(y);
    // Each error bar a line of its own, with its caps, over the bar's category.
    const QPen pen(Qt::black, 1.5);
    for (int i = 0; i < r.means.size(); ++i) {
        const TreatmentSummary &m = r.means.at(i);
        const double low = m.mean - m.standardDeviation;
        const double high = m.mean + m.standardDeviation;
        for (const QList<QPointF> &points : {QList<QPointF>{{i + 0.0, low}, {i + 0.0, high}},
                                             QList<QPointF>{{i - 0.08, low}, {i + 0.08, low}},
                                             QList<QPointF>{{i - 0.08, high}, {i + 0.08, high}}}) {
            auto *line = new QLineSeries;
            line->append(points);
            line->setPen(pen);
            chart->addSeries(line);
            line->attachAxis(x);
            line->attachAxis(y);
        }
        auto *letter = new QGraphicsSimpleTextItem(m.letters, chart);
        QFont font = letter->font();
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * 1.2);
        letter->setFont(font);
        letter->setZValue(10);
        m_letters << letter;
        m_letterPoints << QPointF(i, high);
    }
    placeLetters();
}

void CompareWindow::placeLetters()
{
    QChart *chart = m_ui->graficomedias->chart();
    for (qsizetype i = 0; i < m_letters.size(); ++i) {
        QGraphicsSimpleTextItem *letter = m_letters.at(i);
        const QPointF at = chart->mapToPosition(m_letterPoints.at(i));
        const QRectF box = letter->boundingRect();
        letter->setPos(at.x() - box.width() / 2, at.y() - box.height() - 4);
    }
}

void CompareWindow::drawScatter()
{
    QChart *chart = m_ui->graficodispersao->chart();
    chart->removeAllSeries();
    for (QAbstractAxis *axis : chart->axes())
        chart->removeAxis(axis);
    const RegressionChoice choice = scatterChoice();
    const QByteArray &xName = choice.x;
    const QByteArray &yName = choice.y;
    const ResultColumn *xColumn = ResultColumns::named(xName);
    const ResultColumn *yColumn = ResultColumns::named(yName);
    if (!xColumn || !yColumn)
        return;
    std::vector<double> xs;
    std::vector<double> ys;
    SessionComparison::points(m_session, xName, yName, {}, &xs, &ys);
    const RegressionFit fit = Regression::fit(xs, ys, choice.grau);

    auto *points = new QScatterSeries;
    points->setMarkerSize(9);
    points->setColor(QColor(0x4f, 0x81, 0xbd));
    for (size_t i = 0; i < xs.size(); ++i)
        points->append(xs[i], ys[i]);
    chart->addSeries(points);
    auto *x = new QValueAxis;
    auto *y = new QValueAxis;
    x->setTitleText(xColumn->header());
    y->setTitleText(yColumn->header());
    x->setLabelFormat(QStringLiteral("%.5g"));
    y->setLabelFormat(QStringLiteral("%.5g"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    points->attachAxis(x);
    points->attachAxis(y);
    if (!xs.empty()) {
        const auto [xl, xh] = std::minmax_element(xs.begin(), xs.end());
        const auto [yl, yh] = std::minmax_element(ys.begin(), ys.end());
        const double xPad = *xh > *xl ? 0.05 * (*xh - *xl) : 1.0;
        const double yPad = *yh > *yl ? 0.05 * (*yh - *yl) : 1.0;
        x->setRange(*xl - xPad, *xh + xPad);
        y->setRange(*yl - yPad, *yh + yPad);
        x->applyNiceNumbers();
        y->applyNiceNumbers();
        if (fit.ok()) {
            auto *curve = new QLineSeries;
            curve->setPen(QPen(QColor(0xc0, 0x50, 0x4d), 2));
            constexpr int kSteps = 60;
            for (int k = 0; k <= kSteps; ++k) {
                const double at = *xl + (*xh - *xl) * k / kSteps;
                curve->append(at, fit.a + fit.b * at + fit.c * at * at);
            }
            chart->addSeries(curve);
            curve->attachAxis(x);
            curve->attachAxis(y);
        }
    }
    if (fit.ok())
        chart->setTitle(Regression::equation(fit, m_locale) + QStringLiteral("   R² = ") +
                        number(fit.rSquared, 4) + QStringLiteral("   n = %1").arg(fit.n));
    else
        chart->setTitle(QStringLiteral("Sem ajuste: ") + fit.error);
}

bool CompareWindow::exportChart(Chart chart, const QString &path, QString *reason) const
{
    QChartView *view = chartView(chart);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(view->size());
        svg.setViewBox(QRect(QPoint(0, 0), view->size()));
        svg.setTitle(view->chart()->title());
        QPainter painter(&svg);
        view->render(&painter);
        painter.end();
    } else {
        const QPixmap image = view->grab();
        if (!image.save(&buffer, "PNG")) {
            if (reason)
                *reason = QStringLiteral("não foi possível gerar a imagem");
            return false;
        }
    }
    buffer.close();
    return WholeFile::write(path, bytes, reason);
}

void CompareWindow::exportWithDialog(Chart chart)
{
    QString filter;
    const QString suggested =
        chart == Chart::Means ? QStringLiteral("medias.png") : QStringLiteral("dispersao.png");
    QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Exportar gráfico"), suggested,
        QStringLiteral("Imagem PNG (*.png);;Imagem SVG (*.svg)"), &filter);
    if (path.isEmpty())
        return;
    if (!path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) &&
        !path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive))
        path += filter.contains(QStringLiteral("svg")) ? QStringLiteral(".svg")
                                                       : QStringLiteral(".png");
    QString reason;
    if (!exportChart(chart, path, &reason))
        QMessageBox::warning(this, QStringLiteral("Exportar gráfico"),
                             QStringLiteral("O gráfico não foi salvo em %1: %2").arg(path, reason));
}

} // namespace tarvek
