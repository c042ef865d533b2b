// SPDX-License-Identifier: GPL-3.0-or-later
// The finishing step on a small PDF written here the way a writer lays one out: bookmarks,
// links, document information and dates come out as asked, read back by qpdf and poppler;
// the pages keep their bytes; the same input gives the same bytes; a PDF that cannot be read
// or a finishing that names a missing page gives an error text.

#include "pdf/pdffinish.h"
#include "pdfreadback.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace tarvek;

Q_DECLARE_METATYPE(tarvek::PdfFinishing)

namespace
{

QByteArray pageText(int page)
{
    return "BT /F1 24 Tf 72 700 Td (Pagina " + QByteArray::number(page + 1) + ") Tj ET";
}

// The first page's content is compressed as a writer compresses it (the zlib data, without
// the length qCompress puts before it), so a test sees it is copied, not decoded and
// compressed again.
QByteArray compressedFirstPage()
{
    return qCompress(pageText(0), 9).mid(4);
}

// `pages` A4 pages, each showing "Pagina N", with one cross-reference table as Qt writes it,
// and document information that says when it was written.
QByteArray smallPdf(int pages = 3)
{
    QByteArrayList objects;
    objects << "<< /Type /Catalog /Pages 2 0 R >>";
    QByteArray kids;
    for (int p = 0; p < pages; ++p)
        kids += QByteArray::number(3 + 2 * p) + " 0 R ";
    objects << "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>";
    const QByteArray font = QByteArray::number(3 + 2 * pages);
    for (int p = 0; p < pages; ++p) {
        objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << "
                   "/F1 " +
                       font + " 0 R >> >> /Contents " + QByteArray::number(4 + 2 * p) + " 0 R >>";
        const QByteArray content = p == 0 ? compressedFirstPage() : pageText(p);
        objects << "<< /Length " + QByteArray::number(content.size()) +
                       (p == 0 ? " /Filter /FlateDecode" : "") + " >>\nstream\n" + content +
                       "\nendstream";
    }
    objects << "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
    objects << "<< /Producer (escritor de teste) /CreationDate (D:20991231235959Z) >>";

    QByteArray pdf = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R /Info " +
           QByteArray::number(objects.size()) + " 0 R >>\nstartxref\n" + QByteArray::number(xref) +
           "\n%%EOF\n";
    return pdf;
}

PdfFinishing fixedDate()
{
    PdfFinishing how;
    how.date = QDateTime(QDate(2026, 3, 1), QTime(13, 0), Qt::UTC);
    return how;
}

// SOURCE_DATE_EPOCH as a row wants it, put back as it was at the end of the test.
class SourceDateEpoch
{
public:
    explicit SourceDateEpoch(const QByteArray &value)
        : m_had(qEnvironmentVariableIsSet("SOURCE_DATE_EPOCH")), m_old(qgetenv("SOURCE_DATE_EPOCH"))
    {
        if (value.isNull())
            qunsetenv("SOURCE_DATE_EPOCH");
        else
            qputenv("SOURCE_DATE_EPOCH", value);
    }
    ~SourceDateEpoch()
    {
        if (m_had)
            qputenv("SOURCE_DATE_EPOCH", m_old);
        else
            qunsetenv("SOURCE_DATE_EPOCH");
    }

private:
    bool m_had;
    QByteArray m_old;
};

} // namespace

class TestPdfFinish : public QObject
{
    Q_OBJECT
private slots:
    void outlineTree_data();
    void outlineTree();
    void linksJumpToTheirPlace();
    void documentInformation();
    void dates_data();
    void dates();
    void dateOfNowWithoutEither();
    void sameBytesTwice();
    void pagesKeepTheirBytes();
    void qpdfFindsNoFault();
    void errors_data();
    void errors();
};

