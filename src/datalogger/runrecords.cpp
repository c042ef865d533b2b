// SPDX-License-Identifier: GPL-3.0-or-later
#include "datalogger/runrecords.h"

#include "datalogger/sha256.h"
#include "datalogger/xxh3.h"
#include "model/testtable.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tarvek
{

namespace
{

// Hashes what the reader hands over on a thread of its own, so that hashing and parsing
// overlap; the digest is the same as hashing in line.
class HashThread
{
public:
    HashThread() : m_thread([this] { work(); }) {}
    ~HashThread() { finish(); }
    HashThread(const HashThread &) = delete;
    HashThread &operator=(const HashThread &) = delete;

    void add(const char *data, std::size_t size)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_space.wait(lock, [this] { return m_queue.size() < kDepth; });
        std::string block;
        if (!m_spare.empty()) {
            block = std::move(m_spare.back());
            m_spare.pop_back();
        }
        lock.unlock();
        block.assign(data, size);
        lock.lock();
        m_queue.push_back(std::move(block));
        m_ready.notify_one();
    }

    QByteArray result()
    {
        finish();
        return m_digest;
    }

private:
    static constexpr std::size_t kDepth = 8; // blocks waiting at most

    void finish()
    {
        if (!m_thread.joinable())
            return;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_ready.notify_one();
        m_thread.join();
        m_digest = m_hash.result();
    }

    void work()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_ready.wait(lock, [this] { return !m_queue.empty() || m_done; });
            if (m_queue.empty())
                return;
            std::string block = std::move(m_queue.front());
            m_queue.pop_front();
            m_space.notify_one();
            lock.unlock();
            m_hash.add(block.data(), block.size());
            lock.lock();
            m_spare.push_back(std::move(block));
        }
    }

    Sha256 m_hash;
    QByteArray m_digest;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::condition_variable m_space;
    std::deque<std::string> m_queue;
    std::vector<std::string> m_spare;
    bool m_done = false;
    std::thread m_thread; // last: starts once the rest is made
};

// The run list's rule: an entry begins where the run number changes, the previous number
// being 0 before the first record. Records of run 0 before any other run belong to no entry.
class EntryFilter
{
public:
    EntryFilter(int run, int entry) : m_run(run), m_entry(entry) {}

    // Whether the next record, of run `recordRun`, is one of those wanted.
    bool takes(int recordRun)
    {
        if (recordRun != m_previousRun) {
            m_previousRun = recordRun;
            if (recordRun == m_run)
                ++m_entryIndex;
        }
        return recordRun == m_run && (m_entry < 0 ? m_entryIndex >= 0 : m_entryIndex == m_entry);
    }

private:
    int m_run;
    int m_entry;
    int m_previousRun = 0;
    int m_entryIndex = -1;
};

} // namespace

QString RunRecords::changedText()
{
    return QStringLiteral("O arquivo foi alterado depois da importação.");
}

