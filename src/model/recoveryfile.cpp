// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/recoveryfile.h"

#include "common/fileerrortext.h"
#include "common/wholefile.h"
#include "model/session.h"
#include "model/sessionfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>

namespace tarvek
{

namespace
{

const char kPrefix[] = "recuperacao-";

QString lockPathOf(const QString &path)
{
    return path + QStringLiteral(".lock");
}

// The copies of the folder, newest first.
QList<RecoveryFile::Interrupted> copiesIn(const QString &folder)
{
    QList<RecoveryFile::Interrupted> copies;
    const QDir dir(folder);
    const QStringList names = dir.entryList(
        {QStringLiteral("%1*.%2").arg(QLatin1String(kPrefix), SessionFile::fileSuffix())},
        QDir::Files);
    for (const QString &name : names) {
        const QString path = dir.filePath(name);
        copies.push_back({path, QFileInfo(path).lastModified(), nullptr});
    }
    std::stable_sort(copies.begin(), copies.end(),
                     [](const auto &a, const auto &b) { return a.when > b.when; });
    return copies;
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

QString RecoveryFile::notProtectedText(const QString &reason)
{
    return QStringLiteral("A cópia de recuperação não pode ser gravada: %1; o trabalho não "
                          "está protegido.")
        .arg(reason);
}

bool RecoveryFile::claim(QString *reason)
{
    if (m_lock)
        return true;
    const auto refuse = [&](const QString &why) {
        if (reason)
            *reason = why;
        return false;
    };
    if (m_folder.isEmpty())
        return refuse(QStringLiteral("não há pasta de dados do usuário"));
    errno = 0;
    if (!QDir().mkpath(m_folder)) {
        QString why = FileErrorText::creatingFolder(errno);
        if (why.isEmpty())
            why = QStringLiteral("a pasta %1 não pôde ser criada")
                      .arg(QDir::toNativeSeparators(m_folder));
        return refuse(why);
    }
    auto lock = std::make_unique<QLockFile>(lockPathOf(m_path));
    // Only a program that is gone leaves its lock behind, however old.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        // A lock in this program's own number is an earlier program's that had the same
        // number (before the computer restarted): it is taken over.
        qint64 pid = 0;
        QString host;
        QString application;
        if (lock->error() == QLockFile::PermissionError)
            return refuse(FileErrorText::writing(lockPathOf(m_path), EACCES, QString()));
        if (!lock->getLockInfo(&pid, &host, &application) ||
            pid != QCoreApplication::applicationPid() || !lock->removeStaleLockFile() ||
            !lock->tryLock(0))
            return refuse(QStringLiteral("outro programa tem %1")
                              .arg(QDir::toNativeSeparators(lockPathOf(m_path))));
    }
    // A copy already under this name is that earlier program's: set aside, to be offered.
    if (QFile::exists(m_path)) {
        const QString aside = QDir(m_folder).filePath(QStringLiteral("%1%2-%3.%4")
                                                          .arg(QLatin1String(kPrefix))
                                                          .arg(QCoreApplication::applicationPid())
                                                          .arg(QDateTime::currentMSecsSinceEpoch())
                                                          .arg(SessionFile::fileSuffix()));
        if (!QFile::rename(m_path, aside))
            return refuse(FileErrorText::writing(aside, 0, QString()));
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
        QString reason;
        const bool ok = copy ? WholeFile::write(m_path, SessionFile::toJson(*copy), &reason)
                             : (QFile::remove(m_path) || !QFile::exists(m_path));
        if (!copy && !ok)
            reason = FileErrorText::writing(m_path, 0, QString());
        QMetaObject::invokeMethod(
            this, [this, ok, reason] { written(ok, reason); }, Qt::QueuedConnection);
        lock.lock();
        m_lastWriteOk = ok;
        m_writing = false;
        m_idle.notify_all();
    }
}

void RecoveryFile::written(bool ok, const QString &reason)
{
    if (ok) {
        m_told = false;
        return;
    }
    if (m_told)
        return;
    m_told = true;
    const QString text = notProtectedText(reason);
    qWarning("%s", qUtf8Printable(text));
    if (m_warn)
        m_warn(text);
}

bool RecoveryFile::flush()
{
    if (!m_lock)
        return false;
    if (m_timer.isActive()) {
        m_timer.stop();
        snapshot();
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return !m_hasPending && !m_writing; });
    return m_lastWriteOk;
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
    for (const Interrupted &copy : copiesIn(folder)) {
        QLockFile lock(lockPathOf(copy.path));
        lock.setStaleLockTime(0);
        // Held: its program still runs (this one included).
        if (!lock.tryLock(0))
            continue;
        lock.unlock();
        return copy;
    }
    return std::nullopt;
}

std::optional<RecoveryFile::Interrupted> RecoveryFile::claimInterrupted(const QString &folder)
{
    for (Interrupted copy : copiesIn(folder)) {
        auto lock = std::make_shared<QLockFile>(lockPathOf(copy.path));
        lock->setStaleLockTime(0);
        // Taking the lock is the one step that two programs cannot both win.
        if (!lock->tryLock(0))
            continue;
        // Recovered or discarded by another program between the listing and the lock.
        if (!QFile::exists(copy.path)) {
            lock->unlock();
            continue;
        }
        copy.lock = std::move(lock);
        return copy;
    }
    return std::nullopt;
}

void RecoveryFile::discard(const Interrupted &interrupted)
{
    QFile::remove(interrupted.path);
    if (interrupted.lock && interrupted.lock->isLocked())
        interrupted.lock->unlock();
    else
        QFile::remove(lockPathOf(interrupted.path));
}

void RecoveryFile::release(const Interrupted &interrupted)
{
    if (interrupted.lock && interrupted.lock->isLocked())
        interrupted.lock->unlock();
}

QString RecoveryFile::keepDamaged(const Interrupted &interrupted)
{
    const QFileInfo info(interrupted.path);
    const QString stamp = interrupted.when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString kept;
    // Never over an earlier one.
    for (int n = 1; n <= 100 && kept.isEmpty(); ++n) {
        const QString name =
            n == 1 ? QStringLiteral("copia-danificada-%1.%2").arg(stamp, SessionFile::fileSuffix())
                   : QStringLiteral("copia-danificada-%1-%2.%3")
                         .arg(stamp)
                         .arg(n)
                         .arg(SessionFile::fileSuffix());
        const QString path = info.dir().filePath(name);
        if (!QFileInfo::exists(path) && QFile::rename(interrupted.path, path))
            kept = path;
    }
    release(interrupted);
    return kept;
}

} // namespace tarvek
