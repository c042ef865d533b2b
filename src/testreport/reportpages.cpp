// SPDX-License-Identifier: GPL-3.0-or-later
#include "testreport/reportpages.h"

#include <QFontMetricsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>

namespace tarvek
{

namespace
{

// A4 with 18 mm margins; the footer sits in the bottom margin.
constexpr double kMarginPoints = 18 / 25.4 * 72;
constexpr double kFooterPoints = 24; // from the page's bottom edge to the footer's baseline
constexpr double kCellPadding = 3;   // points around a cell's text
// A table's text may shrink to this share of its size to fit the page's width.
constexpr double kSmallestTableScale = 0.8;
// Families the package dependencies install, named so that the bytes never depend on the
// machine's default font.
const char kFamily[] = "Liberation Sans";
const QColor kRuleColour(0x60, 0x60, 0x60);
const QColor kHeaderFill(0xe4, 0xe8, 0xee);
const QColor kStripeFill(0xf4, 0xf4, 0xf4);

QSizeF pagePoints(QPageLayout::Orientation orientation)
{
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Point);
    return orientation == QPageLayout::Portrait ? a4 : a4.transposed();
}

} // namespace

ReportPages::ReportPages(QPagedPaintDevice *device, int totalPages)
    : m_device(device), m_totalPages(totalPages), m_unit(device->logicalDpiY() / 72.0)
{
}

ReportPages::~ReportPages()
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

bool ReportPages::begin(QPageLayout::Orientation orientation)
{
    m_device->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation,
                                        QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_device))
        return false;
    m_page = 0;
    m_orientation = orientation;
    startPage();
    return true;
}

bool ReportPages::end()
{
    drawFooter();
    return m_painter->end();
}

QPainter &ReportPages::painter()
{
    return *m_painter;
}

QFont ReportPages::font(Style style) const
{
    QFont font(QString::fromLatin1(kFamily));
    font.setStyleHint(QFont::SansSerif, QFont::PreferMatch);
    // Advances as the font designs them, the same on a printer, a preview and the PDF.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    switch (style) {
    case Style::Body:
        font.setPointSizeF(10);
        break;
    case Style::Small:
        font.setPointSizeF(8);
        break;
    case Style::SmallBold:
        font.setPointSizeF(8);
        font.setBold(true);
        break;
    case Style::Bold:
        font.setPointSizeF(10);
        font.setBold(true);
        break;
    case Style::Subheading:
        font.setPointSizeF(12);
        font.setBold(true);
        break;
    case Style::Heading:
        font.setPointSizeF(16);
        font.setBold(true);
        break;
    case Style::Title:
        font.setPointSizeF(26);
        font.setBold(true);
        break;
    }
    return font;
}

QRectF ReportPages::body() const
{
    const QSizeF size = pagePoints(m_orientation);
    return QRectF(kMarginPoints * m_unit, kMarginPoints * m_unit,
                  (size.width() - 2 * kMarginPoints) * m_unit,
                  (size.height() - 2 * kMarginPoints) * m_unit);
}

double ReportPages::spaceLeft() const
{
    return (body().bottom() - m_y) / m_unit;
}

void ReportPages::newPage(QPageLayout::Orientation orientation)
{
    drawFooter();
    if (orientation != m_orientation) {
        m_device->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation,
                                            QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        m_orientation = orientation;
    }
    m_device->newPage();
    ++m_page;
    startPage();
}

void ReportPages::startPage()
{
    m_y = body().top();
}

void ReportPages::drawFooter()
{
    QPainter &p = *m_painter;
    const QSizeF size = pagePoints(m_orientation);
    p.setFont(font(Style::Small));
    p.setPen(kRuleColour);
    const double baseline = (size.height() - kFooterPoints) * m_unit;
    const QRectF area = body();
    p.drawLine(QPointF(area.left(), baseline - 10 * m_unit),
               QPointF(area.right(), baseline - 10 * m_unit));
    const QString text = m_totalPages > 0
                             ? QStringLiteral("Página %1 de %2").arg(m_page + 1).arg(m_totalPages)
                             : QStringLiteral("Página %1").arg(m_page + 1);
    const QFontMetricsF metrics(p.font(), m_device);
    p.drawText(QPointF(area.right() - metrics.horizontalAdvance(text), baseline), text);
    p.drawText(QPointF(area.left(), baseline), QStringLiteral("Relatório de ensaio"));
    p.setPen(Qt::black);
}

void ReportPages::keep(double points)
{
    if (spaceLeft() < points && m_y > body().top())
        newPage(m_orientation);
}

void ReportPages::skip(double points)
{
    m_y += points * m_unit;
}

