#include "datalogger/importcommand.h"

#include "analysis/session.h"
#include "datalogger/importresult.h"

bool ImportCommand::apply(Session &session, const ImportResult &result)
{
    if (!result.ok || result.cancelled)
        return false;
    for (int run = 0; run < TestTable::kRunCount; ++run)
        session.table.row(run).merge(result.runs[static_cast<size_t>(run)]);
    for (qint16 run : result.runList)
        session.lstarquivos << QString::number(run);
    session.commands.enable({Cmd::cmbcalcular, Cmd::cmbcalcularm});
    session.commands.disable({Cmd::cmbimportar, Cmd::cmbimportarm});
    return true;
}
