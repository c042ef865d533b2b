#pragma once

#include <QStringList>

// tarvek-batch analisar ARQUIVO.dat PARÂMETROS [--ensaios 3,5,...] [--saida ARQUIVO.csv]
int runAnalyseBatch(const QStringList &arguments);
