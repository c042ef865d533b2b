// SPDX-License-Identifier: GPL-3.0-or-later
// mkpdf: turns one of the Help documents (HTML) into the PDF that the Help menu opens.
// Build-time tool; runs without a display.

#include "pdf/pdffinish.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QHashFunctions>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QUrl>

#include <cstdio>

namespace
{

// A4 with 2 cm margins; the footer sits inside the bottom margin.
constexpr double kPageWidthMm = 210.0;
constexpr double kPageHeightMm = 297.0;
constexpr double kMarginMm = 20.0;
constexpr double kFooterRuleMm = 13.0; // from the bottom edge of the page
constexpr double kFooterTextMm = 8.5;
constexpr int kResolution = 1200;
// Image sizes in the HTML are CSS pixels (1/96 inch), as the text layout reads them.
constexpr double kCssPixelsPerMm = 96.0 / 25.4;
// A figure may take at most this share of the page height, so its caption fits below it.
constexpr double kMaxImageHeightShare = 0.62;

void fail(const QString &message)
{
    std::fprintf(stderr, "mkpdf: %s\n", qPrintable(message));
}

double mmToDevice(double mm)
{
    return mm / 25.4 * kResolution;
}

QString attribute(const QString &tag, const QString &name)
{
    const QRegularExpression re(
        QStringLiteral("\\b%1\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))").arg(name),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(tag);
    if (!m.hasMatch())
        return {};
    for (int i = 1; i <= 3; ++i) {
        if (m.capturedStart(i) >= 0)
            return m.captured(i);
    }
    return {};
}

QString withoutAttribute(QString tag, const QString &name)
{
    tag.remove(QRegularExpression(
        QStringLiteral("\\s%1\\s*=\\s*(?:\"[^\"]*\"|'[^']*'|[^\\s>]+)").arg(name),
        QRegularExpression::CaseInsensitiveOption));
    return tag;
}

QString missingImageCaption(const QString &src)
{
    return QStringLiteral("<span style=\"color:#777777; font-style:italic; font-size:9pt;\">"
                          "[Imagem n\u00e3o dispon\u00edvel: %1]</span>")
        .arg(src.toHtmlEscaped());
}

// Loads every <img> relative to the source file into the document and gives it a size that
// fits the text area. The screenshots are added after the texts are written, so a missing
// image must leave a note in the PDF instead of failing the build.
QString resolveImages(const QString &html, const QDir &baseDir, QTextDocument &doc,
                      const QSizeF &bodyCssPixels)
{
    static const QRegularExpression imgTag(QStringLiteral("<img\\b[^>]*>"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString out;
    out.reserve(html.size());
    qsizetype last = 0;
    QRegularExpressionMatchIterator it = imgTag.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(html).mid(last, m.capturedStart() - last);
        last = m.capturedEnd();
        QString tag = m.captured();
        const QString src = attribute(tag, QStringLiteral("src"));
        const QUrl url(src);
        const QString path = url.isRelative() ? baseDir.filePath(url.path()) : url.toLocalFile();
        QImage image;
        if (src.isEmpty() || !image.load(path)) {
            std::fprintf(stderr, "mkpdf: warning: image not found or unreadable: %s\n",
                         qPrintable(QDir::toNativeSeparators(path)));
            out += missingImageCaption(src);
            continue;
        }
        doc.addResource(QTextDocument::ImageResource, url, image);

        bool ok = false;
        double width = attribute(tag, QStringLiteral("width")).toDouble(&ok);
        if (!ok || width <= 0)
            width = image.width();
        const double maxWidth = bodyCssPixels.width();
        const double maxHeight = bodyCssPixels.height() * kMaxImageHeightShare;
        width = qMin(width, maxWidth);
        double height = width * image.height() / qMax(1, image.width());
        if (height > maxHeight) {
            width *= maxHeight / height;
            height = maxHeight;
        }
        tag = withoutAttribute(withoutAttribute(tag, QStringLiteral("width")),
                               QStringLiteral("height"));
        tag.insert(
            4,
            QStringLiteral(" width=\"%1\" height=\"%2\"").arg(qRound(width)).arg(qRound(height)));
        out += tag;
    }
    out += QStringView(html).mid(last);
    return out;
}

// A table of contents writes {{pagina:ID}} where the page of the anchor <a name="ID"> goes.
const QRegularExpression &pageReference()
{
    static const QRegularExpression re(QStringLiteral("\\{\\{pagina:([A-Za-z0-9_-]+)\\}\\}"));
    return re;
}

QString withPageNumbers(const QString &html, const QHash<QString, int> &pages)
{
    QString out;
    qsizetype last = 0;
    QRegularExpressionMatchIterator it = pageReference().globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(html).mid(last, m.capturedStart() - last);
        last = m.capturedEnd();
        // Two digits hold the place on the first pass, so the layout hardly moves later.
        const int page = pages.value(m.captured(1), 0);
        out += page > 0 ? QString::number(page) : QStringLiteral("00");
    }
    out += QStringView(html).mid(last);
    return out;
}

double lineMiddle(QTextDocument &doc, const QTextBlock &block, const QTextLine &line)
{
    return doc.documentLayout()->blockBoundingRect(block).top() +
           (line.isValid() ? line.y() + line.height() / 2 : 1.0);
}

int pageOf(QTextDocument &doc, double y)
{
    return int(y / doc.pageSize().height()) + 1;
}

// A place in the laid-out document: its page (from 1) and a box in document units.
struct Place {
    int page = 0;
    QRectF box;
};

struct OutlineItem {
    QString title;
    int level = 1;
    Place place;
};

struct LinkArea {
    Place place;
    QString target;
};

// Converts document units on a page into points from the page's top left corner, as the
// finishing step takes them.
double toPoints(double device)
{
    return device * 72.0 / kResolution;
}

double pointsX(double documentX)
{
    return toPoints(mmToDevice(kMarginMm) + documentX);
}

double pointsY(const Place &place, double documentY, double bodyHeight)
{
    return toPoints(mmToDevice(kMarginMm) + documentY - (place.page - 1) * bodyHeight);
}

QHash<QString, Place> anchorPlaces(QTextDocument &doc)
{
    QHash<QString, Place> places;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QStringList names = it.fragment().charFormat().anchorNames();
            if (names.isEmpty())
                continue;
            // The middle of the anchor's line: a block moved to the next page can start a hair
            // above the page boundary, after rounding.
            QTextLine line =
                block.layout()->lineForTextPosition(it.fragment().position() - block.position());
            if (!line.isValid())
                line = block.layout()->lineAt(0);
            const QRectF blockBox = doc.documentLayout()->blockBoundingRect(block);
            Place place;
            place.page = pageOf(doc, lineMiddle(doc, block, line));
            const double pageStart = (place.page - 1) * doc.pageSize().height();
            const double top = line.isValid() ? blockBox.top() + line.y() : blockBox.top();
            place.box = QRectF(blockBox.left(), qMax(top, pageStart), blockBox.width(),
                               line.isValid() ? line.height() : 0);
            for (const QString &name : names) {
                if (!places.contains(name))
                    places.insert(name, place);
            }
        }
    }
    return places;
}

