#pragma once

#include <QStringList>

// tarvek-batch grafico ...
int runChartBatch(const QStringList &arguments);
