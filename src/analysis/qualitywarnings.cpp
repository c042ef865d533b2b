// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/qualitywarnings.h"

#include "analysis/analysiscommand.h"
#include "analysis/extraindices.h"
#include "model/testtable.h"

#include <cmath>

namespace tarvek
{

namespace
{

using Limits = QualityWarnings::Limits;

struct Wheel {
    const char *name;
    double RunRow::*distance;
    double RunRow::*slip;
    double RunRow::*pulses;
};

const Wheel kWheels[] = {
    {"rodado traseiro direito", &RunRow::distrtd, &RunRow::patrtd, &RunRow::somapulsosrtd},
    {"rodado traseiro esquerdo", &RunRow::distrte, &RunRow::patrte, &RunRow::somapulsosrte},
    {"rodado dianteiro direito", &RunRow::distrdd, &RunRow::patrdd, &RunRow::somapulsosrdd},
    {"rodado dianteiro esquerdo", &RunRow::distrde, &RunRow::patrde, &RunRow::somapulsosrde},
};

QString oneDecimal(double value, const QLocale &locale)
{
    return locale.toString(value, 'f', 1);
}

QString whole(double value, const QLocale &locale)
{
    return locale.toString(value, 'f', 0);
}

// "a", "a e b", "a, b e c".
QString listed(const QStringList &items)
{
    if (items.size() < 2)
        return items.join(QString());
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") +
           items.last();
}

} // namespace

namespace
{

// Every check in order; each failed one counted, and written to *out when there is one.
int collect(const RunRow &r, const QLocale &locale, QStringList *out)
{
    int failed = 0;
    const auto add = [&failed, out](const auto &text) {
        ++failed;
        if (out)
            *out << text();
    };
    const ExtraIndices x = ExtraIndices::of(r, ExtraParameters());

    if (x.desvioradar && std::fabs(*x.desvioradar) > Limits::kRadarDeviationPercent) {
        add([&] {
            return QStringLiteral("A distância medida pelo radar (%1 m) difere %2 % do comprimento "
                                  "da parcela (%3 m): confira o comprimento ou o perímetro.")
                .arg(oneDecimal(*x.distradar, locale), whole(std::fabs(*x.desvioradar), locale),
                     oneDecimal(r.comprimento, locale));
        });
    }

    QStringList negative;
    for (const Wheel &w : kWheels) {
        // Only a slip the analysis computed: the row may hold an older one.
        if (AnalysisCommand::slipComputed(r.*w.distance, r.comprimento) &&
            r.*w.slip < Limits::kLowestSlipPercent)
            negative << QStringLiteral("%1 (%2 %)")
                            .arg(QString::fromUtf8(w.name), oneDecimal(r.*w.slip, locale));
    }
    if (!negative.isEmpty()) {
        add([&] {
            return QStringLiteral("Patinagem negativa no %1: a roda percorreu menos que o "
                                  "comprimento da parcela; confira o perímetro ou o comprimento, "
                                  "ou se a roda foi rebocada.")
                .arg(listed(negative));
        });
    }

    if (r.nmostras < Limits::kFewestRecords) {
        add([&] {
            const QString records =
                r.nmostras == 1 ? QStringLiteral("1 registro")
                                : QStringLiteral("%1 registros").arg(whole(r.nmostras, locale));
            return QStringLiteral("O ensaio tem %1, menos de %2: poucos dados para médias "
                                  "confiáveis.")
                .arg(records, whole(Limits::kFewestRecords, locale));
        });
    }
    if (r.tempoensaio < Limits::kShortestTestTime) {
        add([&] {
            return QStringLiteral(
                       "O tempo de ensaio é %1 s, menos de %2 s: ensaio curto demais para "
                       "médias confiáveis.")
                .arg(oneDecimal(r.tempoensaio, locale), whole(Limits::kShortestTestTime, locale));
        });
    }

    const auto share = [&r](double count) { return r.nmostras > 0 ? count / r.nmostras * 100 : 0; };
    if (share(r.nvelzero) > Limits::kZeroSharePercent) {
        add([&] {
            return QStringLiteral(
                       "A velocidade é zero em %1 % dos registros (mais de %2 %): confira "
                       "o sensor de velocidade.")
                .arg(oneDecimal(share(r.nvelzero), locale),
                     whole(Limits::kZeroSharePercent, locale));
        });
    }
    if (share(r.nforcazero) > Limits::kZeroSharePercent) {
        add([&] {
            return QStringLiteral(
                       "A força na barra de tração é zero em %1 % dos registros (mais de "
                       "%2 %): confira a célula de carga.")
                .arg(oneDecimal(share(r.nforcazero), locale),
                     whole(Limits::kZeroSharePercent, locale));
        });
    }

    QStringList stopped;
    bool anyTurns = false;
    for (const Wheel &w : kWheels) {
        if (r.*w.pulses == 0)
            stopped << QString::fromUtf8(w.name);
        else
            anyTurns = true;
    }
    if (anyTurns && !stopped.isEmpty()) {
        add([&] {
            return QStringLiteral("Nenhum pulso no %1 enquanto as outras rodas giram: confira o "
                                  "sensor dessa roda.")
                .arg(listed(stopped));
        });
    }
    return failed;
}

} // namespace

QStringList QualityWarnings::texts(const RunRow &row, const QLocale &locale)
{
    QStringList out;
    collect(row, locale, &out);
    return out;
}

int QualityWarnings::count(const RunRow &row)
{
    return collect(row, QLocale::c(), nullptr);
}

QString QualityWarnings::joined(const QStringList &texts)
{
    return texts.join(QStringLiteral(" | "));
}

} // namespace tarvek
