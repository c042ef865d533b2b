// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datalogger/filefingerprint.h"
#include "testreport/linechart.h"

#include <QList>
#include <QString>
#include <QVector>

namespace tarvek
{

class Session;

// The signals of one run for the printed report, as the run view plots them: one chart a
// signal, or why there are none.
struct RunSignalCharts {
    int run = -1;
    QString title;   // "Sinais do ensaio 3 (ensaio.dat)"
    QString problem; // not empty: why the run's signals are not drawn
    QVector<LineChart> charts;
};

class SignalCharts
{
public:
    // Points of one chart at most: the minimum and the maximum of each of this many slices of
    // the run, whatever its length.
    static constexpr int kColumns = 600;

    // The charts of `runs` that were analysed, each once, from the datalogger file the session
    // names, one run read at a time, its records streamed into bounded buckets and the buckets into
    // the charts' points. A file changed since the import (unlike `imported`, when valid, else the
    // session's size and SHA-256), gone, or the session's data from standard input give the run a
    // problem instead.
    static QVector<RunSignalCharts> read(const Session &session, const QList<int> &runs,
                                         const FileFingerprint &imported = {});
};

} // namespace tarvek
