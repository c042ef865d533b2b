#pragma once

#include <QStringList>

// tarvek-batch importar ARQUIVO.dat [--lista] [--threads N]
int runImportBatch(const QStringList &arguments);