QHash<QString, int> anchorPages(QTextDocument &doc)
{
    QHash<QString, int> pages;
    const QHash<QString, Place> places = anchorPlaces(doc);
    for (auto it = places.cbegin(); it != places.cend(); ++it)
        pages.insert(it.key(), it.value().page);
    return pages;
}

// The layout scales block margins from CSS pixels to the device but takes the first-line
// indent as device units, so text-indent would shrink to nothing on a 1200 dpi page. Scaling
// it in the source keeps the parsed document as the HTML describes it.
QString withDeviceTextIndents(const QString &html, double scale)
{
    static const QRegularExpression indent(
        QStringLiteral("(text-indent\\s*:\\s*)(-?\\d+(?:\\.\\d+)?)px"),
        QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype last = 0;
    QRegularExpressionMatchIterator it = indent.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(html).mid(last, m.capturedStart() - last);
        last = m.capturedEnd();
        out += m.captured(1) + QString::number(m.captured(2).toDouble() * scale) +
               QStringLiteral("px");
    }
    out += QStringView(html).mid(last);
    return out;
}

// Anchors mark the headings. A heading left alone at the foot of a page, its text on the
// next one, gets a page break before it instead.
QSet<QString> strandedAnchors(QTextDocument &doc)
{
    QSet<QString> stranded;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        QStringList names;
        for (auto it = block.begin(); !it.atEnd(); ++it)
            names += it.fragment().charFormat().anchorNames();
        const QTextLayout *layout = block.layout();
        if (names.isEmpty() || layout->lineCount() == 0 || layout->lineCount() > 2)
            continue;
        QTextBlock next = block.next();
        while (next.isValid() && next.layout()->lineCount() == 0)
            next = next.next();
        if (!next.isValid())
            continue;
        const int headingPage =
            pageOf(doc, lineMiddle(doc, block, layout->lineAt(layout->lineCount() - 1)));
        const int nextPage = pageOf(doc, lineMiddle(doc, next, next.layout()->lineAt(0)));
        if (nextPage > headingPage) {
            for (const QString &name : names)
                stranded.insert(name);
        }
    }
    return stranded;
}

