// SPDX-License-Identifier: GPL-3.0-or-later
#include "datalogger/chunkedimport.h"

#include "datalogger/chunksource.h"
#include "model/testtable.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

namespace
{

// Fits the cache next to the accumulators; large enough that a read is cheap.
constexpr qint64 kBlock = 256 * 1024;
// The rest of a piece's last line is short as a rule: read it in small steps first.
constexpr qint64 kFirstTailRead = 256;

struct Slot {
    std::vector<DatalogReader::Piece> pieces;
    bool ready = false;
    bool failed = false;
    QString error;
};

// Reads the lines that start in [begin, end) into `reader`: from the first line start
// on (a line that began before is the previous piece's), through the end of the line
// that crosses `end`.
bool readPiece(ChunkSource &source, qint64 begin, qint64 end, DatalogReader &reader,
               std::vector<char> &buffer, const std::atomic<bool> &stop)
{
    qint64 position = begin > 0 ? begin - 1 : 0;
    bool seekingStart = begin > 0;
    bool atLineStart = true;
    const auto capacity = static_cast<qint64>(buffer.size());
    qint64 tailRead = std::min(capacity, kFirstTailRead);
    for (;;) {
        if (stop.load(std::memory_order_relaxed))
            return true;
        qint64 want;
        if (position < end) {
            want = std::min(capacity, end - position);
        } else {
            if (atLineStart)
                return true;
            want = tailRead;
            tailRead = std::min(capacity, tailRead * 2);
        }
        const qint64 got = source.readAt(position, buffer.data(), want);
        if (got < 0)
            return false;
        if (got == 0)
            return true; // the file's last line has no line end
        const char *data = buffer.data();
        const char *dataEnd = data + got;
        if (seekingStart) {
            // Only a line end before end - 1 opens a line that starts inside the piece.
            const qint64 limit = std::min(got, end - 1 - position);
            const void *nl =
                limit > 0 ? std::memchr(data, '\n', static_cast<size_t>(limit)) : nullptr;
            if (!nl) {
                position += got;
                if (position >= end - 1)
                    return true; // no line starts here
                continue;
            }
            data = static_cast<const char *>(nl) + 1;
            seekingStart = false;
        }
        if (position >= end) {
            const void *nl = std::memchr(data, '\n', static_cast<size_t>(dataEnd - data));
            if (nl) {
                reader.feed(data, static_cast<size_t>(static_cast<const char *>(nl) + 1 - data));
                return true;
            }
        }
        if (data < dataEnd) {
            reader.feed(data, static_cast<size_t>(dataEnd - data));
            atLineStart = dataEnd[-1] == '\n';
        }
        position += got;
    }
}

} // namespace

qint64 ChunkedImport::defaultChunkBytes(qint64 size, int threads)
{
    // Several pieces per thread even out uneven pieces; past a few MiB nothing is gained.
    const qint64 share = size / (std::max(threads, 1) * 16);
    return std::clamp<qint64>(share, 1 << 20, 16 << 20);
}

