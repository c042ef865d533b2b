// SPDX-License-Identifier: GPL-3.0-or-later
#include "datalogger/datalogreader.h"

#include "common/filecheck.h"
#include "common/fileerrortext.h"
#include "datalogger/chunkedimport.h"
#include "datalogger/chunksource.h"
#include "datalogger/readbuffer.h"
#include "model/testtable.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <thread>

namespace tarvek
{

namespace
{

constexpr char kBom[] = "\xEF\xBB\xBF";
constexpr qint64 kReadBlock = 256 * 1024;

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

inline bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

inline bool isDigit(char c)
{
    return static_cast<unsigned char>(c - '0') < 10;
}

// A plain decimal such as the datalogger writes, without from_chars: with at most 19
// digits, a mantissa below 2^53 and a power of ten that is exact, one division gives the
// same correctly rounded double. Anything else is left to the careful path. Stops on
// the first byte that is not part of the number; the line end always stops it.
inline bool quickNumber(const char *&p, double &value)
{
    const char *s = p;
    const bool negative = *s == '-';
    if (negative || *s == '+')
        ++s;
    std::uint64_t mantissa = 0;
    const char *digits = s;
    while (isDigit(*s))
        mantissa = mantissa * 10 + static_cast<unsigned>(*s++ - '0');
    long count = s - digits;
    long decimals = 0;
    if (*s == '.') {
        const char *fraction = ++s;
        while (isDigit(*s))
            mantissa = mantissa * 10 + static_cast<unsigned>(*s++ - '0');
        decimals = s - fraction;
        count += decimals;
    }
    if (count == 0 || count > 19 || mantissa > (std::uint64_t(1) << 53) || *s == 'e' || *s == 'E')
        return false;
    // Whole numbers need no division, and most fields are whole.
    const double magnitude = decimals == 0 ? static_cast<double>(mantissa)
                                           : static_cast<double>(mantissa) / kPow10[decimals];
    value = negative ? -magnitude : magnitude;
    p = s;
    return true;
}

// A whole line of plain fields starting at p; on success `next` is the next line's start.
// The input must end with a line end, which every scan here stops on.
inline bool quickRecord(const char *p, double (&fields)[11], const char *&next)
{
    for (int k = 0; k < 11; ++k) {
        while (isBlank(*p))
            ++p;
        if (!quickNumber(p, fields[k]))
            return false;
        while (isBlank(*p))
            ++p;
        if (k < 10) {
            if (*p != ',')
                return false;
            ++p;
        }
    }
    if (*p == '\r')
        ++p;
    if (*p != '\n')
        return false;
    next = p + 1;
    return true;
}

// One field, blanks around it allowed. from_chars is locale independent; it also reads
// "inf", "nan" and a second sign, none of which is a measurement, hence the sign check.
bool parseField(const char *begin, const char *end, double &value)
{
    while (begin < end && isBlank(*begin))
        ++begin;
    while (end > begin && isBlank(end[-1]))
        --end;
    const char *digits = begin < end && (*begin == '+' || *begin == '-') ? begin + 1 : begin;
    if (digits == end || !(isDigit(*digits) || *digits == '.'))
        return false;
    if (*begin == '+')
        ++begin;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

const char *lastLineEnd(const char *begin, const char *end)
{
    for (const char *p = end; p > begin;) {
        if (*--p == '\n')
            return p;
    }
    return nullptr;
}

} // namespace

int DatalogReader::defaultThreads()
{
    const unsigned cores = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(cores, 1u, 16u));
}

DatalogReader::DatalogReader(qint64 pieceBytes)
    : m_slot(static_cast<size_t>(TestTable::kRunCount), -1),
      m_pieceBytes(std::max<qint64>(pieceBytes, 0)), m_pieceEnd(m_pieceBytes)
{
}

void DatalogReader::clearLive()
{
    for (int run : m_touched)
        m_slot[static_cast<size_t>(run)] = -1;
    m_touched.clear();
    m_live.clear();
    m_cachedRun = -1;
    m_cached = nullptr;
}

void DatalogReader::beginPiece(bool fileStart)
{
    clearLive();
    m_result.runList.clear();
    m_result.records = 0;
    m_result.skippedLines = 0;
    m_result.skippedLineNumbers.clear();
    m_result.outOfRange = 0;
    m_result.bytes = 0;
    m_pending.clear();
    m_discarding = false;
    m_atStart = fileStart;
    m_bomMatched = 0;
    m_lineNumber = 0;
    m_previousRun = -1;
    m_pieceBytes = 0;
}

void DatalogReader::takePiece(Piece &piece)
{
    piece.runs.clear();
    for (size_t i = 0; i < m_touched.size(); ++i)
        piece.runs.emplace_back(m_touched[i], m_live[i]);
    piece.runList.swap(m_result.runList);
    m_result.runList.clear();
    piece.lastRun = m_previousRun;
    piece.lines = m_lineNumber;
    piece.records = m_result.records;
    piece.skippedLines = m_result.skippedLines;
    piece.skippedLineNumbers.swap(m_result.skippedLineNumbers);
    piece.outOfRange = m_result.outOfRange;
}

void DatalogReader::feed(const char *data, std::size_t size)
{
    if (m_pieceBytes == 0) {
        feedPiece(data, size);
        return;
    }
    while (size > 0) {
        if (!m_closeAtLineEnd) {
            const auto room = static_cast<std::size_t>(m_pieceEnd - m_offset);
            if (size < room) {
                feedPiece(data, size);
                m_offset += static_cast<qint64>(size);
                return;
            }
            feedPiece(data, room);
            m_offset += static_cast<qint64>(room);
            data += room;
            size -= room;
            // A line that starts at the cut opens the next piece; one that crosses it is
            // still this piece's, as PieceReader has it.
            if (data[-1] == '\n') {
                closePiece();
                continue;
            }
            m_closeAtLineEnd = true;
            if (size == 0)
                return;
        }
        const void *nl = std::memchr(data, '\n', size);
        const std::size_t take =
            nl ? static_cast<std::size_t>(static_cast<const char *>(nl) + 1 - data) : size;
        feedPiece(data, take);
        m_offset += static_cast<qint64>(take);
        data += take;
        size -= take;
        if (nl)
            closePiece();
    }
}

void DatalogReader::closePiece()
{
    foldPiece();
    m_pieceEnd = (m_offset / m_pieceBytes + 1) * m_pieceBytes;
    m_closeAtLineEnd = false;
}

void DatalogReader::foldPiece()
{
    // Piece sums merged into the totals exactly as PieceMerge merges a split import's.
    if (m_totals.empty())
        m_totals.resize(TestTable::kRunCount);
    for (size_t i = 0; i < m_touched.size(); ++i)
        m_totals[static_cast<size_t>(m_touched[i])].merge(m_live[i]);
    clearLive();
}

void DatalogReader::feedPiece(const char *data, std::size_t size)
{
    m_result.bytes += static_cast<qint64>(size);
    // The byte-order mark may itself be split across calls.
    while (m_atStart && size > 0) {
        if (*data != kBom[m_bomMatched]) {
            m_atStart = false;
            feedLines(kBom, static_cast<size_t>(m_bomMatched));
            break;
        }
        ++data;
        --size;
        if (++m_bomMatched == 3)
            m_atStart = false;
    }
    feedLines(data, size);
}

void DatalogReader::feedLines(const char *data, std::size_t size)
{
    const char *p = data;
    const char *end = data + size;
    if (p == end)
        return;
    if (m_discarding || !m_pending.empty()) {
        const char *nl = static_cast<const char *>(std::memchr(p, '\n', size));
        if (!nl) {
            if (!m_discarding) {
                if (m_pending.size() + size > kMaxLineLength) {
                    m_pending.clear();
                    m_discarding = true;
                } else {
                    m_pending.append(p, size);
                }
            }
            return;
        }
        if (m_discarding || m_pending.size() + static_cast<size_t>(nl - p) > kMaxLineLength) {
            m_discarding = false;
            m_pending.clear();
            skipLine();
        } else {
            m_pending.append(p, static_cast<size_t>(nl - p));
            takeLine(m_pending.data(), m_pending.data() + m_pending.size());
            m_pending.clear();
        }
        p = nl + 1;
    }
    if (const char *last = lastLineEnd(p, end)) {
        processLines(p, last + 1);
        p = last + 1;
    }
    if (p < end) {
        if (static_cast<size_t>(end - p) > kMaxLineLength)
            m_discarding = true;
        else
            m_pending.assign(p, static_cast<size_t>(end - p));
    }
}

inline void DatalogReader::acceptRecord(const double (&f)[11])
{
    const double runValue = f[10];
    const double speed = RunAccumulators::recordSpeed(f);
    const double power = RunAccumulators::power(f);
    // The run number must be whole. A speed or power beyond double range cannot be
    // added up or compared: such a line is no more a record than one holding "inf".
    // (Whole is judged by a cast where the value fits: floor() is a call on plain x86-64.)
    const bool inRange = runValue >= 0 && runValue < TestTable::kRunCount;
    const int run = inRange ? static_cast<int>(runValue) : 0;
    const bool whole = inRange ? run == runValue : runValue == std::floor(runValue);
    if (!whole || !std::isfinite(speed) || !std::isfinite(power)) {
        noteSkipped();
        return;
    }
    if (!inRange) {
        ++m_result.outOfRange;
        return;
    }
    // Records come in long stretches of one run: its sums are kept at hand.
    if (run != m_cachedRun) {
        std::int16_t &slot = m_slot[static_cast<size_t>(run)];
        if (slot < 0) {
            slot = static_cast<std::int16_t>(m_live.size());
            m_live.emplace_back();
            m_touched.push_back(run);
        }
        m_cachedRun = run;
        m_cached = &m_live[static_cast<size_t>(slot)];
    }
    m_cached->add(f, speed, power);
    if (run != m_previousRun)
        m_result.runList.push_back(static_cast<qint16>(run));
    m_previousRun = run;
    ++m_result.records;
    if (m_records)
        m_records(f, run);
}

// Whether the line [line, lineEnd) ends in ",N" (blanks and a CR allowed around N), N the
// plain decimal number of a run not wanted. Any other ending is left to the full parse, so a
// line passed over is never a record of a wanted run.
bool DatalogReader::unwanted(const char *line, const char *lineEnd) const
{
    const char *q = lineEnd;
    if (q > line && q[-1] == '\r')
        --q;
    while (q > line && (q[-1] == ' ' || q[-1] == '\t'))
        --q;
    int run = 0;
    int scale = 1;
    int digits = 0;
    while (q > line && q[-1] >= '0' && q[-1] <= '9') {
        if (++digits > 4)
            return false;
        run += (q[-1] - '0') * scale;
        scale *= 10;
        --q;
    }
    while (q > line && (q[-1] == ' ' || q[-1] == '\t'))
        --q;
    if (digits == 0 || q == line || q[-1] != ',' || run >= TestTable::kRunCount)
        return false;
    return !(*m_onlyRuns)[static_cast<size_t>(run)];
}

void DatalogReader::processLines(const char *begin, const char *end)
{
    double fields[11];
    const char *p = begin;
    while (p < end) {
        if (m_onlyRuns) {
            const char *nl =
                static_cast<const char *>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
            if (unwanted(p, nl)) {
                ++m_lineNumber;
                p = nl + 1;
                continue;
            }
        }
        const char *next;
        if (quickRecord(p, fields, next) && static_cast<size_t>(next - p) <= kMaxLineLength + 1) {
            ++m_lineNumber;
            acceptRecord(fields);
            p = next;
        } else {
            const char *nl =
                static_cast<const char *>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
            takeLine(p, nl);
            p = nl + 1;
        }
    }
}

void DatalogReader::skipLine()
{
    ++m_lineNumber;
    noteSkipped();
}

void DatalogReader::noteSkipped()
{
    ++m_result.skippedLines;
    if (m_result.skippedLineNumbers.size() < ImportResult::kSkippedLinesKept)
        m_result.skippedLineNumbers.push_back(m_lineNumber);
}

void DatalogReader::endInput()
{
    if (m_atStart) {
        m_atStart = false;
        feedLines(kBom, static_cast<size_t>(m_bomMatched));
    }
    if (m_discarding)
        skipLine();
    else if (!m_pending.empty())
        takeLine(m_pending.data(), m_pending.data() + m_pending.size());
    m_pending.clear();
    m_discarding = false;
}

ImportResult DatalogReader::finish()
{
    endInput();
    if (m_pieceBytes > 0) {
        foldPiece();
        m_result.runs.swap(m_totals);
        m_totals.clear();
    } else {
        m_result.runs.assign(static_cast<size_t>(TestTable::kRunCount), RunAccumulators());
        for (size_t i = 0; i < m_touched.size(); ++i)
            m_result.runs[static_cast<size_t>(m_touched[i])] = m_live[i];
        clearLive();
    }
    return std::move(m_result);
}

void DatalogReader::takeLine(const char *begin, const char *end)
{
    ++m_lineNumber;
    if (static_cast<size_t>(end - begin) > kMaxLineLength) {
        noteSkipped();
        return;
    }
    if (end > begin && end[-1] == '\r')
        --end;
    double fields[11];
    int count = 0;
    const char *start = begin;
    for (const char *p = begin;; ++p) {
        if (p == end || *p == ',') {
            if (count == 11 || !parseField(start, p, fields[count])) {
                noteSkipped();
                return;
            }
            ++count;
            if (p == end)
                break;
            start = p + 1;
        }
    }
    if (count != 11) {
        noteSkipped();
        return;
    }
    acceptRecord(fields);
}

ImportResult DatalogReader::readBytes(std::string_view data)
{
    DatalogReader reader;
    reader.feed(data.data(), data.size());
    return reader.finish();
}

ImportResult DatalogReader::readBytes(std::string_view data, const Options &options)
{
    const int threads = options.threads > 0 ? options.threads : defaultThreads();
    const qint64 piece = options.chunkBytes > 0 ? options.chunkBytes : kPieceBytes;
    if (threads == 1) {
        DatalogReader reader(piece);
        reader.feed(data.data(), data.size());
        return reader.finish();
    }
    return ChunkedImport::run([data] { return std::make_unique<ChunkSource>(data); },
                              static_cast<qint64>(data.size()), threads, piece, {});
}

ImportResult DatalogReader::readFile(const QString &path, const Progress &progress)
{
    return readFile(path, progress, Options());
}

ImportResult DatalogReader::readFile(const QString &path, const Progress &progress,
                                     const Options &options, const QString &shownName)
{
    return readPath(path, progress, options, shownName, {}, {});
}

ImportResult DatalogReader::readFileInOrder(const QString &path, const Progress &progress,
                                            const RecordSink &records, const BlockSink &blocks,
                                            const std::vector<bool> *onlyRuns)
{
    Options sequential;
    sequential.threads = 1;
    sequential.onlyRuns = onlyRuns;
    return readPath(path, progress, sequential, QString(), records, blocks);
}

namespace
{

ImportResult failure(const QString &error)
{
    ImportResult failed;
    failed.ok = false;
    failed.error = error;
    return failed;
}

} // namespace

ImportResult DatalogReader::readPath(const QString &path, const Progress &progress,
                                     const Options &options, const QString &shownName,
                                     const RecordSink &records, const BlockSink &blocks)
{
    const QFileInfo info(path);
    const QString name = shownName.isEmpty() ? info.fileName() : shownName;
    if (info.isDir())
        return failure(
            QStringLiteral("Não foi possível ler %1: é uma pasta, não um arquivo.").arg(name));
    // A pipe nobody writes would hold open() for good, a device or /proc file never ends:
    // refused before they are opened.
    if (const auto refusal = FileCheck::notRegular(path, name))
        return failure(*refusal);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return failure(QStringLiteral("Não foi possível abrir o arquivo %1: %2.")
                           .arg(name, FileErrorText::openingToRead(file)));
    const qint64 total = file.size();
    const int threads = options.threads > 0 ? options.threads : defaultThreads();
    const qint64 piece = options.chunkBytes > 0 ? options.chunkBytes : kPieceBytes;
    // One piece is not worth a thread.
    if (threads > 1 && !file.isSequential() && total > piece) {
        file.close();
        ImportResult result =
            ChunkedImport::run([path] { return std::make_unique<ChunkSource>(path); }, total,
                               threads, piece, progress);
        if (!result.ok && !result.cancelled)
            result.error = QStringLiteral("Erro ao ler o arquivo %1: %2.").arg(name, result.error);
        return result;
    }
    return readDevice(file, name, progress, options, records, blocks);
}

ImportResult DatalogReader::readDevice(QIODevice &device, const QString &name,
                                       const Progress &progress, const Options &options,
                                       const RecordSink &records, const BlockSink &blocks)
{
    const qint64 total = device.isSequential() ? 0 : device.size();
    ReadBuffer buffer(static_cast<size_t>(kReadBlock));
    DatalogReader reader(options.chunkBytes > 0 ? options.chunkBytes : kPieceBytes);
    reader.m_records = records;
    reader.m_onlyRuns = options.onlyRuns;
    qint64 done = 0;
    for (;;) {
        errno = 0;
        const qint64 got = device.read(buffer.data(), kReadBlock);
        if (got < 0) {
            const auto *file = qobject_cast<const QFileDevice *>(&device);
            return failure(
                QStringLiteral("Erro ao ler o arquivo %1: %2.")
                    .arg(name, file ? FileErrorText::reading(*file, errno) : device.errorString()));
        }
        if (got == 0)
            break;
        if (blocks)
            blocks(buffer.data(), static_cast<size_t>(got));
        reader.feed(buffer.data(), static_cast<size_t>(got));
        done += got;
        if (progress && !progress(done, total, reader.m_result.records)) {
            ImportResult cancelled = failure(QStringLiteral("Importação cancelada."));
            cancelled.cancelled = true;
            return cancelled;
        }
    }
    return reader.finish();
}

} // namespace tarvek
