// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/sessionlife.h"

#include "common/workfolder.h"
#include "datalogger/filefingerprint.h"
#include "datalogger/sessionfingerprint.h"
#include "model/recoveryfile.h"
#include "model/session.h"
#include "model/sessionfile.h"
#include "widgets/messagebox.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QWidget>

namespace tarvek
{

namespace
{

QMessageBox::StandardButton askWithBox(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Question, QCoreApplication::applicationName(), text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    // Each answer by its first letter with Alt, as in every other dialog of the program.
    box.button(QMessageBox::Save)->setText(QStringLiteral("&Salvar"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("&Descartar"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("&Cancelar"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    const auto answer = box.standardButton(box.clickedButton());
    return answer == QMessageBox::NoButton ? QMessageBox::Cancel : answer;
}

QString sessionFilter()
{
    return QStringLiteral("Sessão do TARVEK (*.%1)").arg(SessionFile::fileSuffix());
}

QString chooseSaveWithDialog(QWidget *parent, const QString &suggested)
{
    QFileDialog dialog(parent, QStringLiteral("Salvar sessão"), suggested, sessionFilter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(SessionFile::fileSuffix());
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

QString chooseOpenWithDialog(QWidget *parent)
{
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Abrir sessão"), QString(),
                                        sessionFilter());
}

} // namespace

QString SessionLife::closeQuestion()
{
    return QStringLiteral("Deseja salvar a sessão antes de fechar?");
}

QString SessionLife::newQuestion()
{
    return QStringLiteral("Deseja salvar a sessão antes de começar uma nova análise?");
}

QString SessionLife::titleText(const Session &session)
{
    // The designed caption, with the session's name in front once it has one.
    const QString base = QStringLiteral("TARVEK");
    if (session.sessionFile.isEmpty())
        return base + QStringLiteral("[*]");
    return QStringLiteral("%1[*] - %2").arg(QFileInfo(session.sessionFile).fileName(), base);
}

SessionLife::SessionLife(Session &session, QWidget *window, QObject *parent)
    : QObject(parent), m_session(session), m_window(window), m_askToSave(askWithBox),
      m_chooseSave(chooseSaveWithDialog), m_chooseOpen(chooseOpenWithDialog)
{
}

void SessionLife::setSaveQuestion(SaveQuestion question)
{
    m_askToSave = question ? std::move(question) : SaveQuestion(askWithBox);
}

void SessionLife::setSaveChooser(SaveFileChooser chooser)
{
    m_chooseSave = chooser ? std::move(chooser) : SaveFileChooser(chooseSaveWithDialog);
}

void SessionLife::setOpenChooser(FileChooser chooser)
{
    m_chooseOpen = chooser ? std::move(chooser) : FileChooser(chooseOpenWithDialog);
}

void SessionLife::setBusy(Busy busy)
{
    m_busy = std::move(busy);
}

void SessionLife::setImportedFingerprint(ImportedFingerprint fingerprint)
{
    m_importedFingerprint = std::move(fingerprint);
}

bool SessionLife::completeFingerprint()
{
    const FileFingerprint imported =
        m_importedFingerprint ? m_importedFingerprint() : FileFingerprint();
    // The window's import could not hash the file (it changed while it was read, or it is no
    // plain file): nothing vouches for the bytes analysed.
    if (m_importedFingerprint && imported.size < 0 && !m_session.importedFile.isEmpty() &&
        m_session.importedFileSha256.isEmpty())
        return false;
    // A pass over the whole file, once per import.
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    const auto outcome = SessionFingerprint::complete(m_session, imported);
    QApplication::restoreOverrideCursor();
    return outcome != SessionFingerprint::FileChanged;
}

QString SessionLife::fileChangedText(const QString &file)
{
    return QStringLiteral("O arquivo %1 mudou desde a importação: a sessão foi salva sem a "
                          "impressão digital dele, e não poderá conferi-lo quando for aberta.")
        .arg(QDir::toNativeSeparators(file));
}

void SessionLife::keepRecoveryCopy(RecoveryFile *copy)
{
    m_recovery = copy;
}

bool SessionLife::hasUnsavedWork() const
{
    return m_session.unsavedChanges && m_session.hasWork();
}

void SessionLife::updateTitle()
{
    if (!m_window)
        return;
    m_window->setWindowTitle(titleText(m_session));
    m_window->setWindowModified(hasUnsavedWork());
}

void SessionLife::noteChange()
{
    m_session.unsavedChanges = true;
    updateTitle();
    noteStateChange();
}

void SessionLife::noteStateChange()
{
    if (m_recovery)
        m_recovery->sessionChanged();
}

bool SessionLife::mayDropWork(const QString &question)
{
    if (!hasUnsavedWork())
        return true;
    switch (m_askToSave(m_window, question)) {
    case QMessageBox::Save:
        return saveWithDialog();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

bool SessionLife::saveWithDialog()
{
    if (busy())
        return false;
    QString suggested = m_session.sessionFile;
    if (suggested.isEmpty() && !m_session.importedFile.isEmpty()) {
        const QFileInfo imported(m_session.importedFile);
        suggested = imported.dir().filePath(imported.completeBaseName() + QLatin1Char('.') +
                                            SessionFile::fileSuffix());
    }
    const QString path = m_chooseSave(m_window, suggested);
    return !path.isEmpty() && save(path);
}

bool SessionLife::save(const QString &path)
{
    // The work is saved even so: only the check of the file when it is opened is lost.
    const bool sameFile = completeFingerprint();
    QString error;
    if (!SessionFile::write(path, m_session, &error)) {
        showUserMessage(m_window, UserMessage{error, QString()});
        return false;
    }
    m_session.sessionFile = QFileInfo(path).absoluteFilePath();
    m_session.unsavedChanges = false;
    updateTitle();
    if (!sameFile)
        showUserMessage(m_window, UserMessage{fileChangedText(m_session.importedFile), QString()});
    return true;
}

void SessionLife::openWithDialog()
{
    if (busy() || !mayDropWork(closeQuestion()))
        return;
    const QString path = m_chooseOpen(m_window);
    if (!path.isEmpty())
        open(path);
}

bool SessionLife::open(const QString &path)
{
    if (busy() || !mayDropWork(closeQuestion()))
        return false;
    Session opened;
    QString error;
    if (!SessionFile::read(path, &opened, &error)) {
        showUserMessage(m_window, UserMessage{error, QString()});
        return false;
    }
    // The plot script belongs to the work that goes.
    WorkFolder::removeScripts();
    opened.sessionFile = QFileInfo(path).absoluteFilePath();
    opened.unsavedChanges = false;
    m_session = std::move(opened);
    emit replaced();
    return true;
}

} // namespace tarvek
