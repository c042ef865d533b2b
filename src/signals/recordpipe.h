// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tarvek
{

// Hands records over to a consumer on a thread of its own, in batches, so that reading a file
// and turning its records into signals overlap. The consumer sees every record, in order.
class RecordPipe
{
public:
    using Consumer = std::function<void(const double (&fields)[11])>;

    explicit RecordPipe(Consumer consumer);
    // Waits for the consumer to take everything added.
    ~RecordPipe();
    RecordPipe(const RecordPipe &) = delete;
    RecordPipe &operator=(const RecordPipe &) = delete;

    void add(const double (&fields)[11]);
    // Everything added has been consumed once this returns.
    void finish();

private:
    using Record = std::array<double, 11>;
    using Batch = std::vector<Record>;
    static constexpr std::size_t kBatch = 4096;
    static constexpr std::size_t kDepth = 4; // batches waiting at most

    void send();
    void work();

    Consumer m_consumer;
    Batch m_filling;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::condition_variable m_space;
    std::deque<Batch> m_queue;
    std::vector<Batch> m_spare;
    bool m_done = false;
    std::thread m_thread; // last: starts once the rest is made
};

} // namespace tarvek
