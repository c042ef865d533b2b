// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the datalogger reader. Checks, for any input, that the reader
// neither crashes nor misbehaves, that one pass gives exactly what a plain line-by-line
// reference reduction gives, and that the split reduction on several threads agrees (to
// the bit with one pass over the same pieces).
//
// A byte 0x01 followed by a byte c stands for 30000 copies of c, so that small inputs
// reach lines past the length limit.

#include "datalogger/datalogreader.h"
#include "model/testtable.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace tarvek;

namespace
{

struct Reference {
    std::vector<RunAccumulators> runs = std::vector<RunAccumulators>(TestTable::kRunCount);
    std::vector<double> magnitude = std::vector<double>(TestTable::kRunCount); // sum of |terms|
    std::vector<int> runList;
    long long records = 0;
    long long skipped = 0;
    std::vector<long long> skippedNumbers;
    long long outOfRange = 0;
};

bool blank(char c)
{
    return c == ' ' || c == '\t';
}

bool digit(char c)
{
    return c >= '0' && c <= '9';
}

// [+-]? (digits [. digits*] | . digits) ([eE] [+-]? digits)?
bool wellFormed(const std::string &s)
{
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    size_t mantissa = 0;
    while (i < s.size() && digit(s[i]))
        ++i, ++mantissa;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && digit(s[i]))
            ++i, ++mantissa;
    }
    if (mantissa == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        size_t exponent = 0;
        while (i < s.size() && digit(s[i]))
            ++i, ++exponent;
        if (exponent == 0)
            return false;
    }
    return i == s.size();
}

bool number(std::string s, double &value)
{
    while (!s.empty() && blank(s.front()))
        s.erase(0, 1);
    while (!s.empty() && blank(s.back()))
        s.pop_back();
    if (!wellFormed(s))
        return false;
    errno = 0;
    value = std::strtod(s.c_str(), nullptr);
    // Beyond the double range either way is no measurement; a subnormal still is one.
    return !(errno == ERANGE && (value == 0 || std::isinf(value)));
}

void skip(Reference &ref, long long line)
{
    ++ref.skipped;
    if (ref.skippedNumbers.size() < size_t(ImportResult::kSkippedLinesKept))
        ref.skippedNumbers.push_back(line);
}

void reduceLine(Reference &ref, std::string line, long long number_, int &previous)
{
    if (line.size() > DatalogReader::kMaxLineLength)
        return skip(ref, number_);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    std::vector<std::string> fields(1);
    for (char c : line) {
        if (c == ',')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    if (fields.size() != 11)
        return skip(ref, number_);
    double f[11];
    for (int k = 0; k < 11; ++k) {
        if (!number(fields[size_t(k)], f[k]))
            return skip(ref, number_);
    }
    const double speed = 3.6 * f[5];
    const double power = f[3] * (3.6 * f[5]) / 366.97;
    if (f[10] != std::floor(f[10]) || !std::isfinite(speed) || !std::isfinite(power))
        return skip(ref, number_);
    if (f[10] < 0 || f[10] > 4999) {
        ++ref.outOfRange;
        return;
    }
    const int r = int(f[10]);
    RunAccumulators &a = ref.runs[size_t(r)];
    a.somaforca += f[3];
    a.somavel += f[5];
    a.somapulsosrde += f[6];
    a.somapulsosrdd += f[7];
    a.somapulsosrte += f[8];
    a.somapulsosrtd += f[9];
    a.nmostras += 1;
    a.somacol1 += f[0];
    a.somacomb += f[4];
    a.somapot += power;
    double &m = ref.magnitude[size_t(r)];
    for (double v : {f[0], f[3], f[4], f[5], f[6], f[7], f[8], f[9], power})
        m = std::max(m, std::fabs(v));
    if (r != previous)
        ref.runList.push_back(r);
    previous = r;
    a.ultimacol1 = f[0];
    if (a.nmostras == 1) {
        a.forcamin = f[3];
        a.velmin = speed;
        a.potmin = power;
    }
    a.forcamin = std::min(a.forcamin, f[3]);
    a.velmin = std::min(a.velmin, speed);
    a.potmin = std::min(a.potmin, power);
    a.forcamax = std::max(a.forcamax, f[3]);
    a.velmax = std::max(a.velmax, speed);
    a.potmax = std::max(a.potmax, power);
    ++ref.records;
}

Reference reduce(const std::string &input)
{
    Reference ref;
    std::string text = input.compare(0, 3, "\xEF\xBB\xBF") == 0 ? input.substr(3) : input;
    int previous = 0;
    long long line = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos)
            nl = text.size();
        reduceLine(ref, text.substr(start, nl - start), ++line, previous);
        start = nl + 1;
    }
    return ref;
}

[[noreturn]] void fail(const char *what, int run = -1)
{
    std::fprintf(stderr, "MISMATCH: %s (run %d)\n", what, run);
    std::abort();
}