void TestPdfFinish::outlineTree_data()
{
    QTest::addColumn<QVector<PdfOutlineEntry>>("entries");
    QTest::addColumn<QStringList>("tree");

    QTest::newRow("one level") << QVector<PdfOutlineEntry>{{QStringLiteral("Um"), 1, 0, 0},
                                                           {QStringLiteral("Dois"), 1, 2, 100}}
                               << QStringList{"count 2", "Um @0:842.00", "Dois @2:742.00"};
    // Three levels, back to the top, with accents the outline must carry as they are.
    QTest::newRow("three levels")
        << QVector<PdfOutlineEntry>{{QStringLiteral("Relatório de ensaio"), 1, 0, 20},
                                    {QStringLiteral("Análise de variância"), 2, 1, 50.5},
                                    {QStringLiteral("Teste F da tração"), 3, 1, 300},
                                    {QStringLiteral("Patinagem média"), 2, 2, 0},
                                    {QStringLiteral("Conclusões"), 1, 2, 400}}
        << QStringList{"count 5",
                       "Relatório de ensaio [3] @0:822.00",
                       "  Análise de variância [1] @1:791.50",
                       "    Teste F da tração @1:542.00",
                       "  Patinagem média @2:842.00",
                       "Conclusões @2:442.00"};
    // A level skipped nests under the nearest shallower entry; one that starts deeper than 1
    // is at the top.
    QTest::newRow("skipped and deeper first levels")
        << QVector<PdfOutlineEntry>{{QStringLiteral("Prefácio"), 2, 0, 0},
                                    {QStringLiteral("Capítulo"), 1, 0, 100},
                                    {QStringLiteral("Detalhe"), 3, 1, 0},
                                    {QStringLiteral("Outro"), 3, 1, 10}}
        << QStringList{"count 4", "Prefácio @0:842.00", "Capítulo [2] @0:742.00",
                       "  Detalhe @1:842.00", "  Outro @1:832.00"};
    // A place beyond the page's edges jumps to the edge.
    QTest::newRow("places outside the page")
        << QVector<PdfOutlineEntry>{{QStringLiteral("Acima"), 1, 1, -30},
                                    {QStringLiteral("Abaixo"), 1, 1, 900}}
        << QStringList{"count 2", "Acima @1:842.00", "Abaixo @1:0.00"};
}

void TestPdfFinish::outlineTree()
{
    QFETCH(QVector<PdfOutlineEntry>, entries);
    QFETCH(QStringList, tree);
    PdfFinishing how = fixedDate();
    how.outline = entries;
    QString error;
    const QByteArray pdf = PdfFinish::finish(smallPdf(), how, &error);
    QVERIFY2(!pdf.isEmpty(), qPrintable(error));
    QCOMPARE(PdfReadBack::outline(pdf), tree);
    QVERIFY(pdf.contains("/PageMode /UseOutlines"));

    how.showOutline = false;
    QVERIFY(!PdfFinish::finish(smallPdf(), how).contains("/PageMode"));
}

void TestPdfFinish::linksJumpToTheirPlace()
{
    PdfFinishing how = fixedDate();
    // Rectangles from the top left corner, as a QPainter lays them out; one given upside
    // down comes out the same.
    how.links = {{0, QRectF(72, 100, 128, 14), 2, 200},
                 {0, QRectF(72, 130, 50, 14), 1, 0},
                 {2, QRectF(300, 800, -100, -20), 0, 42.25}};
    QString error;
    const QByteArray pdf = PdfFinish::finish(smallPdf(), how, &error);
    QVERIFY2(!pdf.isEmpty(), qPrintable(error));
    QCOMPARE(PdfReadBack::links(pdf), (QStringList{"0: 72.00 728.00 200.00 742.00 -> 2:642.00",
                                                   "0: 72.00 698.00 122.00 712.00 -> 1:842.00",
                                                   "2: 200.00 42.00 300.00 62.00 -> 0:799.75"}));
    // Jumps inside the document: no action that a viewer would open outside it.
    QVERIFY(!pdf.contains("/URI"));
    QVERIFY(!pdf.contains("/Launch"));
}

