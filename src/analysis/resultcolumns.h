// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/extraindices.h"
#include "model/runcolumns.h"

#include <QByteArray>
#include <QList>

#include <optional>

namespace tarvek
{

struct RunRow;

// What a column is read from: one analysed run, its additional indices.
struct ColumnSource {
    int run;
    const RunRow &row;
    const ExtraIndices &extra;
};

// One column of the analysed runs, as the CSV names it and the results table shows it.
using ResultColumn = RunColumn;

// The columns of the analysed runs, as the CSV and the results table list them: the columns
// of RunColumns but those kept only in session files.
class ResultColumns
{
public:
    // Every column in CSV order: the analysis columns as they always were, then the width and
    // efficiency the run was analysed with, the additional indices, and `avisos` last.
    static const QList<ResultColumn> &all();

    // Index in all(), -1 when there is none by that name.
    static int indexOf(const QByteArray &name);
    // The column of that name, or null.
    static const ResultColumn *named(const QByteArray &name);

    // The column of `avisos`.
    static int warningsColumn();

    // The names of the columns up to (and with) `last`'s group, joined by commas.
    static QByteArray names(RunColumn::Group last);

    // The value of a number column, empty where the analysis computed nothing (or nothing
    // finite): fuel per area and rhythm without a usable capacity, a wheel's slip without a
    // usable distance (the row may hold an older value there), an index not computable.
    static std::optional<double> value(const ResultColumn &column, const ColumnSource &source);
};

} // namespace tarvek
