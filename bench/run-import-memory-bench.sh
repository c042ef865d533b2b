#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Import memory and speed against an older tarvek-batch, on gendatalog files:
#   - peak RSS and time of `importar --threads N` for N = 1, 2, 15, 30, 64, and the same
#     bytes out for every thread count;
#   - all-core time, both programs run in turn ROUNDS times (median);
#   - the window's import (bench_importjob: ImportJob with its fingerprint) against
#     `tarvek-batch importar` of the same file, in turn (median), and the job as it was before
#     (the import beside a SHA-256 of the file);
#   - `sinais` of one run of 10^5, 10^6 and 10^7 records (bench_signals make) to --saida:
#     peak RSS, time and the same bytes.
#
#   bench/run-import-memory-bench.sh BUILD_DIR OLD_TARVEK_BATCH
#   BENCH_RECORDS="10000000 100000000"   import file sizes (default 10^7)
#   BENCH_ROUNDS=11                      rounds of the timings in turn
#   BENCH_SIGNALS="100000 1000000 10000000"  sinais run lengths ("" to leave out)
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
old=${2:?older tarvek-batch}
records_list=${BENCH_RECORDS:-10000000}
rounds=${BENCH_ROUNDS:-11}
signals_list=${BENCH_SIGNALS-"100000 1000000 10000000"}
cmake --build "$build" --target tarvek-batch gendatalog bench_importjob bench_signals >/dev/null
new=$build/bin/tarvek-batch
tmp=$(mktemp -d "${TMPDIR:-/tmp}/tarvek-membench.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# peak PROGRAM ARGS...: sets rss (MiB) and secs of one run, output to $tmp/out.
peak() {
    /usr/bin/time -f '%M %e' -o "$tmp/time" "$@" >"$tmp/out" 2>/dev/null
    read -r kb secs <"$tmp/time"
    rss=$(awk -v k="$kb" 'BEGIN { printf "%.1f", k / 1024 }')
}
now() { date +%s.%N; }

echo "machine: $(nproc) cores, $(uname -sr); load average: $(cut -d' ' -f1-3 /proc/loadavg)"
for records in $records_list; do
    file=$tmp/ensaio-$records.dat
    "$build/bin/gendatalog" "$file" "$records" >/dev/null
    cat "$file" >/dev/null
    echo
    echo "### importar, $records records ($(stat -c %s "$file") bytes)"
    echo
    echo "| --threads | old peak RSS (MiB) | old time (s) | new peak RSS (MiB) | new time (s) |"
    echo "|---|---|---|---|---|"
    sums=""
    for t in 1 2 15 30 64; do
        peak "$old" importar --threads $t "$file"
        o_rss=$rss o_s=$secs
        peak "$new" importar --threads $t "$file"
        sums+="$(md5sum <"$tmp/out" | cut -d' ' -f1) "
        echo "| $t | $o_rss | $o_s | $rss | $secs |"
    done
    for t in 3 7 16; do
        "$new" importar --threads $t "$file" 2>/dev/null | md5sum | cut -d' ' -f1 >>"$tmp/sums"
    done
    distinct=$( (printf '%s\n' $sums; cat "$tmp/sums") | sort -u | wc -l)
    rm -f "$tmp/sums"
    echo
    echo "output of --threads 1, 2, 3, 7, 15, 16, 30, 64: $distinct distinct md5 sum(s) ($(echo $sums | cut -d' ' -f1))"

    : >"$tmp/t-old"
    : >"$tmp/t-new"
    : >"$tmp/t-job"
    : >"$tmp/t-job-sha"
    for _ in $(seq "$rounds"); do
        a=$(now); "$old" importar "$file" >/dev/null 2>&1; b=$(now)
        echo "$b - $a" | bc >>"$tmp/t-old"
        a=$(now); "$new" importar "$file" >/dev/null 2>&1; b=$(now)
        echo "$b - $a" | bc >>"$tmp/t-new"
        "$build/bin/bench_importjob" "$file" 1 >>"$tmp/t-job"
        "$build/bin/bench_importjob" "$file" 1 --sha256 >>"$tmp/t-job-sha"
    done
    echo
    echo "all cores, $rounds rounds in turn (median s): old importar $(median <"$tmp/t-old"), new importar $(median <"$tmp/t-new"), window ImportJob $(median <"$tmp/t-job"), ImportJob as before (SHA-256) $(median <"$tmp/t-job-sha")"
    rm -f "$file"
done

[ -z "$signals_list" ] && exit 0
echo
echo "### sinais --ensaio 1 --saida, one run"
echo
echo "| records | old peak RSS (MiB) | old time (s) | new peak RSS (MiB) | new time (s) | same bytes |"
echo "|---|---|---|---|---|---|"
for records in $signals_list; do
    file=$tmp/um-ensaio-$records.dat
    "$build/bin/bench_signals" make "$file" "$records" >/dev/null
    cat "$file" >/dev/null
    peak "$old" sinais "$file" --ensaio 1 --saida "$tmp/old.csv"
    o_rss=$rss o_s=$secs
    peak "$new" sinais "$file" --ensaio 1 --saida "$tmp/new.csv"
    same=no
    cmp -s "$tmp/old.csv" "$tmp/new.csv" && same=yes
    echo "| $records | $o_rss | $o_s | $rss | $secs | $same |"
    peak "$new" sinais "$file" --ensaio 1
    echo "  (to standard output: $rss MiB, $secs s)" >&2
    rm -f "$file" "$tmp/old.csv" "$tmp/new.csv"
done
