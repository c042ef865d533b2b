// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace tarvek
{

// tarvek-batch pdf ...
int runPdfBatch(const QStringList &arguments);

} // namespace tarvek
