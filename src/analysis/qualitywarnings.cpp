// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/qualitywarnings.h"

#include "analysis/analysiscommand.h"
#include "analysis/extraindices.h"
#include "model/session.h"
#include "model/testtable.h"

#include <cmath>

namespace tarvek
{

namespace
{

using Limits = QualityWarnings::Limits;

static_assert(Limits::kRadarDeviationPercent == Session::kToleranciaRadar,
              "a new session starts with the default tolerance");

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

QString shortest(double value, const QLocale &locale)
{
    return locale.toString(value, 'g', QLocale::FloatingPointShortest);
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
int collect(const RunRow &r, const QLocale &locale, const QualityWarnings::Context &context,
            QStringList *out)
{
    int failed = 0;
    const auto add = [&failed, out](const auto &text) {
        ++failed;
        if (out)
            *out << text();
    };
    const ExtraIndices x = ExtraIndices::of(r, context.extras);

    // The perimeters do not enter the radar distance: only the length, the radar or the
    // stretch the run's markers cut can make them differ.
    if (x.desvioradar && std::fabs(*x.desvioradar) > context.radarTolerance) {
        add([&] {
            return QStringLiteral("A distância medida pelo radar (%1 m) difere %2 % do comprimento "
                                  "da parcela (%3 m), mais que a tolerância de %4 %: confira o "
                                  "comprimento da parcela digitado, a calibração do radar ou as "
                                  "marcas de início e fim do ensaio.")
                .arg(oneDecimal(*x.distradar, locale),
                     oneDecimal(std::fabs(*x.desvioradar), locale),
                     oneDecimal(r.comprimento, locale), shortest(context.radarTolerance, locale));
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

    QStringList slipping;
    for (const Wheel &w : kWheels) {
        if (AnalysisCommand::slipComputed(r.*w.distance, r.comprimento) &&
            r.*w.slip > Limits::kHighestSlipPercent)
            slipping << QStringLiteral("%1 (%2 %)")
                            .arg(QString::fromUtf8(w.name), oneDecimal(r.*w.slip, locale));
    }
    if (!slipping.isEmpty()) {
        add([&] {
            return QStringLiteral("Patinagem acima de %1 % no %2: confira se a roda contou os "
                                  "pulsos e o comprimento da parcela.")
                .arg(whole(Limits::kHighestSlipPercent, locale), listed(slipping));
        });
    }

    // kWheels holds each axle's right wheel, then its left.
    for (size_t axle = 0; axle < 2; ++axle) {
        const Wheel &right = kWheels[2 * axle];
        const Wheel &left = kWheels[2 * axle + 1];
        if (!AnalysisCommand::slipComputed(r.*right.distance, r.comprimento) ||
            !AnalysisCommand::slipComputed(r.*left.distance, r.comprimento))
            continue;
        const double gap = std::fabs(r.*right.slip - r.*left.slip);
        if (!(gap > Limits::kAxleSlipDifference))
            continue;
        add([&] {
            return QStringLiteral("As rodas do eixo %1 patinam %2 % (direita) e %3 % (esquerda), "
                                  "%4 pontos de diferença (mais de %5): confira o perímetro e o "
                                  "sensor dessas rodas.")
                .arg(axle == 0 ? QStringLiteral("traseiro") : QStringLiteral("dianteiro"),
                     oneDecimal(r.*right.slip, locale), oneDecimal(r.*left.slip, locale),
                     oneDecimal(gap, locale), whole(Limits::kAxleSlipDifference, locale));
        });
    }

    // Front wheels that are not driven lead as they roll; their lead says nothing. A wheel
    // without a distance is the pulses check's, not a lead.
    bool everyDistance = true;
    for (const Wheel &w : kWheels)
        everyDistance =
            everyDistance && AnalysisCommand::slipComputed(r.*w.distance, r.comprimento);
    if (x.avanco && everyDistance && r.faixa.frontDriven() &&
        (*x.avanco < Limits::kLowestLeadPercent || *x.avanco > Limits::kHighestLeadPercent)) {
        add([&] {
            return QStringLiteral("O avanço dianteiro é %1 %, fora da faixa de %2 % a +%3 %: "
                                  "confira os perímetros dos rodados.")
                .arg(oneDecimal(*x.avanco, locale), whole(Limits::kLowestLeadPercent, locale),
                     whole(Limits::kHighestLeadPercent, locale));
        });
    }

    if (x.forcacv && *x.forcacv > Limits::kHighestForceCvPercent) {
        add([&] {
            return QStringLiteral("O coeficiente de variação da força é %1 %, acima de %2 %: a "
                                  "tração não estava em regime permanente.")
                .arg(oneDecimal(*x.forcacv, locale), whole(Limits::kHighestForceCvPercent, locale));
        });
    }

    const std::optional<double> &density = context.extras.densidade;
    if (density && (*density < Limits::kLightestFuel || *density > Limits::kHeaviestFuel)) {
        add([&] {
            return QStringLiteral("A densidade do combustível informada (%1 kg/L) está fora da "
                                  "faixa de %2 a %3 kg/L: confira a unidade (0,84 kg/L, não 840).")
                .arg(shortest(*density, locale), locale.toString(Limits::kLightestFuel, 'f', 2),
                     locale.toString(Limits::kHeaviestFuel, 'f', 2));
        });
    }

    if (x.tracaopeso && *x.tracaopeso > Limits::kHighestPullToWeight) {
        add([&] {
            return QStringLiteral("A relação tração/peso é %1, acima de %2, que nenhum trator de "
                                  "rodas alcança: confira a massa do trator (em kg, não em "
                                  "toneladas).")
                .arg(locale.toString(*x.tracaopeso, 'f', 3),
                     oneDecimal(Limits::kHighestPullToWeight, locale));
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
    return texts(row, locale, Context());
}

QStringList QualityWarnings::texts(const RunRow &row, const QLocale &locale, const Context &context)
{
    QStringList out;
    collect(row, locale, context, &out);
    return out;
}

int QualityWarnings::count(const RunRow &row)
{
    return count(row, Context());
}

int QualityWarnings::count(const RunRow &row, const Context &context)
{
    return collect(row, QLocale::c(), context, nullptr);
}

QString QualityWarnings::joined(const QStringList &texts)
{
    return texts.join(QStringLiteral(" | "));
}

} // namespace tarvek
