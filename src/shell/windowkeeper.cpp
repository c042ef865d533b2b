// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/windowkeeper.h"

#include "charts/gnuplotrunner.h"

WindowKeeper::WindowKeeper(QObject *parent) : QObject(parent) {}

WindowKeeper::~WindowKeeper()
{
    delete m_window.data();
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

void WindowKeeper::show()
{
    window()->show();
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
    connect(window, &MainWindow::restartRequested, this, &WindowKeeper::restart);
    connect(window, &MainWindow::endProgramRequested, this, &WindowKeeper::endProgramRequested);
    return window;
}
