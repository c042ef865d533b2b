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
#include <memory>

class QLocale;

namespace tarvek
{

// One datalogger import on a thread of its own, so that the window goes on answering
// while a large file is read. How far it has got can be asked at any time; the result is
// handed over once finished() has come, on the thread that made the job.
//
// The job never waits for its thread: a reader held in the kernel (a file system that does
// not answer) cannot hold Cancelar, Fechar or the program's end. An abandoned reader keeps
// what it works on alive by itself and touches nothing of the job once it is gone.
class ImportJob : public QObject
{
    Q_OBJECT
public:
    // Reads the file, calling progress as it goes (DatalogReader::readFile by default).
    using Reader =
        std::function<ImportResult(const QString &path, const DatalogReader::Progress &progress)>;

    explicit ImportJob(QString path, Reader reader = {}, QObject *parent = nullptr);
    // Cancels a read still running and lets its thread end on its own, unwaited.
    ~ImportJob() override;

    void start();
    // The reader stops at its next progress call; finished() still comes.
    void cancel();
    bool cancelRequested() const;
    bool isFinished() const;

    const QString &path() const { return m_path; }
    qint64 bytesRead() const;
    // 0 when the size is not known.
    qint64 bytesTotal() const;
    qint64 records() const;
    // Since start().
    qint64 elapsedMs() const;

    // What the reader returned; only once finished() has come.
    ImportResult takeResult();
    // The file as the import read it (size, time, XXH3-128), hashed alongside the reading;
    // only once finished() has come. Not valid when the file could not be hashed.
    const FileFingerprint &fingerprint() const;

    // "Lendo ensaio.dat: 123 MB de 416 MB — 2,1 milhões de registros/s"
    QString progressText(const QLocale &locale) const;
    // The same for given figures; a negative rate is left out, and so is the total where
    // it is not known (0, or less than what was read): "Lendo ensaio.dat: 79.590 MB".
    static QString progressText(const QString &fileName, qint64 bytesRead, qint64 bytesTotal,
                                double recordsPerSecond, const QLocale &locale);

signals:
    void finished();

private:
    struct Shared;

    QString m_path;
    Reader m_reader;
    QElapsedTimer m_clock;
    // Owned together with the reading thread, which may outlive the job.
    std::shared_ptr<Shared> m_shared;
    bool m_started = false;
};

} // namespace tarvek
