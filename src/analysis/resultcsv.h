#pragma once

#include "analysis/runaccumulators.h"

#include <QByteArray>

// CSV texts of runs for scripts and spreadsheets: C conventions, no grouping.
namespace ResultCsv {

// "ensaio,nmostras,...,potmax", without line end.
QByteArray accumulatorHeader();
// The run number and its accumulators, in the header's order, without line end.
QByteArray accumulatorFields(int run, const RunAccumulators &acc);

} // namespace ResultCsv
