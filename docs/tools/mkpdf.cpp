// SPDX-License-Identifier: GPL-3.0-or-later
// mkpdf: turns one of the Help documents (HTML) into the PDF that the Help menu opens.
// Build-time tool; runs without a display.

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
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

QHash<QString, int> anchorPages(QTextDocument &doc)
{
    QHash<QString, int> pages;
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
            const int page = pageOf(doc, lineMiddle(doc, block, line));
            for (const QString &name : names) {
                if (!pages.contains(name))
                    pages.insert(name, page);
            }
        }
    }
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

QByteArray xmpMetadata(const QString &title, const QString &author)
{
    const QString date = QDateTime::currentDateTime().toOffsetFromUtc(0).toString(Qt::ISODate);
    const QString xmp =
        QStringLiteral(
            "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
            "<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n"
            "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
            "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'"
            " xmlns:pdf='http://ns.adobe.com/pdf/1.3/' xmlns:xmp='http://ns.adobe.com/xap/1.0/'>\n"
            "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>%1</rdf:li></rdf:Alt></dc:title>\n"
            "<dc:creator><rdf:Seq><rdf:li>%2</rdf:li></rdf:Seq></dc:creator>\n"
            "<dc:language><rdf:Bag><rdf:li>pt-BR</rdf:li></rdf:Bag></dc:language>\n"
            "<dc:format>application/pdf</dc:format>\n"
            "<pdf:Producer>Qt %3</pdf:Producer>\n"
            "<xmp:CreatorTool>mkpdf</xmp:CreatorTool>\n"
            "<xmp:CreateDate>%4</xmp:CreateDate>\n"
            "</rdf:Description>\n"
            "</rdf:RDF>\n"
            "</x:xmpmeta>\n"
            "<?xpacket end='w'?>")
            .arg(title.toHtmlEscaped(), author.toHtmlEscaped(), QString::fromLatin1(qVersion()),
                 date);
    return xmp.toUtf8();
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
QByteArray pdfTextString(const QString &text)
{
    QByteArray hex("<FEFF");
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode() + 0x10000, 16).mid(1).toUpper();
    return hex + '>';
}

// This Qt writes no /Author into the document information, so a small incremental update
// (a standard PDF revision appended after the first one) replaces that dictionary with a
// copy that carries it. Nothing already written moves, so every offset stays valid.
bool appendAuthor(QByteArray &pdf, const QString &author)
{
    const qsizetype trailerAt = pdf.lastIndexOf("trailer");
    const qsizetype startxrefAt = pdf.lastIndexOf("startxref");
    if (trailerAt < 0 || startxrefAt < trailerAt)
        return false;
    const QString trailer = QString::fromLatin1(pdf.mid(trailerAt));
    const QRegularExpressionMatch info =
        QRegularExpression(QStringLiteral("/Info\\s+(\\d+)\\s+(\\d+)\\s+R")).match(trailer);
    const QRegularExpressionMatch root =
        QRegularExpression(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)")).match(trailer);
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("/Size\\s+(\\d+)")).match(trailer);
    const QRegularExpressionMatch prev =
        QRegularExpression(QStringLiteral("startxref\\s+(\\d+)")).match(trailer);
    const QRegularExpressionMatch id =
        QRegularExpression(QStringLiteral("/ID\\s*\\[[^\\]]*\\]")).match(trailer);
    if (!info.hasMatch() || !root.hasMatch() || !size.hasMatch() || !prev.hasMatch())
        return false;

    const QByteArray objectHead =
        QStringLiteral("\n%1 %2 obj").arg(info.captured(1), info.captured(2)).toLatin1();
    const qsizetype objectAt = pdf.indexOf(objectHead);
    const qsizetype endAt = objectAt < 0 ? -1 : pdf.indexOf("endobj", objectAt);
    const qsizetype openAt = objectAt < 0 ? -1 : pdf.indexOf("<<", objectAt);
    const qsizetype closeAt = endAt < 0 ? -1 : pdf.lastIndexOf(">>", endAt);
    if (openAt < 0 || closeAt <= openAt || endAt > trailerAt)
        return false;
    const QByteArray entries = pdf.mid(openAt + 2, closeAt - openAt - 2);

    if (!pdf.endsWith('\n'))
        pdf += '\n';
    const qsizetype newObjectAt = pdf.size();
    pdf += objectHead.mid(1) + "\n<<" + entries + "/Author " + pdfTextString(author) +
           "\n>>\nendobj\n";
    const qsizetype xrefAt = pdf.size();
    pdf += "xref\n" + info.captured(1).toLatin1() + " 1\n" +
           QByteArray::number(newObjectAt).rightJustified(10, '0') + ' ' +
           info.captured(2).toLatin1().rightJustified(5, '0') + " n \n";
    pdf += "trailer\n<<\n/Size " + size.captured(1).toLatin1() + "\n/Info " +
           info.captured(1).toLatin1() + ' ' + info.captured(2).toLatin1() + " R\n/Root " +
           root.captured(1).toLatin1() + "\n/Prev " + prev.captured(1).toLatin1() + '\n' +
           (id.hasMatch() ? id.captured().toLatin1() + '\n' : QByteArray()) + ">>\nstartxref\n" +
           QByteArray::number(xrefAt) + "\n%%EOF\n";
    return true;
}
#endif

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
    // The build runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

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
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("mkpdf"));
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    writer.setAuthor(author);
#endif
    writer.setDocumentXmpMetadata(xmpMetadata(title, author));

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
    const int pageCount = doc.pageCount();

    QPainter painter;
    if (!painter.begin(&writer)) {
        fail(QStringLiteral("cannot start the PDF %1").arg(outputPath));
        return 1;
    }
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
    QByteArray bytes = pdf.data();
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    if (!appendAuthor(bytes, author))
        std::fprintf(stderr, "mkpdf: warning: no author written into %s\n", qPrintable(outputPath));
#endif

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
