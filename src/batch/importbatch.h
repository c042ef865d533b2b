// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace tarvek
{

// tarvek-batch importar ARQUIVO.dat [--lista] [--threads N]
int runImportBatch(const QStringList &arguments);

} // namespace tarvek
