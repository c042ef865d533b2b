// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace tarvek
{

// tarvek-batch relatorio ...
int runReportBatch(const QStringList &arguments);

// --data-hora: exactly AAAA-MM-DDTHH:MM:SS with a date and a time of the calendar and the
// clock, in local time; not valid otherwise.
QDateTime clockValue(const QString &text);

} // namespace tarvek
