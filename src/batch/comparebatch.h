// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace tarvek
{

// tarvek-batch comparar ARQUIVO.dat PARÂMETROS --delineamento D.csv [...] (or --sessao S)
int runCompareBatch(const QStringList &arguments);
// tarvek-batch regressao ARQUIVO.dat PARÂMETROS --x COLUNA --y COLUNA [...] (or --sessao S)
int runRegressionBatch(const QStringList &arguments);

} // namespace tarvek
