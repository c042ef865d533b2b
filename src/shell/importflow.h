// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/importjob.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class QDragMoveEvent;
class QDropEvent;
class QMimeData;
class QProgressDialog;
class QWidget;

namespace tarvek
{

class Session;

// "Importar" in one main window: the file chosen or dropped on the window, read on a thread
// of its own (ImportJob) behind a progress dialog with "Cancelar", and applied to the session
// at the end, or not at all. The window shows the outcome; while a file is read the commands
// that touch the session wait for it.
class ImportFlow : public QObject
{
    Q_OBJECT
public:
    // Returns the file to import, empty when the user cancelled.
    using FileChooser = std::function<QString(QWidget *parent)>;

    // `window` is the parent of the dialogs and messages, and shows the busy cursor.
    ImportFlow(Session &session, QWidget *window, QObject *parent = nullptr);
    // Abandons a running import.
    ~ImportFlow() override;

    // Empty: the program's own dialog.
    void setFileChooser(FileChooser chooser);
    // Empty: DatalogReader::readFile.
    void setReader(ImportJob::Reader reader);

    bool running() const { return m_job != nullptr; }

    // The file this window imported (or, after the session was replaced, the one the session
    // names), and that file as the import read it.
    const QString &importedFile() const { return m_importedFile; }
    const FileFingerprint &importedFingerprint() const { return m_importedFingerprint; }
    // The session was replaced as a whole: its own imported file is the one now.
    void followSession();

    // The datalogger file a drag carries, if it may be imported now; else empty.
    QString droppableFile(const QMimeData *data) const;
    // A drag over the window: taken only when it carries a droppable file.
    void dragged(QDragMoveEvent *event);
    // A drop on the window: that file is imported.
    void dropped(QDropEvent *event);

public slots:
    // "Importar": asks for the file, then start(). Only once per session ("Novo" allows the
    // next): the sums would pile onto the first file's.
    void chooseAndStart();
    // Starts reading the file into the session and returns at once; finished() tells the
    // end. False when another import is still running.
    bool start(const QString &path);
    // start(), waiting for the end in a local event loop; false when the file could not be
    // read (the user has been told and nothing changed) or the import was cancelled.
    bool importFile(const QString &path);
    // "Cancelar": the session stays as it was, and is free at once.
    void cancel();
    // Stops a running import and forgets it; the session stays as it was.
    void abandon();

signals:
    // An import has begun or ended, or was cancelled: the enabled commands change.
    void runningChanged();
    // The file was read into the session; `summary` is for the status bar. runningChanged()
    // and finished(true) follow.
    void applied(const QString &summary);
    // An import has ended: applied to the session, or not (failed, cancelled, abandoned).
    void finished(bool applied);

private:
    void finish();
    void showProgress();
    void closeProgress();

    Session &m_session;
    QPointer<QWidget> m_window;
    FileChooser m_chooseFile;
    ImportJob::Reader m_reader;
    std::unique_ptr<ImportJob> m_job;
    QPointer<QProgressDialog> m_progress;
    QTimer m_progressTimer;
    QString m_importedFile;
    FileFingerprint m_importedFingerprint;
};

} // namespace tarvek
