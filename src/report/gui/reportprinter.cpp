// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/gui/reportprinter.h"

#include <QFontDatabase>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>

namespace tarvek
{

void ReportPrinter::setUp(QPrinter &printer)
{
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(1, 1, 1, 1), QPageLayout::Inch);
}

QFont ReportPrinter::font()
{
    const QString times = QStringLiteral("Times New Roman");
    QFont font(QFontDatabase::hasFamily(times) ? times : QStringLiteral("Liberation Serif"));
    font.setPointSizeF(12);
    font.setStyleHint(QFont::Serif);
    return font;
}

QString ReportPrinter::printText(const QString &header, const QString &body)
{
    QString text = header + QStringLiteral("\n\n\n\n") + body;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

bool ReportPrinter::print(QPrinter &printer, const QString &header, const QString &body)
{
    // Painting starts at the top left of the margins; lines are laid out within them.
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QFont printed(font(), &printer);
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.setPen(Qt::black);
    qreal y = 0;
    const QStringList paragraphs = printText(header, body).split(QLatin1Char('\n'));
    for (const QString &paragraph : paragraphs) {
        QTextLayout layout(paragraph, printed, &printer);
        layout.setTextOption(wrapping);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(page.width());
        layout.endLayout();
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            // A line that would pass the bottom margin starts the next page.
            if (y > 0 && y + line.height() > page.height()) {
                if (!printer.newPage())
                    return false;
                y = 0;
            }
            line.draw(&painter, QPointF(0, y - line.y()));
            y += line.height();
        }
    }
    return painter.end();
}

} // namespace tarvek
