// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/runaccumulators.h"

#include <QString>
#include <QtGlobal>

#include <vector>

namespace tarvek
{

// What one import found: the accumulators of every run number, the run list, and
// what was left out. Nothing of it reaches the table until the import is applied.
struct ImportResult {
    static constexpr int kSkippedLinesKept = 10;

    bool ok = true;         // false: the file could not be opened or read
    bool cancelled = false; // stopped by the progress callback
    QString error;          // why, when !ok

    std::vector<RunAccumulators> runs; // indexed by run number, 0..4999
    std::vector<qint16> runList;       // one entry per run boundary, in file order

    qint64 records = 0;                     // records added to the accumulators
    qint64 skippedLines = 0;                // lines that are not a record
    std::vector<qint64> skippedLineNumbers; // the first few of them, 1-based
    qint64 outOfRange = 0;                  // records whose run number is outside 0..4999
    qint64 bytes = 0;                       // bytes read

    // One line for a status bar or stderr.
    QString summary() const;
};

} // namespace tarvek
