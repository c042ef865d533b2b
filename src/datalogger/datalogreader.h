#pragma once

#include "datalogger/importresult.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Reduces a datalogger file to per-run accumulators in one pass with constant memory.
// A record is one line of exactly 11 comma-separated numbers (blanks around a field,
// LF or CR LF, a last line without line end and a leading UTF-8 BOM are accepted).
// Every other line is skipped whole and counted, so it never shifts later records.
class DatalogReader
{
public:
    // Called after every block read; returning false cancels the import.
    using Progress = std::function<bool(qint64 bytesRead, qint64 bytesTotal, qint64 records)>;

    // Longer lines cannot be records; they are skipped without being held in memory.
    static constexpr std::size_t kMaxLineLength = 64 * 1024;

    DatalogReader();

    // Feeds the next bytes of the file; lines may be split across calls.
    void feed(const char *data, std::size_t size);
    // Ends the input (a last line without line end counts) and hands over the result.
    ImportResult finish();

    static ImportResult readFile(const QString &path, const Progress &progress = {});
    static ImportResult readBytes(std::string_view data);

private:
    void feedLines(const char *data, std::size_t size);
    void takeLine(const char *begin, const char *end);
    void skipLine();    // an over-long line, not held
    void noteSkipped(); // the current line is not a record
    void addRecord(const double (&fields)[11], int run);

    ImportResult m_result;
    std::string m_pending; // start of a line split across blocks
    bool m_discarding = false; // inside an over-long line
    bool m_atStart = true;     // a BOM may follow
    qint64 m_lineNumber = 0;
    int m_previousRun = 0;
};
