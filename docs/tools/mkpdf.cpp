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
#include <QHashFunctions>
#include <QImage>
#include <QMap>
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

#include <charconv>
#include <cstdio>
#include <functional>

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

// Converts document units on a page into PDF points on that page.
class PageGeometry
{
public:
    PageGeometry(double bodyHeight, double pageTop) : m_bodyHeight(bodyHeight), m_top(pageTop) {}
    double x(double documentX) const { return toPoints(mmToDevice(kMarginMm) + documentX); }
    double y(int page, double documentY) const
    {
        return m_top - toPoints(mmToDevice(kMarginMm) + documentY - (page - 1) * m_bodyHeight);
    }

private:
    static double toPoints(double device) { return device * 72.0 / kResolution; }
    double m_bodyHeight;
    double m_top;
};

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

QByteArray xmpMetadata(const QString &title, const QString &author, const QDateTime &created)
{
    const QString date = created.toOffsetFromUtc(0).toString(Qt::ISODate);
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

QByteArray pdfTextString(const QString &text)
{
    QByteArray hex("<FEFF");
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode() + 0x10000, 16).mid(1).toUpper();
    return hex + '>';
}

QByteArray pdfNumber(double value)
{
    return QByteArray::number(value, 'f', 2);
}

QByteArray pdfReference(int object)
{
    return QByteArray::number(object) + " 0 R";
}

// The objects of the PDF this Qt wrote, found through its cross-reference table (one classic
// table, no object streams), so no byte inside a compressed stream is ever taken for a keyword.
struct PdfIndex {
    QHash<int, qsizetype> offsets;
    int size = 0;
    qsizetype startxref = -1;
    int root = 0;
    int info = 0;
    QByteArray id;
};

bool isPdfSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

QByteArray nextToken(const QByteArray &pdf, qsizetype &at)
{
    while (at < pdf.size() && isPdfSpace(pdf.at(at)))
        ++at;
    const qsizetype start = at;
    while (at < pdf.size() && !isPdfSpace(pdf.at(at)))
        ++at;
    return pdf.mid(start, at - start);
}

bool toNumber(const QByteArray &token, qint64 &value)
{
    const char *end = token.constData() + token.size();
    const auto result = std::from_chars(token.constData(), end, value);
    return !token.isEmpty() && result.ec == std::errc() && result.ptr == end;
}

int referenceIn(const QByteArray &dictionary, const char *key)
{
    const QRegularExpression re(QStringLiteral("/%1\\s+(\\d+)\\s+0\\s+R").arg(QLatin1String(key)));
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(dictionary));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

bool readIndex(const QByteArray &pdf, PdfIndex &index)
{
    qsizetype at = pdf.lastIndexOf("startxref");
    if (at < 0)
        return false;
    at += 9;
    qint64 xrefAt = 0;
    if (!toNumber(nextToken(pdf, at), xrefAt) || xrefAt < 0 || xrefAt >= pdf.size())
        return false;
    index.startxref = xrefAt;
    at = xrefAt;
    if (nextToken(pdf, at) != "xref")
        return false;
    for (;;) {
        const QByteArray first = nextToken(pdf, at);
        if (first == "trailer")
            break;
        qint64 start = 0;
        qint64 count = 0;
        if (!toNumber(first, start) || !toNumber(nextToken(pdf, at), count))
            return false;
        for (qint64 i = 0; i < count; ++i) {
            qint64 offset = 0;
            qint64 generation = 0;
            if (!toNumber(nextToken(pdf, at), offset) || !toNumber(nextToken(pdf, at), generation))
                return false;
            const QByteArray kind = nextToken(pdf, at);
            if (kind == "n")
                index.offsets.insert(int(start + i), offset);
            else if (kind != "f")
                return false;
        }
    }
    const qsizetype end = pdf.indexOf("startxref", at);
    const QByteArray trailer = pdf.mid(at, end - at);
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("/Size\\s+(\\d+)")).match(QString::fromLatin1(trailer));
    const QRegularExpressionMatch id = QRegularExpression(QStringLiteral("/ID\\s*\\[[^\\]]*\\]"))
                                           .match(QString::fromLatin1(trailer));
    index.size = size.hasMatch() ? size.captured(1).toInt() : 0;
    index.root = referenceIn(trailer, "Root");
    index.info = referenceIn(trailer, "Info");
    if (id.hasMatch())
        index.id = id.captured().toLatin1();
    return index.size > 0 && index.root > 0;
}

