// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tarvek
{

// The image file the user asked the chart to be saved to. The plotter never writes it
// directly: it draws into a new file beside it, which replaces the chosen one only once the
// drawing is complete, so a failed or killed plotter leaves an earlier picture as it was.
class ChartImage
{
public:
    // The file actually replaced: `path`, or what it links to.
    static QString target(const QString &path);
    // Makes the new, empty file the plotter is to draw into, in the target's folder, with the
    // target's permissions (a new name's as the umask gives). Empty with *cause when that
    // cannot be: the folder's or file's reason, or for a name that is not a plain file (a
    // device, a pipe, a folder), which is left untouched.
    static QString makeDrawingFile(const QString &path, QString *cause);
    // Whether `drawn` holds a whole image of the format the name `path` asks for (PNG, SVG,
    // PDF, else GIF): its first bytes and its last ones.
    static bool isComplete(const QString &drawn, const QString &path);
    // Renames `drawn` over the target of `path`; false with *cause on failure, when `drawn`
    // is removed and the target left as it was.
    static bool replace(const QString &drawn, const QString &path, QString *cause);
    // Removes a drawing file that will not become the image.
    static void discard(const QString &drawn);
};

} // namespace tarvek
