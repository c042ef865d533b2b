#include "datalogger/datalogreader.h"

#include "analysis/testtable.h"

#include <QFile>
#include <QFileInfo>

#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

inline bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// One field of a record, blanks around it allowed. from_chars is locale independent.
inline bool parseField(const char *begin, const char *end, double &value)
{
    while (begin < end && isBlank(*begin))
        ++begin;
    while (end > begin && isBlank(end[-1]))
        --end;
    if (begin < end && *begin == '+')
        ++begin;
    if (begin == end)
        return false;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    // from_chars reads "inf" and "nan"; neither is a measurement.
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

constexpr double kPowerDivisor = 366.97;

} // namespace

DatalogReader::DatalogReader()
{
    m_result.runs.resize(TestTable::kRunCount);
}

namespace {

bool startsWithBom(const std::string &text)
{
    return text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0;
}

} // namespace

void DatalogReader::feed(const char *data, std::size_t size)
{
    if (m_atStart) {
        // A byte-order mark can only be judged once three bytes (or a line end) have come.
        m_pending.append(data, size);
        if (m_pending.size() < 3 && m_pending.find('\n') == std::string::npos)
            return;
        m_atStart = false;
        std::string head;
        head.swap(m_pending);
        const std::size_t skip = startsWithBom(head) ? 3 : 0;
        feedLines(head.data() + skip, head.size() - skip);
        return;
    }
    feedLines(data, size);
}

void DatalogReader::feedLines(const char *data, std::size_t size)
{
    const char *p = data;
    const char *end = data + size;
    m_result.bytes += static_cast<qint64>(size);
    while (p < end) {
        const char *nl = static_cast<const char *>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        if (!nl) {
            if (!m_discarding) {
                if (m_pending.size() + static_cast<size_t>(end - p) > kMaxLineLength) {
                    m_pending.clear();
                    m_discarding = true;
                } else {
                    m_pending.append(p, static_cast<size_t>(end - p));
                }
            }
            return;
        }
        if (m_discarding) {
            m_discarding = false;
            skipLine();
        } else if (!m_pending.empty()) {
            m_pending.append(p, static_cast<size_t>(nl - p));
            if (m_pending.size() > kMaxLineLength)
                skipLine();
            else
                takeLine(m_pending.data(), m_pending.data() + m_pending.size());
            m_pending.clear();
        } else {
            takeLine(p, nl);
        }
        p = nl + 1;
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

ImportResult DatalogReader::finish()
{
    if (m_atStart) {
        m_atStart = false;
        std::string head;
        head.swap(m_pending);
        const std::size_t skip = startsWithBom(head) ? 3 : 0;
        feedLines(head.data() + skip, head.size() - skip);
    }
    if (m_discarding)
        skipLine();
    else if (!m_pending.empty())
        takeLine(m_pending.data(), m_pending.data() + m_pending.size());
    m_pending.clear();
    m_discarding = false;
    return std::move(m_result);
}

void DatalogReader::takeLine(const char *begin, const char *end)
{
    ++m_lineNumber;
    if (end > begin && end[-1] == '\r')
        --end;
    double fields[11];
    int count = 0;
    bool good = true;
    const char *start = begin;
    for (const char *p = begin;; ++p) {
        if (p == end || *p == ',') {
            if (count == 11 || !parseField(start, p, fields[count])) {
                good = false;
                break;
            }
            ++count;
            if (p == end)
                break;
            start = p + 1;
        }
    }
    // The run number must be a whole number; its range is judged apart.
    if (good && (count != 11 || fields[10] != std::floor(fields[10])))
        good = false;
    if (!good) {
        noteSkipped();
        return;
    }
    if (!TestTable::isValidRun(static_cast<long long>(fields[10])) || fields[10] >= 1e18 ||
        fields[10] <= -1e18) {
        ++m_result.outOfRange;
        return;
    }
    addRecord(fields, static_cast<int>(fields[10]));
}

void DatalogReader::addRecord(const double (&f)[11], int run)
{
    RunAccumulators &a = m_result.runs[static_cast<size_t>(run)];
    const double force = f[3];
    const double speed = 3.6 * f[5];
    const double power = f[3] * (3.6 * f[5]) / kPowerDivisor;
    a.somaforca += force;
    a.somavel += f[5];
    a.somapulsosrde += f[6];
    a.somapulsosrdd += f[7];
    a.somapulsosrte += f[8];
    a.somapulsosrtd += f[9];
    a.nmostras += 1;
    a.somacol1 += f[0];
    a.somacomb += f[4];
    a.somapot += power;
    if (run != m_previousRun)
        m_result.runList.push_back(static_cast<qint16>(run));
    a.ultimacol1 = f[0];
    m_previousRun = run;
    if (a.forcamax < force)
        a.forcamax = force;
    if (a.velmax < speed)
        a.velmax = speed;
    if (a.potmax < power)
        a.potmax = power;
    if (a.nmostras == 1) {
        a.velmin = speed;
        a.forcamin = force;
        a.potmin = power;
    } else {
        if (a.forcamin > force)
            a.forcamin = force;
        if (a.velmin > speed)
            a.velmin = speed;
        if (a.potmin > power)
            a.potmin = power;
    }
    ++m_result.records;
}

ImportResult DatalogReader::readBytes(std::string_view data)
{
    DatalogReader reader;
    reader.feed(data.data(), data.size());
    return reader.finish();
}

ImportResult DatalogReader::readFile(const QString &path, const Progress &progress)
{
    ImportResult failed;
    failed.ok = false;
    const QFileInfo info(path);
    if (info.isDir()) {
        failed.error = QStringLiteral("Não foi possível ler %1: é uma pasta, não um arquivo.")
                           .arg(QFileInfo(path).fileName());
        return failed;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        failed.error = QStringLiteral("Não foi possível abrir o arquivo %1: %2.")
                           .arg(info.fileName(), file.errorString());
        return failed;
    }
    const qint64 total = file.size();
    constexpr qint64 kBlock = 1 << 20;
    std::vector<char> buffer(static_cast<size_t>(kBlock));
    DatalogReader reader;
    qint64 done = 0;
    for (;;) {
        const qint64 got = file.read(buffer.data(), kBlock);
        if (got < 0) {
            failed.error = QStringLiteral("Erro ao ler o arquivo %1: %2.")
                               .arg(info.fileName(), file.errorString());
            return failed;
        }
        if (got == 0)
            break;
        reader.feed(buffer.data(), static_cast<size_t>(got));
        done += got;
        if (progress && !progress(done, total, reader.m_result.records)) {
            ImportResult cancelled;
            cancelled.ok = false;
            cancelled.cancelled = true;
            cancelled.error = QStringLiteral("Importação cancelada.");
            return cancelled;
        }
    }
    return reader.finish();
}
