// SPDX-License-Identifier: GPL-3.0-or-later
#include "datalogger/piecequeue.h"

#include <algorithm>
#include <utility>

namespace tarvek
{

PieceQueue::PieceQueue(qint64 tasks, qint64 window)
    : m_ring(static_cast<size_t>(std::clamp<qint64>(window, 1, std::max<qint64>(tasks, 1)))),
      m_tasks(tasks), m_window(static_cast<qint64>(m_ring.size()))
{
}

std::optional<qint64> PieceQueue::take()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!(m_stop || m_next >= m_tasks || m_next < m_collected + m_window)) {
        ++m_workersWaiting;
        m_workReady.wait(lock);
        --m_workersWaiting;
    }
    if (m_stop || m_next >= m_tasks)
        return std::nullopt;
    return m_next++;
}

void PieceQueue::deliver(qint64 task, PieceBatch batch)
{
    bool wake;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Slot &slot = m_ring[static_cast<size_t>(task % m_window)];
        slot.batch = std::move(batch);
        slot.ready = true;
        wake = m_mergerWaiting && task == m_collected;
    }
    if (wake)
        m_taskDone.notify_one();
}

PieceBatch PieceQueue::collect(qint64 task)
{
    PieceBatch batch;
    bool wake;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        Slot &slot = m_ring[static_cast<size_t>(task % m_window)];
        while (!slot.ready) {
            m_mergerWaiting = true;
            m_taskDone.wait(lock);
            m_mergerWaiting = false;
        }
        batch = std::move(slot.batch);
        slot = Slot();
        m_collected = task + 1;
        wake = m_workersWaiting > 0;
    }
    if (wake)
        m_workReady.notify_all();
    return batch;
}

void PieceQueue::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_workReady.notify_all();
}

bool PieceQueue::stopped() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stop;
}

void PieceQueue::removeWindow()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_window = std::max<qint64>(m_tasks, 1);
    m_ring.assign(static_cast<size_t>(m_window), Slot());
}

} // namespace tarvek