// The text between "N 0 obj" and "endobj" of an object without a stream, and where it lies.
QByteArray objectBody(const QByteArray &pdf, const PdfIndex &index, int object,
                      qsizetype *bodyAt = nullptr)
{
    const qsizetype at = index.offsets.value(object, -1);
    const QByteArray head = QByteArray::number(object) + " 0 obj";
    if (at < 0 || pdf.mid(at, head.size()) != head)
        return {};
    const qsizetype start = at + head.size();
    const qsizetype end = pdf.indexOf("endobj", start);
    if (end < 0)
        return {};
    if (bodyAt)
        *bodyAt = start;
    return pdf.mid(start, end - start).trimmed();
}

// The entries of a dictionary without its << >>.
QByteArray dictionaryEntries(const QByteArray &body)
{
    if (!body.startsWith("<<") || !body.endsWith(">>"))
        return {};
    return body.mid(2, body.size() - 4).trimmed();
}

QByteArray withoutEntry(QByteArray entries, const char *key)
{
    // A value is a name, a reference, a number or a flat array in what this Qt writes.
    const QRegularExpression re(
        QStringLiteral("/%1\\s*(\\d+\\s+\\d+\\s+R|\\[[^\\]]*\\]|/[^\\s/<>\\[\\]]+|[-\\d.]+)")
            .arg(QLatin1String(key)));
    return QString::fromLatin1(entries).remove(re).toLatin1().trimmed();
}

// This Qt stamps the document information with the wall clock. The date is rewritten in place
// with one of the same length, so every offset stays valid.
bool stampCreationDate(QByteArray &pdf, const PdfIndex &index, const QDateTime &when)
{
    qsizetype bodyAt = 0;
    const QByteArray body = objectBody(pdf, index, index.info, &bodyAt);
    const QRegularExpressionMatch m =
        QRegularExpression(
            QStringLiteral("/CreationDate\\s*\\(D:(\\d{14})(Z|[+-]\\d\\d'\\d\\d')\\)"))
            .match(QString::fromLatin1(body));
    if (!m.hasMatch())
        return false;
    const qsizetype start = pdf.indexOf(body, bodyAt);
    const QByteArray digits = when.toUTC().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
    if (start < 0 || digits.size() != 14)
        return false;
    pdf.replace(start + m.capturedStart(1), 14, digits);
    const QByteArray zone = m.capturedLength(2) == 1 ? QByteArray("Z") : QByteArray("+00'00'");
    pdf.replace(start + m.capturedStart(2), zone.size(), zone);
    return true;
}

// Objects added or replaced by one incremental update: a standard PDF revision appended after
// the one Qt wrote. Nothing already written moves.
class PdfRevision
{
public:
    explicit PdfRevision(const PdfIndex &index) : m_index(index), m_next(index.size) {}

    int reserve() { return m_next++; }
    void set(int object, const QByteArray &body) { m_objects.insert(object, body); }
    int add(const QByteArray &body)
    {
        const int object = reserve();
        set(object, body);
        return object;
    }

