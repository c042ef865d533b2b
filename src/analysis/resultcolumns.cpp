// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/resultcolumns.h"

#include "analysis/analysiscommand.h"
#include "model/runstretch.h"
#include "model/testtable.h"

namespace tarvek
{

const QList<ResultColumn> &ResultColumns::all()
{
    static const QList<ResultColumn> columns = [] {
        QList<ResultColumn> list;
        for (const RunColumn &c : RunColumns::all()) {
            if (c.group != RunColumn::SessionOnly)
                list << c;
        }
        return list;
    }();
    return columns;
}

const ResultColumn *ResultColumns::named(const QByteArray &name)
{
    const int i = indexOf(name);
    return i < 0 ? nullptr : &all().at(i);
}

int ResultColumns::indexOf(const QByteArray &name)
{
    const QList<ResultColumn> &columns = all();
    for (int i = 0; i < columns.size(); ++i) {
        if (name == columns.at(i).name)
            return i;
    }
    return -1;
}

int ResultColumns::warningsColumn()
{
    static const int column = [] {
        const QList<ResultColumn> &columns = all();
        for (int i = 0; i < columns.size(); ++i) {
            if (columns.at(i).isText())
                return i;
        }
        return -1;
    }();
    return column;
}

QByteArray ResultColumns::names(RunColumn::Group last)
{
    QByteArray text;
    for (const ResultColumn &c : all()) {
        if (c.group > last)
            break;
        if (!text.isEmpty())
            text += ',';
        text += c.name;
    }
    return text;
}

std::optional<double> ResultColumns::value(const ResultColumn &column, const ColumnSource &s)
{
    switch (column.rule) {
    case RunColumn::Run:
        return double(s.run);
    case RunColumn::Frequency:
        return double(s.row.frequencia);
    case RunColumn::Field:
        return ExtraIndices::known(column.fieldOf(s.row));
    case RunColumn::WithArea:
        if (!AnalysisCommand::areaComputed(s.row))
            return std::nullopt;
        return ExtraIndices::known(column.fieldOf(s.row));
    case RunColumn::WithSlip:
        if (!AnalysisCommand::slipComputed(column.distanceOf(s.row), s.row.comprimento))
            return std::nullopt;
        return ExtraIndices::known(column.fieldOf(s.row));
    case RunColumn::Index:
        return s.extra.*column.index;
    case RunColumn::OnStretch:
        if (!RunStretch::ofRow(s.row))
            return std::nullopt;
        return ExtraIndices::known(column.fieldOf(s.row));
    case RunColumn::Text:
    case RunColumn::LampName:
    case RunColumn::BandText:
        break;
    }
    return std::nullopt;
}

} // namespace tarvek
