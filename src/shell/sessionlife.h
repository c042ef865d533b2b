// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

namespace tarvek
{

struct FileFingerprint;
class RecoveryFile;
class Session;

// The session's life in one main window: the file it is saved as, whether it holds work
// that is in no saved file, the title that shows both, "Salvar sessão" and "Abrir sessão"
// with their dialogs, the question before unsaved work is dropped, and the recovery copy
// that follows every change. The session itself lives longer than the window ("Novo"
// rebuilds the window over it), so all of this is kept in the session and this class keeps
// only the dialogs.
class SessionLife : public QObject
{
    Q_OBJECT
public:
    // Returns the file to open, empty when the user cancelled.
    using FileChooser = std::function<QString(QWidget *parent)>;
    // Returns the file to write, empty when the user cancelled; `suggested` is where the
    // dialog starts.
    using SaveFileChooser = std::function<QString(QWidget *parent, const QString &suggested)>;
    // Asks `text` ("Deseja salvar a sessão antes de fechar?"); returns Save, Discard or
    // Cancel.
    using SaveQuestion =
        std::function<QMessageBox::StandardButton(QWidget *parent, const QString &text)>;
    // True while the session may be neither saved nor replaced (an import is reading into it).
    using Busy = std::function<bool()>;
    // The datalogger file as the import read it (its XXH3); invalid: not known.
    using ImportedFingerprint = std::function<FileFingerprint()>;

    // The questions before closing (also before opening another session) and before "Novo".
    static QString closeQuestion();
    static QString newQuestion();

    // The title of the window over `session`: "TARVEK[*]", or "<file name>[*] - TARVEK" once
    // it is saved as a file.
    static QString titleText(const Session &session);

    // `window` shows the title and is the parent of the dialogs and messages.
    SessionLife(Session &session, QWidget *window, QObject *parent = nullptr);

    // Empty: the program's own dialogs.
    void setSaveQuestion(SaveQuestion question);
    void setSaveChooser(SaveFileChooser chooser);
    void setOpenChooser(FileChooser chooser);
    void setBusy(Busy busy);
    void setImportedFingerprint(ImportedFingerprint fingerprint);

    // The SHA-256 of the imported file a saved session or a report holds, taken now where the
    // session has none and the file is still the one imported; false when it changed since.
    bool completeFingerprint();
    // What save() tells when the file changed since its import.
    static QString fileChangedText(const QString &file);

    // From now on `copy` follows every change of the session (RecoveryFile::sessionChanged);
    // null: none.
    void keepRecoveryCopy(RecoveryFile *copy);

    // Analyses or report entries that are in no saved session.
    bool hasUnsavedWork() const;
    // The window's title and unsaved mark, as the session is now.
    void updateTitle();
    // A command added work to the session: the unsaved mark, and the recovery copy is due.
    void noteChange();
    // The session changed without new work of its own (the shown screen, a session opened,
    // recovered or cleared): the recovery copy follows, a reopened session shows the same.
    void noteStateChange();

    // With unsaved work, asks `question` and saves when told to; true when the caller may go
    // on and drop the work.
    bool mayDropWork(const QString &question);

    // "Salvar sessão": asks for the file (the dialog starts at the session's own file once it
    // has one, else beside the imported file), then save(). False when nothing was saved.
    bool saveWithDialog();
    // Writes the session as `path`, whole or not at all; false when it could not (the user
    // has been told, and the session's file and unsaved mark are as they were).
    bool save(const QString &path);
    // "Abrir sessão": asks about unsaved work and for the file, then open().
    void openWithDialog();
    // Replaces the session by the one saved as `path`, after asking about unsaved work;
    // false when the user cancelled or the file could not be read (the user has been told
    // why, and nothing changed).
    bool open(const QString &path);

signals:
    // open() has replaced the session as a whole: everything shown must follow it.
    void replaced();

private:
    bool busy() const { return m_busy && m_busy(); }

    Session &m_session;
    QPointer<QWidget> m_window;
    SaveQuestion m_askToSave;
    SaveFileChooser m_chooseSave;
    FileChooser m_chooseOpen;
    Busy m_busy;
    ImportedFingerprint m_importedFingerprint;
    QPointer<RecoveryFile> m_recovery;
};

} // namespace tarvek