    void appendTo(QByteArray &pdf) const
    {
        if (!pdf.endsWith('\n'))
            pdf += '\n';
        QMap<int, qsizetype> written;
        for (auto it = m_objects.cbegin(); it != m_objects.cend(); ++it) {
            written.insert(it.key(), pdf.size());
            pdf += QByteArray::number(it.key()) + " 0 obj\n" + it.value() + "\nendobj\n";
        }
        const qsizetype xrefAt = pdf.size();
        pdf += "xref\n";
        for (auto it = written.cbegin(); it != written.cend();) {
            auto run = it;
            int count = 0;
            while (run != written.cend() && run.key() == it.key() + count) {
                ++run;
                ++count;
            }
            pdf += QByteArray::number(it.key()) + ' ' + QByteArray::number(count) + '\n';
            for (; it != run; ++it)
                pdf += QByteArray::number(it.value()).rightJustified(10, '0') + " 00000 n \n";
        }
        pdf += "trailer\n<<\n/Size " + QByteArray::number(qMax(m_next, m_index.size)) + "\n/Root " +
               pdfReference(m_index.root) + '\n';
        if (m_index.info > 0)
            pdf += "/Info " + pdfReference(m_index.info) + '\n';
        pdf += "/Prev " + QByteArray::number(m_index.startxref) + '\n';
        if (!m_index.id.isEmpty())
            pdf += m_index.id + '\n';
        pdf += ">>\nstartxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
    }

private:
    const PdfIndex &m_index;
    int m_next;
    QMap<int, QByteArray> m_objects;
};

struct PdfPage {
    int object = 0;
    double top = 0; // of the media box, in points
    QByteArray body;
};

