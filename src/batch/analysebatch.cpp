#include "batch/analysebatch.h"

#include "batch/batchio.h"

int runAnalyseBatch(const QStringList &)
{
    BatchIo::err(QStringLiteral("tarvek-batch analisar: ainda não disponível.\n"));
    return ExitUsage;
}
