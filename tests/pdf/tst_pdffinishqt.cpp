// SPDX-License-Identifier: GPL-3.0-or-later
// The finishing step on what Qt's PDF writer makes, as the program's reports will: the time Qt
// stamps is gone, so two runs give the same bytes; fonts and text stay as Qt embedded them; a
// link Qt wrote itself stays beside the ones added.

#include "pdf/pdffinish.h"
#include "pdfreadback.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QElapsedTimer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>
#include <QTextDocument>
#include <QThread>

using namespace tarvek;

namespace
{

// Two A4 pages drawn at 72 dpi, so device units are points: a title in an embedded font, a
// line as vector graphics, and on the first page a web link Qt writes as its own annotation.
QByteArray qtPdf()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    writer.setTitle(QStringLiteral("rascunho"));
    QPainter painter(&writer);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 14));
    QTextDocument page;
    page.setDefaultFont(painter.font());
    page.setHtml(QStringLiteral("<p>Relatório de ensaio</p><p><a href=\"https://tarvek.org/\">"
                                "tarvek.org</a></p>"));
    painter.translate(72, 72);
    page.documentLayout()->draw(&painter, {});
    painter.resetTransform();
    painter.drawLine(QPointF(72, 300), QPointF(520, 300));
    writer.newPage();
    painter.drawText(QPointF(72, 100), QStringLiteral("Análise de variância"));
    painter.end();
    return buffer.data();
}

PdfFinishing finishing()
{
    PdfFinishing how;
    how.date = QDateTime(QDate(2026, 3, 1), QTime(13, 0), Qt::UTC);
    how.outline = {{QStringLiteral("Relatório de ensaio"), 1, 0, 66},
                   {QStringLiteral("Análise de variância"), 2, 1, 80}};
    how.links = {{0, QRectF(72, 72, 200, 20), 1, 80}};
    how.info.title = QStringLiteral("Relatório de ensaio");
    how.info.author = QStringLiteral("TARVEK");
    return how;
}

// pdffonts' table without its object numbers, which the finished file numbers anew.
QStringList fonts(const QByteArray &pdf)
{
    QStringList rows =
        PdfReadBack::popplerTool(QStringLiteral("pdffonts"), {}, pdf).split(QLatin1Char('\n'));
    for (QString &row : rows)
        row = row.left(row.lastIndexOf(QLatin1Char(' '), row.size() - 4)).trimmed();
    return rows;
}

} // namespace

class TestPdfFinishQt : public QObject
{
    Q_OBJECT
private slots:
    void sameBytesFromTwoRuns();
    void fontsAndTextAsQtWroteThem();
    void linksBesideQtsOwn();
};

void TestPdfFinishQt::sameBytesFromTwoRuns()
{
    const QByteArray first = qtPdf();
    // Qt stamps the second it writes: wait for the next one so the two runs differ.
    QByteArray second = qtPdf();
    QElapsedTimer waited;
    waited.start();
    while (second == first && waited.elapsed() < 3000) {
        QThread::msleep(100);
        second = qtPdf();
    }
    QVERIFY(second != first);
    QString error;
    const QByteArray finished = PdfFinish::finish(first, finishing(), &error);
    QVERIFY2(!finished.isEmpty(), qPrintable(error));
    QCOMPARE(PdfFinish::finish(second, finishing()), finished);
    QCOMPARE(PdfReadBack::info(finished).value("CreationDate"),
             QStringLiteral("2026-03-01T13:00:00Z"));
}

void TestPdfFinishQt::fontsAndTextAsQtWroteThem()
{
    const QByteArray raw = qtPdf();
    const QByteArray finished = PdfFinish::finish(raw, finishing());
    QVERIFY(!finished.isEmpty());
    const QStringList before = fonts(raw);
    QVERIFY2(before.join('\n').contains(QStringLiteral("DejaVuSans")),
             qPrintable(before.join('\n')));
    QCOMPARE(fonts(finished), before);
    const QString text =
        PdfReadBack::popplerTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout")}, raw);
    QVERIFY2(text.contains(QStringLiteral("Relatório de ensaio")), qPrintable(text));
    QCOMPARE(PdfReadBack::popplerTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout")},
                                      finished),
             text);
}

void TestPdfFinishQt::linksBesideQtsOwn()
{
    const QByteArray finished = PdfFinish::finish(qtPdf(), finishing());
    QVERIFY(!finished.isEmpty());
    QCOMPARE(PdfReadBack::outline(finished),
             (QStringList{"count 2", "Relatório de ensaio [1] @0:776.00",
                          "  Análise de variância @1:762.00"}));
    QCOMPARE(PdfReadBack::links(finished).filter(QStringLiteral("->")).size(), 2);
    // Qt's web link is still there, and ours jumps inside the document.
    QVERIFY(finished.contains("https://tarvek.org/"));
    QVERIFY(PdfReadBack::links(finished).contains(
        QStringLiteral("0: 72.00 750.00 272.00 770.00 -> 1:762.00")));
}

QTEST_MAIN(TestPdfFinishQt)
#include "tst_pdffinishqt.moc"
