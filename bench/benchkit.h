// SPDX-License-Identifier: GPL-3.0-or-later
// What the session benchmarks share: a synthetic datalogger file of many short runs, the
// timing of repeated steps, and the way out when a step does not do its work.
#pragma once

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace tarvek::bench
{

using Clock = std::chrono::steady_clock;

constexpr int kRecordsPerRun = 20;

// Runs 1..runs-1 in file order, then run 0 (a leading run 0 would give no list entry); force,
// fuel, speed and wheel counts vary with run and record, so that the sums carry all their
// digits and the runs sort differently by every index.
inline std::string manyRuns(int runs)
{
    std::string out;
    out.reserve(static_cast<size_t>(runs) * kRecordsPerRun * 48);
    const auto record = [&out](int run, int i) {
        const int force = 1000 + (run * 7 + i * 13) % 900;
        const int speed = 1200 + (run * 3 + i * 11) % 600; // mm/s
        const int counts = 10 + (run + i) % 5;
        out += "1,0,0,";
        out += std::to_string(force) + ".5,";
        out += "0." + std::to_string(400 + (run + i) % 200) + ',';
        out += std::to_string(speed / 1000) + '.' + std::to_string(speed % 1000 + 1000).substr(1);
        for (int w = 0; w < 4; ++w)
            out += ',' + std::to_string(counts + (w & 1));
        out += ',' + std::to_string(run) + '\n';
    };
    for (int k = 1; k <= runs; ++k)
        for (int i = 0; i < kRecordsPerRun; ++i)
            record(k % runs, i);
    return out;
}

struct Figures {
    double median = 0, fastest = 0, slowest = 0;
};

// `work` (given the repetition's number) is timed; `prepare`, when given, makes its state
// outside the clock first.
inline Figures measure(int repetitions, const std::function<void(int)> &work,
                       const std::function<void()> &prepare = nullptr)
{
    std::vector<double> ms;
    for (int i = 0; i < repetitions; ++i) {
        if (prepare)
            prepare();
        const auto start = Clock::now();
        work(i);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return Figures{ms[ms.size() / 2], ms.front(), ms.back()};
}

// The same, for a step that needs a fresh state each time: `prepare` untimed, then `work`.
inline Figures measure(int repetitions, const std::function<void()> &prepare,
                       const std::function<void()> &work)
{
    return measure(
        repetitions, [&work](int) { work(); }, prepare);
}

// A benchmark whose step did not do its work has nothing to time.
[[noreturn]] inline void fail(const char *what)
{
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, what);
    std::exit(1);
}

} // namespace tarvek::bench
