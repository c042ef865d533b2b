#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times `tarvek-batch comparar` over every run of a synthetic datalogger file: 4999 runs
# (gendatalog's every run number), 50 treatments from a generated design CSV, every index of
# the results panel, the means, the analysis of variance and the assumption tests written.
# Timed from the datalogger file (import and analysis included) and from a saved session of
# the same analyses (the comparison alone, the session read).
#
#   bench/run-compare-bench.sh [BUILD_DIR]     (default: build-bench beside this folder)
#   BENCH_RECORDS=10200000                     records to generate (2000 a run on average;
#                                              enough for every run number)
# The files go to a temporary folder, never into the repository.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${1:-$root/build-bench}
records=${BENCH_RECORDS:-10200000}

cmake --build "$build" --target tarvek-batch gendatalog > /dev/null 2>&1 ||
    { echo "cannot build tarvek-batch and gendatalog in $build" >&2; exit 1; }
batch=$build/bin/tarvek-batch
gen=$build/bin/gendatalog

tmp=$(mktemp -d "${TMPDIR:-/tmp}/tarvek-compare-bench.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

"$gen" "$tmp/d.dat" "$records"
params=(--perimetrord 3,2 --perimetrort 4,1 --comprimento 50 --largura 3 --eficiencia 80
        --frequencia 5)
# Every run the file lists, each in one of 50 treatments.
"$batch" importar "$tmp/d.dat" --lista 2> /dev/null | sort -nu |
    awk 'BEGIN { print "ensaio,tratamento" } { printf "%d,T%02d\n", $1, $1 % 50 + 1 }' \
        > "$tmp/design.csv"
runs=$(($(wc -l < "$tmp/design.csv") - 1))
"$batch" analisar "$tmp/d.dat" "${params[@]}" --gravar-sessao "$tmp/s.tarvek" \
    > /dev/null 2> /dev/null

# median SECONDS...: the middle of an odd count.
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# measure NAME COMMAND...: five runs; the median and the range, in seconds.
measure() {
    local name=$1
    shift
    local times=() i t0 t1
    for i in 1 2 3 4 5; do
        t0=$EPOCHREALTIME
        if ! "$@" > "$tmp/medias.csv" 2> "$tmp/stderr"; then
            echo "$name failed:" >&2
            cat "$tmp/stderr" >&2
            exit 1
        fi
        t1=$EPOCHREALTIME
        times+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }')")
    done
    printf '%-28s median %s s (%s–%s)\n' "$name" "$(median "${times[@]}")" \
        "$(printf '%s\n' "${times[@]}" | sort -n | head -1)" \
        "$(printf '%s\n' "${times[@]}" | sort -n | tail -1)"
}

echo "$records records, $runs runs, 50 treatments, $(($(wc -l < "$tmp/design.csv") - 1)) designed"
outputs=(--anova "$tmp/anova.csv" --pressupostos "$tmp/pressupostos.csv")
measure "from the session" "$batch" comparar --sessao "$tmp/s.tarvek" \
    --delineamento "$tmp/design.csv" "${outputs[@]}"
echo "  $(($(wc -l < "$tmp/medias.csv") - 1)) means, $(($(wc -l < "$tmp/anova.csv") - 1)) ANOVA rows"
measure "from the datalogger file" "$batch" comparar "$tmp/d.dat" "${params[@]}" \
    --delineamento "$tmp/design.csv" "${outputs[@]}"
measure "analisar alone (the floor)" "$batch" analisar "$tmp/d.dat" "${params[@]}"