ImportResult ChunkedImport::run(const OpenSource &open, qint64 size, int threads, qint64 chunkBytes,
                                const DatalogReader::Progress &progress)
{
    const qint64 chunk = std::max<qint64>(chunkBytes, 1);
    const qint64 pieces = std::max<qint64>((size + chunk - 1) / chunk, 1);
    // Small pieces are handed out in groups: one hand-over per piece would cost more
    // than reading it. A group's pieces are still reduced and merged one by one.
    const qint64 group = std::max<qint64>(1, kBlock / chunk);
    const qint64 tasks = (pieces + group - 1) / group;
    const int workers = static_cast<int>(std::clamp<qint64>(threads, 1, tasks));
    // Tasks done ahead of the merge wait here; the window bounds their memory.
    qint64 window = 4 * static_cast<qint64>(workers);

    std::mutex mutex;
    std::condition_variable workReady;
    std::condition_variable taskDone;
    std::vector<Slot> ring(static_cast<size_t>(window));
    qint64 nextTask = 0;
    qint64 merged = 0;
    // Who sleeps, so that nobody is woken for nothing.
    int workersWaiting = 0;
    bool mergerWaiting = false;
    std::atomic<bool> stop{false};

    auto work = [&]() {
        std::unique_ptr<ChunkSource> source = open();
        DatalogReader reader;
        std::vector<char> buffer(
            static_cast<size_t>(std::min(kBlock, std::max(chunk + 1, kFirstTailRead))));
        for (;;) {
            qint64 task;
            {
                std::unique_lock<std::mutex> lock(mutex);
                while (!(stop || nextTask >= tasks || nextTask < merged + window)) {
                    ++workersWaiting;
                    workReady.wait(lock);
                    --workersWaiting;
                }
                if (stop || nextTask >= tasks)
                    return;
                task = nextTask++;
            }
            std::vector<DatalogReader::Piece> done;
            bool ok = source->isOpen();
            const qint64 last = std::min(pieces, (task + 1) * group);
            for (qint64 index = task * group; ok && index < last; ++index) {
                const qint64 begin = index * chunk;
                reader.beginPiece(index == 0);
                ok = readPiece(*source, begin, std::min(size, begin + chunk), reader, buffer, stop);
                reader.endInput();
                done.emplace_back();
                reader.takePiece(done.back());
            }
            bool wake;
            {
                std::lock_guard<std::mutex> lock(mutex);
                Slot &slot = ring[static_cast<size_t>(task % window)];
                slot.pieces = std::move(done);
                slot.failed = !ok;
                if (!ok)
                    slot.error = source->errorString();
                slot.ready = true;
                wake = mergerWaiting && task == merged;
            }
            if (wake)
                taskDone.notify_one();
            if (!ok)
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
        window = tasks;
        ring.resize(static_cast<size_t>(tasks));
        work();
    }
    auto halt = [&]() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stop = true;
        }
        workReady.notify_all();
        for (std::thread &t : pool)
            t.join();
    };

    ImportResult result;
    result.runs.resize(TestTable::kRunCount);
    int previousRun = 0; // as in one pass: a leading run 0 is no boundary
    qint64 lineOffset = 0;
    for (qint64 k = 0; k < tasks; ++k) {
        std::vector<DatalogReader::Piece> done;
        bool failed;
        bool wake;
        QString error;
        {
            std::unique_lock<std::mutex> lock(mutex);
            Slot &slot = ring[static_cast<size_t>(k % window)];
            while (!slot.ready) {
                mergerWaiting = true;
                taskDone.wait(lock);
                mergerWaiting = false;
            }
            done = std::move(slot.pieces);
            failed = slot.failed;
            error = slot.error;
            slot = Slot();
            merged = k + 1;
            wake = workersWaiting > 0;
        }
        if (wake)
            workReady.notify_all();
        if (failed) {
            halt();
            ImportResult broken;
            broken.ok = false;
            broken.error = error;
            return broken;
        }
        for (const DatalogReader::Piece &piece : done) {
            for (const auto &[run, acc] : piece.runs)
                result.runs[static_cast<size_t>(run)].merge(acc);
            auto first = piece.runList.begin();
            if (first != piece.runList.end() && *first == previousRun)
                ++first;
            result.runList.insert(result.runList.end(), first, piece.runList.end());
            if (piece.lastRun >= 0)
                previousRun = piece.lastRun;
            for (qint64 n : piece.skippedLineNumbers) {
                if (result.skippedLineNumbers.size() >= ImportResult::kSkippedLinesKept)
                    break;
                result.skippedLineNumbers.push_back(lineOffset + n);
            }
            lineOffset += piece.lines;
            result.records += piece.records;
            result.skippedLines += piece.skippedLines;
            result.outOfRange += piece.outOfRange;
        }
        const qint64 bytesDone = std::min(size, (k + 1) * group * chunk);
        if (progress && !progress(bytesDone, size, result.records)) {
            halt();
            ImportResult cancelled;
            cancelled.ok = false;
            cancelled.cancelled = true;
            cancelled.error = QStringLiteral("Importação cancelada.");
            return cancelled;
        }
    }
    halt();
    result.bytes = size;
    return result;
}
