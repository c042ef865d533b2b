// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/session.h"
#include "shell/mainwindow.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace tarvek
{

class RecoveryFile;

// Owns the session and the main window over it. "Novo" rebuilds the window from its
// design at the same place, so no control keeps anything from before; the session stays.
class WindowKeeper : public QObject
{
    Q_OBJECT
public:
    explicit WindowKeeper(QObject *parent = nullptr);
    // Also lets the running plots end (GnuplotRunner::closeAll()).
    ~WindowKeeper() override;

    Session &session() { return m_session; }
    // The current main window, made on first use.
    MainWindow *window();

    // Given to every main window made from now on.
    void setImportFileChooser(MainWindow::FileChooser chooser);
    void setSaveQuestion(MainWindow::SaveQuestion question);

    // From now on a copy of the session is kept in `folder` after every change, removed
    // when the keeper ends (RecoveryFile); false when the folder or its lock cannot be had.
    // A copy that cannot be made or written is told once, in the status bar and the log.
    bool keepRecoveryCopy(const QString &folder);
    RecoveryFile *recoveryCopy() const { return m_recovery.get(); }

    // The answer to "Recuperar a sessão interrompida de <data>?".
    enum class RecoveryAnswer { Recover, Discard, Later };
    using RecoveryQuestion = std::function<RecoveryAnswer(QWidget *parent, const QString &text)>;
    void setRecoveryQuestion(RecoveryQuestion question);

public slots:
    void show();
    // After the splash: the window, the offer to recover an interrupted session, then `file`
    // (from the command line or the file manager) opened when it is a session
    // (".tarvek"), else imported as a datalogger file.
    void start(const QString &file = QString());
    // Offers the session a program that no longer runs left in the recovery folder; true
    // when it was recovered.
    bool offerRecovery();
    // Replaces the main window by a new one.
    void restart();

signals:
    void endProgramRequested();
    // start() has offered the recovery and opened or begun importing its file.
    void started();

private:
    MainWindow *create();
    // The recovery copy cannot be written: the log now, the status bar as soon as there
    // is a window and again once start() has opened its file.
    void tellNotProtected(const QString &text);
    void showNotice();

    Session m_session;
    QPointer<MainWindow> m_window;
    MainWindow::FileChooser m_chooser;
    MainWindow::SaveQuestion m_saveQuestion;
    RecoveryQuestion m_recoveryQuestion;
    QString m_recoveryFolder;
    std::unique_ptr<RecoveryFile> m_recovery;
    QString m_notice;
};

} // namespace tarvek
