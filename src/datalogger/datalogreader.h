// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datalogger/importresult.h"

#include <QString>

class QIODevice;

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvek
{

// Reduces a datalogger file to per-run accumulators in one pass with constant memory.
// A record is one line of exactly 11 comma-separated numbers (blanks around a field,
// LF or CR LF, a last line without line end and a leading UTF-8 BOM are accepted).
// Every other line is skipped whole and counted, so it never shifts later records.
//
// The sums are kept per piece of kPieceBytes at fixed offsets of the input and the pieces
// merged in order, just as a split import on any number of threads does: the result
// depends on the bytes alone.
class DatalogReader
{
public:
    // Called from the calling thread as the file is read; returning false cancels the
    // import (the result is then marked cancelled and holds nothing).
    using Progress = std::function<bool(qint64 bytesRead, qint64 bytesTotal, qint64 records)>;

    // Longer lines cannot be records; they are skipped without being held in memory.
    static constexpr std::size_t kMaxLineLength = 64 * 1024;

    // A record the import adds to a run (run number 0..4999), in file order.
    using RecordSink = std::function<void(const double (&fields)[11], int run)>;
    // The file's bytes as they are read, in order.
    using BlockSink = std::function<void(const char *data, std::size_t size)>;

    // Bytes per piece. Past a few hundred KiB a piece costs nothing to merge; small enough
    // that a file of some MB is shared among many threads.
    static constexpr qint64 kPieceBytes = 1 << 20;

    struct Options {
        int threads = 0;       // 0: defaultThreads(); 1: one sequential pass
        qint64 chunkBytes = 0; // bytes per piece, the same for every thread count; 0: kPieceBytes
        // One pass only: per run number, whether its records are wanted. A line that plainly
        // ends in the number of a run not wanted is then passed over unparsed, so those runs'
        // records are neither summed nor counted; the records wanted are exactly the import's.
        const std::vector<bool> *onlyRuns = nullptr;
    };

    // The machine's cores, capped: past that the disk or memory is the limit.
    static int defaultThreads();

    // `pieceBytes` 0: one sum over the whole input (what a split import's worker wants, as
    // it is handed one piece at a time).
    explicit DatalogReader(qint64 pieceBytes = kPieceBytes);

    // Feeds the next bytes of the file; lines may be split across calls.
    void feed(const char *data, std::size_t size);
    // Ends the input (a last line without line end counts) and hands over the result.
    ImportResult finish();

    static ImportResult readFile(const QString &path, const Progress &progress = {});
    // `shownName` is the file as messages name it; empty: its name without the folder.
    static ImportResult readFile(const QString &path, const Progress &progress,
                                 const Options &options, const QString &shownName = QString());
    // One sequential pass that also hands each block read and each record added to a run to
    // the sinks (either may be empty), in file order.
    static ImportResult readFileInOrder(const QString &path, const Progress &progress,
                                        const RecordSink &records, const BlockSink &blocks,
                                        const std::vector<bool> *onlyRuns = nullptr);
    // An open device read to its end in one pass (standard input); `name` for messages.
    static ImportResult readDevice(QIODevice &device, const QString &name, const Progress &progress,
                                   const Options &options, const RecordSink &records = {},
                                   const BlockSink &blocks = {});
    // In-memory input; one sequential pass unless told otherwise.
    static ImportResult readBytes(std::string_view data);
    static ImportResult readBytes(std::string_view data, const Options &options);

    // What one piece of a split input found, with line numbers counted from the
    // piece's first line; merged in file order.
    struct Piece {
        std::vector<std::pair<int, RunAccumulators>> runs; // runs met, any order
        std::vector<qint16> runList; // its first entry is a boundary only if it differs
                                     // from the previous piece's last run
        int lastRun = -1;            // -1: no record
        qint64 lines = 0;
        qint64 records = 0;
        qint64 skippedLines = 0;
        std::vector<qint64> skippedLineNumbers;
        qint64 outOfRange = 0;
    };

    // For a split import's worker: one piece at a time, from nothing.
    void beginPiece(bool fileStart);
    void endInput();
    void takePiece(Piece &piece);

private:
    static ImportResult readPath(const QString &path, const Progress &progress,
                                 const Options &options, const QString &shownName,
                                 const RecordSink &records, const BlockSink &blocks);

    void clearLive();
    void feedPiece(const char *data, std::size_t size);
    void closePiece();
    void foldPiece();
    void feedLines(const char *data, std::size_t size);
    void processLines(const char *begin, const char *end);
    void takeLine(const char *begin, const char *end);
    void skipLine(); // over-long, not held
    void noteSkipped();
    void acceptRecord(const double (&fields)[11]);
    bool unwanted(const char *line, const char *lineEnd) const;

    ImportResult m_result;
    RecordSink m_records;
    const std::vector<bool> *m_onlyRuns = nullptr;
    // The runs met since the piece began, in the order met, and their sums: a reader holds
    // the few runs of its piece, not a table of every run, so that a worker's memory stays
    // small whatever the number of threads.
    std::vector<int> m_touched;
    std::vector<RunAccumulators> m_live; // m_live[i] is run m_touched[i]'s
    std::vector<std::int16_t> m_slot;    // per run: its index in m_live, -1 when not met
    int m_cachedRun = -1;                // the run of the latest record, and its sums
    RunAccumulators *m_cached = nullptr;
    std::string m_pending;     // start of a line split across blocks
    bool m_discarding = false; // inside an over-long line
    bool m_atStart = true;     // a BOM may follow
    int m_bomMatched = 0;      // BOM bytes seen so far at the start
    qint64 m_lineNumber = 0;
    int m_previousRun = 0; // -1: unknown (a piece that does not start the file)

    qint64 m_pieceBytes;
    qint64 m_offset = 0;           // input bytes fed
    qint64 m_pieceEnd;             // where the current piece's range ends
    bool m_closeAtLineEnd = false; // past m_pieceEnd inside a line, which is still this piece's
    std::vector<RunAccumulators> m_totals; // the pieces before, merged
};

} // namespace tarvek
