#pragma once

#include <QStringList>

// tarvek-batch relatorio ...
int runReportBatch(const QStringList &arguments);
