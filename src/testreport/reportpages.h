// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pdf/pdffinish.h"

#include <QFont>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class QPagedPaintDevice;
class QPainter;

namespace tarvek
{

// A table as the pages print it: a header cell and a text per column of each row.
struct ReportTable {
    QStringList header;
    QVector<QStringList> rows;
    // Columns printed right aligned (numbers); the others left aligned.
    QVector<bool> rightAligned;
    // When the table is wider than a landscape page it is printed in parts side by side, each
    // part repeating this many opening columns (the run).
    int repeatedColumns = 1;
};

// The A4 pages of a printed report on any paged device (a PDF writer, a printer, a preview):
// a text cursor going down the page, new pages when the next piece does not fit, headings
// kept with what follows them, tables split over pages with the header repeated and turned to
// landscape pages when too wide, page numbers in the footer, and the places a PDF's bookmarks
// and links point at. Lengths are in points; the painter draws in device units (unit() of
// them a point), the page's top left corner the origin.
class ReportPages
{
public:
    enum class Style { Body, Small, SmallBold, Bold, Subheading, Heading, Title };

    // `totalPages` is printed in each footer ("Página 2 de 9") when known (> 0).
    ReportPages(QPagedPaintDevice *device, int totalPages);
    ~ReportPages();
    ReportPages(const ReportPages &) = delete;
    ReportPages &operator=(const ReportPages &) = delete;

    // The first page in `orientation`; false when the device cannot be painted on.
    bool begin(QPageLayout::Orientation orientation = QPageLayout::Portrait);
    // The last page closed; false when the device failed.
    bool end();

    QPainter &painter();
    double unit() const { return m_unit; }
    QFont font(Style style) const;

    int page() const { return m_page; }
    int pageCount() const { return m_page + 1; }
    // The cursor, in points from the page's top.
    double y() const { return m_y / m_unit; }
    // The text area of the page, in device units.
    QRectF body() const;
    // Height left on the page below the cursor, in points.
    double spaceLeft() const;

    // A new page, portrait or landscape.
    void newPage(QPageLayout::Orientation orientation = QPageLayout::Portrait);
    // Whether nothing was printed on the page yet.
    bool atTop() const;
    // The orientation table() prints `table` in: landscape when it is too wide for portrait.
    QPageLayout::Orientation orientationFor(const ReportTable &table) const;
    // A new page in `orientation` unless the page is one and nothing is printed on it yet.
    void freshPage(QPageLayout::Orientation orientation = QPageLayout::Portrait);
    // A new page unless `points` fit below the cursor.
    void keep(double points);
    // The cursor down by `points`.
    void skip(double points);

    // A heading of `level` 1 or 2 (a bookmark of that level), kept with `keepPoints` of what
    // follows it; returns its place.
    PdfOutlineEntry heading(const QString &text, int level, double keepPoints = 60);
    // A bookmark at the cursor, for what follows, which names itself (a chart's title).
    PdfOutlineEntry mark(const QString &text, int level);
    // Text wrapped to the text area's width.
    void paragraph(const QString &text, Style style = Style::Body);
    // A label and its value on one line, the values of consecutive lines aligned at `tab`
    // points.
    void field(const QString &label, const QString &value, double tab = 150);
    void table(const ReportTable &table);
    // Room for a drawing `points` high across the text area, on a new page when it does not
    // fit; the rectangle in device units.
    QRectF block(double points);

    // A clickable area (device units, on the current page) jumping to `target`.
    void link(const QRectF &area, const PdfOutlineEntry &target);

    const QVector<PdfOutlineEntry> &outline() const { return m_outline; }
    const QVector<PdfLink> &links() const { return m_links; }

private:
    void startPage();
    void drawFooter();
    double lineHeight(Style style) const;
    QVector<double> columnWidths(const ReportTable &table) const;
    QFont tableFont(bool bold) const;
    double bodyWidth(QPageLayout::Orientation orientation) const;
    void tablePart(const ReportTable &table, const QVector<int> &columns,
                   const QVector<double> &widths);

    QPagedPaintDevice *m_device;
    std::unique_ptr<QPainter> m_painter;
    int m_totalPages;
    double m_unit = 1;
    int m_page = 0;
    double m_y = 0;
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    double m_tableScale = 1;
    QVector<PdfOutlineEntry> m_outline;
    QVector<PdfLink> m_links;
};

} // namespace tarvek
