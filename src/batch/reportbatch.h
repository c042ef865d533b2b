// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace tarvek
{

// tarvek-batch relatorio ...
int runReportBatch(const QStringList &arguments);

} // namespace tarvek
