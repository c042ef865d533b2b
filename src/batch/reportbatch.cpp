#include "batch/reportbatch.h"

#include "batch/batchio.h"

int runReportBatch(const QStringList &)
{
    BatchIo::err(QStringLiteral("tarvek-batch relatorio: ainda não disponível.\n"));
    return ExitUsage;
}
