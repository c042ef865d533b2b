// SPDX-License-Identifier: GPL-3.0-or-later
#include "datalogger/chunkedimport.h"

#include "datalogger/chunksource.h"
#include "datalogger/piecemerge.h"
#include "datalogger/piecequeue.h"
#include "datalogger/piecereader.h"
#include "datalogger/readbuffer.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

namespace tarvek
{

namespace
{

// Fits the cache next to the accumulators; large enough that a read is cheap.
constexpr qint64 kBlock = 256 * 1024;
// Pieces read at the same time, whatever the number of threads asked for: each worker holds
// a read buffer, a reader and its tasks waiting for the merge, so this, not the thread count,
// sets the import's memory. As many as the default thread count: past that the disk or memory
// is the limit, and more threads than this only wait for one another.
constexpr int kMaxWorkers = 16;

struct Plan {
    qint64 size;
    qint64 piece;
    qint64 pieces;
    qint64 group; // pieces per task
    qint64 tasks;
};

Plan plan(qint64 size, qint64 pieceBytes)
{
    Plan p{};
    p.size = size;
    p.piece = std::max<qint64>(pieceBytes, 1);
    p.pieces = std::max<qint64>((size + p.piece - 1) / p.piece, 1);
    // Small pieces are handed out in groups: one hand-over per piece would cost more
    // than reading it. A group's pieces are still reduced and merged one by one.
    p.group = std::max<qint64>(1, kBlock / p.piece);
    p.tasks = (p.pieces + p.group - 1) / p.group;
    return p;
}

// One task: its pieces, each reduced from nothing.
PieceBatch reduceTask(const Plan &p, qint64 task, ChunkSource &source, DatalogReader &reader,
                      ReadBuffer &buffer, const std::atomic<bool> &stop)
{
    PieceBatch batch;
    bool ok = source.isOpen();
    const qint64 last = std::min(p.pieces, (task + 1) * p.group);
    for (qint64 index = task * p.group; ok && index < last; ++index) {
        const qint64 begin = index * p.piece;
        reader.beginPiece(index == 0);
        ok = PieceReader::read(source, begin, std::min(p.size, begin + p.piece), reader, buffer,
                               stop);
        reader.endInput();
        batch.pieces.emplace_back();
        reader.takePiece(batch.pieces.back());
    }
    if (!ok) {
        batch.failed = true;
        batch.error = source.errorString();
    }
    return batch;
}

ImportResult failure(const QString &error, bool cancelled)
{
    ImportResult result;
    result.ok = false;
    result.cancelled = cancelled;
    result.error = error;
    return result;
}

} // namespace

ImportResult ChunkedImport::run(const OpenSource &open, qint64 size, int threads, qint64 pieceBytes,
                                const DatalogReader::Progress &progress)
{
    const Plan p = plan(size, pieceBytes);
    const int workers =
        static_cast<int>(std::clamp<qint64>(threads, 1, std::min<qint64>(p.tasks, kMaxWorkers)));
    // Tasks done ahead of the merge wait in the queue; the window bounds their memory.
    PieceQueue queue(p.tasks, 16 * static_cast<qint64>(workers));
    std::atomic<bool> stop{false};

    auto work = [&]() {
        std::unique_ptr<ChunkSource> source = open();
        DatalogReader reader;
        ReadBuffer buffer(
            static_cast<size_t>(std::min(kBlock, std::max<qint64>(p.piece + 1, 256))));
        while (const std::optional<qint64> task = queue.take()) {
            PieceBatch batch = reduceTask(p, *task, *source, reader, buffer, stop);
            const bool failed = batch.failed;
            queue.deliver(*task, std::move(batch));
            if (failed)
                return;
        }
    };

    std::vector<std::thread> pool;
    pool.reserve(static_cast<size_t>(workers));
    try {
        for (int i = 0; i < workers; ++i)
            pool.emplace_back(work);
    } catch (const std::system_error &) {
        // Fewer threads than asked for still do all the work.
    }
    if (pool.empty()) {
        // Not even one: everything on this thread, all pieces kept until the merge.
        queue.removeWindow();
        work();
    }
    auto halt = [&]() {
        stop = true;
        queue.stop();
        for (std::thread &t : pool)
            t.join();
    };

    PieceMerge merge;
    for (qint64 k = 0; k < p.tasks; ++k) {
        const PieceBatch batch = queue.collect(k);
        if (batch.failed) {
            halt();
            return failure(batch.error, false);
        }
        for (const DatalogReader::Piece &piece : batch.pieces)
            merge.add(piece);
        const qint64 bytesDone = std::min(size, (k + 1) * p.group * p.piece);
        if (progress && !progress(bytesDone, size, merge.records())) {
            halt();
            return failure(QStringLiteral("Importação cancelada."), true);
        }
    }
    halt();
    return merge.take(size);
}

} // namespace tarvek