// Adds a page break to the element that holds each of the named anchors.
QString withBreaksBefore(QString html, const QSet<QString> &names)
{
    for (const QString &name : names) {
        const QRegularExpression anchor(QStringLiteral("<a\\s[^>]*name\\s*=\\s*[\"']%1[\"']")
                                            .arg(QRegularExpression::escape(name)),
                                        QRegularExpression::CaseInsensitiveOption);
        const qsizetype anchorAt = html.indexOf(anchor);
        if (anchorAt < 0)
            continue;
        static const QRegularExpression blockTag(QStringLiteral("<(p|h[1-6]|li|div)\\b[^>]*>"),
                                                 QRegularExpression::CaseInsensitiveOption);
        qsizetype tagAt = -1;
        QRegularExpressionMatch tag;
        QRegularExpressionMatchIterator it = blockTag.globalMatch(html);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            if (m.capturedStart() > anchorAt)
                break;
            tagAt = m.capturedStart();
            tag = m;
        }
        if (tagAt < 0)
            continue;
        QString text = tag.captured();
        const qsizetype styleAt = text.indexOf(QStringLiteral("style=\""), 0, Qt::CaseInsensitive);
        if (styleAt >= 0)
            text.insert(styleAt + 7, QStringLiteral("page-break-before: always; "));
        else
            text.insert(tag.capturedLength(1) + 1,
                        QStringLiteral(" style=\"page-break-before: always;\""));
        html.replace(tagAt, tag.capturedLength(), text);
    }
    return html;
}

// Lays the document out until no heading is stranded and the page numbers it quotes agree
// with where the anchors fall. Returns the anchors that the text quotes but does not hold.
QStringList layOutWithPageNumbers(QTextDocument &doc, const QString &html)
{
    QHash<QString, int> pages;
    QSet<QString> breaks;
    for (int pass = 0; pass < 12; ++pass) {
        doc.setHtml(withPageNumbers(withBreaksBefore(html, breaks), pages));
        // The layout is lazy: lines exist only once it has run to the end.
        doc.documentLayout()->documentSize();
        const QSet<QString> stranded = strandedAnchors(doc) - breaks;
        if (!stranded.isEmpty()) {
            breaks += stranded;
            continue;
        }
        const QHash<QString, int> found = anchorPages(doc);
        if (found == pages)
            break;
        pages = found;
    }
    QStringList missing;
    QRegularExpressionMatchIterator it = pageReference().globalMatch(html);
    while (it.hasNext()) {
        const QString name = it.next().captured(1);
        if (!pages.contains(name) && !missing.contains(name))
            missing << name;
    }
    return missing;
}

