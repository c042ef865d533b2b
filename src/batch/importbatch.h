#pragma once

#include <QStringList>

// tarvek-batch importar ARQUIVO.dat [--lista]
int runImportBatch(const QStringList &arguments);
