// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdf/pdffinish.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <charconv>
#include <exception>
#include <string>
#include <vector>

namespace tarvek
{

namespace
{

// The last second a four-digit year holds: PDF dates have no room for more.
constexpr qint64 kLastSecond = 253402300799;

std::string utf8(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

QString twoDigits(int value)
{
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

// "+HH'mm'" in a PDF date, "+HH:mm" in XMP; "Z" for UTC.
QString zoneText(const QDateTime &date, const QString &separator, const QString &end)
{
    const int offset = date.offsetFromUtc();
    if (offset == 0)
        return QStringLiteral("Z");
    const int minutes = qAbs(offset) / 60;
    return (offset < 0 ? QStringLiteral("-") : QStringLiteral("+")) + twoDigits(minutes / 60) +
           separator + twoDigits(minutes % 60) + end;
}

std::string pdfDate(const QDateTime &date)
{
    const QString text = QStringLiteral("D:") + date.toString(QStringLiteral("yyyyMMddHHmmss")) +
                         zoneText(date, QStringLiteral("'"), QStringLiteral("'"));
    return utf8(text);
}

QString xmpDate(const QDateTime &date)
{
    return date.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
           zoneText(date, QStringLiteral(":"), QString());
}

// The value of a text entry of the document information, or empty.
QString infoText(QPDFObjectHandle info, const char *key)
{
    QPDFObjectHandle value = info.getKey(key);
    return value.isString() ? QString::fromStdString(value.getUTF8Value()) : QString();
}

// The XMP packet that repeats the document information: readers that look only there (and
// PDF/A checkers) find the same title, author and dates. It replaces Qt's, which carries the
// time of the run.
std::string xmpPacket(QPDFObjectHandle info, const QString &language, const QDateTime &date)
{
    auto escaped = [](const QString &text) { return text.toHtmlEscaped(); };
    const QString title = infoText(info, "/Title");
    const QString author = infoText(info, "/Author");
    const QString subject = infoText(info, "/Subject");
    const QString keywords = infoText(info, "/Keywords");
    const QString creator = infoText(info, "/Creator");
    const QString producer = infoText(info, "/Producer");
    QString xmp = QStringLiteral(
        "<?xpacket begin='\ufeff' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
        "<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n"
        "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
        "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'"
        " xmlns:pdf='http://ns.adobe.com/pdf/1.3/' xmlns:xmp='http://ns.adobe.com/xap/1.0/'>\n"
        "<dc:format>application/pdf</dc:format>\n");
    if (!title.isEmpty())
        xmp += QStringLiteral("<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>%1</rdf:li>"
                              "</rdf:Alt></dc:title>\n")
                   .arg(escaped(title));
    if (!author.isEmpty())
        xmp += QStringLiteral("<dc:creator><rdf:Seq><rdf:li>%1</rdf:li></rdf:Seq></dc:creator>\n")
                   .arg(escaped(author));
    if (!subject.isEmpty())
        xmp += QStringLiteral("<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>%1</rdf:li>"
                              "</rdf:Alt></dc:description>\n")
                   .arg(escaped(subject));
    if (!language.isEmpty())
        xmp += QStringLiteral("<dc:language><rdf:Bag><rdf:li>%1</rdf:li></rdf:Bag></dc:language>\n")
                   .arg(escaped(language));
    if (!keywords.isEmpty())
        xmp += QStringLiteral("<pdf:Keywords>%1</pdf:Keywords>\n").arg(escaped(keywords));
    if (!producer.isEmpty())
        xmp += QStringLiteral("<pdf:Producer>%1</pdf:Producer>\n").arg(escaped(producer));
    if (!creator.isEmpty())
        xmp += QStringLiteral("<xmp:CreatorTool>%1</xmp:CreatorTool>\n").arg(escaped(creator));
    const QString when = xmpDate(date);
    xmp += QStringLiteral("<xmp:CreateDate>%1</xmp:CreateDate>\n"
                          "<xmp:ModifyDate>%1</xmp:ModifyDate>\n"
                          "<xmp:MetadataDate>%1</xmp:MetadataDate>\n"
                          "</rdf:Description>\n"
                          "</rdf:RDF>\n"
                          "</x:xmpmeta>\n"
                          "<?xpacket end='w'?>")
               .arg(when);
    return utf8(xmp);
}

// Hundredths of a point: finer than any screen or printer shows.
QPDFObjectHandle number(double value)
{
    return QPDFObjectHandle::newReal(value, 2);
}

// The visible area of one page, in PDF units (y going up).
struct PageBox {
    QPDFObjectHandle page;
    double left = 0;
    double bottom = 0;
    double top = 0;
};

// A jump to `y` points from the top of the page, at the zoom the reader already has.
QPDFObjectHandle destination(const PageBox &to, double y)
{
    const double top = std::clamp(to.top - y, to.bottom, to.top);
    return QPDFObjectHandle::newArray({to.page, QPDFObjectHandle::newName("/XYZ"),
                                       QPDFObjectHandle::newNull(), number(top),
                                       QPDFObjectHandle::newNull()});
}

void addLinks(QPDF &doc, const QVector<PdfLink> &links, const std::vector<PageBox> &pages)
{
    for (const PdfLink &link : links) {
        const PageBox &on = pages.at(size_t(link.page));
        const QRectF rect = link.rect.normalized();
        QPDFObjectHandle annotation = doc.makeIndirectObject(QPDFObjectHandle::newDictionary());
        annotation.replaceKey("/Type", QPDFObjectHandle::newName("/Annot"));
        annotation.replaceKey("/Subtype", QPDFObjectHandle::newName("/Link"));
        annotation.replaceKey("/Rect",
                              QPDFObjectHandle::newArray(
                                  {number(on.left + rect.left()), number(on.top - rect.bottom()),
                                   number(on.left + rect.right()), number(on.top - rect.top())}));
        // No frame: the text under it already reads as a link.
        annotation.replaceKey("/Border",
                              QPDFObjectHandle::newArray({QPDFObjectHandle::newInteger(0),
                                                          QPDFObjectHandle::newInteger(0),
                                                          QPDFObjectHandle::newInteger(0)}));
        annotation.replaceKey("/Dest",
                              destination(pages.at(size_t(link.targetPage)), link.targetY));
        QPDFObjectHandle page = on.page;
        QPDFObjectHandle annotations = page.getKey("/Annots");
        if (annotations.isArray()) {
            annotations.appendItem(annotation);
        } else {
            page.replaceKey("/Annots", QPDFObjectHandle::newArray({annotation}));
        }
    }
}

// The outline tree: each entry's children are the entries after it of a deeper level, up to
// the next one of its own level or shallower. Every entry is open, so the tree shows as a
// table of contents does.
QPDFObjectHandle outlineTree(QPDF &doc, const QVector<PdfOutlineEntry> &entries,
                             const std::vector<PageBox> &pages)
{
    const size_t count = size_t(entries.size());
    std::vector<QPDFObjectHandle> items;
    std::vector<int> parent(count, -1);
    std::vector<std::vector<size_t>> children(count);
    std::vector<size_t> roots;
    std::vector<size_t> open;
    for (size_t i = 0; i < count; ++i) {
        items.push_back(doc.makeIndirectObject(QPDFObjectHandle::newDictionary()));
        while (!open.empty() && entries.at(open.back()).level >= entries.at(i).level)
            open.pop_back();
        if (open.empty()) {
            roots.push_back(i);
        } else {
            parent[i] = int(open.back());
            children[open.back()].push_back(i);
        }
        open.push_back(i);
    }
    // Children come after their parent, so one pass from the end adds up every subtree.
    std::vector<long long> descendants(count, 0);
    for (size_t i = count; i-- > 0;) {
        for (size_t child : children[i])
            descendants[i] += 1 + descendants[child];
    }

    QPDFObjectHandle root = doc.makeIndirectObject(QPDFObjectHandle::newDictionary());
    root.replaceKey("/Type", QPDFObjectHandle::newName("/Outlines"));
    auto chain = [&](QPDFObjectHandle holder, const std::vector<size_t> &kids) {
        if (kids.empty())
            return;
        holder.replaceKey("/First", items[kids.front()]);
        holder.replaceKey("/Last", items[kids.back()]);
        for (size_t k = 0; k < kids.size(); ++k) {
            if (k > 0)
                items[kids[k]].replaceKey("/Prev", items[kids[k - 1]]);
            if (k + 1 < kids.size())
                items[kids[k]].replaceKey("/Next", items[kids[k + 1]]);
        }
    };
    chain(root, roots);
    root.replaceKey("/Count", QPDFObjectHandle::newInteger((long long)count));
    for (size_t i = 0; i < count; ++i) {
        const PdfOutlineEntry &entry = entries.at(i);
        QPDFObjectHandle item = items[i];
        item.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(utf8(entry.title)));
        item.replaceKey("/Parent", parent[i] < 0 ? root : items[size_t(parent[i])]);
        item.replaceKey("/Dest", destination(pages.at(size_t(entry.page)), entry.y));
        chain(item, children[i]);
        if (!children[i].empty())
            item.replaceKey("/Count", QPDFObjectHandle::newInteger(descendants[i]));
    }
    return root;
}

void setInfo(QPDF &doc, const PdfDocumentInfo &given, const QDateTime &date)
{
    QPDFObjectHandle trailer = doc.getTrailer();
    QPDFObjectHandle info = trailer.getKey("/Info");
    if (!info.isDictionary()) {
        info = doc.makeIndirectObject(QPDFObjectHandle::newDictionary());
        trailer.replaceKey("/Info", info);
    }
    const std::pair<const char *, const QString *> fields[] = {
        {"/Title", &given.title},     {"/Author", &given.author},
        {"/Subject", &given.subject}, {"/Keywords", &given.keywords},
        {"/Creator", &given.creator}, {"/Producer", &given.producer}};
    for (const auto &[key, value] : fields) {
        if (!value->isEmpty())
            info.replaceKey(key, QPDFObjectHandle::newUnicodeString(utf8(*value)));
    }
    const std::string when = pdfDate(date);
    info.replaceKey("/CreationDate", QPDFObjectHandle::newString(when));
    info.replaceKey("/ModDate", QPDFObjectHandle::newString(when));

    QPDFObjectHandle catalog = doc.getRoot();
    if (!given.language.isEmpty())
        catalog.replaceKey("/Lang", QPDFObjectHandle::newUnicodeString(utf8(given.language)));
    QPDFObjectHandle metadata = doc.newStream(xmpPacket(info, given.language, date));
    metadata.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/Metadata"));
    metadata.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/XML"));
    catalog.replaceKey("/Metadata", metadata);
}

// What is wrong with the finishing for a PDF of `pageCount` pages; empty when nothing.
QString checkFinishing(const PdfFinishing &how, int pageCount)
{
    auto onPage = [&](int page) { return page >= 0 && page < pageCount; };
    for (const PdfOutlineEntry &entry : how.outline) {
        if (entry.level < 1)
            return QStringLiteral("o marcador \u00ab%1\u00bb tem o n\u00edvel %2; o primeiro "
                                  "n\u00edvel \u00e9 1")
                .arg(entry.title)
                .arg(entry.level);
        if (!onPage(entry.page))
            return QStringLiteral("o marcador \u00ab%1\u00bb aponta para a p\u00e1gina %2, e o "
                                  "PDF tem %3 p\u00e1ginas")
                .arg(entry.title)
                .arg(entry.page + 1)
                .arg(pageCount);
    }
    for (int i = 0; i < how.links.size(); ++i) {
        const PdfLink &link = how.links.at(i);
        if (!onPage(link.page))
            return QStringLiteral("o link %1 est\u00e1 na p\u00e1gina %2, e o PDF tem %3 "
                                  "p\u00e1ginas")
                .arg(i + 1)
                .arg(link.page + 1)
                .arg(pageCount);
        if (!onPage(link.targetPage))
            return QStringLiteral("o link %1 aponta para a p\u00e1gina %2, e o PDF tem %3 "
                                  "p\u00e1ginas")
                .arg(i + 1)
                .arg(link.targetPage + 1)
                .arg(pageCount);
    }
    return {};
}

QString damaged(const std::string &why)
{
    return QStringLiteral("o PDF est\u00e1 danificado ou incompleto (%1)")
        .arg(QString::fromStdString(why));
}

} // namespace

QDateTime PdfFinish::sourceDateEpoch(QString *error)
{
    const QByteArray value = qgetenv("SOURCE_DATE_EPOCH");
    if (value.isEmpty())
        return {};
    qint64 seconds = -1;
    const char *end = value.constData() + value.size();
    const auto read = std::from_chars(value.constData(), end, seconds);
    if (read.ec != std::errc() || read.ptr != end || seconds < 0 || seconds > kLastSecond) {
        if (error)
            *error = QStringLiteral("SOURCE_DATE_EPOCH n\u00e3o \u00e9 um n\u00famero de "
                                    "segundos desde 1970: %1")
                         .arg(QString::fromLocal8Bit(value));
        return {};
    }
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

QByteArray PdfFinish::finish(const QByteArray &pdf, const PdfFinishing &how, QString *error)
{
    auto failed = [error](const QString &why) {
        if (error)
            *error = why;
        return QByteArray();
    };
    if (!pdf.startsWith("%PDF-"))
        return failed(QStringLiteral("n\u00e3o \u00e9 um arquivo PDF"));

    QDateTime date = how.date;
    if (!date.isValid()) {
        QString why;
        date = sourceDateEpoch(&why);
        if (!why.isEmpty())
            return failed(why);
        if (!date.isValid())
            date = QDateTime::currentDateTimeUtc();
    }
    // PDF dates stop at the second; the date keeps its own offset from UTC.
    date = date.toOffsetFromUtc(date.offsetFromUtc()).addMSecs(-date.time().msec());
    if (date.date().year() < 1 || date.date().year() > 9999)
        return failed(QStringLiteral("o ano %1 n\u00e3o cabe em um PDF, que vai de 1 a 9999")
                          .arg(date.date().year()));

    try {
        QPDF doc;
        // Problems are errors here, never repaired by guessing: the PDF comes from our own
        // writer, and a guess could drop pages.
        doc.setSuppressWarnings(true);
        doc.setAttemptRecovery(false);
        doc.processMemoryFile("PDF", pdf.constData(), size_t(pdf.size()));

        std::vector<PageBox> pages;
        for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(doc).getAllPages()) {
            const QPDFObjectHandle::Rectangle box = page.getCropBox().getArrayAsRectangle();
            pages.push_back({page.getObjectHandle(), std::min(box.llx, box.urx),
                             std::min(box.lly, box.ury), std::max(box.lly, box.ury)});
        }
        if (pages.empty())
            return failed(QStringLiteral("o PDF n\u00e3o tem p\u00e1ginas"));
        const QString wrong = checkFinishing(how, int(pages.size()));
        if (!wrong.isEmpty())
            return failed(wrong);

        addLinks(doc, how.links, pages);
        if (!how.outline.isEmpty()) {
            QPDFObjectHandle catalog = doc.getRoot();
            catalog.replaceKey("/Outlines", outlineTree(doc, how.outline, pages));
            if (how.showOutline)
                catalog.replaceKey("/PageMode", QPDFObjectHandle::newName("/UseOutlines"));
        }
        setInfo(doc, how.info, date);

        QPDFWriter writer(doc);
        writer.setOutputMemory();
        writer.setDeterministicID(true);
        // Every stream is copied as it was written: fonts, images and page contents keep
        // their bytes.
        writer.setCompressStreams(false);
        writer.setDecodeLevel(qpdf_dl_none);
        // Qt writes PDF 1.4 with one cross-reference table and no object streams; so does
        // the finished file, which every PDF 1.4 reader opens.
        writer.setObjectStreamMode(qpdf_o_preserve);
        writer.write();
        if (doc.anyWarnings())
            return failed(damaged(doc.getWarnings().front().what()));
        const std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
        return QByteArray(reinterpret_cast<const char *>(out->getBuffer()),
                          qsizetype(out->getSize()));
    } catch (const std::exception &e) {
        return failed(damaged(e.what()));
    } catch (...) {
        return failed(damaged("?"));
    }
}

} // namespace tarvek
