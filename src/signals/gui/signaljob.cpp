// SPDX-License-Identifier: GPL-3.0-or-later
#include "signals/gui/signaljob.h"

#include <QThread>

#include <utility>

namespace tarvek
{

SignalJob::SignalJob(Work work, QObject *parent) : QObject(parent), m_work(std::move(work)) {}

SignalJob::~SignalJob()
{
    if (!m_thread)
        return;
    cancel();
    m_thread->wait();
    delete m_thread;
}

void SignalJob::start()
{
    if (m_thread)
        return;
    m_thread = QThread::create([this] {
        m_work([this](qint64 read, qint64 total, qint64) {
            m_bytesRead = read;
            m_bytesTotal = total;
            return !m_cancel.load();
        });
        m_finished = true;
    });
    connect(m_thread, &QThread::finished, this, &SignalJob::finished);
    m_thread->start();
}

} // namespace tarvek