void TestPdfFinish::documentInformation()
{
    PdfFinishing how = fixedDate();
    how.info.title = QStringLiteral("Relatório de ensaio – trator 4×2");
    how.info.author = QStringLiteral("Laboratório de Máquinas Agrícolas");
    how.info.subject = QStringLiteral("Análise de variância <F> & \"médias\"");
    how.info.keywords = QStringLiteral("tração; patinagem");
    how.info.creator = QStringLiteral("TARVEK");
    how.info.language = QStringLiteral("pt-BR");
    QString error;
    const QByteArray pdf = PdfFinish::finish(smallPdf(), how, &error);
    QVERIFY2(!pdf.isEmpty(), qPrintable(error));
    const QMap<QString, QString> info = PdfReadBack::info(pdf);
    QCOMPARE(info.value("Title"), how.info.title);
    QCOMPARE(info.value("Author"), how.info.author);
    QCOMPARE(info.value("Subject"), how.info.subject);
    QCOMPARE(info.value("Keywords"), how.info.keywords);
    QCOMPARE(info.value("Creator"), how.info.creator);
    // Not given: the writer's own stays.
    QCOMPARE(info.value("Producer"), QStringLiteral("escritor de teste"));
    QCOMPARE(info.value("Metadata Stream"), QStringLiteral("yes"));
    QVERIFY(pdf.contains("/Lang (pt-BR)"));

    // The XMP says the same, escaped for XML.
    const QString xmp =
        PdfReadBack::popplerTool(QStringLiteral("pdfinfo"), {QStringLiteral("-meta")}, pdf);
    QVERIFY2(xmp.contains(QStringLiteral("<rdf:li xml:lang='x-default'>Relatório de ensaio – "
                                         "trator 4×2</rdf:li>")),
             qPrintable(xmp));
    QVERIFY(xmp.contains(QStringLiteral("<rdf:li>Laboratório de Máquinas Agrícolas</rdf:li>")));
    QVERIFY(
        xmp.contains(QStringLiteral("Análise de variância &lt;F&gt; &amp; &quot;médias&quot;")));
    QVERIFY(xmp.contains(QStringLiteral("<pdf:Producer>escritor de teste</pdf:Producer>")));
    QVERIFY(xmp.contains(QStringLiteral("<xmp:CreatorTool>TARVEK</xmp:CreatorTool>")));
    QVERIFY(xmp.contains(QStringLiteral("<dc:language><rdf:Bag><rdf:li>pt-BR</rdf:li>")));
}

void TestPdfFinish::dates_data()
{
    QTest::addColumn<QDateTime>("given");
    QTest::addColumn<QByteArray>("sourceDateEpoch"); // null: not set
    QTest::addColumn<QString>("pdfDate");            // as written in the document information
    QTest::addColumn<QString>("pdfinfoDate");        // as poppler reads it back
    QTest::addColumn<QString>("xmpDate");

    const QDateTime utc(QDate(2026, 3, 1), QTime(13, 0), Qt::UTC);
    QTest::newRow("given in UTC") << utc << QByteArray() << "D:20260301130000Z"
                                  << "2026-03-01T13:00:00Z"
                                  << "2026-03-01T13:00:00Z";
    QTest::newRow("given with its offset")
        << QDateTime(QDate(2026, 3, 1), QTime(10, 0, 5), Qt::OffsetFromUTC, -3 * 3600)
        << QByteArray() << "D:20260301100005-03'00'"
        << "2026-03-01T10:00:05-03"
        << "2026-03-01T10:00:05-03:00";
    QTest::newRow("given with an offset of minutes")
        << QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59), Qt::OffsetFromUTC, 5 * 3600 + 1800)
        << QByteArray() << "D:20261231235959+05'30'"
        << "2026-12-31T23:59:59+05:30"
        << "2026-12-31T23:59:59+05:30";
    QTest::newRow("milliseconds dropped")
        << QDateTime(QDate(2026, 3, 1), QTime(13, 0, 0, 999), Qt::UTC) << QByteArray()
        << "D:20260301130000Z"
        << "2026-03-01T13:00:00Z"
        << "2026-03-01T13:00:00Z";
    QTest::newRow("SOURCE_DATE_EPOCH")
        << QDateTime() << QByteArray("1700000000") << "D:20231114221320Z"
        << "2023-11-14T22:13:20Z"
        << "2023-11-14T22:13:20Z";
    QTest::newRow("SOURCE_DATE_EPOCH of 0") << QDateTime() << QByteArray("0") << "D:19700101000000Z"
                                            << "1970-01-01T00:00:00Z"
                                            << "1970-01-01T00:00:00Z";
    QTest::newRow("a given date over SOURCE_DATE_EPOCH")
        << utc << QByteArray("1700000000") << "D:20260301130000Z"
        << "2026-03-01T13:00:00Z"
        << "2026-03-01T13:00:00Z";
}

