// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a finished PDF holds, read back by qpdf and poppler's tools rather than by the code
// that wrote it.

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <functional>

namespace PdfReadBack
{

inline QString points(double value)
{
    return QString::number(value, 'f', 2);
}

// The page (from 0) an object is, or -1.
inline int pageIndex(QPDF &doc, QPDFObjectHandle page)
{
    const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(doc).getAllPages();
    for (size_t i = 0; i < pages.size(); ++i) {
        if (QPDFPageObjectHelper(pages[i]).getObjectHandle().getObjGen() == page.getObjGen())
            return int(i);
    }
    return -1;
}

// "page:top" of an /XYZ destination.
inline QString destination(QPDF &doc, QPDFObjectHandle dest)
{
    if (!dest.isArray() || dest.getArrayNItems() != 5 || dest.getArrayItem(1).getName() != "/XYZ")
        return QStringLiteral("<not a /XYZ destination>");
    return QStringLiteral("%1:%2")
        .arg(pageIndex(doc, dest.getArrayItem(0)))
        .arg(points(dest.getArrayItem(3).getNumericValue()));
}

// One line per bookmark, indented by its depth: "title [count] @page:top"; the count only
// when it has children. The first line is the whole tree's count.
inline QStringList outline(const QByteArray &pdf)
{
    QPDF doc;
    doc.processMemoryFile("finished", pdf.constData(), size_t(pdf.size()));
    QStringList lines;
    QPDFObjectHandle root = doc.getRoot().getKey("/Outlines");
    lines << QStringLiteral("count %1")
                 .arg(root.isDictionary() && root.hasKey("/Count")
                          ? root.getKey("/Count").getIntValue()
                          : -1);
    QPDFOutlineDocumentHelper helper(doc);
    std::function<void(std::vector<QPDFOutlineObjectHelper>, int)> walk =
        [&](std::vector<QPDFOutlineObjectHelper> items, int depth) {
            for (QPDFOutlineObjectHelper &item : items) {
                QString line =
                    QString(depth * 2, QLatin1Char(' ')) + QString::fromStdString(item.getTitle());
                if (item.getCount() != 0)
                    line += QStringLiteral(" [%1]").arg(item.getCount());
                lines << line + QStringLiteral(" @") + destination(doc, item.getDest());
                walk(item.getKids(), depth + 1);
            }
        };
    walk(helper.getTopLevelOutlines(), 0);
    return lines;
}

// A text entry of the document information, as it is written.
inline QString infoEntry(const QByteArray &pdf, const char *key)
{
    QPDF doc;
    doc.processMemoryFile("finished", pdf.constData(), size_t(pdf.size()));
    QPDFObjectHandle value = doc.getTrailer().getKey("/Info").getKey(key);
    return value.isString() ? QString::fromStdString(value.getUTF8Value()) : QString();
}

// One line per link annotation: "page: x1 y1 x2 y2 -> page:top".
inline QStringList links(const QByteArray &pdf)
{
    QPDF doc;
    doc.processMemoryFile("finished", pdf.constData(), size_t(pdf.size()));
    QStringList lines;
    const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(doc).getAllPages();
    for (size_t i = 0; i < pages.size(); ++i) {
        for (QPDFAnnotationObjectHelper &annotation :
             QPDFPageObjectHelper(pages[i]).getAnnotations("/Link")) {
            const QPDFObjectHandle::Rectangle r = annotation.getRect();
            lines << QStringLiteral("%1: %2 %3 %4 %5 -> %6")
                         .arg(i)
                         .arg(points(r.llx), points(r.lly), points(r.urx), points(r.ury),
                              destination(doc, annotation.getObjectHandle().getKey("/Dest")));
        }
    }
    return lines;
}

// The output of a poppler tool (pdfinfo, pdftotext, pdffonts) run on `pdf`.
inline QString popplerTool(const QString &tool, const QStringList &arguments, const QByteArray &pdf)
{
    QTemporaryFile file;
    if (!file.open() || file.write(pdf) != pdf.size() || !file.flush())
        return QStringLiteral("<cannot write the PDF>");
    QStringList all = QStringList(arguments) << file.fileName();
    // pdftotext writes a file unless told to write to its standard output
    if (tool == QLatin1String("pdftotext"))
        all << QStringLiteral("-");
    QProcess process;
    process.start(tool, all);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(tool, QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// pdfinfo's fields ("Title", "CreationDate"...), with -isodates.
inline QMap<QString, QString> info(const QByteArray &pdf)
{
    QMap<QString, QString> fields;
    const QString text = popplerTool(QStringLiteral("pdfinfo"), {QStringLiteral("-isodates")}, pdf);
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0)
            fields.insert(line.left(colon), line.mid(colon + 1).trimmed());
    }
    return fields;
}

} // namespace PdfReadBack
