// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The program run's private folder for the plotter files, so that no file of the user's
// named dados.txt or comandos.txt is ever overwritten or deleted. Made on first use,
// removed when the program ends.
class WorkFolder
{
public:
    // The folder itself; empty if it could not be made.
    static QString path();
    // A new empty sub-folder for one plot, so a later plot never disturbs an open one.
    static QString newPlotFolder();
    // Deletes every comandos.txt in the folder; errors are ignored.
    static void removeScripts();
};
