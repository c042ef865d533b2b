// SPDX-License-Identifier: GPL-3.0-or-later
#include "datalogger/chunkedimport.h"

#include "datalogger/chunksource.h"
#include "datalogger/piecemerge.h"
#include "datalogger/piecequeue.h"
#include "datalogger/piecereader.h"
#include "datalogger/readbuffer.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace tarvek
{

namespace
{

// Fits the cache next to the accumulators; large enough that a read is cheap.
constexpr qint64 kBlock = 256 * 1024;
// Pieces read at the same time, whatever the number of threads: each holds a read buffer
// and a reader, so this, not the thread count, sets the import's memory. As many as the
// default thread count, so that no core of a usual machine waits for one.
constexpr int kReadSlots = 16;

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

// What a piece is read with; a thread borrows one for each task.
struct ReadSlot {
    ReadSlot(const ChunkedImport::OpenSource &open, size_t bufferSize)
        : source(open()), buffer(bufferSize)
    {
    }
    std::unique_ptr<ChunkSource> source;
    DatalogReader reader;
    ReadBuffer buffer;
};

// The read slots, made on first use and handed from thread to thread.
class SlotPool
{
public:
    SlotPool(const ChunkedImport::OpenSource &open, size_t bufferSize, int count)
        : m_open(open), m_bufferSize(bufferSize), m_unmade(count)
    {
    }

    // A free slot, waiting for one; nothing once stopped.
    ReadSlot *acquire()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_freed.wait(lock, [this] { return m_stop || !m_free.empty() || m_unmade > 0; });
        if (m_stop)
            return nullptr;
        if (!m_free.empty()) {
            ReadSlot *slot = m_free.back();
            m_free.pop_back();
            return slot;
        }
        --m_unmade;
        lock.unlock();
        auto made = std::make_unique<ReadSlot>(m_open, m_bufferSize);
        ReadSlot *slot = made.get();
        lock.lock();
        m_all.push_back(std::move(made));
        return slot;
    }
    void release(ReadSlot *slot)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_free.push_back(slot);
        }
        m_freed.notify_one();
    }
    void stop()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_freed.notify_all();
    }

private:
    const ChunkedImport::OpenSource &m_open;
    size_t m_bufferSize;
    std::mutex m_mutex;
    std::condition_variable m_freed;
    std::vector<std::unique_ptr<ReadSlot>> m_all;
    std::vector<ReadSlot *> m_free;
    int m_unmade;
    bool m_stop = false;
};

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
    const int workers = static_cast<int>(std::clamp<qint64>(threads, 1, p.tasks));
    const int readSlots = std::min(workers, kReadSlots);
    // Tasks done ahead of the merge wait in the queue; the window bounds their memory.
    PieceQueue queue(p.tasks, 16 * static_cast<qint64>(readSlots));
    SlotPool pool(open, static_cast<size_t>(std::min(kBlock, std::max<qint64>(p.piece + 1, 256))),
                  readSlots);
    std::atomic<bool> stop{false};

    auto work = [&]() {
        for (;;) {
            ReadSlot *slot = pool.acquire();
            if (!slot)
                return;
            const std::optional<qint64> task = queue.take();
            if (!task) {
                pool.release(slot);
                return;
            }
            PieceBatch batch =
                reduceTask(p, *task, *slot->source, slot->reader, slot->buffer, stop);
            pool.release(slot);
            const bool failed = batch.failed;
            queue.deliver(*task, std::move(batch));
            if (failed)
                return;
        }
    };

    std::vector<std::thread> threadPool;
    threadPool.reserve(static_cast<size_t>(workers));
    try {
        for (int i = 0; i < workers; ++i)
            threadPool.emplace_back(work);
    } catch (const std::system_error &) {
        // Fewer threads than asked for still do all the work.
    }
    if (threadPool.empty()) {
        // Not even one: everything on this thread, all pieces kept until the merge.
        queue.removeWindow();
        work();
    }
    auto halt = [&]() {
        stop = true;
        queue.stop();
        pool.stop();
        for (std::thread &t : threadPool)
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
