// SPDX-License-Identifier: GPL-3.0-or-later
// The PDF finishing step on report-like PDFs from Qt's writer: pages of text and vector lines,
// a bookmark per page and a link per page. Prints, per size, the PDF's bytes, the median time
// of the finishing (of 5) and the peak RSS growth it caused.
//   QT_QPA_PLATFORM=offscreen bench_pdffinish [pages ...]   (default 25 250 1000)

#include "pdf/pdffinish.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tarvek;

namespace
{

QByteArray reportPdf(int pages)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    QPainter painter(&writer);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        painter.drawText(QPointF(72, 60),
                         QStringLiteral("Relatório de ensaio – página %1").arg(page + 1));
        for (int line = 0; line < 60; ++line)
            painter.drawText(QPointF(72, 90 + line * 11),
                             QStringLiteral("Ensaio %1  força de tração 12,5 kN  patinagem 8,2 %")
                                 .arg(page * 60 + line));
        // A chart's worth of vector lines.
        for (int x = 0; x < 200; ++x)
            painter.drawLine(QPointF(72 + x * 2, 780 - (x * 7) % 40),
                             QPointF(74 + x * 2, 780 - (x * 11) % 40));
    }
    painter.end();
    return buffer.data();
}

long peakRssKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::max(1, atoi(argv[i])));
    if (sizes.empty())
        sizes = {25, 250, 1000};
    std::printf("| pages | PDF (KiB) | finishing (ms, median of 5) | peak RSS growth (MiB) |\n"
                "|---|---|---|---|\n");
    for (int pages : sizes) {
        const QByteArray pdf = reportPdf(pages);
        PdfFinishing how;
        how.date = QDateTime(QDate(2026, 3, 1), QTime(13, 0), Qt::UTC);
        for (int page = 0; page < pages; ++page) {
            how.outline.append(
                {QStringLiteral("Página %1").arg(page + 1), page % 10 == 0 ? 1 : 2, page, 50});
            how.links.append({page, QRectF(72, 50, 200, 12), (page + 1) % pages, 50});
        }
        const long before = peakRssKiB();
        std::vector<qint64> times;
        qsizetype finishedSize = 0;
        for (int run = 0; run < 5; ++run) {
            QElapsedTimer timer;
            timer.start();
            QString error;
            const QByteArray finished = PdfFinish::finish(pdf, how, &error);
            times.push_back(timer.nsecsElapsed());
            if (finished.isEmpty()) {
                std::fprintf(stderr, "bench_pdffinish: %s\n", qPrintable(error));
                return 1;
            }
            finishedSize = finished.size();
        }
        std::sort(times.begin(), times.end());
        std::printf("| %d | %.0f (finished %.0f) | %.1f | %.1f |\n", pages, pdf.size() / 1024.0,
                    finishedSize / 1024.0, times[2] / 1e6, (peakRssKiB() - before) / 1024.0);
    }
    return 0;
}
