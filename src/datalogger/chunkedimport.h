// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datalogger/datalogreader.h"

#include <functional>
#include <memory>

class ChunkSource;

// Reduces an input of known size on several threads: the input is cut into pieces at
// line boundaries, each piece is reduced on its own, and the pieces are merged in file
// order, so the run list, the latest values and the seeded minima come out as one
// sequential pass gives them (sums may differ in their last bits).
class ChunkedImport
{
public:
    using OpenSource = std::function<std::unique_ptr<ChunkSource>()>;

    // `open` is called once per worker thread. Progress is reported from this thread.
    static ImportResult run(const OpenSource &open, qint64 size, int threads, qint64 chunkBytes,
                            const DatalogReader::Progress &progress);

    // Bytes per piece when the caller does not say.
    static qint64 defaultChunkBytes(qint64 size, int threads);
};
