// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/numbertext.h"
#include "common/workfolder.h"
#include "model/recoveryfile.h"
#include "shell/programcommandline.h"
#include "shell/qttranslation.h"
#include "shell/splashwindow.h"
#include "shell/windowkeeper.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>

using namespace tarvek;

int main(int argc, char *argv[])
{
    // --help, --version and a wrong command line are answered before QApplication exists:
    // it would want a display.
    const ProgramCommandLine::Parsed command =
        ProgramCommandLine::parse(ProgramCommandLine::fromArgv(argc, argv));
    if (command.action != ProgramCommandLine::Action::Open)
        return ProgramCommandLine::answer(command);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TARVEK"));
    QApplication::setApplicationVersion(QStringLiteral(TARVEK_VERSION));
    // The desktop entry installed as org.tarvek.tarvek.desktop: Wayland and the task bars find
    // the program's name and icon through it.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tarvek.tarvek"));
    // What killed runs of either program left in the temporary folder.
    WorkFolder::removeLeftovers();
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tarvek.svg")));
    // Qt's own widgets (spin boxes, validators) then write numbers as the screens do.
    QLocale::setDefault(NumberText::displayLocale());
    // The file dialogs and standard buttons in Portuguese, whatever the system's language.
    QtTranslation::install(&app);

    // A file to open, from the file manager or the command line: "tarvek FILE.tarvek" opens
    // the session, "tarvek FILE.dat" imports the file.
    const QString file = command.file;

    WindowKeeper keeper;
    // Without its data folder the program runs as before, only without the recovery copy.
    keeper.keepRecoveryCopy(RecoveryFile::defaultFolder());
    // "Fechar" ends at once: no window is asked whether it may close.
    QObject::connect(&keeper, &WindowKeeper::endProgramRequested, &app,
                     [] { QCoreApplication::exit(0); });

    SplashWindow splash;
    QObject::connect(&splash, &SplashWindow::finished, &keeper,
                     [&keeper, file] { keeper.start(file); });
    splash.show();
    return app.exec();
}