// Links to "#name" become link annotations of our own that jump to the anchor: this Qt writes
// every href as a URI action, which viewers do not follow inside the document. The hrefs are
// taken out of the text before it is drawn, so no such URI link lies over ours.
QVector<LinkArea> takeInternalLinks(QTextDocument &doc)
{
    struct Span {
        int start;
        int end;
        QString target;
        QTextCharFormat format;
    };
    QVector<Span> spans;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            const QString href = format.anchorHref();
            if (!format.isAnchor() || !href.startsWith(QLatin1Char('#')) || href.size() < 2)
                continue;
            format.clearProperty(QTextFormat::AnchorHref);
            format.setAnchor(!format.anchorNames().isEmpty());
            spans.append({fragment.position(), fragment.position() + fragment.length(), href.mid(1),
                          format});
        }
    }
    QTextCursor cursor(&doc);
    for (const Span &span : spans) {
        cursor.setPosition(span.start);
        cursor.setPosition(span.end, QTextCursor::KeepAnchor);
        cursor.setCharFormat(span.format);
    }
    // Only the formats changed, so the text falls where it fell; the layout runs again first.
    doc.documentLayout()->documentSize();

    QVector<LinkArea> links;
    for (const Span &span : spans) {
        const QTextBlock block = doc.findBlock(span.start);
        const QTextLayout *layout = block.layout();
        const QPointF origin = doc.documentLayout()->blockBoundingRect(block).topLeft();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const int lineStart = block.position() + line.textStart();
            const int start = qMax(span.start, lineStart);
            const int end = qMin(span.end, lineStart + line.textLength());
            if (start >= end)
                continue;
            const double x1 = line.cursorToX(start - block.position());
            const double x2 = line.cursorToX(end - block.position());
            const QRectF box(origin + QPointF(qMin(x1, x2), line.y()),
                             QSizeF(qAbs(x2 - x1), line.height()));
            const int page = pageOf(doc, box.center().y());
            // The pieces of one link on one line (bold inside the link, say) make one area.
            if (!links.isEmpty()) {
                LinkArea &last = links.last();
                if (last.target == span.target && last.place.page == page &&
                    qAbs(last.place.box.center().y() - box.center().y()) < line.height() / 2 &&
                    box.left() - last.place.box.right() < line.height()) {
                    last.place.box |= box;
                    continue;
                }
            }
            links.append({{page, box}, span.target});
        }
    }
    return links;
}