namespace
{

// read()'s pass over the file with every record the import adds to a run handed to
// `records`, which counts those it takes into the result.
// `hashAlways`: SHA-256 also without an expected hash, for the caller to keep.
RunRecords::Result readChecked(const QString &path, const DatalogReader::RecordSink &records,
                               const DatalogReader::Progress &progress,
                               const FileFingerprint &expected, bool hashAlways,
                               const std::vector<bool> *onlyRuns = nullptr)
{
    RunRecords::Result result;
    // A session's fingerprint may hold the size alone: that much is checked still.
    const bool checked = expected.size >= 0;
    const FileFingerprint before = FileFingerprint::sizeAndTime(path);
    if (checked && before.size >= 0 && !before.sameSizeAndTime(expected)) {
        result.ok = false;
        result.changed = true;
        result.error = RunRecords::changedText();
        return result;
    }

    // The hashes the expected fingerprint holds (SHA-256 when there is none to follow): XXH3
    // keeps up with reading, SHA-256 overlaps with it on a thread.
    const int hashes = expected.hashes() != 0 ? expected.hashes()
                       : hashAlways           ? FileFingerprint::HashSha256
                                              : 0;
    std::optional<HashThread> sha;
    if (hashes & FileFingerprint::HashSha256)
        sha.emplace();
    Xxh3 xxh3;
    qint64 hashed = 0;
    const auto blocks = [&](const char *data, std::size_t size) {
        if (sha)
            sha->add(data, size);
        if (hashes & FileFingerprint::HashXxh3)
            xxh3.add(data, size);
        hashed += static_cast<qint64>(size);
    };
    result.import = DatalogReader::readFileInOrder(path, progress, records, blocks, onlyRuns);
    if (!result.import.ok) {
        result.ok = false;
        result.cancelled = result.import.cancelled;
        result.error = result.import.error;
        return result;
    }
    result.file = FileFingerprint::sizeAndTime(path);
    if (result.file.sameSizeAndTime(before) && hashed == before.size) {
        if (sha)
            result.file.sha256 = sha->result();
        if (hashes & FileFingerprint::HashXxh3)
            result.file.xxh3 = xxh3.result();
    }
    if (checked && !expected.matches(result.file)) {
        result.ok = false;
        result.changed = true;
        result.error = RunRecords::changedText();
    }
    return result;
}

} // namespace

RunRecords::Result RunRecords::read(const QString &path, int run, int entry, const Sink &sink,
                                    const DatalogReader::Progress &progress,
                                    const FileFingerprint &expected)
{
    EntryFilter filter(run, entry);
    qint64 taken = 0;
    const auto records = [&](const double(&fields)[11], int recordRun) {
        if (filter.takes(recordRun)) {
            ++taken;
            if (sink)
                sink(fields);
        }
    };
    Result result = readChecked(path, records, progress, expected, true);
    result.records = taken;
    return result;
}

RunRecords::StretchSums RunRecords::stretch(const QString &path, const std::vector<int> &runs,
                                            const RunStretch &stretch, double frequency,
                                            const DatalogReader::Progress &progress,
                                            const FileFingerprint &expected)
{
    StretchSums out;
    out.sums.resize(runs.size());
    // Per run number: its place in `runs` (-1: not wanted) and the records met so far.
    std::vector<int> place(TestTable::kRunCount, -1);
    std::vector<bool> wanted(TestTable::kRunCount, false);
    for (size_t i = 0; i < runs.size(); ++i) {
        if (TestTable::isValidRun(runs[i]) && place[static_cast<size_t>(runs[i])] < 0) {
            place[static_cast<size_t>(runs[i])] = static_cast<int>(i);
            wanted[static_cast<size_t>(runs[i])] = true;
        }
    }
    std::vector<qint64> seen(runs.size(), 0);
    qint64 taken = 0;
    const auto records = [&](const double(&fields)[11], int run) {
        const int at = place[static_cast<size_t>(run)];
        if (at < 0)
            return;
        const auto index = static_cast<size_t>(at);
        if (stretch.keeps(seen[index]++, frequency)) {
            out.sums[index].add(fields);
            ++taken;
        }
    };
    // The other runs' lines need no parsing: only the wanted records are summed.
    out.read = readChecked(path, records, progress, expected, false, &wanted);
    out.read.records = taken;
    if (!out.read.ok)
        out.sums.assign(runs.size(), RunAccumulators());
    return out;
}

RunRecords::Result RunRecords::readDevice(QIODevice &device, const QString &name, int run,
                                          int entry, const Sink &sink)
{
    Result result;
    EntryFilter filter(run, entry);
    const auto records = [&](const double(&fields)[11], int recordRun) {
        if (filter.takes(recordRun)) {
            ++result.records;
            if (sink)
                sink(fields);
        }
    };
    DatalogReader::Options sequential;
    sequential.threads = 1;
    result.import = DatalogReader::readDevice(device, name, {}, sequential, records);
    if (!result.import.ok) {
        result.ok = false;
        result.cancelled = result.import.cancelled;
        result.error = result.import.error;
    }
    return result;
}

} // namespace tarvek
