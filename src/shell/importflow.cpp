// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/importflow.h"

#include "common/numbertext.h"
#include "datalogger/importcommand.h"
#include "model/commandstate.h"
#include "model/session.h"
#include "widgets/messagebox.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMimeData>
#include <QProgressDialog>
#include <QUrl>
#include <QWidget>

#include <algorithm>

namespace tarvek
{

namespace
{

// A quick import shows no progress at all.
constexpr int kProgressDelayMs = 500;
constexpr int kProgressIntervalMs = 100;
constexpr int kProgressSteps = 1000;

QString chooseWithDialog(QWidget *parent)
{
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Importar"), QString(),
                                        QStringLiteral("Arquivos do dataloger (*.dat)"));
}

} // namespace

ImportFlow::ImportFlow(Session &session, QWidget *window, QObject *parent)
    : QObject(parent), m_session(session), m_window(window), m_chooseFile(chooseWithDialog),
      m_importedFile(session.importedFile)
{
    followSession();
    m_progressTimer.setInterval(kProgressIntervalMs);
    connect(&m_progressTimer, &QTimer::timeout, this, &ImportFlow::showProgress);
}

ImportFlow::~ImportFlow()
{
    abandon();
}

void ImportFlow::setFileChooser(FileChooser chooser)
{
    m_chooseFile = chooser ? std::move(chooser) : FileChooser(chooseWithDialog);
}

void ImportFlow::setReader(ImportJob::Reader reader)
{
    m_reader = std::move(reader);
}

void ImportFlow::followSession()
{
    m_importedFile = m_session.importedFile;
    // What the session tells of its file (size, SHA-256 once saved): a run view of a session
    // opened later checks the file against it, as it does after an import.
    m_importedFingerprint =
        m_session.importedFile.isEmpty()
            ? FileFingerprint()
            : FileFingerprint::stored(m_session.importedFileSize, m_session.importedFileSha256);
}

void ImportFlow::chooseAndStart()
{
    if (!m_session.commands.enabled(Cmd::cmbimportarm) || running())
        return;
    const QString path = m_chooseFile(m_window);
    if (path.isEmpty())
        return;
    start(path);
}

bool ImportFlow::start(const QString &path)
{
    if (running())
        return false;
    m_job = std::make_unique<ImportJob>(path, m_reader);
    connect(m_job.get(), &ImportJob::finished, this, &ImportFlow::finish);

    // Not modal: the window goes on answering (Help, "Fechar", moving it about); the
    // commands that touch the session are off until the end.
    m_progress = new QProgressDialog(m_window);
    m_progress->setWindowTitle(QStringLiteral("Importar"));
    // As wide as the longest figures need, so that it does not jump as they change.
    const qint64 size = QFileInfo(path).size();
    m_progress->setLabelText(ImportJob::progressText(QFileInfo(path).fileName(), size, size, 99.9e6,
                                                     NumberText::displayLocale()));
    m_progress->setMinimumWidth(m_progress->sizeHint().width());
    m_progress->setLabelText(m_job->progressText(NumberText::displayLocale()));
    m_progress->setCancelButtonText(QStringLiteral("Cancelar"));
    m_progress->setRange(0, kProgressSteps);
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    m_progress->setMinimumDuration(kProgressDelayMs);
    m_progress->setValue(0);
    connect(m_progress, &QProgressDialog::canceled, this, &ImportFlow::cancel);

    if (m_window)
        m_window->setCursor(Qt::BusyCursor);
    emit runningChanged();
    m_job->start();
    m_progressTimer.start();
    return true;
}

bool ImportFlow::importFile(const QString &path)
{
    if (!start(path))
        return false;
    QPointer<ImportFlow> self(this);
    bool applied = false;
    QEventLoop loop;
    connect(this, &ImportFlow::finished, &loop, [&](bool ok) {
        applied = ok;
        loop.quit();
    });
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
    return self && applied;
}

void ImportFlow::cancel()
{
    if (!m_job)
        return;
    // The session is free at once, also when the reader is held in the kernel: it is left
    // to end on its own.
    abandon();
    emit runningChanged();
}

void ImportFlow::showProgress()
{
    if (!m_job || !m_progress || m_job->cancelRequested())
        return;
    const qint64 total = m_job->bytesTotal();
    const qint64 read = m_job->bytesRead();
    const int value =
        total > 0
            ? static_cast<int>(std::clamp<qint64>(read * kProgressSteps / total, 0, kProgressSteps))
            : 0;
    m_progress->setLabelText(m_job->progressText(NumberText::displayLocale()));
    m_progress->setValue(value);
}

void ImportFlow::closeProgress()
{
    m_progressTimer.stop();
    if (m_progress) {
        m_progress->hide();
        m_progress->deleteLater();
    }
    if (m_window)
        m_window->unsetCursor();
}

void ImportFlow::finish()
{
    if (!m_job || !m_job->isFinished())
        return;
    const std::unique_ptr<ImportJob> job = std::move(m_job);
    closeProgress();

    const ImportResult result = job->takeResult();
    // Cancel pressed after the last bytes were read still means no import.
    if (job->cancelRequested() || result.cancelled) {
        emit runningChanged();
        emit finished(false);
        return;
    }
    if (!ImportCommand::apply(m_session, result, job->path())) {
        emit runningChanged();
        showUserMessage(m_window, UserMessage{result.error, QString()});
        emit finished(false);
        return;
    }
    m_importedFile = job->path();
    m_importedFingerprint = job->fingerprint();
    m_session.dataFile = job->path();
    emit applied(result.summary());
    emit runningChanged();
    emit finished(true);
}

void ImportFlow::abandon()
{
    if (!m_job)
        return;
    m_progressTimer.stop();
    // Not waited for: the reading thread stops at its next progress call, or ends on its own.
    m_job.reset();
    closeProgress();
    emit finished(false);
}

QString ImportFlow::droppableFile(const QMimeData *data) const
{
    if (!m_session.commands.enabled(Cmd::cmbimportarm) || running() || !data || !data->hasUrls())
        return QString();
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return QString();
    const QString path = urls.first().toLocalFile();
    const QFileInfo info(path);
    // As the open dialog offers them.
    if (!info.isFile() || info.suffix().compare(QLatin1String("dat"), Qt::CaseInsensitive) != 0)
        return QString();
    return path;
}

void ImportFlow::dragged(QDragMoveEvent *event)
{
    if (!droppableFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void ImportFlow::dropped(QDropEvent *event)
{
    const QString path = droppableFile(event->mimeData());
    if (path.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    start(path);
}

} // namespace tarvek
