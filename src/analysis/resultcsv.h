// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/extraparameters.h"
#include "model/runaccumulators.h"

#include <QByteArray>
#include <QList>

namespace tarvek
{

class Session;
struct RunRow;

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
    // analysis computed nothing (ResultColumns::value()): fuel per area and rhythm without a
    // capacity to divide by, a wheel's slip without a distance to divide by (the row may hold
    // an older value there).
    static QByteArray analysisRow(int run, const RunRow &row);

    // How a whole file of analysed runs is written.
    struct Options {
        // ',' with decimal points, or ';' with decimal commas (what Brazilian spreadsheets
        // open).
        char separator = ',';
        // Indices into ResultColumns::all(), in the order wanted; empty for every column.
        QList<int> columns;
    };

    // Every field of an analysed run, in ResultColumns::all()'s order, C conventions: the
    // analysisRow() fields, then the width and efficiency, the additional indices (empty where
    // not computable) and the warnings' texts.
    static QList<QByteArray> allFields(int run, const RunRow &row,
                                       const ExtraParameters &parameters);
    // The same with the radar warning at `radarTolerance` %; after `avisos` the lamp of each
    // wheel, the band, the slip against the radar.
    static QList<QByteArray> allFields(int run, const RunRow &row,
                                       const ExtraParameters &parameters, double radarTolerance);

    // The analysed runs as a whole file: a header line, then one line per entry of
    // `lstboxflags`, in order of analysis; every line ends in LF. By default every column of
    // ResultColumns::all(), so analysisHeader()'s columns come first, unchanged.
    static QByteArray analysedRuns(const Session &session);
    static QByteArray analysedRuns(const Session &session, const Options &options);
};

} // namespace tarvek
