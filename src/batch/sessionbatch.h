// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace tarvek
{

class Session;

// tarvek-batch sessao ARQUIVO.tarvek: what a saved session holds, in a few lines.
int runSessionBatch(const QStringList &arguments);

// The summary `sessao` writes, each line ending in LF.
QString sessionSummary(const Session &session);

} // namespace tarvek
