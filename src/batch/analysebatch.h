// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace tarvek
{

// tarvek-batch analisar ARQUIVO.dat PARÂMETROS [--ensaios 3,5,...] [--saida ARQUIVO.csv]
int runAnalyseBatch(const QStringList &arguments);

} // namespace tarvek
