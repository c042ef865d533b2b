// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datalogger/datalogreader.h"

#include <functional>
#include <memory>

namespace tarvek
{

class ChunkSource;

// Reduces an input of known size on several threads. The input is cut into pieces of
// `pieceBytes` at fixed offsets (each piece owning the lines that start in it, see
// PieceReader), the tasks are handed out by a PieceQueue, each piece is reduced on its
// own, and a PieceMerge joins them in file order. The cuts depend on the input alone, never
// on the number of threads, and one pass (DatalogReader with the same piece size) sums
// piece by piece too: every thread count gives the same bits.
class ChunkedImport
{
public:
    using OpenSource = std::function<std::unique_ptr<ChunkSource>()>;

    // `open` is called once per worker thread: as many as `threads`, at most 16 (more would
    // only add memory). Progress is reported from this thread.
    static ImportResult run(const OpenSource &open, qint64 size, int threads, qint64 pieceBytes,
                            const DatalogReader::Progress &progress);
};

} // namespace tarvek
