// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/windowkeeper.h"

#include "charts/gnuplotrunner.h"
#include "model/recoveryfile.h"
#include "model/sessionfile.h"
#include "widgets/messagebox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

namespace tarvek
{

namespace
{

WindowKeeper::RecoveryAnswer askWithBox(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Question, QCoreApplication::applicationName(), text,
                    QMessageBox::NoButton, parent);
    QPushButton *recover = box.addButton(QStringLiteral("Recuperar"), QMessageBox::AcceptRole);
    QPushButton *discard = box.addButton(QStringLiteral("Descartar"), QMessageBox::DestructiveRole);
    box.setDefaultButton(recover);
    box.exec();
    if (box.clickedButton() == recover)
        return WindowKeeper::RecoveryAnswer::Recover;
    // Closed without an answer: offered again at the next start.
    return box.clickedButton() == discard ? WindowKeeper::RecoveryAnswer::Discard
                                          : WindowKeeper::RecoveryAnswer::Later;
}

} // namespace

WindowKeeper::WindowKeeper(QObject *parent) : QObject(parent), m_recoveryQuestion(askWithBox) {}

WindowKeeper::~WindowKeeper()
{
    delete m_window.data();
    // A clean end: the recovery copy goes with it.
    m_recovery.reset();
    // The program ends with the keeper: the plots end cleanly, their windows staying.
    GnuplotRunner::closeAll();
}

MainWindow *WindowKeeper::window()
{
    if (!m_window)
        m_window = create();
    return m_window;
}

void WindowKeeper::setImportFileChooser(MainWindow::FileChooser chooser)
{
    m_chooser = std::move(chooser);
    if (m_window)
        m_window->setImportFileChooser(m_chooser);
}

void WindowKeeper::setSaveQuestion(MainWindow::SaveQuestion question)
{
    m_saveQuestion = std::move(question);
    if (m_window)
        m_window->setSaveQuestion(m_saveQuestion);
}

bool WindowKeeper::keepRecoveryCopy(const QString &folder)
{
    auto recovery = std::make_unique<RecoveryFile>(m_session, folder);
    QString reason;
    if (!recovery->claim(&reason)) {
        const QString text = RecoveryFile::notProtectedText(reason);
        qWarning("%s", qUtf8Printable(text));
        tellNotProtected(text);
        return false;
    }
    recovery->setWarningHandler([this](const QString &text) { tellNotProtected(text); });
    m_recoveryFolder = folder;
    m_recovery = std::move(recovery);
    if (m_window)
        m_window->sessionLife()->keepRecoveryCopy(m_recovery.get());
    return true;
}

void WindowKeeper::tellNotProtected(const QString &text)
{
    m_notice = text;
    showNotice();
}

void WindowKeeper::showNotice()
{
    if (m_window && !m_notice.isEmpty())
        m_window->statusBar()->showMessage(m_notice);
}

void WindowKeeper::setRecoveryQuestion(RecoveryQuestion question)
{
    m_recoveryQuestion = question ? std::move(question) : RecoveryQuestion(askWithBox);
}

void WindowKeeper::show()
{
    window()->show();
}

void WindowKeeper::start(const QString &file)
{
    show();
    // Once the splash has gone: the questions are the window's.
    QTimer::singleShot(0, this, [this, file] {
        offerRecovery();
        if (!file.isEmpty()) {
            if (QFileInfo(file).suffix().compare(SessionFile::fileSuffix(), Qt::CaseInsensitive) ==
                0)
                window()->openSession(file);
            else
                window()->startImport(file);
        }
        // Opening a session clears the status bar.
        showNotice();
        emit started();
    });
}

bool WindowKeeper::offerRecovery()
{
    if (m_recoveryFolder.isEmpty())
        return false;
    // Taken for this program before the question: a program started at the same time
    // offers it not as well.
    const auto interrupted = RecoveryFile::claimInterrupted(m_recoveryFolder);
    if (!interrupted)
        return false;
    const QString when = QLocale().toString(interrupted->when, QLocale::ShortFormat);
    const RecoveryAnswer answer = m_recoveryQuestion(
        window(), QStringLiteral("Recuperar a sessão interrompida de %1?").arg(when));
    if (answer == RecoveryAnswer::Later) {
        RecoveryFile::release(*interrupted);
        return false;
    }
    if (answer == RecoveryAnswer::Discard) {
        RecoveryFile::discard(*interrupted);
        return false;
    }
    Session recovered;
    QString error;
    if (!SessionFile::read(interrupted->path, &recovered, &error)) {
        // Never deleted: what it holds may still be saved by hand.
        const QString kept = RecoveryFile::keepDamaged(*interrupted);
        const QString where = kept.isEmpty()
                                  ? QStringLiteral("A cópia ficou em %1.")
                                        .arg(QDir::toNativeSeparators(interrupted->path))
                                  : QStringLiteral("A cópia danificada foi guardada em %1.")
                                        .arg(QDir::toNativeSeparators(kept));
        showUserMessage(window(), UserMessage{error + QStringLiteral("\n\n") + where, QString()});
        return false;
    }
    // Work that is in no saved session.
    recovered.unsavedChanges = true;
    m_session = std::move(recovered);
    window()->showReplacedSession();
    // This program's copy holds it now; until it does, the interrupted one stays.
    if (m_recovery && !m_recovery->flush()) {
        RecoveryFile::release(*interrupted);
        return true;
    }
    RecoveryFile::discard(*interrupted);
    return true;
}

void WindowKeeper::restart()
{
    MainWindow *old = m_window;
    m_window = create();
    if (!old) {
        m_window->show();
        return;
    }
    // Where the user left it, and as large: it may have been made smaller to fit.
    m_window->move(old->pos());
    m_window->resize(old->size());
    // The new window comes up before the old one goes, so the program never finds itself
    // without a window and quits.
    if (old->isVisible())
        m_window->show();
    old->close();
}

MainWindow *WindowKeeper::create()
{
    auto *window = new MainWindow(m_session);
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (m_chooser)
        window->setImportFileChooser(m_chooser);
    if (m_saveQuestion)
        window->setSaveQuestion(m_saveQuestion);
    if (m_recovery)
        window->sessionLife()->keepRecoveryCopy(m_recovery.get());
    connect(window, &MainWindow::restartRequested, this, &WindowKeeper::restart);
    connect(window, &MainWindow::endProgramRequested, this, &WindowKeeper::endProgramRequested);
    return window;
}

} // namespace tarvek
