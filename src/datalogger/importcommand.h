// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tarvek
{

class Session;
struct ImportResult;

// Brings a finished import into the session: the accumulators onto the table, the run
// list into `lstarquivos`, the analysis enabled and the import disabled. A failed or
// cancelled import changes nothing.
class ImportCommand
{
public:
    // `path`, when given, is recorded as the imported file with the size read.
    static bool apply(Session &session, const ImportResult &result,
                      const QString &path = QString());
};

} // namespace tarvek
