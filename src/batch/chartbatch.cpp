#include "batch/chartbatch.h"

#include "batch/batchio.h"

int runChartBatch(const QStringList &)
{
    BatchIo::err(QStringLiteral("tarvek-batch grafico: ainda não disponível.\n"));
    return ExitUsage;
}
