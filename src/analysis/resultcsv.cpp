// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/resultcsv.h"

#include "analysis/analysiscommand.h"
#include "analysis/qualitywarnings.h"
#include "analysis/resultcolumns.h"
#include "common/csvnumber.h"
#include "model/session.h"
#include "model/testtable.h"

#include <cmath>
#include <optional>

namespace tarvek
{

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
    const bool capacity = AnalysisCommand::areaComputed(r);
    const auto slip = [&r](double distance, double value) -> std::optional<double> {
        if (!AnalysisCommand::slipComputed(distance, r.comprimento))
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
        // Not computed, or not a number at all: empty.
        if (v && std::isfinite(*v))
            line += csvNumber(*v);
    }
    return line;
}

namespace
{

// The warnings always in Brazilian Portuguese, so the file depends on the data alone.
const QLocale &warningsLocale()
{
    static const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    return locale;
}

// A text field quoted where it holds the separator, a quote or a line end.
QByteArray textField(const QByteArray &text, char separator)
{
    if (!text.contains(separator) && !text.contains('"') && !text.contains('\n') &&
        !text.contains('\r'))
        return text;
    QByteArray quoted = text;
    quoted.replace('"', "\"\"");
    return '"' + quoted + '"';
}

} // namespace

QList<QByteArray> ResultCsv::allFields(int run, const RunRow &row,
                                       const ExtraParameters &parameters)
{
    // The designed columns exactly as analysisRow() writes them; a number holds no comma.
    QList<QByteArray> fields = analysisRow(run, row).split(',');
    const ExtraIndices extra = ExtraIndices::of(row, parameters);
    const ColumnSource source{run, row, extra};
    const QList<ResultColumn> &columns = ResultColumns::all();
    for (int i = int(fields.size()); i < columns.size(); ++i) {
        const ResultColumn &column = columns.at(i);
        if (column.isText()) {
            fields
                << QualityWarnings::joined(QualityWarnings::texts(row, warningsLocale())).toUtf8();
        } else if (const std::optional<double> v = column.value(source)) {
            fields << csvNumber(*v);
        } else {
            fields << QByteArray();
        }
    }
    return fields;
}

QByteArray ResultCsv::analysedRuns(const Session &session)
{
    return analysedRuns(session, Options());
}

QByteArray ResultCsv::analysedRuns(const Session &session, const Options &options)
{
    const QList<ResultColumn> &columns = ResultColumns::all();
    QList<int> chosen = options.columns;
    if (chosen.isEmpty()) {
        for (int i = 0; i < columns.size(); ++i)
            chosen << i;
    }
    const char separator = options.separator;
    const bool decimalComma = separator == ';';
    const int warnings = ResultColumns::warningsColumn();

    QByteArray csv;
    for (int i = 0; i < chosen.size(); ++i) {
        if (i > 0)
            csv += separator;
        csv += columns.at(chosen.at(i)).name;
    }
    csv += '\n';
    for (const QString &name : session.lstboxflags) {
        const int run = name.toInt();
        const QList<QByteArray> fields = allFields(run, session.table.row(run), session.extras);
        for (int i = 0; i < chosen.size(); ++i) {
            if (i > 0)
                csv += separator;
            const int c = chosen.at(i);
            if (c == warnings) {
                csv += textField(fields.at(c), separator);
            } else if (decimalComma) {
                QByteArray number = fields.at(c);
                csv += number.replace('.', ',');
            } else {
                csv += fields.at(c);
            }
        }
        csv += '\n';
    }
    return csv;
}

} // namespace tarvek
