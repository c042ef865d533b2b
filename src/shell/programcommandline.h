// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace tarvek
{

// The command line of the window program: "tarvek [ARQUIVO]", --help and --version. Read
// before any application object exists, so that the answers need no display; Qt's own
// options (-platform, -style...) are let through for QApplication to take.
class ProgramCommandLine
{
public:
    enum class Action {
        Open,    // the window, with `file` when one was given
        Help,    // --help on standard output
        Version, // --version on standard output
        Usage,   // `complaint` and the usage on standard error
    };
    struct Parsed {
        Action action = Action::Open;
        QString file;
        QString complaint;
    };

    // `arguments` as the program got them, its own name first.
    static Parsed parse(const QStringList &arguments);
    static QStringList fromArgv(int argc, char **argv);

    // Writes the answer of Help, Version or Usage; the program's exit code: 0, 2 for a wrong
    // command line, 1 when standard output could not be written.
    static int answer(const Parsed &parsed);

    static QString helpText();
    static QString versionText();
    static QString usageText();
};

} // namespace tarvek
