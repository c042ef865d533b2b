#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The run view on long runs, through the real window on the offscreen platform: the time to
# open a run of 10^6 records and of each zoom step, and the memory of the program before and
# after opening the view on a file of 10^7 records (one run of 10^7 records, and the same
# number of records spread over runs of 500 to 3500 as gendatalog writes them).
#
#   bench/run-signals-bench.sh BUILD_DIR [RUNS]      (RUNS: repetitions, default 3)
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
runs=${2:-3}
cmake --build "$build" --target bench_signals gendatalog >/dev/null
work=$(mktemp -d /tmp/sinais-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

"$build/bin/bench_signals" make "$work/um-ensaio-1e6.dat" 1000000
"$build/bin/bench_signals" make "$work/um-ensaio-1e7.dat" 10000000
"$build/bin/gendatalog" "$work/gendatalog-1e7.dat" 10000000
ls -l "$work"/*.dat
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"

for file in um-ensaio-1e6 um-ensaio-1e7; do
    for _ in $(seq "$runs"); do
        echo "== $file, run 1"
        "$build/bin/bench_signals" open "$work/$file.dat" 1 20 2>/dev/null
    done
done
# A run in the middle of the multi-run file.
echo "== gendatalog-1e7, run 2500"
"$build/bin/bench_signals" open "$work/gendatalog-1e7.dat" 2500 20 2>/dev/null
# The peak of the whole process, as the kernel counts it.
echo "== /usr/bin/time -v, um-ensaio-1e7"
/usr/bin/time -v "$build/bin/bench_signals" open "$work/um-ensaio-1e7.dat" 1 5 2>&1 >/dev/null |
    grep -E 'Maximum resident|Elapsed'
