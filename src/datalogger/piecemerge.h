// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datalogger/datalogreader.h"
#include "datalogger/importresult.h"

namespace tarvek
{

// Joins the pieces of a split import, taken in file order, into what one pass over the
// whole file gives: accumulators merged piece by piece (RunAccumulators::merge), the run
// list without the false boundaries at the cuts, line numbers counted from the file start.
class PieceMerge
{
public:
    PieceMerge();

    void add(const DatalogReader::Piece &piece);
    qint64 records() const { return m_result.records; }
    // The whole result; the merge is spent.
    ImportResult take(qint64 bytes);

private:
    ImportResult m_result;
    // The run of the latest record so far. A piece lists its first run even when the
    // piece before ended in it; that entry is no boundary. Before any record it is 0, as
    // in one pass, where a leading run 0 is no boundary either.
    int m_previousRun = 0;
    qint64 m_lineOffset = 0;
};

} // namespace tarvek
