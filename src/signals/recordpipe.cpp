// SPDX-License-Identifier: GPL-3.0-or-later
#include "signals/recordpipe.h"

#include <algorithm>
#include <utility>

namespace tarvek
{

RecordPipe::RecordPipe(Consumer consumer)
    : m_consumer(std::move(consumer)), m_thread([this] { work(); })
{
    m_filling.reserve(kBatch);
}

RecordPipe::~RecordPipe()
{
    finish();
}

void RecordPipe::add(const double (&fields)[11])
{
    Record record;
    std::copy(fields, fields + 11, record.begin());
    m_filling.push_back(record);
    if (m_filling.size() == kBatch)
        send();
}

void RecordPipe::send()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_space.wait(lock, [this] { return m_queue.size() < kDepth; });
    m_queue.push_back(std::move(m_filling));
    m_filling = Batch();
    if (!m_spare.empty()) {
        m_filling = std::move(m_spare.back());
        m_spare.pop_back();
    }
    lock.unlock();
    m_ready.notify_one();
    m_filling.clear();
    m_filling.reserve(kBatch);
}

void RecordPipe::finish()
{
    if (!m_thread.joinable())
        return;
    if (!m_filling.empty())
        send();
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_done = true;
    }
    m_ready.notify_one();
    m_thread.join();
}

void RecordPipe::work()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_ready.wait(lock, [this] { return !m_queue.empty() || m_done; });
        if (m_queue.empty())
            return;
        Batch batch = std::move(m_queue.front());
        m_queue.pop_front();
        lock.unlock();
        m_space.notify_one();
        for (const Record &record : batch)
            m_consumer(*reinterpret_cast<const double(*)[11]>(record.data()));
        batch.clear();
        lock.lock();
        m_spare.push_back(std::move(batch));
    }
}

} // namespace tarvek