// The bookmarks: every anchor that opens a section (class "secao"), a subsection (class
// "subsecao") or an <h1>..<h3>, in the order of the text, titled with the anchor's text.
QVector<OutlineItem> outlineItems(const QString &html, const QHash<QString, Place> &places)
{
    static const QRegularExpression heading(
        QStringLiteral(
            "<(p|h[1-3])\\b([^>]*)>\\s*<a\\s[^>]*\\bname\\s*=\\s*[\"']([^\"']+)[\"'][^>]*>"
            "(.*?)</a>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QVector<OutlineItem> items;
    QRegularExpressionMatchIterator it = heading.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString tag = m.captured(1).toLower();
        const QStringList classes =
            attribute(m.captured(2), QStringLiteral("class")).split(QLatin1Char(' '));
        int level = 0;
        if (tag.startsWith(QLatin1Char('h')))
            level = tag.mid(1).toInt();
        else if (classes.contains(QStringLiteral("secao")))
            level = 1;
        else if (classes.contains(QStringLiteral("subsecao")))
            level = 2;
        if (level == 0 || !places.contains(m.captured(3)))
            continue;
        const QString title = QTextDocumentFragment::fromHtml(m.captured(4))
                                  .toPlainText()
                                  .replace(QChar(0x00a0), QLatin1Char(' '))
                                  .simplified();
        if (!title.isEmpty())
            items.append({title, level, places.value(m.captured(3))});
    }
    return items;
}

// A little above the line, so the heading is not flush with the window's edge.
constexpr double kAboveTargetPt = 6.0;

// Bookmarks and links as the finishing step takes them: pages from 0, points from the top.
tarvek::PdfFinishing finishing(const QVector<OutlineItem> &outline, const QVector<LinkArea> &links,
                               const QHash<QString, Place> &anchors, double bodyHeight)
{
    tarvek::PdfFinishing how;
    for (const OutlineItem &item : outline) {
        how.outline.append(
            {item.title, item.level, item.place.page - 1,
             pointsY(item.place, item.place.box.top(), bodyHeight) - kAboveTargetPt});
    }
    for (const LinkArea &link : links) {
        const Place &target = anchors.value(link.target);
        const QRectF &box = link.place.box;
        const QRectF rect(
            QPointF(pointsX(box.left()), pointsY(link.place, box.top(), bodyHeight)),
            QPointF(pointsX(box.right()), pointsY(link.place, box.bottom(), bodyHeight)));
        how.links.append({link.place.page - 1, rect, target.page - 1,
                          pointsY(target, target.box.top(), bodyHeight) - kAboveTargetPt});
    }
    return how;
}

void drawFooter(QPainter &painter, const QString &title, int page, int pageCount)
{
    const double left = mmToDevice(kMarginMm);
    const double right = mmToDevice(kPageWidthMm - kMarginMm);
    const double ruleY = mmToDevice(kPageHeightMm - kFooterRuleMm);
    const double textTop = mmToDevice(kPageHeightMm - kFooterRuleMm + 1.2);
    const double textBottom = mmToDevice(kPageHeightMm - kFooterTextMm);

    painter.save();
    QPen pen(QColor(0x99, 0x99, 0x99));
    pen.setWidthF(mmToDevice(0.2));
    painter.setPen(pen);
    painter.drawLine(QPointF(left, ruleY), QPointF(right, ruleY));

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(8.5);
    font.setStyleStrategy(QFont::PreferNoShaping);
    painter.setFont(font);
    painter.setPen(QColor(0x55, 0x55, 0x55));
    const QRectF box(left, textTop, right - left, textBottom - textTop);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, title);
    painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("P\u00e1gina %1 de %2").arg(page).arg(pageCount));
    painter.restore();
}

} // namespace

