// SPDX-License-Identifier: GPL-3.0-or-later
#include "datalogger/importresult.h"

#include <QStringList>

namespace tarvek
{

QString ImportResult::summary() const
{
    if (!ok)
        return error;
    int runs = 0;
    for (const RunAccumulators &acc : this->runs)
        runs += acc.nmostras > 0 ? 1 : 0;
    QString text = records == 1 ? QStringLiteral("1 registro importado")
                                : QStringLiteral("%1 registros importados").arg(records);
    text += runs == 1 ? QStringLiteral(" de 1 ensaio") : QStringLiteral(" de %1 ensaios").arg(runs);
    if (skippedLines > 0) {
        QStringList numbers;
        for (qint64 n : skippedLineNumbers)
            numbers << QString::number(n);
        if (skippedLines > static_cast<qint64>(skippedLineNumbers.size()))
            numbers << QStringLiteral("...");
        text +=
            QStringLiteral("; %1 (%2 %3)")
                .arg(skippedLines == 1 ? QStringLiteral("1 linha ignorada")
                                       : QStringLiteral("%1 linhas ignoradas").arg(skippedLines))
                .arg(skippedLines == 1 ? QStringLiteral("linha") : QStringLiteral("linhas"))
                .arg(numbers.join(QStringLiteral(", ")));
    }
    if (outOfRange == 1)
        text += QStringLiteral("; 1 registro com número de ensaio fora de 0 a 4999");
    else if (outOfRange > 1)
        text +=
            QStringLiteral("; %1 registros com número de ensaio fora de 0 a 4999").arg(outOfRange);
    return text + QLatin1Char('.');
}

} // namespace tarvek