QVector<PdfPage> pdfPages(const QByteArray &pdf, const PdfIndex &index)
{
    const QByteArray catalog = objectBody(pdf, index, index.root);
    const QByteArray tree = objectBody(pdf, index, referenceIn(catalog, "Pages"));
    const qsizetype kidsAt = tree.indexOf("/Kids");
    const qsizetype open = tree.indexOf('[', kidsAt);
    const qsizetype close = tree.indexOf(']', open);
    if (kidsAt < 0 || open < 0 || close < 0)
        return {};
    QVector<PdfPage> pages;
    static const QRegularExpression ref(QStringLiteral("(\\d+)\\s+0\\s+R"));
    static const QRegularExpression mediaBox(
        QStringLiteral("/MediaBox\\s*\\[\\s*([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)"));
    QRegularExpressionMatchIterator it =
        ref.globalMatch(QString::fromLatin1(tree.mid(open + 1, close - open - 1)));
    while (it.hasNext()) {
        PdfPage page;
        page.object = it.next().captured(1).toInt();
        page.body = objectBody(pdf, index, page.object);
        const QRegularExpressionMatch box = mediaBox.match(QString::fromLatin1(page.body));
        // Nested page trees are not written by this Qt; refuse rather than guess.
        if (!page.body.contains("/Type /Page") || page.body.contains("/Type /Pages") ||
            !box.hasMatch())
            return {};
        page.top = box.captured(4).toDouble();
        pages << page;
    }
    return pages;
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// This Qt writes no /Author into the document information; the revision carries a copy of that
// dictionary that has it.
bool addAuthor(PdfRevision &revision, const QByteArray &pdf, const PdfIndex &index,
               const QString &author)
{
    const QByteArray entries = dictionaryEntries(objectBody(pdf, index, index.info));
    if (entries.isEmpty())
        return false;
    revision.set(index.info, "<<\n" + entries + "\n/Author " + pdfTextString(author) + "\n>>");
    return true;
}
#endif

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

QByteArray destination(const PdfPage &page, int pageNumber, const QRectF &box,
                       const PageGeometry &geometry)
{
    // A little above the line, so the heading is not flush with the window's edge.
    const double top = qMin(page.top, geometry.y(pageNumber, box.top()) + 6.0);
    return "[" + pdfReference(page.object) + " /XYZ null " + pdfNumber(top) + " null]";
}

// Writes the outline tree: each item's children are the following items of a deeper level.
void addOutline(PdfRevision &revision, const QVector<OutlineItem> &items,
                const QVector<PdfPage> &pages, double bodyHeight, int &outlineRoot)
{
    struct Node {
        int object = 0;
        int parent = -1; // index into nodes, -1 for the root
        QVector<int> children;
    };
    QVector<Node> nodes(items.size());
    QVector<int> roots;
    QVector<int> stack;
    for (int i = 0; i < items.size(); ++i) {
        nodes[i].object = revision.reserve();
        while (!stack.isEmpty() && items.at(stack.last()).level >= items.at(i).level)
            stack.removeLast();
        if (stack.isEmpty()) {
            roots << i;
        } else {
            nodes[i].parent = stack.last();
            nodes[stack.last()].children << i;
        }
        stack << i;
    }
    outlineRoot = revision.reserve();
    std::function<int(int)> descendants = [&](int i) {
        int count = 0;
        for (int child : nodes.at(i).children)
            count += 1 + descendants(child);
        return count;
    };
    auto siblingsOf = [&](int i) -> const QVector<int> & {
        return nodes.at(i).parent < 0 ? roots : nodes.at(nodes.at(i).parent).children;
    };
    for (int i = 0; i < items.size(); ++i) {
        const OutlineItem &item = items.at(i);
        const PdfPage &page = pages.at(item.place.page - 1);
        const PageGeometry geometry(bodyHeight, page.top);
        const QVector<int> &siblings = siblingsOf(i);
        const int at = siblings.indexOf(i);
        QByteArray body =
            "<<\n/Title " + pdfTextString(item.title) + "\n/Parent " +
            pdfReference(nodes.at(i).parent < 0 ? outlineRoot
                                                : nodes.at(nodes.at(i).parent).object);
        if (at > 0)
            body += "\n/Prev " + pdfReference(nodes.at(siblings.at(at - 1)).object);
        if (at + 1 < siblings.size())
            body += "\n/Next " + pdfReference(nodes.at(siblings.at(at + 1)).object);
        if (!nodes.at(i).children.isEmpty()) {
            // Open, so the subsections show as in the table of contents.
            body += "\n/First " + pdfReference(nodes.at(nodes.at(i).children.first()).object) +
                    "\n/Last " + pdfReference(nodes.at(nodes.at(i).children.last()).object) +
                    "\n/Count " + QByteArray::number(descendants(i));
        }
        body += "\n/Dest " + destination(page, item.place.page, item.place.box, geometry) + "\n>>";
        revision.set(nodes.at(i).object, body);
    }
    QByteArray root = "<<\n/Type /Outlines";
    if (!roots.isEmpty()) {
        root += "\n/First " + pdfReference(nodes.at(roots.first()).object) + "\n/Last " +
                pdfReference(nodes.at(roots.last()).object) + "\n/Count " +
                QByteArray::number(items.size());
    }
    revision.set(outlineRoot, root + "\n>>");
}

// Bookmarks, internal links and, on this Qt, the author: one revision appended to the PDF.
bool finishPdf(QByteArray &pdf, const QVector<OutlineItem> &outline, const QVector<LinkArea> &links,
               const QHash<QString, Place> &anchors, double bodyHeight, const QString &author,
               const QDateTime *stamp)
{
    PdfIndex index;
    if (!readIndex(pdf, index))
        return false;
    if (stamp && !stampCreationDate(pdf, index, *stamp))
        return false;
    const QVector<PdfPage> pages = pdfPages(pdf, index);
    if (pages.isEmpty())
        return false;
    auto validPage = [&](int page) { return page >= 1 && page <= pages.size(); };

    PdfRevision revision(index);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    if (!addAuthor(revision, pdf, index, author))
        return false;
#else
    Q_UNUSED(author);
#endif

    QHash<int, QByteArrayList> annotations; // page index -> new annotation references
    for (const LinkArea &link : links) {
        const Place target = anchors.value(link.target);
        if (!validPage(link.place.page) || !validPage(target.page))
            return false;
        const PdfPage &from = pages.at(link.place.page - 1);
        const PageGeometry geometry(bodyHeight, from.top);
        const QRectF &box = link.place.box;
        const QByteArray rect = pdfNumber(geometry.x(box.left())) + ' ' +
                                pdfNumber(geometry.y(link.place.page, box.bottom())) + ' ' +
                                pdfNumber(geometry.x(box.right())) + ' ' +
                                pdfNumber(geometry.y(link.place.page, box.top()));
        const PdfPage &to = pages.at(target.page - 1);
        const int object = revision.add(
            "<<\n/Type /Annot\n/Subtype /Link\n/Rect [" + rect + "]\n/Border [0 0 0]\n/Dest " +
            destination(to, target.page, target.box, PageGeometry(bodyHeight, to.top)) + "\n>>");
        annotations[link.place.page - 1] << pdfReference(object);
    }
    for (auto it = annotations.cbegin(); it != annotations.cend(); ++it) {
        const PdfPage &page = pages.at(it.key());
        const QByteArray entries = dictionaryEntries(page.body);
        QByteArrayList all;
        const int arrayObject = referenceIn(entries, "Annots");
        QByteArray existing;
        if (arrayObject > 0) {
            existing = objectBody(pdf, index, arrayObject);
        } else {
            const QRegularExpressionMatch inline_ =
                QRegularExpression(QStringLiteral("/Annots\\s*(\\[[^\\]]*\\])"))
                    .match(QString::fromLatin1(entries));
            existing = inline_.hasMatch() ? inline_.captured(1).toLatin1() : QByteArray("[]");
        }
        if (!existing.startsWith('[') || !existing.endsWith(']'))
            return false;
        const QByteArray array =
            "[" + existing.mid(1, existing.size() - 2).trimmed() + ' ' + it.value().join(' ') + "]";
        if (arrayObject > 0)
            revision.set(arrayObject, array);
        else
            revision.set(page.object,
                         "<<\n" + withoutEntry(entries, "Annots") + "\n/Annots " + array + "\n>>");
    }

    if (!outline.isEmpty()) {
        for (const OutlineItem &item : outline) {
            if (!validPage(item.place.page))
                return false;
        }
        int outlineRoot = 0;
        addOutline(revision, outline, pages, bodyHeight, outlineRoot);
        const QByteArray catalog = dictionaryEntries(objectBody(pdf, index, index.root));
        if (catalog.isEmpty())
            return false;
        revision.set(index.root, "<<\n" +
                                     withoutEntry(withoutEntry(catalog, "Outlines"), "PageMode") +
                                     "\n/Outlines " + pdfReference(outlineRoot) +
                                     "\n/PageMode /UseOutlines\n>>");
    }
    revision.appendTo(pdf);
    return true;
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

// SOURCE_DATE_EPOCH, when set, is the date written into the PDF, so two builds of the same
// sources give the same bytes.
bool sourceDate(QDateTime &date, bool &given)
{
    const QByteArray value = qgetenv("SOURCE_DATE_EPOCH");
    given = !value.isEmpty();
    if (!given) {
        date = QDateTime::currentDateTimeUtc();
        return true;
    }
    qint64 seconds = 0;
    if (!toNumber(value, seconds) || seconds < 0)
        return false;
    date = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    return true;
}

int main(int argc, char *argv[])
{
    // The PDF writer keeps its fonts in hashes; a fixed seed writes them in the same order
    // on every run.
    QHashSeed::setDeterministicGlobalSeed();
    // The build runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QDateTime created;
    bool dateGiven = false;
    if (!sourceDate(created, dateGiven)) {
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
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("mkpdf"));
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    writer.setAuthor(author);
#endif
    writer.setDocumentXmpMetadata(xmpMetadata(title, author, created));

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
    QByteArray bytes = pdf.data();
    if (!finishPdf(bytes, outline, links, anchors, bodySize.height(), author,
                   dateGiven ? &created : nullptr)) {
        fail(QStringLiteral("cannot add the bookmarks and links to %1").arg(outputPath));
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