void TestPdfFinish::dates()
{
    QFETCH(QDateTime, given);
    QFETCH(QByteArray, sourceDateEpoch);
    QFETCH(QString, pdfDate);
    QFETCH(QString, pdfinfoDate);
    QFETCH(QString, xmpDate);
    const SourceDateEpoch environment(sourceDateEpoch);
    PdfFinishing how;
    how.date = given;
    QString error;
    const QByteArray pdf = PdfFinish::finish(smallPdf(), how, &error);
    QVERIFY2(!pdf.isEmpty(), qPrintable(error));
    QCOMPARE(PdfReadBack::infoEntry(pdf, "/CreationDate"), pdfDate);
    QCOMPARE(PdfReadBack::infoEntry(pdf, "/ModDate"), pdfDate);
    const QMap<QString, QString> info = PdfReadBack::info(pdf);
    QCOMPARE(info.value("CreationDate"), pdfinfoDate);
    QCOMPARE(info.value("ModDate"), pdfinfoDate);
    const QString xmp =
        PdfReadBack::popplerTool(QStringLiteral("pdfinfo"), {QStringLiteral("-meta")}, pdf);
    for (const char *tag : {"CreateDate", "ModifyDate", "MetadataDate"}) {
        const QString element = QStringLiteral("<xmp:%1>%2</xmp:%1>").arg(tag, xmpDate);
        QVERIFY2(xmp.contains(element), qPrintable(element + " not in " + xmp));
    }
    // The writer's own date is gone.
    QVERIFY(!pdf.contains("2099"));
}

void TestPdfFinish::dateOfNowWithoutEither()
{
    const SourceDateEpoch environment{QByteArray()};
    const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-999);
    const QByteArray pdf = PdfFinish::finish(smallPdf(), PdfFinishing());
    const QDateTime after = QDateTime::currentDateTimeUtc();
    const QDateTime written =
        QDateTime::fromString(PdfReadBack::info(pdf).value("CreationDate"), Qt::ISODate);
    QVERIFY2(written >= before && written <= after, qPrintable(written.toString(Qt::ISODate)));
}

void TestPdfFinish::sameBytesTwice()
{
    PdfFinishing how = fixedDate();
    how.outline = {{QStringLiteral("Relatório de ensaio"), 1, 0, 0},
                   {QStringLiteral("Análise de variância"), 2, 1, 0}};
    how.links = {{0, QRectF(72, 100, 100, 14), 1, 0}};
    how.info.title = QStringLiteral("Relatório");
    const QByteArray first = PdfFinish::finish(smallPdf(), how);
    QVERIFY(!first.isEmpty());
    QCOMPARE(PdfFinish::finish(smallPdf(), how), first);
    // The /ID is made from the content: another title, another /ID.
    auto id = [](const QByteArray &pdf) {
        const qsizetype at = pdf.lastIndexOf("/ID");
        return at < 0 ? QByteArray() : pdf.mid(at, pdf.indexOf(']', at) - at);
    };
    QVERIFY(id(first).startsWith("/ID [<"));
    how.info.title = QStringLiteral("Relatório 2");
    QVERIFY(id(PdfFinish::finish(smallPdf(), how)) != id(first));
}

void TestPdfFinish::pagesKeepTheirBytes()
{
    PdfFinishing how = fixedDate();
    how.outline = {{QStringLiteral("Um"), 1, 0, 0}};
    how.links = {{1, QRectF(0, 0, 10, 10), 0, 0}};
    const QByteArray pdf = PdfFinish::finish(smallPdf(), how);
    // The compressed stream neither decoded nor compressed again, the plain one left plain.
    QVERIFY(pdf.contains(compressedFirstPage()));
    QVERIFY(pdf.contains(pageText(1)));
    QVERIFY(pdf.contains(pageText(2)));
    const QString text = PdfReadBack::popplerTool(QStringLiteral("pdftotext"), {}, pdf);
    QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    for (QString &page : pages)
        page = page.trimmed();
    QCOMPARE(pages, (QStringList{"Pagina 1", "Pagina 2", "Pagina 3"}));
}

void TestPdfFinish::qpdfFindsNoFault()
{
    const QString qpdf = QStandardPaths::findExecutable(QStringLiteral("qpdf"));
    if (qpdf.isEmpty())
        QSKIP("qpdf's command is not installed (scripts/setup-deps.sh --test)");
    PdfFinishing how = fixedDate();
    how.outline = {{QStringLiteral("Relatório de ensaio"), 1, 0, 0},
                   {QStringLiteral("Análise de variância"), 2, 2, 300}};
    how.links = {{0, QRectF(72, 100, 100, 14), 2, 300}};
    how.info.title = QStringLiteral("Relatório");
    const QByteArray pdf = PdfFinish::finish(smallPdf(), how);
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write(pdf);
    file.flush();
    QProcess check;
    check.start(qpdf, {QStringLiteral("--check"), file.fileName()});
    QVERIFY(check.waitForFinished(30000));
    const QString output = QString::fromLocal8Bit(check.readAll());
    QVERIFY2(check.exitCode() == 0 && !output.contains(QStringLiteral("WARNING")),
             qPrintable(output));
}

