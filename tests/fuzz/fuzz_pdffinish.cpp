// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the PDF finishing step. For any input it neither crashes nor hangs; a
// PDF it refuses comes back empty with a reason; one it finishes is a PDF it can finish again,
// to the same bytes each time.

#include "pdf/pdffinish.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace tarvek;

namespace
{

void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "PDF finishing: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    PdfFinishing how;
    how.date = QDateTime(QDate(2026, 3, 1), QTime(13, 0), Qt::UTC);
    how.outline = {{QStringLiteral("Relatório de ensaio"), 1, 0, 10},
                   {QStringLiteral("Análise de variância"), 2, 0, 400}};
    how.links = {{0, QRectF(72, 100, 100, 14), 0, 400}};
    how.info.title = QStringLiteral("Relatório");
    QString error;
    const QByteArray finished = PdfFinish::finish(input, how, &error);
    if (finished.isEmpty()) {
        check(!error.isEmpty(), "a refusal without a reason");
        return 0;
    }
    check(finished.startsWith("%PDF-"), "a finished PDF without the PDF header");
    QString again;
    const QByteArray second = PdfFinish::finish(finished, how, &again);
    check(!second.isEmpty(), "a finished PDF cannot be finished again");
    check(PdfFinish::finish(finished, how) == second, "the same PDF finished to other bytes");
    return 0;
}
