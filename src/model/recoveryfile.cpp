// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/recoveryfile.h"

#include "model/session.h"
#include "model/sessionfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace tarvek
{

namespace
{

const char kPrefix[] = "recuperacao-";

QString lockPathOf(const QString &path)
{
    return path + QStringLiteral(".lock");
}

} // namespace

QString RecoveryFile::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

RecoveryFile::RecoveryFile(const Session &session, const QString &folder, QObject *parent)
    : QObject(parent), m_session(session), m_folder(folder),
      m_path(QDir(folder).filePath(QStringLiteral("%1%2.%3")
                                       .arg(QLatin1String(kPrefix))
                                       .arg(QCoreApplication::applicationPid())
                                       .arg(SessionFile::fileSuffix())))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &RecoveryFile::snapshot);
}

RecoveryFile::~RecoveryFile()
{
    finish();
}

bool RecoveryFile::claim()
{
    if (m_lock)
        return true;
    if (m_folder.isEmpty() || !QDir().mkpath(m_folder))
        return false;
    auto lock = std::make_unique<QLockFile>(lockPathOf(m_path));
    // Only a program that is gone leaves its lock behind, however old.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        // A lock in this program's own number is an earlier program's that had the same
        // number (before the computer restarted): it is taken over.
        qint64 pid = 0;
        QString host;
        QString application;
        if (!lock->getLockInfo(&pid, &host, &application) ||
            pid != QCoreApplication::applicationPid() || !lock->removeStaleLockFile() ||
            !lock->tryLock(0))
            return false;
    }
    // A copy already under this name is that earlier program's: set aside, to be offered.
    if (QFile::exists(m_path)) {
        const QString aside = QDir(m_folder).filePath(QStringLiteral("%1%2-%3.%4")
                                                          .arg(QLatin1String(kPrefix))
                                                          .arg(QCoreApplication::applicationPid())
                                                          .arg(QDateTime::currentMSecsSinceEpoch())
                                                          .arg(SessionFile::fileSuffix()));
        if (!QFile::rename(m_path, aside))
            return false;
    }
    m_lock = std::move(lock);
    m_thread = std::thread([this] { work(); });
    return true;
}

void RecoveryFile::sessionChanged()
{
    if (!m_lock || m_timer.isActive())
        return;
    const qint64 since = m_sinceSnapshot.isValid() ? m_sinceSnapshot.elapsed() : kIntervalMs;
    m_timer.start(static_cast<int>(std::max<qint64>(0, kIntervalMs - since)));
}

void RecoveryFile::snapshot()
{
    m_sinceSnapshot.start();
    // A session without work is not worth recovering: its file goes instead.
    auto copy = m_session.hasWork() ? std::make_shared<const Session>(m_session) : nullptr;
    {
        const std::lock_guard<std::mutex> guard(m_mutex);
        m_pending = std::move(copy);
        m_hasPending = true;
    }
    m_wake.notify_one();
}

void RecoveryFile::work()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || m_hasPending; });
        if (m_stop)
            return;
        const std::shared_ptr<const Session> copy = std::move(m_pending);
        m_hasPending = false;
        m_writing = true;
        lock.unlock();
        // Whole or not at all: a crash in the middle leaves the previous copy.
        if (copy)
            SessionFile::writeCopy(m_path, *copy);
        else
            QFile::remove(m_path);
        lock.lock();
        m_writing = false;
        m_idle.notify_all();
    }
}

void RecoveryFile::flush()
{
    if (!m_lock)
        return;
    if (m_timer.isActive()) {
        m_timer.stop();
        snapshot();
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return !m_hasPending && !m_writing; });
}

void RecoveryFile::finish()
{
    if (!m_lock)
        return;
    m_timer.stop();
    {
        const std::lock_guard<std::mutex> guard(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
    QFile::remove(m_path);
    m_lock->unlock();
    m_lock.reset();
}

std::optional<RecoveryFile::Interrupted> RecoveryFile::findInterrupted(const QString &folder)
{
    std::optional<Interrupted> newest;
    const QDir dir(folder);
    const QStringList names = dir.entryList(
        {QStringLiteral("%1*.%2").arg(QLatin1String(kPrefix), SessionFile::fileSuffix())},
        QDir::Files);
    for (const QString &name : names) {
        const QString path = dir.filePath(name);
        QLockFile lock(lockPathOf(path));
        lock.setStaleLockTime(0);
        // Held: its program still runs (this one included).
        if (!lock.tryLock(0))
            continue;
        lock.unlock();
        const QDateTime when = QFileInfo(path).lastModified();
        if (!newest || when > newest->when)
            newest = Interrupted{path, when};
    }
    return newest;
}

void RecoveryFile::discard(const Interrupted &interrupted)
{
    QFile::remove(interrupted.path);
    QFile::remove(lockPathOf(interrupted.path));
}

} // namespace tarvek
