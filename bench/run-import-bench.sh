#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times `tarvek-batch importar` on synthetic datalogger files against the floor
# (cat, wc -l) and the tools a user would otherwise reach for (mawk, gawk, pandas,
# DuckDB), after checking that each peer's per-run sums match ours.
#
#   bench/run-import-bench.sh [BUILD_DIR]      (default: build-datalog beside this folder)
#   BENCH_RECORDS="1000000 10000000"           record counts to generate
#   BENCH_SKIP="gawk pandas"                   tools to leave out
#   DUCKDB_NODE_MODULES=DIR                    a node_modules holding @duckdb/node-api
#                                              (otherwise installed into a temporary folder)
# The files go to a temporary folder, never into the repository. Needs /usr/bin/time.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${1:-$root/build-datalog}
records_list=${BENCH_RECORDS:-"1000000 10000000"}
skip=" ${BENCH_SKIP:-} "
python=/usr/bin/python3

cmake --build "$build" --target tarvek-batch gendatalog > /dev/null 2>&1 ||
    { echo "cannot build tarvek-batch and gendatalog in $build" >&2; exit 1; }
batch=$build/bin/tarvek-batch
gen=$build/bin/gendatalog
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 1; }

tmp=$(mktemp -d "${TMPDIR:-/tmp}/tarvek-bench.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

wanted() { [[ "$skip" != *" $1 "* ]] && command -v "$2" > /dev/null; }

duck=""
if [[ "$skip" != *" duckdb "* ]] && command -v node > /dev/null; then
    if [ -n "${DUCKDB_NODE_MODULES:-}" ]; then
        duck=$DUCKDB_NODE_MODULES
    elif (cd "$tmp" && npm install --silent --no-audit --no-fund @duckdb/node-api > /dev/null 2>&1); then
        duck=$tmp/node_modules
    else
        echo "note: DuckDB left out: npm install @duckdb/node-api failed" >&2
    fi
fi
have_pandas=0
if [[ "$skip" != *" pandas "* ]] && $python -c 'import pandas' 2> /dev/null; then
    have_pandas=1
else
    echo "note: pandas left out (apt-get install python3-pandas)" >&2
fi

# measure NAME OUTPUT COMMAND...: three runs; sets t (median seconds) and rss (KiB, max).
measure() {
    local name=$1 out=$2
    shift 2
    local times=() i t0 t1 r
    rss=0
    for i in 1 2 3; do
        t0=$EPOCHREALTIME
        if ! /usr/bin/time -f %M -o "$tmp/rss" "$@" > "$out" 2> "$tmp/stderr"; then
            echo "$name failed:" >&2
            cat "$tmp/stderr" >&2
            exit 1
        fi
        t1=$EPOCHREALTIME
        times+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f", b - a }')")
        r=$(tail -n 1 "$tmp/rss")
        [ "$r" -gt "$rss" ] && rss=$r
    done
    t=$(printf '%s\n' "${times[@]}" | sort -g | sed -n 2p)
}

row() { # NAME
    awk -v name="$1" -v t="$t" -v rss="$rss" -v bytes="$bytes" -v recs="$records" \
        -v mawk="${mawk_t:-0}" -v wc="${wc_t:-0}" 'BEGIN {
        m = ""; w = ""
        if (mawk > 0) m = sprintf("%.1f", mawk / t)
        if (wc > 0) w = sprintf("%.2f", t / wc)
        printf "| %s | %.3f | %.0f | %.2f | %.1f | %s | %s |\n", name, t, bytes / 1e6 / t,
            recs / 1e6 / t, rss / 1024, m, w
    }'
}

check() { # NAME PEER_CSV
    if $python "$here/compare-sums.py" "$tmp/ours.csv" "$2"; then
        echo "$1: per-run sums match" >&2
    else
        echo "$1: per-run sums DIFFER from tarvek-batch" >&2
        exit 1
    fi
}

