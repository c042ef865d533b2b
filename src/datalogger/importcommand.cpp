// SPDX-License-Identifier: GPL-3.0-or-later
#include "datalogger/importcommand.h"

#include "datalogger/importresult.h"
#include "model/session.h"

#include <QFileInfo>

namespace tarvek
{

bool ImportCommand::apply(Session &session, const ImportResult &result, const QString &path)
{
    // A result without its table (never filled by a reader) is as good as a failed one.
    if (!result.ok || result.cancelled ||
        result.runs.size() != static_cast<size_t>(TestTable::kRunCount))
        return false;
    for (int run = 0; run < TestTable::kRunCount; ++run)
        session.table.row(run).merge(result.runs[static_cast<size_t>(run)]);
    for (qint16 run : result.runList)
        session.lstarquivos << QString::number(run);
    if (!path.isEmpty()) {
        session.importedFile = QFileInfo(path).absoluteFilePath();
        session.importedFileSize = result.bytes;
        session.importedFileSha256.clear();
        session.importedFromStandardInput = false;
    }
    session.commands.enable({Cmd::cmbcalcular, Cmd::cmbcalcularm});
    session.commands.disable({Cmd::cmbimportarm});
    return true;
}

} // namespace tarvek
