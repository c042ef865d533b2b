// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QRectF>
#include <QString>
#include <QVector>

namespace tarvek
{

// Places on a page are in points (1/72 inch) from the top left corner of the page, y going
// down, as QPainter and QTextDocument lay them out on a QPdfWriter page, which is never
// rotated. Pages count from 0.

// A bookmark. Level 1 is the top of the tree; an entry of a deeper level nests under the
// nearest entry before it of a shallower level.
struct PdfOutlineEntry {
    QString title;
    int level = 1;
    int page = 0;
    double y = 0; // the top of the window when the bookmark is followed
};

// A clickable area of a page that jumps to a place inside the document.
struct PdfLink {
    int page = 0;
    QRectF rect;
    int targetPage = 0;
    double targetY = 0;
};

// The document information; an empty field keeps what the PDF already says, if anything.
struct PdfDocumentInfo {
    QString title;
    QString author;
    QString subject;
    QString keywords;
    QString creator;  // the program that made the content
    QString producer; // the program that wrote the PDF
    QString language; // as "pt-BR"
};

struct PdfFinishing {
    QVector<PdfOutlineEntry> outline;
    QVector<PdfLink> links;
    PdfDocumentInfo info;
    // The creation and modification date. When not valid: SOURCE_DATE_EPOCH, else now.
    QDateTime date;
    // The viewer opens with the bookmarks shown (when there are any).
    bool showOutline = true;
};

// What Qt's PDF writer leaves out, added to the PDF it wrote: bookmarks, links inside the
// document, the whole document information (also as XMP metadata) and a fixed date. The /ID
// is a digest of the content, so the same PDF and finishing give the same bytes. Page
// content, fonts and images are copied as they are.
class PdfFinish
{
public:
    // The finished PDF; empty, with *error saying why (in Portuguese), when `pdf` cannot be
    // read (not a PDF, truncated, damaged) or the finishing names a page it does not have.
    static QByteArray finish(const QByteArray &pdf, const PdfFinishing &how,
                             QString *error = nullptr);

    // The date SOURCE_DATE_EPOCH gives (seconds since 1970, UTC). Not valid when the variable
    // is not set or is empty; also not valid, with *error saying why, when it is not a whole
    // number of seconds.
    static QDateTime sourceDateEpoch(QString *error = nullptr);
};

} // namespace tarvek
