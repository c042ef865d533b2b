#pragma once

#include <QStringList>

// tarvek-batch analisar ...
int runAnalyseBatch(const QStringList &arguments);
