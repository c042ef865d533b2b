// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

// The image file the user asked the chart to be saved to.
class ChartImage
{
public:
    // Creates the file with one empty line and deletes it again, so that afterwards a file
    // under that name can only be the plotter's. False when it could not be created, and
    // for a name that is not a plain file (a device, a pipe, a folder), left untouched.
    static bool probe(const QString &path);
    // Whether the plotter wrote an image there since `since`: present, recent, and starting
    // as a GIF, PNG, SVG or PDF file does.
    static bool isWritten(const QString &path, const QDateTime &since);
    // Why no image can be written there, where the disk tells (a missing folder, no
    // permission, a full disk...); empty when it does not.
    static QString notWrittenCause(const QString &path);
};
