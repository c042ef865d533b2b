// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace tarvek
{

// tarvek-batch sinais: the signals of one run, record by record, as the run view exports them.
int runSignalsBatch(const QStringList &arguments);

} // namespace tarvek
