#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times the subcommands that look run names up and take entries out of the run list, on a
# file whose run list has 10^5 entries: each must stay linear in the number of entries.
#
#   bench/run-list-bench.sh [BUILD_DIR] [OTHER_TARVEK_BATCH]
# With a second tarvek-batch (an older build), its figures are given beside ours. One
# argument holds at most 128 KiB on Linux, so --ensaios names up to 25000 runs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${1:-$root/build}
other=${2:-}
batch=$build/bin/tarvek-batch
[ -x "$batch" ] || { echo "no $batch: build first" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 1; }
tmp=$(mktemp -d "${TMPDIR:-/tmp}/tarvek-listbench.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

# ENTRIES run-list entries of two records each, runs 1..4999 in turn.
make_file() {
    awk -v n="$1" 'BEGIN { for (k = 0; k < n; ++k) { r = k % 4999 + 1
        printf "1,0.2,1,%d,2,1.%d,60,61,62,63,%d\n1,0.2,1,%d,2,1.%d,60,61,62,63,%d\n",
            100 + k % 7, k % 9, r, 101 + k % 5, k % 8, r } }' > "$2"
}
# NAMES --ensaios names, runs 4999 down to 1 in turn: every analysis takes an entry far
# from the list's start.
names() {
    awk -v n="$1" 'BEGIN { for (k = 0; k < n; ++k) printf "%s%d", (k ? "," : ""), 4999 - k % 4999 }'
}

P="--perimetrord 3,2 --perimetrort 4,1 --comprimento 50 --largura 3 --eficiencia 80 --frequencia 5"
make_file 100000 "$tmp/lista-100000.dat"
make_file 32767 "$tmp/lista-32767.dat"
names 25000 > "$tmp/names"
# Short names, so that 40000 of them fit one argument.
awk 'BEGIN { for (k = 0; k < 40000; ++k) printf "%s%d", (k ? "," : ""), k % 9 + 1 }' > "$tmp/names-40000"
cat "$tmp"/*.dat > /dev/null

# row LABEL COMMAND...: median of 3 wall-clock seconds and the largest peak RSS.
row() {
    local label=$1 prog
    shift
    local line="| $label"
    for prog in "$batch" ${other:+"$other"}; do
        local times=() rss=0 i r
        for i in 1 2 3; do
            /usr/bin/time -f '%e %M' -o "$tmp/time" "$prog" "$@" > /dev/null 2> /dev/null || true
            read -r t r < <(tail -n 1 "$tmp/time")
            times+=("$t")
            [ "$r" -gt "$rss" ] && rss=$r
        done
        line+=" | $(printf '%s\n' "${times[@]}" | sort -g | sed -n 2p) | $(awk -v k="$rss" 'BEGIN { printf "%.1f", k / 1024 }')"
    done
    echo "$line |"
}

echo "machine: $(nproc) cores, $(uname -sr); load average: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
if [ -n "$other" ]; then
    echo "| command | time (s) | peak RSS (MiB) | other build: time (s) | peak RSS (MiB) |"
    echo "|---|---|---|---|---|"
else
    echo "| command | time (s) | peak RSS (MiB) |"
    echo "|---|---|---|"
fi
# shellcheck disable=SC2086
{
row "importar, 10^5 list entries" importar "$tmp/lista-100000.dat"
row "analisar, 25000 of 10^5 entries named" analisar "$tmp/lista-100000.dat" $P --ensaios "$(cat "$tmp/names")"
row "analisar, all 32767 entries" analisar "$tmp/lista-32767.dat" $P
row "analisar, 40000 names (refused)" analisar "$tmp/lista-100000.dat" $P --ensaios "$(cat "$tmp/names-40000")"
row "relatorio, 25000 names, 10^5 entries" relatorio "$tmp/lista-100000.dat" $P --ensaios "$(cat "$tmp/names")" --data-hora 2026-12-06T21:05:09
row "grafico, 25000 names, 10^5 entries" grafico "$tmp/lista-100000.dat" $P --ensaios "$(cat "$tmp/names")" --tipo 2 --pasta "$tmp/g"
}
