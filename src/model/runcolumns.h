// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/extravalues.h"

#include <QString>

#include <vector>

namespace tarvek
{

struct RunRow;

// One column of a run, as the CSV and the session file name it and the results table shows
// it: every column is one row of RunColumns::all().
struct RunColumn {
    // Which part of the files a column belongs to; the CSV writes them in this order.
    enum Group : unsigned char {
        Accumulator, // what the import adds up (and the run number)
        Designed,    // the conditions and indices of the analysis
        Condition,   // the width and efficiency the run was analysed with
        Extra,       // the additional indices
        Warnings,    // the warnings' texts
        Later,       // columns added after the warnings, so older readers keep their places
        SessionOnly, // kept in the session file, never shown
        Stretch,     // the stretch of the run analysed, after the warnings
    };
    // When the value is there to show: the one rule for "not computed".
    enum Rule : unsigned char {
        Run,       // the run number
        Field,     // the row's field as the analysis left it
        Frequency, // the row's record rate (a qint16)
        WithArea,  // the field, only where the fuel per area could be computed
        WithSlip,  // the field, only where the wheel's slip could be computed
        Index,     // an additional index
        Text,      // the warnings
        OnStretch, // the field, only for a run analysed over a stretch (and finite)
        LampName,  // the lamp of a wheel (field: its slip; distance: its distance)
        BandText,  // the slip band the run was analysed with
    };

    const char *name;    // CSV and session file name
    const char *unit;    // "" for none (UTF-8)
    const char *caption; // Portuguese, without the unit (UTF-8)
    const char *tooltip; // Portuguese, "" for none (UTF-8)
    Group group;
    Rule rule;
    bool inTable; // offered on the results table
    // Place among the table's opening columns (1, 2...), 0 for none. Places kFirstPanelPlace to
    // kLastPanelPlace are the results panel's indices, which later commands (the comparison of
    // treatments, the test report) take by default.
    int tableFirst;
    int decimals; // shown on the table with this many decimals; 0: a whole number
    int stored;   // place in a row of the session file (1, 2...), 0 for not stored
    // The row's field; null for the run number, the record rate, indices and warnings.
    double *(*field)(RunRow &row) = nullptr;
    // WithSlip: the wheel's distance.
    double *(*distance)(RunRow &row) = nullptr;
    // Index: the additional index.
    std::optional<double> ExtraValues::*index = nullptr;

    static constexpr int kFirstPanelPlace = 3;
    static constexpr int kLastPanelPlace = 20;

    bool isText() const { return rule == Text; }
    bool onPanel() const { return tableFirst >= kFirstPanelPlace && tableFirst <= kLastPanelPlace; }
    // "Tempo de ensaio (s)".
    QString header() const;
    // The field of a row only read.
    double fieldOf(const RunRow &row) const;
    double distanceOf(const RunRow &row) const;
};

class RunColumns
{
public:
    // Every column, in the order the CSV writes them, then those kept only in the session
    // file.
    static const std::vector<RunColumn> &all();

    // The columns a session file keeps, in the order a row of it writes them.
    static const std::vector<const RunColumn *> &stored();

    // The run number's column, the first of all().
    static const RunColumn &run();
    // The column of a field of RunRow; the record rate's, a qint16. Commands and files that
    // take an analysis condition name it as its column.
    static const RunColumn &holding(double RunRow::*member);
    static const RunColumn &frequency();
};

} // namespace tarvek
