// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/importjob.h"

#include <QFileInfo>
#include <QLocale>
#include <QThread>

#include <cmath>
#include <thread>
#include <utility>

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

ImportJob::ImportJob(QString path, Reader reader, QObject *parent)
    : QObject(parent), m_path(std::move(path)), m_reader(std::move(reader))
{
    if (!m_reader)
        m_reader = [](const QString &p, const DatalogReader::Progress &progress) {
            return DatalogReader::readFile(p, progress);
        };
}

ImportJob::~ImportJob()
{
    if (!m_thread)
        return;
    cancel();
    m_thread->wait();
    delete m_thread;
}

void ImportJob::start()
{
    if (m_thread)
        return;
    const QFileInfo info(m_path);
    if (info.isFile())
        m_bytesTotal = info.size();
    m_clock.start();
    m_thread = QThread::create([this] {
        const DatalogReader::Progress progress = [this](qint64 read, qint64 total, qint64 records) {
            m_bytesRead = read;
            m_bytesTotal = total;
            m_records = records;
            return !m_cancel.load();
        };
        // The run view reads the file again later and must know whether it is still the file
        // imported; hashing on a second thread costs the import no time on most files.
        std::thread hashing([this] {
            m_fingerprint = FileFingerprint::ofFile(m_path, [this] { return !m_cancel.load(); });
        });
        m_result = m_reader(m_path, progress);
        hashing.join();
        m_finished = true;
    });
    // Emitted on the reading thread; reaches the job's own thread queued.
    connect(m_thread, &QThread::finished, this, &ImportJob::finished);
    m_thread->start();
}

void ImportJob::cancel()
{
    m_cancel = true;
}

qint64 ImportJob::elapsedMs() const
{
    return m_clock.isValid() ? m_clock.elapsed() : 0;
}

ImportResult ImportJob::takeResult()
{
    if (!m_finished)
        return {};
    return std::move(m_result);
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
    QString text = QStringLiteral("Lendo %1: %2 de %3")
                       .arg(fileName, megabytes(bytesRead, locale), megabytes(bytesTotal, locale));
    if (recordsPerSecond >= 0)
        text += QStringLiteral(" — ") + rate(recordsPerSecond, locale);
    return text;
}