int main(int argc, char *argv[])
{
    // The PDF writer keeps its fonts in hashes; a fixed seed writes them in the same order
    // on every run.
    QHashSeed::setDeterministicGlobalSeed();
    // The build runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    // SOURCE_DATE_EPOCH, when set, is the date written into the PDF, so two builds of the
    // same sources give the same bytes; without it, the time of the run.
    QString dateError;
    const QDateTime created = tarvek::PdfFinish::sourceDateEpoch(&dateError);
    if (!dateError.isEmpty()) {
        fail(QStringLiteral("SOURCE_DATE_EPOCH is not a number of seconds: %1")
                 .arg(QString::fromLocal8Bit(qgetenv("SOURCE_DATE_EPOCH"))));
        return 2;
    }

    const QStringList args = QGuiApplication::arguments();
    if (args.size() < 4 || args.size() > 5) {
        fail(QStringLiteral("usage: mkpdf input.html output.pdf \"Title\" [\"Author\"]"));
        return 2;
    }
    const QString inputPath = args.at(1);
    const QString outputPath = args.at(2);
    const QString title = args.at(3);
    const QString author = args.size() > 4 ? args.at(4) : QStringLiteral("TARVEK");

    QFile input(inputPath);
    if (!input.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("cannot read %1: %2").arg(inputPath, input.errorString()));
        return 1;
    }
    const QString html = QString::fromUtf8(input.readAll());
    input.close();
    if (html.trimmed().isEmpty()) {
        fail(QStringLiteral("%1 is empty").arg(inputPath));
        return 1;
    }

    const QFileInfo outputInfo(outputPath);
    if (!QDir().mkpath(outputInfo.absolutePath())) {
        fail(QStringLiteral("cannot create folder %1").arg(outputInfo.absolutePath()));
        return 1;
    }
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QPdfWriter writer(&pdf);
    writer.setResolution(kResolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));

    const QSizeF bodySize(mmToDevice(kPageWidthMm - 2 * kMarginMm),
                          mmToDevice(kPageHeightMm - 2 * kMarginMm));
    const QSizeF bodyCssPixels((kPageWidthMm - 2 * kMarginMm) * kCssPixelsPerMm,
                               (kPageHeightMm - 2 * kMarginMm) * kCssPixelsPerMm);

    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(&writer);
    doc.setDocumentMargin(0);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10.5);
    // Ligatures would turn "fi" into one glyph that text search and copying do not find.
    font.setStyleStrategy(QFont::PreferNoShaping);
    doc.setDefaultFont(font);
    doc.setPageSize(bodySize);
    doc.setMetaInformation(QTextDocument::DocumentTitle, title);
    const QString source = withDeviceTextIndents(
        resolveImages(html, QFileInfo(inputPath).absoluteDir(), doc, bodyCssPixels),
        kResolution / 96.0);
    const QStringList missing = layOutWithPageNumbers(doc, source);
    if (!missing.isEmpty()) {
        fail(QStringLiteral("%1: no anchor for {{pagina:%2}}")
                 .arg(inputPath, missing.join(QStringLiteral("}}, {{pagina:"))));
        return 1;
    }
    const QVector<LinkArea> links = takeInternalLinks(doc);
    const QHash<QString, Place> anchors = anchorPlaces(doc);
    QStringList unknown;
    for (const LinkArea &link : links) {
        if (!anchors.contains(link.target) && !unknown.contains(link.target))
            unknown << link.target;
    }
    if (!unknown.isEmpty()) {
        fail(QStringLiteral("%1: no anchor for the link #%2")
                 .arg(inputPath, unknown.join(QStringLiteral(", #"))));
        return 1;
    }
    const QVector<OutlineItem> outline = outlineItems(source, anchors);
    const int pageCount = doc.pageCount();

    QPainter painter;
    if (!painter.begin(&writer)) {
        fail(QStringLiteral("cannot start the PDF %1").arg(outputPath));
        return 1;
    }
    // Screenshots keep every pixel: this Qt would otherwise store them as JPEG.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    for (int page = 0; page < pageCount; ++page) {
        if (page > 0 && !writer.newPage()) {
            fail(QStringLiteral("cannot add page %1 to %2").arg(page + 1).arg(outputPath));
            return 1;
        }
        painter.save();
        painter.translate(mmToDevice(kMarginMm), mmToDevice(kMarginMm) - page * bodySize.height());
        QAbstractTextDocumentLayout::PaintContext context;
        const QRectF pageRect(QPointF(0, page * bodySize.height()), bodySize);
        painter.setClipRect(pageRect);
        // Blocks that only touch the page by a rounding error are left to their own page;
        // drawn here too, their clipped text would turn up twice in searches.
        context.clip = pageRect.adjusted(0, 2, 0, -2);
        doc.documentLayout()->draw(&painter, context);
        painter.restore();
        drawFooter(painter, title, page + 1, pageCount);
    }
    if (!painter.end()) {
        fail(QStringLiteral("cannot finish the PDF %1").arg(outputPath));
        return 1;
    }
    // Qt writes no bookmarks, no links inside the document and no author, and stamps the
    // time of the run; the finishing step adds them with the fixed date.
    tarvek::PdfFinishing how = finishing(outline, links, anchors, bodySize.height());
    how.info.title = title;
    how.info.author = author;
    how.info.creator = QStringLiteral("mkpdf");
    how.info.language = QStringLiteral("pt-BR");
    how.date = created;
    QString finishError;
    const QByteArray bytes = tarvek::PdfFinish::finish(pdf.data(), how, &finishError);
    if (bytes.isEmpty()) {
        fail(QStringLiteral("cannot add the bookmarks and links to %1: %2")
                 .arg(outputPath, finishError));
        return 1;
    }

    // Written aside and renamed at the end: a failed run never leaves a half PDF that
    // looks up to date to the build.
    QSaveFile output(outputPath);
    if (!output.open(QIODevice::WriteOnly) || output.write(bytes) != bytes.size() ||
        !output.commit()) {
        fail(QStringLiteral("cannot write %1: %2").arg(outputPath, output.errorString()));
        return 1;
    }
    return 0;
}