void TestPdfFinish::errors_data()
{
    QTest::addColumn<QByteArray>("pdf");
    QTest::addColumn<PdfFinishing>("how");
    QTest::addColumn<QByteArray>("sourceDateEpoch");
    QTest::addColumn<QString>("error");

    const QByteArray good = smallPdf();
    const PdfFinishing plain = fixedDate();
    QTest::newRow("not a PDF") << QByteArray("data;hora\n1;2\n") << plain << QByteArray()
                               << "não é um arquivo PDF";
    QTest::newRow("empty") << QByteArray() << plain << QByteArray() << "não é um arquivo PDF";
    QTest::newRow("only the header")
        << QByteArray("%PDF-1.4\n") << plain << QByteArray() << "danificado ou incompleto";
    QTest::newRow("truncated") << good.left(good.size() / 2) << plain << QByteArray()
                               << "danificado ou incompleto";
    QTest::newRow("end cut off") << good.chopped(30) << plain << QByteArray()
                                 << "danificado ou incompleto";
    // The table sends the first page to the middle of another object.
    QByteArray badOffsets = good;
    const qsizetype table = badOffsets.lastIndexOf("xref\n0 ");
    const qsizetype pageEntry = badOffsets.indexOf('\n', table + 5) + 1 + 3 * 20;
    badOffsets.replace(pageEntry, 10, "0000000020");
    QTest::newRow("cross-reference pointing elsewhere")
        << badOffsets << plain << QByteArray() << "danificado ou incompleto";

    PdfFinishing how = plain;
    how.outline = {{QStringLiteral("Relatório de ensaio"), 1, 0, 0},
                   {QStringLiteral("Análise de variância"), 2, 3, 0}};
    QTest::newRow("bookmark beyond the last page")
        << good << how << QByteArray()
        << "o marcador «Análise de variância» aponta para a página 4, e o PDF tem 3 páginas";
    how.outline = {{QStringLiteral("Antes"), 1, -1, 0}};
    QTest::newRow("bookmark before the first page")
        << good << how << QByteArray()
        << "o marcador «Antes» aponta para a página 0, e o PDF tem 3 páginas";
    how.outline = {{QStringLiteral("Zero"), 0, 0, 0}};
    QTest::newRow("bookmark of level 0")
        << good << how << QByteArray() << "o marcador «Zero» tem o nível 0";
    how = plain;
    how.links = {{0, QRectF(0, 0, 1, 1), 1, 0}, {3, QRectF(0, 0, 1, 1), 1, 0}};
    QTest::newRow("link on a missing page")
        << good << how << QByteArray() << "o link 2 está na página 4, e o PDF tem 3 páginas";
    how.links = {{0, QRectF(0, 0, 1, 1), 7, 0}};
    QTest::newRow("link to a missing page")
        << good << how << QByteArray() << "o link 1 aponta para a página 8, e o PDF tem 3 páginas";

    PdfFinishing noDate;
    QTest::newRow("SOURCE_DATE_EPOCH not a number")
        << good << noDate << QByteArray("17e8") << "SOURCE_DATE_EPOCH não é um número";
    QTest::newRow("SOURCE_DATE_EPOCH negative")
        << good << noDate << QByteArray("-5") << "SOURCE_DATE_EPOCH não é um número";
    QTest::newRow("SOURCE_DATE_EPOCH past year 9999")
        << good << noDate << QByteArray("253402300800") << "SOURCE_DATE_EPOCH não é um número";
    how = plain;
    how.date = QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC);
    QTest::newRow("date past year 9999")
        << good << how << QByteArray() << "o ano 10000 não cabe em um PDF";
}

void TestPdfFinish::errors()
{
    QFETCH(QByteArray, pdf);
    QFETCH(PdfFinishing, how);
    QFETCH(QByteArray, sourceDateEpoch);
    QFETCH(QString, error);
    const SourceDateEpoch environment(sourceDateEpoch);
    QString why;
    QCOMPARE(PdfFinish::finish(pdf, how, &why), QByteArray());
    QVERIFY2(why.contains(error), qPrintable(why));
}

QTEST_GUILESS_MAIN(TestPdfFinish)
#include "tst_pdffinish.moc"
