// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/extraindices.h"

#include <QByteArray>
#include <QList>
#include <QString>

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
struct ResultColumn {
    const char *name;    // CSV column name
    const char *unit;    // "" for none (UTF-8)
    const char *caption; // Portuguese, without the unit (UTF-8)
    const char *tooltip; // Portuguese, "" for none (UTF-8)
    bool inTable;        // offered on the results table
    // Not computable: empty. Null for `avisos`, a text column.
    std::optional<double> (*value)(const ColumnSource &source);

    bool isText() const { return value == nullptr; }
    // "Tempo de ensaio (s)".
    QString header() const;
};

// The columns of the analysed runs, as the CSV and the results table list them.
class ResultColumns
{
public:
    // Every column in CSV order: the analysis columns as they always were, then the width and
    // efficiency the run was analysed with, the additional indices, and `avisos` last.
    static const QList<ResultColumn> &all();

    // Index in all(), -1 when there is none by that name.
    static int indexOf(const QByteArray &name);

    // The column of `avisos`.
    static int warningsColumn();
};

} // namespace tarvek
