// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/runaccumulators.h"

class Session;
struct RunRow;

#include <QByteArray>

// CSV texts of runs for scripts and spreadsheets: C conventions, no grouping.
class ResultCsv
{
public:
    // "ensaio,nmostras,...,potmax", without line end.
    static QByteArray accumulatorHeader();
    // The run number and its accumulators, in the header's order, without line end.
    static QByteArray accumulatorFields(int run, const RunAccumulators &acc);

    // accumulatorHeader() followed by the test conditions and the indices, without line end.
    static QByteArray analysisHeader();
    // An analysed run in analysisHeader()'s order, without line end. A field is empty where the
    // analysis computed nothing: fuel per area and rhythm at zero capacity, a wheel's slip
    // without a distance (the row may hold an older value there).
    static QByteArray analysisRow(int run, const RunRow &row);

    // The analysed runs as a whole file: analysisHeader(), then one analysisRow() per entry of
    // `lstboxflags`, in order of analysis; every line ends in LF.
    static QByteArray analysedRuns(const Session &session);
};
