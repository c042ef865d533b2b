// SPDX-License-Identifier: GPL-3.0-or-later
#include "datalogger/piecemerge.h"

#include "model/testtable.h"

#include <utility>

namespace tarvek
{

PieceMerge::PieceMerge()
{
    m_result.runs.resize(TestTable::kRunCount);
}

void PieceMerge::add(const DatalogReader::Piece &piece)
{
    for (const auto &[run, acc] : piece.runs)
        m_result.runs[static_cast<size_t>(run)].merge(acc);
    auto first = piece.runList.begin();
    if (first != piece.runList.end() && *first == m_previousRun)
        ++first;
    m_result.runList.insert(m_result.runList.end(), first, piece.runList.end());
    if (piece.lastRun >= 0)
        m_previousRun = piece.lastRun;
    for (qint64 n : piece.skippedLineNumbers) {
        if (m_result.skippedLineNumbers.size() >= ImportResult::kSkippedLinesKept)
            break;
        m_result.skippedLineNumbers.push_back(m_lineOffset + n);
    }
    m_lineOffset += piece.lines;
    m_result.records += piece.records;
    m_result.skippedLines += piece.skippedLines;
    m_result.outOfRange += piece.outOfRange;
}

ImportResult PieceMerge::take(qint64 bytes)
{
    m_result.bytes = bytes;
    return std::move(m_result);
}

} // namespace tarvek