echo "machine: $(nproc) cores ($(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')), $(uname -sr)"
echo "tarvek-batch: $batch (default threads: one per core, up to 16)"
for records in $records_list; do
    file=$tmp/ensaio-$records.dat
    "$gen" "$file" "$records"
    bytes=$(stat -c %s "$file")
    cat "$file" > /dev/null # warm: every tool reads from the page cache

    # Every peer must give our per-run figures before it is timed.
    "$batch" importar "$file" > "$tmp/ours.csv" 2> /dev/null
    "$batch" importar --lista "$file" > "$tmp/ours.list" 2> /dev/null
    "$batch" importar --threads 1 "$file" > "$tmp/ours1.csv" 2> /dev/null
    check "tarvek-batch --threads 1" "$tmp/ours1.csv"
    for awk in mawk gawk; do
        if wanted "$awk" "$awk"; then
            "$awk" -v lista="$tmp/$awk.list" -f "$here/reduce.awk" "$file" > "$tmp/$awk.csv"
            sed -i '1i ensaio,nmostras,somacol1,ultimacol1,somaforca,somacomb,somavel,somapulsosrde,somapulsosrdd,somapulsosrte,somapulsosrtd,somapot,forcamin,forcamax,velmin,velmax,potmin,potmax' "$tmp/$awk.csv"
            check "$awk" "$tmp/$awk.csv"
            cmp -s "$tmp/ours.list" "$tmp/$awk.list" || { echo "$awk: run list differs" >&2; exit 1; }
        fi
    done
    if [ $have_pandas = 1 ]; then
        $python "$here/reduce-pandas.py" "$file" "$tmp/pandas.list" > "$tmp/pandas.csv"
        check pandas "$tmp/pandas.csv"
        cmp -s "$tmp/ours.list" "$tmp/pandas.list" || { echo "pandas: run list differs" >&2; exit 1; }
    fi
    if [ -n "$duck" ]; then
        NODE_PATH=$duck node "$here/reduce-duckdb.js" "$file" > "$tmp/duckdb.csv"
        check duckdb "$tmp/duckdb.csv"
    fi

    echo
    echo "### $records records, $(awk -v b="$bytes" 'BEGIN { printf "%.0f", b / 1e6 }') MB"
    echo
    echo "| tool | time (s, median of 3) | MB/s | Mrecords/s | peak RSS (MiB) | × faster than mawk | × wc -l time |"
    echo "|---|---|---|---|---|---|---|"
    mawk_t=0 wc_t=0
    measure cat /dev/null cat "$file"
    row "cat > /dev/null"
    measure wc /dev/null wc -l "$file"
    wc_t=$t
    row "wc -l"
    if wanted mawk mawk; then
        measure mawk "$tmp/x.csv" mawk -f "$here/reduce.awk" "$file"
        mawk_t=$t
        row "mawk"
    fi
    measure ours "$tmp/x.csv" "$batch" importar "$file"
    row "tarvek-batch importar ($(nproc) cores)"
    measure ours1 "$tmp/x.csv" taskset -c 0 "$batch" importar --threads 1 "$file"
    row "tarvek-batch importar --threads 1, one core"
    if wanted gawk gawk; then
        measure gawk "$tmp/x.csv" gawk -f "$here/reduce.awk" "$file"
        row "gawk"
    fi
    if [ $have_pandas = 1 ]; then
        measure pandas "$tmp/x.csv" $python "$here/reduce-pandas.py" "$file" "$tmp/x.list"
        row "pandas groupby"
    fi
    if [ -n "$duck" ]; then
        measure duckdb "$tmp/x.csv" env NODE_PATH="$duck" node "$here/reduce-duckdb.js" "$file"
        row "DuckDB (node, all cores; no run list)"
    fi
    rm -f "$file"
done

# Memory must not follow the length of a line: one line of 200 MB among records.
long=$tmp/linha-longa.dat
"$gen" "$long" 1000
head -c 200000000 /dev/zero | tr '\0' '7' >> "$long"
printf '\n' >> "$long"
"$gen" "$tmp/tail.dat" 1000 7 && cat "$tmp/tail.dat" >> "$long"
cat "$long" > /dev/null
records=2000
bytes=$(stat -c %s "$long")
mawk_t=0 wc_t=0
echo
echo "### a 200 MB line among 2000 records"
echo
echo "| tool | time (s, median of 3) | MB/s | Mrecords/s | peak RSS (MiB) | | |"
echo "|---|---|---|---|---|---|---|"
measure ours "$tmp/x.csv" "$batch" importar "$long"
row "tarvek-batch importar"
measure ours1 "$tmp/x.csv" "$batch" importar --threads 1 "$long"
row "tarvek-batch importar --threads 1"
