// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/importjob.h"

#include <QFileInfo>
#include <QLocale>
#include <QMetaObject>

#include <cmath>
#include <mutex>
#include <thread>
#include <utility>

namespace tarvek
{

namespace
{

QString megabytes(qint64 bytes, const QLocale &locale)
{
    return locale.toString(std::llround(static_cast<double>(bytes) / 1e6)) + QStringLiteral(" MB");
}

QString rate(double perSecond, const QLocale &locale)
{
    // Named the way it is said: "2,1 milhões", "850 mil", "1,5 milhão".
    if (perSecond >= 950e3) {
        const double millions = std::round(perSecond / 1e5) / 10;
        return QStringLiteral("%1 %2 de registros/s")
            .arg(locale.toString(millions, 'f', 1),
                 millions < 2 ? QStringLiteral("milhão") : QStringLiteral("milhões"));
    }
    if (perSecond >= 999.5)
        return QStringLiteral("%1 mil registros/s")
            .arg(locale.toString(std::llround(perSecond / 1e3)));
    return QStringLiteral("%1 registros/s").arg(locale.toString(std::llround(perSecond)));
}

} // namespace

struct ImportJob::Shared {
    std::atomic<bool> cancel{false};
    std::atomic<bool> finished{false};
    std::atomic<qint64> bytesRead{0};
    std::atomic<qint64> bytesTotal{0};
    std::atomic<qint64> records{0};
    ImportResult result;         // written by the thread before `finished`, read after it
    FileFingerprint fingerprint; // likewise

    std::mutex ownerMutex;
    ImportJob *owner = nullptr; // null once the job is gone
};

ImportJob::ImportJob(QString path, Reader reader, QObject *parent)
    : QObject(parent), m_path(std::move(path)), m_reader(std::move(reader)),
      m_shared(std::make_shared<Shared>())
{
    if (!m_reader)
        m_reader = [](const QString &p, const DatalogReader::Progress &progress) {
            return DatalogReader::readFile(p, progress);
        };
    m_shared->owner = this;
}

ImportJob::~ImportJob()
{
    cancel();
    std::lock_guard<std::mutex> lock(m_shared->ownerMutex);
    m_shared->owner = nullptr;
}

void ImportJob::start()
{
    if (m_started)
        return;
    m_started = true;
    const QFileInfo info(m_path);
    if (info.isFile())
        m_shared->bytesTotal = info.size();
    m_clock.start();
    // Everything the thread uses is its own copy or shared with it: nothing of `this`.
    std::thread reading([shared = m_shared, path = m_path, reader = m_reader] {
        const DatalogReader::Progress progress = [&shared](qint64 read, qint64 total,
                                                           qint64 records) {
            shared->bytesRead = read;
            shared->bytesTotal = total;
            shared->records = records;
            return !shared->cancel.load();
        };
        // The run view reads the file again later and must know whether it is still the file
        // imported. Hashed on a second thread with XXH3, which reads faster than the import's
        // threads do: the hash costs the import no time.
        std::thread hashing([&shared, &path] {
            shared->fingerprint = FileFingerprint::ofFile(
                path, [&shared] { return !shared->cancel.load(); }, FileFingerprint::HashXxh3);
        });
        shared->result = reader(path, progress);
        hashing.join();
        shared->finished = true;
        std::lock_guard<std::mutex> lock(shared->ownerMutex);
        // Queued to the job's thread; dropped by Qt if the job goes before it is delivered.
        if (ImportJob *owner = shared->owner)
            QMetaObject::invokeMethod(owner, &ImportJob::finished, Qt::QueuedConnection);
    });
    reading.detach();
}

void ImportJob::cancel()
{
    m_shared->cancel = true;
}

bool ImportJob::cancelRequested() const
{
    return m_shared->cancel.load();
}

bool ImportJob::isFinished() const
{
    return m_shared->finished.load();
}

qint64 ImportJob::bytesRead() const
{
    return m_shared->bytesRead.load();
}

qint64 ImportJob::bytesTotal() const
{
    return m_shared->bytesTotal.load();
}

qint64 ImportJob::records() const
{
    return m_shared->records.load();
}

qint64 ImportJob::elapsedMs() const
{
    return m_clock.isValid() ? m_clock.elapsed() : 0;
}

const FileFingerprint &ImportJob::fingerprint() const
{
    return m_shared->fingerprint;
}

ImportResult ImportJob::takeResult()
{
    if (!isFinished())
        return {};
    return std::move(m_shared->result);
}

QString ImportJob::progressText(const QLocale &locale) const
{
    const qint64 ms = elapsedMs();
    const double perSecond = ms > 0 && bytesRead() > 0 ? records() * 1000.0 / ms : -1;
    return progressText(QFileInfo(m_path).fileName(), bytesRead(), bytesTotal(), perSecond, locale);
}

QString ImportJob::progressText(const QString &fileName, qint64 bytesRead, qint64 bytesTotal,
                                double recordsPerSecond, const QLocale &locale)
{
    QString text = QStringLiteral("Lendo %1: %2").arg(fileName, megabytes(bytesRead, locale));
    if (bytesTotal > 0 && bytesTotal >= bytesRead)
        text += QStringLiteral(" de ") + megabytes(bytesTotal, locale);
    if (recordsPerSecond >= 0)
        text += QStringLiteral(" — ") + rate(recordsPerSecond, locale);
    return text;
}

} // namespace tarvek
