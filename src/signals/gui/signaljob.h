// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <atomic>
#include <functional>

class QThread;

namespace tarvek
{

// One reading of the imported file for the run view, on a thread of its own, so that the
// window goes on answering while a large file is read; as the import's job, it reports how
// far it has got and stops at the reader's next progress call once cancelled.
class SignalJob : public QObject
{
    Q_OBJECT
public:
    // The progress callback the work hands to the reader: false means stop.
    using Progress = std::function<bool(qint64 bytesRead, qint64 bytesTotal, qint64 records)>;
    using Work = std::function<void(const Progress &progress)>;

    explicit SignalJob(Work work, QObject *parent = nullptr);
    // Cancels work still running and waits for its thread.
    ~SignalJob() override;

    void start();
    void cancel() { m_cancel = true; }
    bool cancelRequested() const { return m_cancel.load(); }
    bool isFinished() const { return m_finished.load(); }
    qint64 bytesRead() const { return m_bytesRead.load(); }
    qint64 bytesTotal() const { return m_bytesTotal.load(); }

signals:
    // On the job's own thread, once the work has returned.
    void finished();

private:
    Work m_work;
    QThread *m_thread = nullptr;
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_finished{false};
    std::atomic<qint64> m_bytesRead{0};
    std::atomic<qint64> m_bytesTotal{0};
};

} // namespace tarvek
