// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <atomic>

namespace tarvek
{

class ChunkSource;
class DatalogReader;
class ReadBuffer;

// Reads one piece of a split import. A piece owns the lines that start inside its byte
// range [begin, end): the line that crosses `end` is read to its end, the line that
// crosses `begin` is left to the piece before. Whatever the cut, every line is read by
// exactly one piece.
class PieceReader
{
public:
    // Feeds the piece's lines to `reader`; false when the source failed. Returns early
    // (true) once `stop` is set.
    static bool read(ChunkSource &source, qint64 begin, qint64 end, DatalogReader &reader,
                     ReadBuffer &buffer, const std::atomic<bool> &stop);
};

} // namespace tarvek
