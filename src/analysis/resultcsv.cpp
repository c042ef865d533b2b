// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/resultcsv.h"

#include "analysis/analysiscommand.h"
#include "analysis/lampband.h"
#include "analysis/qualitywarnings.h"
#include "analysis/resultcolumns.h"
#include "common/csvnumber.h"
#include "model/session.h"
#include "model/testtable.h"

#include <optional>

namespace tarvek
{

namespace
{

// The columns up to `last`'s group, the designed ones (no index among them).
QByteArray fieldsUpTo(RunColumn::Group last, int run, const RunRow &row)
{
    const ExtraIndices none;
    const ColumnSource source{run, row, none};
    QByteArray line;
    bool first = true;
    for (const ResultColumn &c : ResultColumns::all()) {
        if (c.group > last)
            break;
        if (!first)
            line += ',';
        first = false;
        // Not computed, or not a number at all: empty.
        if (const std::optional<double> v = ResultColumns::value(c, source))
            line += csvNumber(*v);
    }
    return line;
}

} // namespace

QByteArray ResultCsv::accumulatorHeader()
{
    return ResultColumns::names(RunColumn::Accumulator);
}

QByteArray ResultCsv::accumulatorFields(int run, const RunAccumulators &a)
{
    RunRow row;
    static_cast<RunAccumulators &>(row) = a;
    return fieldsUpTo(RunColumn::Accumulator, run, row);
}

QByteArray ResultCsv::analysisHeader()
{
    return ResultColumns::names(RunColumn::Designed);
}

QByteArray ResultCsv::analysisRow(int run, const RunRow &r)
{
    return fieldsUpTo(RunColumn::Designed, run, r);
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

// The lamp a wheel's column names, empty where its slip was not computed.
QByteArray lampName(const ResultColumn &column, const RunRow &row)
{
    const double distance = column.distanceOf(row);
    if (!AnalysisCommand::slipComputed(distance, row.comprimento))
        return QByteArray();
    switch (lampFor(distance, column.fieldOf(row), row.faixa)) {
    case Lamp::Yellow:
        return QByteArrayLiteral("amarelo");
    case Lamp::Green:
        return QByteArrayLiteral("verde");
    case Lamp::Red:
        return QByteArrayLiteral("vermelho");
    case Lamp::None:
        break;
    }
    return QByteArray();
}

} // namespace

QList<QByteArray> ResultCsv::allFields(int run, const RunRow &row,
                                       const ExtraParameters &parameters)
{
    return allFields(run, row, parameters, QualityWarnings::Limits::kRadarDeviationPercent);
}

QList<QByteArray> ResultCsv::allFields(int run, const RunRow &row,
                                       const ExtraParameters &parameters, double radarTolerance)
{
    // The designed columns exactly as analysisRow() writes them; a number holds no comma.
    QList<QByteArray> fields = analysisRow(run, row).split(',');
    const ExtraIndices extra = ExtraIndices::of(row, parameters);
    const ColumnSource source{run, row, extra};
    const QList<ResultColumn> &columns = ResultColumns::all();
    const QualityWarnings::Context context{parameters, radarTolerance};
    for (int i = int(fields.size()); i < columns.size(); ++i) {
        const ResultColumn &column = columns.at(i);
        if (column.isText()) {
            fields << QualityWarnings::joined(
                          QualityWarnings::texts(row, warningsLocale(), context))
                          .toUtf8();
        } else if (column.rule == RunColumn::LampName) {
            fields << lampName(column, row);
        } else if (column.rule == RunColumn::BandText) {
            fields << row.faixa.text();
        } else if (const std::optional<double> v = ResultColumns::value(column, source)) {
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
        const QList<QByteArray> fields =
            allFields(run, session.table.row(run), session.extras, session.toleranciaradar);
        for (int i = 0; i < chosen.size(); ++i) {
            if (i > 0)
                csv += separator;
            const int c = chosen.at(i);
            const RunColumn::Rule rule = columns.at(c).rule;
            if (c == warnings) {
                csv += textField(fields.at(c), separator);
            } else if (decimalComma && rule != RunColumn::BandText) {
                // The band keeps its decimal point: its ':' is no number's.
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
