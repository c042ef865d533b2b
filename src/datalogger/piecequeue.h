// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datalogger/datalogreader.h"

#include <QString>
#include <QtGlobal>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

namespace tarvek
{

// What a worker made of one task: its pieces in file order, or why it failed.
struct PieceBatch {
    std::vector<DatalogReader::Piece> pieces;
    bool failed = false;
    QString error;
};

// Hands the tasks of a split import out to the workers, 0, 1, 2, ... each once, and back to
// the merger in that order. A worker may be at most `window` tasks ahead of the merge, so
// the batches waiting for it stay few whatever the speed of the threads.
class PieceQueue
{
public:
    PieceQueue(qint64 tasks, qint64 window);

    // Worker: the next task, or nothing once all are handed out or the queue is stopped.
    // Waits while the window is full.
    std::optional<qint64> take();
    // Worker: the result of a task take() gave.
    void deliver(qint64 task, PieceBatch batch);
    // Merger: the result of `task`, the one after the last collected; waits for it.
    PieceBatch collect(qint64 task);
    // Wakes every waiting worker; take() gives nothing from now on.
    void stop();
    bool stopped() const;

    // For a caller that does every task itself before the first collect(): no window.
    void removeWindow();

private:
    struct Slot {
        PieceBatch batch;
        bool ready = false;
    };

    mutable std::mutex m_mutex;
    std::condition_variable m_workReady;
    std::condition_variable m_taskDone;
    std::vector<Slot> m_ring;
    qint64 m_tasks;
    qint64 m_window;
    qint64 m_next = 0;
    qint64 m_collected = 0;
    // Who sleeps, so that nobody is woken for nothing.
    int m_workersWaiting = 0;
    bool m_mergerWaiting = false;
    bool m_stop = false;
};

} // namespace tarvek
