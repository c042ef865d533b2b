// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/resultcsv.h"

#include "common/csvnumber.h"
#include "model/session.h"
#include "model/testtable.h"

#include <optional>

QByteArray ResultCsv::accumulatorHeader()
{
    return "ensaio,nmostras,somacol1,ultimacol1,somaforca,somacomb,somavel,somapulsosrde,"
           "somapulsosrdd,somapulsosrte,somapulsosrtd,somapot,forcamin,forcamax,velmin,velmax,"
           "potmin,potmax";
}

QByteArray ResultCsv::accumulatorFields(int run, const RunAccumulators &a)
{
    QByteArray line = QByteArray::number(run);
    for (double v : {a.nmostras, a.somacol1, a.ultimacol1, a.somaforca, a.somacomb, a.somavel,
                     a.somapulsosrde, a.somapulsosrdd, a.somapulsosrte, a.somapulsosrtd, a.somapot,
                     a.forcamin, a.forcamax, a.velmin, a.velmax, a.potmin, a.potmax}) {
        line += ',';
        line += csvNumber(v);
    }
    return line;
}

QByteArray ResultCsv::analysisHeader()
{
    return accumulatorHeader() +
           ",perimetrord,perimetrort,comprimento,frequencia,tempoensaio,consumohora,capacidade,"
           "consumoarea,ritmo,velmed,forcamed,potmed,distrtd,distrte,distrdd,distrde,patrtd,"
           "patrte,patrdd,patrde";
}

QByteArray ResultCsv::analysisRow(int run, const RunRow &r)
{
    const bool capacity = r.capacidade != 0;
    const auto slip = [](double distance, double value) -> std::optional<double> {
        if (distance == 0)
            return std::nullopt;
        return value;
    };
    const std::optional<double> fields[] = {
        r.perimetrord,
        r.perimetrort,
        r.comprimento,
        double(r.frequencia),
        r.tempoensaio,
        r.consumohora,
        r.capacidade,
        capacity ? std::optional<double>(r.consumoarea) : std::nullopt,
        capacity ? std::optional<double>(r.ritmo) : std::nullopt,
        r.velmed,
        r.forcamed,
        r.potmed,
        r.distrtd,
        r.distrte,
        r.distrdd,
        r.distrde,
        slip(r.distrtd, r.patrtd),
        slip(r.distrte, r.patrte),
        slip(r.distrdd, r.patrdd),
        slip(r.distrde, r.patrde),
    };
    QByteArray line = accumulatorFields(run, r);
    for (const std::optional<double> &v : fields) {
        line += ',';
        if (v)
            line += csvNumber(*v);
    }
    return line;
}

QByteArray ResultCsv::analysedRuns(const Session &session)
{
    QByteArray csv = analysisHeader() + '\n';
    for (const QString &name : session.lstboxflags) {
        const int run = name.toInt();
        csv += analysisRow(run, session.table.row(run)) + '\n';
    }
    return csv;
}
