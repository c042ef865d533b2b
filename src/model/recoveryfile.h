// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QTimer>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace tarvek
{

class Session;

// The copy of the session kept on disk while the program runs, so that a crash or a power
// cut loses at most the last second of work. After a change the session is copied and
// written in the background, at most once a second, whole (a new file renamed over the
// old one); a clean end removes it. The file carries a lock with the program's process id,
// so that a start-up offers only the file of a program that no longer runs. A copy that
// cannot be written is told once (the log and the warning handler), and again only after a
// write that worked.
// No signals of its own, so no meta-object: the model builds without moc (the fuzz build).
class RecoveryFile : public QObject
{
public:
    static constexpr int kIntervalMs = 1000;

    // The user's data folder for the program (QStandardPaths::AppDataLocation).
    static QString defaultFolder();

    RecoveryFile(const Session &session, const QString &folder, QObject *parent = nullptr);
    // Waits for a write under way and removes the file: the end of a clean run.
    ~RecoveryFile() override;

    // This program's file, "recuperacao-<pid>.tarvek" in the folder.
    QString path() const { return m_path; }

    // Takes the lock on this program's file; false (and no file is ever written) when the
    // folder cannot be made or the lock taken, with *reason saying why.
    bool claim(QString *reason = nullptr);

    // "A cópia de recuperação não pode ser gravada: <reason>; o trabalho não está protegido."
    static QString notProtectedText(const QString &reason);
    // Called on this object's thread with notProtectedText() when a copy could not be
    // written, once until a copy is written again.
    using WarningHandler = std::function<void(const QString &text)>;
    void setWarningHandler(WarningHandler handler) { m_warn = std::move(handler); }

    // The session changed: a copy is written within a second.
    void sessionChanged();
    // Waits until the latest change is on disk (tests, and before a planned end); false when
    // that last write failed.
    bool flush();
    // Removes the file and its lock; nothing is written afterwards.
    void finish();

    // The file of a program that no longer runs, the newest when there are several.
    struct Interrupted {
        QString path;
        QDateTime when; // its last write
        // claimInterrupted(): the file's lock, held by this program.
        std::shared_ptr<QLockFile> lock;
    };
    static std::optional<Interrupted> findInterrupted(const QString &folder);
    // As findInterrupted(), with the file's lock taken for this program at once: another
    // program started at the same time finds it taken and offers nothing. Kept until
    // discard(), release() or keepDamaged().
    static std::optional<Interrupted> claimInterrupted(const QString &folder);
    // Deletes an interrupted program's file once it was recovered or refused.
    static void discard(const Interrupted &interrupted);
    // Lets the file go, to be offered again at the next start.
    static void release(const Interrupted &interrupted);
    // A file that could not be read: renamed "copia-danificada-AAAAMMDD-HHMMSS.tarvek" (its
    // last write) in the same folder, where it is no longer offered. The new path, or empty
    // when it could not be renamed and stays as it was.
    static QString keepDamaged(const Interrupted &interrupted);

private:
    void snapshot();
    void work();
    // On this object's thread, after each write in order.
    void written(bool ok, const QString &reason);

    const Session &m_session;
    QString m_folder;
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    QTimer m_timer;
    QElapsedTimer m_sinceSnapshot;
    WarningHandler m_warn;
    bool m_told = false; // the last write failed and was told

    // Shared with the writing thread.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::shared_ptr<const Session> m_pending; // the next copy to write; null: remove the file
    bool m_hasPending = false;
    bool m_writing = false;
    bool m_lastWriteOk = true;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace tarvek