bool same(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

// `exact` when the sums were added in the same order; otherwise within rounding.
void compareRuns(const std::vector<RunAccumulators> &expected,
                 const std::vector<RunAccumulators> &actual, const std::vector<double> &magnitude,
                 bool exact)
{
    if (actual.size() != expected.size())
        fail("table size");
    for (size_t r = 0; r < expected.size(); ++r) {
        const RunAccumulators &e = expected[r];
        const RunAccumulators &a = actual[r];
        if (e.nmostras == 0 && a.nmostras == 0) {
            static const RunAccumulators untouched;
            if (std::memcmp(&a, &untouched, sizeof a) != 0 ||
                std::memcmp(&e, &untouched, sizeof e) != 0)
                fail("a run without records holds something", int(r));
            continue;
        }
        if (!same(e.nmostras, a.nmostras) || !same(e.ultimacol1, a.ultimacol1) ||
            !same(e.forcamin, a.forcamin) || !same(e.forcamax, a.forcamax) ||
            !same(e.velmin, a.velmin) || !same(e.velmax, a.velmax) || !same(e.potmin, a.potmin) ||
            !same(e.potmax, a.potmax))
            fail("count, latest value or extreme", int(r));
        // Each of two orders of addition is off by at most (n - 1) eps times the sum of
        // the terms' magnitudes, itself at most n times the largest.
        const double bound = 5e-16 * e.nmostras * e.nmostras * magnitude[r];
        for (auto [x, y] : {std::pair{e.somacol1, a.somacol1},
                            {e.somaforca, a.somaforca},
                            {e.somacomb, a.somacomb},
                            {e.somavel, a.somavel},
                            {e.somapulsosrde, a.somapulsosrde},
                            {e.somapulsosrdd, a.somapulsosrdd},
                            {e.somapulsosrte, a.somapulsosrte},
                            {e.somapulsosrtd, a.somapulsosrtd},
                            {e.somapot, a.somapot}}) {
            if (exact ? !same(x, y)
                      : std::isfinite(bound) && std::isfinite(x) && !(std::fabs(x - y) <= bound))
                fail(exact ? "sum differs from the reference" : "split sum out of rounding",
                     int(r));
        }
    }
}

void compareCounts(const ImportResult &expected, const ImportResult &actual)
{
    if (actual.runList != expected.runList)
        fail("run list");
    if (actual.records != expected.records || actual.skippedLines != expected.skippedLines ||
        actual.outOfRange != expected.outOfRange)
        fail("counts");
    if (actual.skippedLineNumbers != expected.skippedLineNumbers)
        fail("skipped line numbers");
}

std::string expand(const uint8_t *data, size_t size)
{
    std::string text;
    int expansions = 0;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0x01 && i + 1 < size && expansions < 8) {
            text.append(30000, char(data[++i]));
            ++expansions;
        } else {
            text += char(data[i]);
        }
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string input = expand(data, size);
    const std::string_view view(input);
    const ImportResult sequential = DatalogReader::readBytes(view);
    if (!sequential.ok)
        fail("not ok");

    const Reference ref = reduce(input);
    if (std::vector<int>(sequential.runList.begin(), sequential.runList.end()) != ref.runList)
        fail("run list differs from the reference");
    if (sequential.records != ref.records || sequential.skippedLines != ref.skipped ||
        sequential.outOfRange != ref.outOfRange)
        fail("counts differ from the reference");
    if (std::vector<long long>(sequential.skippedLineNumbers.begin(),
                               sequential.skippedLineNumbers.end()) != ref.skippedNumbers)
        fail("skipped line numbers differ from the reference");
    compareRuns(ref.runs, sequential.runs, ref.magnitude, true);

    // Split at awkward places, fixed by the input so that a finding replays.
    const qint64 chunk = 1 + (size > 0 ? data[0] % 97 : 0);
    const int threads = 2 + (size > 1 ? data[1] % 3 : 0);
    const ImportResult split = DatalogReader::readBytes(view, {threads, chunk});
    if (!split.ok)
        fail("split not ok");
    compareCounts(sequential, split);
    compareRuns(sequential.runs, split.runs, ref.magnitude, false);
    // One pass with the same pieces sums in the same order: the same bits.
    const ImportResult onePass = DatalogReader::readBytes(view, {1, chunk});
    compareCounts(split, onePass);
    compareRuns(split.runs, onePass.runs, ref.magnitude, true);
    for (size_t r = 0; r < split.runs.size(); ++r) {
        if (std::memcmp(&split.runs[r], &onePass.runs[r], sizeof(RunAccumulators)) != 0)
            fail("split and one pass with the same pieces differ in their bits", int(r));
    }

    // Fed in two parts at a place fixed by the input.
    if (size > 2) {
        const size_t at = (size_t(data[2]) * 257 + size) % (input.size() + 1);
        DatalogReader reader;
        reader.feed(input.data(), at);
        reader.feed(input.data() + at, input.size() - at);
        const ImportResult parts = reader.finish();
        compareCounts(sequential, parts);
        compareRuns(sequential.runs, parts.runs, ref.magnitude, true);
    }
    return 0;
}
