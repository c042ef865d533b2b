// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tarvek
{

// The report file on disk.
class ReportFile
{
public:
    // Writes header and body as ReportText::fileContent() lays them out, all or nothing:
    // on failure an earlier file under the name is left as it was and *error says why.
    static bool write(const QString &path, const QString &header, const QString &body,
                      QString *error);
};

} // namespace tarvek
