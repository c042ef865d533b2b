// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace tarvek
{

// A file the user chose or a command writes, written whole or not at all.
class WholeFile
{
public:
    // Writes `content` as the file `path`, through a new file that replaces the old one only
    // once it is complete, so that on failure an earlier file there stays as it was. A device
    // or pipe under the name is written in place. On failure *reason says why
    // (FileErrorText::writing()).
    static bool write(const QString &path, const QByteArray &content, QString *reason = nullptr);
};

} // namespace tarvek
