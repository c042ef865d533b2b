// SPDX-License-Identifier: GPL-3.0-or-later
// The run view's plots: built once, laid out alike, drawn over the time shown, and the values
// under the pointer.
#include "signals/gui/signalwindow.h"

#include "ui_signalwindow.h"

#include "common/numbertext.h"
#include "signals/decimation.h"
#include "signals/gui/signalchartview.h"
#include "signals/recordquality.h"

#include <QScrollBar>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>
#include <cmath>

namespace tarvek
{

namespace
{

constexpr int kPlotHeight = 170;
// The narrowest span a zoom goes to, in records.
constexpr double kNarrowestRecords = 4;

const QColor kColours[SignalKinds::kCount] = {QColor(0x1f, 0x77, 0xb4), QColor(0xd6, 0x27, 0x28),
                                              QColor(0x2c, 0xa0, 0x2c), QColor(0x8c, 0x56, 0x4b),
                                              QColor(0x94, 0x67, 0xbd), QColor(0xe3, 0x77, 0xc2),
                                              QColor(0x17, 0xbe, 0xcf), QColor(0xff, 0x7f, 0x0e)};
const QColor kShade(230, 60, 40, 45);

// Decimals for axis labels: enough to tell ticks about a fifth of the span apart.
QString labelFormat(double span)
{
    if (!(span > 0))
        return QStringLiteral("%.2f");
    const int decimals = std::clamp(static_cast<int>(1 - std::floor(std::log10(span / 5))), 0, 6);
    return QStringLiteral("%.%1f").arg(decimals);
}

// A tick step of 1, 2 or 5 times a power of ten, the first of them at least `least`.
double roundStep(double least)
{
    if (!(least > 0) || !std::isfinite(least))
        return 1;
    const double power = std::pow(10.0, std::floor(std::log10(least)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * power >= least * (1 - 1e-9))
            return factor * power;
    }
    return 10 * power;
}

} // namespace

void SignalWindow::buildPlots()
{
    const QLocale locale;
    auto *layout = m_ui->layoutgraficos;
    for (int k = 0; k < SignalKinds::kCount; ++k) {
        const SignalKind kind = SignalKinds::at(k);
        Plot &plot = m_plots[static_cast<size_t>(k)];
        plot.chart = new QChart;
        plot.chart->setTitle(SignalKinds::title(kind, m_source.parameters));
        plot.chart->legend()->hide();
        plot.chart->setMargins(QMargins(4, 0, 4, 0));
        plot.chart->setBackgroundRoundness(0);
        plot.chart->setLocalizeNumbers(true);
        plot.chart->setLocale(locale);
        QFont titleFont = plot.chart->titleFont();
        titleFont.setBold(true);
        plot.chart->setTitleFont(titleFont);

        plot.time = new QValueAxis;
        plot.time->setTitleText(k == SignalKinds::kCount - 1 ? QStringLiteral("Tempo (s)")
                                                             : QString());
        plot.value = new QValueAxis;
        plot.value->setTickCount(5);
        // Small labels: five of them fit the height of a plot.
        QFont labels = plot.value->labelsFont();
        labels.setPointSizeF(labels.pointSizeF() * 0.85);
        plot.value->setLabelsFont(labels);
        plot.time->setLabelsFont(labels);
        plot.chart->addAxis(plot.time, Qt::AlignBottom);
        plot.chart->addAxis(plot.value, Qt::AlignLeft);
        if (kind == SignalKind::Force) {
            plot.kilonewtons = new QValueAxis;
            plot.kilonewtons->setTickCount(5);
            plot.kilonewtons->setLabelsFont(labels);
            plot.kilonewtons->setTitleText(QStringLiteral("kN"));
            plot.chart->addAxis(plot.kilonewtons, Qt::AlignRight);
        }

        // Shading first, so that the line is drawn over it.
        plot.shadeTop = new QLineSeries(plot.chart);
        plot.shadeBottom = new QLineSeries(plot.chart);
        plot.shade = new QAreaSeries(plot.shadeTop, plot.shadeBottom);
        plot.shade->setName(QStringLiteral("alerta"));
        plot.shade->setPen(Qt::NoPen);
        plot.shade->setBrush(kShade);
        plot.data = new QLineSeries;
        plot.data->setName(SignalKinds::shortName(kind));
        // A cosmetic pen one pixel wide: the raster engine draws it without stroking the path.
        QPen line(kColours[k], 1);
        line.setCosmetic(true);
        plot.data->setPen(line);
        plot.mean = new QLineSeries;
        plot.mean->setName(QStringLiteral("média"));
        QPen dashed(kColours[k].darker(150));
        dashed.setStyle(Qt::DashLine);
        dashed.setWidth(1);
        dashed.setCosmetic(true);
        plot.mean->setPen(dashed);
        for (QAbstractSeries *series :
             {static_cast<QAbstractSeries *>(plot.shade), static_cast<QAbstractSeries *>(plot.data),
              static_cast<QAbstractSeries *>(plot.mean)}) {
            plot.chart->addSeries(series);
            series->attachAxis(plot.time);
            series->attachAxis(plot.value);
        }

        plot.view = new SignalChartView(plot.chart);
        plot.view->setObjectName(QStringLiteral("grafico%1").arg(k));
        plot.view->setMinimumHeight(kPlotHeight);
        layout->addWidget(plot.view);
        connect(plot.view, &SignalChartView::rangeRequested, this, &SignalWindow::setTimeRange);
        connect(plot.view, &SignalChartView::stretchMarked, this, &SignalWindow::markDragged);
        connect(plot.view, &SignalChartView::cursorMoved, this, &SignalWindow::showValuesAt);
        // A taller window brings plots into sight.
        connect(plot.view, &SignalChartView::resized, this, &SignalWindow::drawStaleInSight,
                Qt::QueuedConnection);
        // The number of columns is known once the chart is laid out. Not drawn at once: the
        // new labels may move the plot area again.
        connect(plot.chart, &QChart::plotAreaChanged, this, [this, k] {
            // New labels move the plot area by a few pixels; only a real change of width is
            // worth drawing again.
            const Plot &p = m_plots[static_cast<size_t>(k)];
            if (std::abs(p.view->columns() - p.columns) > std::max(4, p.columns / 50))
                m_relayout.start();
            m_align.start();
        });
    }
}

void SignalWindow::fitAll()
{
    if (!m_loaded)
        return;
    // From the first record to the last; a run of one record gets a record either side.
    const double end = m_signals->duration();
    const double step = 1 / m_source.parameters.frequency;
    if (end > 0)
        setTimeRange(0, end);
    else
        setTimeRange(-step, step);
}

void SignalWindow::setTimeRange(double from, double to)
{
    if (!m_loaded || !(to > from) || !std::isfinite(from) || !std::isfinite(to))
        return;
    const double step = 1 / m_source.parameters.frequency;
    const double duration = m_signals->duration();
    if (!(duration > 0)) {
        // One record: it stays in the middle, a record's time either side.
        m_from = -step;
        m_to = step;
        redraw();
        return;
    }
    // Never before the first record nor after the last, and never narrower than a few
    // records (or the whole run, when it is shorter).
    const double narrowest = std::min(kNarrowestRecords * step, duration);
    const double span = std::clamp(to - from, narrowest, duration);
    from = std::clamp(from, 0.0, duration - span);
    m_from = from;
    m_to = from + span;
    redraw();
}

qint64 SignalWindow::firstVisibleRecord() const
{
    const double first = std::ceil(m_from * m_source.parameters.frequency - 1e-9);
    return std::clamp<qint64>(static_cast<qint64>(std::max(first, 0.0)), 0,
                              std::max<qint64>(m_signals->records() - 1, 0));
}

qint64 SignalWindow::lastVisibleRecord() const
{
    const double last = std::floor(m_to * m_source.parameters.frequency + 1e-9);
    return std::clamp<qint64>(static_cast<qint64>(std::max(last, 0.0)), 0,
                              std::max<qint64>(m_signals->records() - 1, 0));
}

bool SignalWindow::inSight(const Plot &plot) const
{
    // Hidden or not yet shown (an image is taken, say): drawn all the same.
    // The view's own region is covered by its viewport.
    return !plot.view->isVisible() || !plot.view->viewport()->visibleRegion().isEmpty();
}

void SignalWindow::alignPlotAreas()
{
    constexpr int kMargin = 4;
    // Where each plot area would start and end with the margins alone.
    double left = 0;
    double right = 0;
    for (const Plot &plot : m_plots) {
        if (!plot.chart)
            return;
        const QRectF area = plot.chart->plotArea();
        const QMargins margins = plot.chart->margins();
        left = std::max(left, area.left() - margins.left());
        right = std::max(right, plot.chart->size().width() - area.right() - margins.right());
    }
    for (const Plot &plot : m_plots) {
        const QRectF area = plot.chart->plotArea();
        QMargins margins = plot.chart->margins();
        const double ownLeft = area.left() - margins.left();
        const double ownRight = plot.chart->size().width() - area.right() - margins.right();
        margins.setLeft(kMargin + static_cast<int>(std::lround(left - ownLeft)));
        margins.setRight(kMargin + static_cast<int>(std::lround(right - ownRight)));
        if (margins != plot.chart->margins())
            plot.chart->setMargins(margins);
    }
}

void SignalWindow::drawStaleInSight()
{
    for (int k = 0; k < SignalKinds::kCount; ++k) {
        const Plot &plot = m_plots[static_cast<size_t>(k)];
        if (plot.view && plot.stale && inSight(plot))
            redrawPlot(SignalKinds::at(k));
    }
}

void SignalWindow::redraw()
{
    for (int k = 0; k < SignalKinds::kCount; ++k) {
        Plot &plot = m_plots[static_cast<size_t>(k)];
        if (plot.view && inSight(plot))
            redrawPlot(SignalKinds::at(k));
        else
            plot.stale = true;
    }
}

void SignalWindow::redrawPlot(SignalKind kind)
{
    Plot &plot = m_plots[static_cast<size_t>(SignalKinds::indexOf(kind))];
    // While the file is read the signals belong to the reading thread.
    if (!plot.chart || !m_loaded)
        return;
    plot.stale = false;
    plot.view->setTimeRange(m_from, m_to);
    Decimation::Buckets buckets;
    buckets.low = m_signals->lows(kind).data();
    buckets.high = m_signals->highs(kind).data();
    buckets.count = m_signals->bucketCount();
    buckets.bucketSize = m_signals->bucketSize();
    buckets.frequency = m_source.parameters.frequency;
    const int columns = plot.view->columns();
    plot.columns = columns;
    const QList<QPointF> points = Decimation::minMax(buckets, m_from, m_to, columns);

    double low = 0;
    double high = 0;
    bool any = false;
    for (const QPointF &p : points) {
        if (p.x() < m_from || p.x() > m_to)
            continue;
        low = any ? std::min(low, p.y()) : p.y();
        high = any ? std::max(high, p.y()) : p.y();
        any = true;
    }
    if (!any && !points.isEmpty()) {
        low = high = points.first().y();
        for (const QPointF &p : points) {
            low = std::min(low, p.y());
            high = std::max(high, p.y());
        }
    }
    const double margin = high > low ? 0.06 * (high - low) : std::max(std::abs(high) * 0.1, 1.0);
    // Every change of an axis lays out the points on the plot again: the old ones go first, the
    // new ones come once the axes are set.
    plot.data->clear();
    plot.shadeTop->clear();
    plot.shadeBottom->clear();
    plot.time->setRange(m_from, m_to);
    // Ticks at round times (0, 30, 60...), not at fifths of the range shown: "120" under the
    // end of a run of 119,8 s would be a time that is not there.
    const double tick = roundStep((m_to - m_from) / 6);
    plot.time->setTickType(QValueAxis::TicksDynamic);
    plot.time->setTickAnchor(0);
    plot.time->setTickInterval(tick);
    plot.time->setLabelFormat(QStringLiteral("%.%1f").arg(
        std::max(0, static_cast<int>(-std::floor(std::log10(tick) + 1e-9)))));
    plot.value->setRange(low - margin, high + margin);
    plot.value->applyNiceNumbers();
    const double bottom = plot.value->min();
    const double top = plot.value->max();
    plot.value->setLabelFormat(labelFormat(top - bottom));
    if (plot.kilonewtons) {
        plot.kilonewtons->setRange(SignalKinds::pullKn(bottom), SignalKinds::pullKn(top));
        plot.kilonewtons->setLabelFormat(
            labelFormat(SignalKinds::pullKn(top) - SignalKinds::pullKn(bottom)));
    }

    plot.data->replace(points);

    const auto spans = Decimation::flaggedSpans(
        m_signals->flags().data(), m_signals->bucketCount(), m_signals->bucketSize(),
        m_source.parameters.frequency, RecordQuality::shownOn(kind), m_from, m_to, columns);
    QList<QPointF> upper;
    QList<QPointF> lower;
    upper.reserve(static_cast<qsizetype>(4 * spans.size()));
    for (const auto &[start, end] : spans) {
        upper << QPointF(start, bottom) << QPointF(start, top) << QPointF(end, top)
              << QPointF(end, bottom);
    }
    if (!spans.empty())
        lower << QPointF(spans.front().first, bottom) << QPointF(spans.back().second, bottom);
    plot.shadeTop->replace(upper);
    plot.shadeBottom->replace(lower);
}

QString SignalWindow::valueText(SignalKind kind, qint64 record) const
{
    const QLocale locale;
    const qint64 bucket = m_signals->bucketOf(record);
    const float low = m_signals->lows(kind)[static_cast<size_t>(bucket)];
    const float high = m_signals->highs(kind)[static_cast<size_t>(bucket)];
    QString text = locale.toString(static_cast<double>(low), 'f', 2);
    if (high != low)
        text += QStringLiteral(" a ") + locale.toString(static_cast<double>(high), 'f', 2);
    return text;
}

void SignalWindow::showValuesAt(double time)
{
    if (!m_loaded)
        return;
    const qint64 record = m_signals->recordAt(time);
    const QLocale locale;
    QStringList parts;
    parts << QStringLiteral("t = %1 s (registro %2)")
                 .arg(locale.toString(m_signals->timeOf(record), 'f', 2), locale.toString(record));
    for (int k = 0; k < SignalKinds::kCount; ++k) {
        const SignalKind kind = SignalKinds::at(k);
        QString part = QStringLiteral("%1 %2 %3")
                           .arg(SignalKinds::shortName(kind), valueText(kind, record),
                                SignalKinds::unit(kind, m_source.parameters));
        if (kind == SignalKind::Force && m_signals->bucketSize() == 1) {
            const double kgf =
                static_cast<double>(m_signals->lows(kind)[static_cast<size_t>(record)]);
            part +=
                QStringLiteral(" (%1 kN)").arg(locale.toString(SignalKinds::pullKn(kgf), 'f', 2));
        }
        parts << part;
    }
    m_ui->lblcursor->setText(parts.join(QStringLiteral(" · ")));
}

QString SignalWindow::readout() const
{
    return m_ui->lblcursor->text();
}

} // namespace tarvek
