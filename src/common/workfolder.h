// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QString>

namespace tarvek
{

// The program run's private folder for the plotter files, so that no file of the user's
// named dados.txt or comandos.txt is ever overwritten or deleted. Made on first use,
// removed when the program ends; it names its owner, this process, in a file of its own so
// that a later run can tell the folder of a killed program from one in use.
class WorkFolder
{
public:
    // The folder itself; empty if it could not be made.
    static QString path();
    // A new empty sub-folder for one plot, so a later plot never disturbs an open one.
    static QString newPlotFolder();
    // Deletes every comandos.txt in the folder; errors are ignored.
    static void removeScripts();

    // At the program's start: removes the folders `tarvek-XXXXXX` in `tempFolder` that
    // belong to this user and whose owner, as their owner file names it, is no longer
    // running. A folder whose owner runs, or cannot be told (no owner file, another
    // process name space), is left alone. Returns how many were removed.
    static int removeLeftovers(const QString &tempFolder = QDir::tempPath());
    // The owner file inside the folder.
    static QString ownerFileName() { return QStringLiteral("dono"); }
    // What the owner file of a folder made by this process holds: the process id, its start
    // time and its process name space, one line.
    static QByteArray ownerText();

    // A file a plotter draws a chart into beside the image the user chose: its name starts
    // so, nine digits follow. Noted here, so that when this run is killed before the drawing
    // became the image, the next start removes it with the folder.
    static QString drawingFilePrefix() { return QStringLiteral(".tarvek-grafico-"); }
    static void noteDrawingFile(const QString &path);
};

} // namespace tarvek
