// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/numbertext.h"
#include "common/workfolder.h"
#include "shell/qttranslation.h"
#include "shell/splashwindow.h"
#include "shell/windowkeeper.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TARVEK"));
    QApplication::setApplicationVersion(QStringLiteral(TARVEK_VERSION));
    // What killed runs of either program left in the temporary folder.
    WorkFolder::removeLeftovers();
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tarvek.svg")));
    // Qt's own widgets (spin boxes, validators) then write numbers as the screens do.
    QLocale::setDefault(NumberText::displayLocale());
    // The file dialogs and standard buttons in Portuguese, whatever the system's language.
    QtTranslation::install(&app);

    WindowKeeper keeper;
    // "Fechar" ends at once: no window is asked whether it may close.
    QObject::connect(&keeper, &WindowKeeper::endProgramRequested, &app,
                     [] { QCoreApplication::exit(0); });

    SplashWindow splash;
    QObject::connect(&splash, &SplashWindow::finished, &keeper, &WindowKeeper::show);
    splash.show();
    return app.exec();
}