double ReportPages::lineHeight(Style style) const
{
    return QFontMetricsF(font(style), m_device).lineSpacing();
}

PdfOutlineEntry ReportPages::heading(const QString &text, int level, double keepPoints)
{
    const Style style = level <= 1 ? Style::Heading : Style::Subheading;
    const double before = level <= 1 ? 14 : 10;
    const double height = lineHeight(style) / m_unit;
    keep(before + height + keepPoints);
    if (m_y > body().top())
        skip(before);
    const PdfOutlineEntry entry{text, level, m_page, m_y / m_unit};
    m_outline << entry;
    QPainter &p = *m_painter;
    p.setFont(font(style));
    const QFontMetricsF metrics(p.font(), m_device);
    p.drawText(QPointF(body().left(), m_y + metrics.ascent()), text);
    m_y += metrics.lineSpacing();
    skip(level <= 1 ? 6 : 4);
    return entry;
}

PdfOutlineEntry ReportPages::mark(const QString &text, int level)
{
    const PdfOutlineEntry entry{text, level, m_page, m_y / m_unit};
    m_outline << entry;
    return entry;
}

void ReportPages::paragraph(const QString &text, Style style)
{
    QPainter &p = *m_painter;
    p.setFont(font(style));
    const QFontMetricsF metrics(p.font(), m_device);
    const QRectF area = body();
    const int flags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;
    const QRectF needed = metrics.boundingRect(QRectF(0, 0, area.width(), 1e9), flags, text);
    keep(needed.height() / m_unit);
    p.drawText(QRectF(area.left(), m_y, area.width(), needed.height() + metrics.descent()), flags,
               text);
    m_y += needed.height() + 2 * m_unit;
}

void ReportPages::field(const QString &label, const QString &value, double tab)
{
    QPainter &p = *m_painter;
    const QRectF area = body();
    p.setFont(font(Style::Bold));
    const QFontMetricsF metrics(p.font(), m_device);
    const int flags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;
    const double valueWidth = area.width() - tab * m_unit;
    const QRectF needed = QFontMetricsF(font(Style::Body), m_device)
                              .boundingRect(QRectF(0, 0, valueWidth, 1e9), flags, value);
    const double height = std::max(needed.height(), metrics.lineSpacing());
    keep(height / m_unit);
    p.drawText(QPointF(area.left(), m_y + metrics.ascent()), label);
    p.setFont(font(Style::Body));
    p.drawText(QRectF(area.left() + tab * m_unit, m_y, valueWidth, height + metrics.descent()),
               flags, value);
    m_y += height + 2 * m_unit;
}

QRectF ReportPages::block(double points)
{
    keep(points);
    const QRectF area(body().left(), m_y, body().width(), points * m_unit);
    m_y += points * m_unit;
    return area;
}

void ReportPages::link(const QRectF &area, const PdfOutlineEntry &target)
{
    m_links << PdfLink{m_page, QRectF(area.topLeft() / m_unit, area.size() / m_unit), target.page,
                       target.y};
}

bool ReportPages::atTop() const
{
    return m_y <= body().top();
}

void ReportPages::freshPage(QPageLayout::Orientation orientation)
{
    if (!atTop() || orientation != m_orientation)
        newPage(orientation);
}

double ReportPages::bodyWidth(QPageLayout::Orientation orientation) const
{
    return (pagePoints(orientation).width() - 2 * kMarginPoints) * m_unit;
}

QVector<double> ReportPages::columnWidths(const ReportTable &table) const
{
    const int count = int(table.header.size());
    const QFontMetricsF cell(tableFont(false), m_device);
    const QFontMetricsF head(tableFont(true), m_device);
    // Each column as wide as its widest text and its header's longest word (a line may break
    // after a '/' too); a header of several words takes up to four lines rather than widening
    // a column of short numbers.
    static const QRegularExpression breaks(QStringLiteral("(?<=/)|\\s+"));
    QVector<double> widths(count, 0);
    for (int c = 0; c < count; ++c) {
        double width = head.horizontalAdvance(table.header.at(c)) / 4;
        for (const QString &word : table.header.at(c).split(breaks))
            width = std::max(width, head.horizontalAdvance(word));
        widths[c] = width;
    }
    for (const QStringList &row : table.rows) {
        for (int c = 0; c < count && c < row.size(); ++c)
            widths[c] = std::max(widths[c], cell.horizontalAdvance(row.at(c)));
    }
    for (double &width : widths)
        width += 2 * kCellPadding * m_unit;
    return widths;
}

