// SPDX-License-Identifier: GPL-3.0-or-later
#include "datalogger/runrecords.h"

#include "datalogger/sha256.h"

#include <utility>

QString RunRecords::changedText()
{
    return QStringLiteral("O arquivo foi alterado depois da importação.");
}

RunRecords::Result RunRecords::read(const QString &path, int run, int entry, const Sink &sink,
                                    const DatalogReader::Progress &progress,
                                    const FileFingerprint &expected)
{
    Result result;
    const bool checked = expected.isValid();
    const FileFingerprint before = FileFingerprint::sizeAndTime(path);
    if (checked && before.size >= 0 && !before.sameSizeAndTime(expected)) {
        result.ok = false;
        result.changed = true;
        result.error = changedText();
        return result;
    }

    // The run list's rule: an entry begins where the run number changes, the previous
    // number being 0 before the first record.
    int previousRun = 0;
    int entryIndex = -1;
    Sha256 hash;
    qint64 hashed = 0;
    const auto blocks = [&](const char *data, std::size_t size) {
        hash.add(data, size);
        hashed += static_cast<qint64>(size);
    };
    const auto records = [&](const double(&fields)[11], int recordRun) {
        if (recordRun != previousRun) {
            previousRun = recordRun;
            if (recordRun == run)
                ++entryIndex;
        }
        // Records of run 0 before any other run belong to no entry.
        if (recordRun == run && (entry < 0 ? entryIndex >= 0 : entryIndex == entry)) {
            ++result.records;
            if (sink)
                sink(fields);
        }
    };
    result.import = DatalogReader::readFileInOrder(path, progress, records, blocks);
    if (!result.import.ok) {
        result.ok = false;
        result.cancelled = result.import.cancelled;
        result.error = result.import.error;
        return result;
    }
    result.file = FileFingerprint::sizeAndTime(path);
    if (result.file.sameSizeAndTime(before) && hashed == before.size)
        result.file.sha256 = hash.result();
    if (checked && result.file != expected) {
        result.ok = false;
        result.changed = true;
        result.error = changedText();
    }
    return result;
}
