// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datalogger/datalogreader.h"
#include "datalogger/filefingerprint.h"
#include "datalogger/importresult.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

class QLocale;
class QThread;

// One datalogger import on a thread of its own, so that the window goes on answering
// while a large file is read. How far it has got can be asked at any time; the result is
// handed over once finished() has come, on the thread that made the job.
class ImportJob : public QObject
{
    Q_OBJECT
public:
    // Reads the file, calling progress as it goes (DatalogReader::readFile by default).
    using Reader =
        std::function<ImportResult(const QString &path, const DatalogReader::Progress &progress)>;

    explicit ImportJob(QString path, Reader reader = {}, QObject *parent = nullptr);
    // Cancels a read still running and waits for its thread: nothing is left behind.
    ~ImportJob() override;

    void start();
    // The reader stops at its next progress call; finished() still comes.
    void cancel();
    bool cancelRequested() const { return m_cancel.load(); }
    bool isFinished() const { return m_finished.load(); }

    const QString &path() const { return m_path; }
    qint64 bytesRead() const { return m_bytesRead.load(); }
    qint64 bytesTotal() const { return m_bytesTotal.load(); }
    qint64 records() const { return m_records.load(); }
    // Since start().
    qint64 elapsedMs() const;

    // What the reader returned; only once finished() has come.
    ImportResult takeResult();
    // The file as the import read it (size, time, SHA-256), hashed alongside the reading;
    // only once finished() has come. Not valid when the file could not be hashed.
    const FileFingerprint &fingerprint() const { return m_fingerprint; }

    // "Lendo ensaio.dat: 123 MB de 416 MB — 2,1 milhões de registros/s"
    QString progressText(const QLocale &locale) const;
    // The same for given figures; a negative rate is left out.
    static QString progressText(const QString &fileName, qint64 bytesRead, qint64 bytesTotal,
                                double recordsPerSecond, const QLocale &locale);

signals:
    void finished();

private:
    QString m_path;
    Reader m_reader;
    QThread *m_thread = nullptr;
    QElapsedTimer m_clock;
    ImportResult m_result;
    FileFingerprint m_fingerprint;

    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_finished{false};
    std::atomic<qint64> m_bytesRead{0};
    std::atomic<qint64> m_bytesTotal{0};
    std::atomic<qint64> m_records{0};
};
