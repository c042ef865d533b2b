// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/session.h"
#include "shell/mainwindow.h"

#include <QObject>
#include <QPointer>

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

public slots:
    void show();
    // Replaces the main window by a new one.
    void restart();

signals:
    void endProgramRequested();

private:
    MainWindow *create();

    Session m_session;
    QPointer<MainWindow> m_window;
    MainWindow::FileChooser m_chooser;
};
