// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datalogger/datalogreader.h"
#include "datalogger/filefingerprint.h"
#include "datalogger/importresult.h"
#include "model/runaccumulators.h"
#include "model/runstretch.h"

#include <QString>

#include <functional>
#include <vector>

namespace tarvek
{

// The records of one run, read again from the imported file when they are wanted: the
// import keeps no record. The file goes through the import's own reader, so the same lines
// are records, the same are skipped and the same error texts come out.
class RunRecords
{
public:
    // Every list entry of the run. (Records of run 0 at the start of the file make no entry
    // and are not among them.)
    static constexpr int kAllEntries = -1;

    // One record of the run as the file holds it (the 11 fields), in file order.
    using Sink = std::function<void(const double (&fields)[11])>;

    struct Result {
        bool ok = true;         // false: not read, cancelled or changed; `error` says why
        bool cancelled = false; // stopped by the progress callback
        bool changed = false;   // the file is not the one the import read
        QString error;
        qint64 records = 0;   // records handed to the sink
        ImportResult import;  // what an import of the file finds (its run list, say)
        FileFingerprint file; // of the bytes read (not hashed when not read to its end)
    };

    // "O arquivo foi alterado depois da importação."
    static QString changedText();

    // Streams the records of `run`: all of them, or those of the run's `entry`-th list entry
    // (0-based among the entries of that run in the file's run list). With an `expected` of
    // known size, a file whose size, time (where known) or hashes differ is reported as
    // changed; the sink may have been called by then, so what it got is to be dropped
    // whenever the result is not ok. The file is hashed as `expected` is, SHA-256 without one.
    static Result read(const QString &path, int run, int entry, const Sink &sink,
                       const DatalogReader::Progress &progress = {},
                       const FileFingerprint &expected = {});
    // The sums of the records of each of `runs` (every record of the run number, as the
    // import sums it) that `stretch` keeps at `frequency` records per second: the sums the
    // import gives for a file holding only those records, through the same code. Read and
    // checked as read() reads, but hashed only as `expected` is, and other runs' lines are
    // passed over unparsed (`read.import` sums only the runs wanted); `read.records` counts the
    // records kept in all. A run number given twice is summed at its first place only. On a failed
    // read the sums are zero.
    struct StretchSums {
        Result read;
        std::vector<RunAccumulators> sums; // one per entry of `runs`
    };
    static StretchSums stretch(const QString &path, const std::vector<int> &runs,
                               const RunStretch &stretch, double frequency,
                               const DatalogReader::Progress &progress = {},
                               const FileFingerprint &expected = {});

    // As read(), from an open device read once to its end (standard input); `name` for the
    // messages. No fingerprint: the bytes cannot be read again.
    static Result readDevice(QIODevice &device, const QString &name, int run, int entry,
                             const Sink &sink);
};

} // namespace tarvek