QPageLayout::Orientation ReportPages::orientationFor(const ReportTable &table) const
{
    double total = 0;
    for (const double width : columnWidths(table))
        total += width;
    return total <= bodyWidth(QPageLayout::Portrait) ? QPageLayout::Portrait
                                                     : QPageLayout::Landscape;
}

void ReportPages::table(const ReportTable &table)
{
    const int count = int(table.header.size());
    if (count == 0)
        return;
    const QPageLayout::Orientation wanted = orientationFor(table);
    if (wanted != m_orientation)
        newPage(wanted);
    const double room = bodyWidth(wanted);
    // A table a little too wide for the page is printed a little smaller rather than in parts.
    QVector<double> widths = columnWidths(table);
    double total = 0;
    for (const double width : widths)
        total += width;
    const double padding = 2 * kCellPadding * m_unit * count;
    if (total > room && (room - padding) / (total - padding) >= kSmallestTableScale) {
        m_tableScale = (room - padding) / (total - padding) * 0.99;
        widths = columnWidths(table);
    }

    // The columns in parts that fit across the page, each part with the repeated columns.
    const int repeated = std::min(table.repeatedColumns, count);
    double repeatedWidth = 0;
    QVector<int> opening;
    for (int c = 0; c < repeated; ++c) {
        repeatedWidth += widths[c];
        opening << c;
    }
    QVector<int> part = opening;
    double used = repeatedWidth;
    for (int c = repeated; c < count; ++c) {
        if (used + widths[c] > room && part.size() > opening.size()) {
            tablePart(table, part, widths);
            part = opening;
            used = repeatedWidth;
        }
        part << c;
        used += widths[c];
    }
    tablePart(table, part, widths);
    m_tableScale = 1;
}

QFont ReportPages::tableFont(bool bold) const
{
    QFont f = font(bold ? Style::SmallBold : Style::Small);
    f.setPointSizeF(f.pointSizeF() * m_tableScale);
    return f;
}

void ReportPages::tablePart(const ReportTable &table, const QVector<int> &columns,
                            const QVector<double> &widths)
{
    QPainter &p = *m_painter;
    const QFont cellFont = tableFont(false);
    const QFont headFont = tableFont(true);
    const QFontMetricsF cell(cellFont, m_device);
    const QFontMetricsF head(headFont, m_device);
    const double pad = kCellPadding * m_unit;
    const int wrap = Qt::TextWordWrap | Qt::AlignHCenter | Qt::AlignBottom;
    double headerHeight = 0;
    for (int c : columns)
        headerHeight =
            std::max(headerHeight, head.boundingRect(QRectF(0, 0, widths[c] - 2 * pad, 1e9), wrap,
                                                     table.header.at(c))
                                       .height());
    headerHeight += 2 * pad;
    const double rowHeight = cell.lineSpacing() + 2 * pad * 0.6;
    double width = 0;
    for (int c : columns)
        width += widths[c];

    const auto drawHeader = [&]() {
        const double left = body().left();
        p.fillRect(QRectF(left, m_y, width, headerHeight), kHeaderFill);
        p.setFont(headFont);
        p.setPen(Qt::black);
        double x = left;
        for (int c : columns) {
            p.drawText(QRectF(x + pad, m_y + pad, widths[c] - 2 * pad, headerHeight - 2 * pad),
                       wrap, table.header.at(c));
            x += widths[c];
        }
        m_y += headerHeight;
        p.setPen(kRuleColour);
        p.drawLine(QPointF(left, m_y), QPointF(left + width, m_y));
        p.setPen(Qt::black);
        p.setFont(cellFont);
    };
    // The header never alone at a page's foot: it goes with at least two rows.
    keep((headerHeight + 2 * rowHeight) / m_unit);
    drawHeader();
    for (int r = 0; r < table.rows.size(); ++r) {
        if (m_y + rowHeight > body().bottom()) {
            newPage(m_orientation);
            drawHeader();
        }
        const QStringList &row = table.rows.at(r);
        const double left = body().left();
        if (r % 2 == 1)
            p.fillRect(QRectF(left, m_y, width, rowHeight), kStripeFill);
        double x = left;
        const double baseline = m_y + (rowHeight - cell.height()) / 2 + cell.ascent();
        for (int c : columns) {
            const QString text = row.value(c);
            const bool right = table.rightAligned.value(c, false);
            const double textX =
                right ? x + widths[c] - pad - cell.horizontalAdvance(text) : x + pad;
            p.drawText(QPointF(textX, baseline), text);
            x += widths[c];
        }
        m_y += rowHeight;
    }
    p.setPen(kRuleColour);
    p.drawLine(QPointF(body().left(), m_y), QPointF(body().left() + width, m_y));
    p.setPen(Qt::black);
    skip(8);
}

} // namespace tarvek
