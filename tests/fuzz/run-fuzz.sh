#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each for a bounded time.
#   tests/fuzz/run-fuzz.sh [seconds [target ...]]   (default 60 seconds, every target)
# The targets, their sources, dictionaries and seed folders are declared in
# tests/fuzz/CMakeLists.txt (tarvek_add_fuzzer); this script only builds and runs them.
# FUZZ_JOBS=N runs N fuzzing processes side by side (libFuzzer's -fork).
# FUZZ_TARGETS_AT_ONCE=N runs up to N targets side by side, each for the whole time (give it no
# more than the cores that are free, or each target gets less than its time of a core).
# Findings land in $BUILD/artifacts; make each a fixture in tests/data/<folder>.
set -eu
seconds=${1:-60}
[ $# -gt 0 ] && shift
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${TARVEK_FUZZ_BUILD:-$root/build-fuzz}

log=$build/configure.log
mkdir -p "$build"
if ! cmake -S "$root" -B "$build" -DTARVEK_FUZZ=ON -DTARVEK_BUILD_TESTS=OFF \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-O1 -DCMAKE_CXX_COMPILER=clang++ >"$log" 2>&1; then
    cat "$log" >&2
    echo "run-fuzz.sh: configuring $build failed (above)" >&2
    exit 1
fi
cmake --build "$build" --target fuzzers -j"$(nproc)"

targets=${*:-$(cat "$build/fuzz/fuzzers.txt")}
jobs=${FUZZ_JOBS:-1}
at_once=${FUZZ_TARGETS_AT_ONCE:-1}
fuzz() {
    target=$1
    # The target's dictionary and seed folders, one argument a line; new inputs go to corpus/.
    set --
    while IFS= read -r arg; do set -- "$@" "$arg"; done <"$build/fuzz/$target.args"
    [ "$jobs" -gt 1 ] && set -- -fork="$jobs" -ignore_crashes=1 "$@"
    (cd "$build" && "./fuzz/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
        -max_len=8192 -artifact_prefix="$build/artifacts/$target-" -print_final_stats=1 \
        "corpus/$target" "$@")
}
for target in $targets; do
    if [ ! -f "$build/fuzz/$target.args" ]; then
        echo "run-fuzz.sh: no fuzz target $target (see tests/fuzz/CMakeLists.txt)" >&2
        exit 2
    fi
    mkdir -p "$build/corpus/$target" "$build/artifacts"
done
if [ "$at_once" -le 1 ]; then
    for target in $targets; do
        echo "== $target, $seconds s"
        fuzz "$target"
    done
    exit 0
fi
# Side by side: each target's output in its own log, shown whole when its batch is done; a
# target that fails fails the run, once the others of its batch have finished.
status=0
set -- $targets
while [ $# -gt 0 ]; do
    batch=
    while [ $# -gt 0 ] && [ "$(echo $batch | wc -w)" -lt "$at_once" ]; do
        target=$1
        (
            rc=0
            fuzz "$target" >"$build/$target.log" 2>&1 || rc=$?
            echo "$rc" >"$build/$target.rc"
        ) &
        batch="$batch $target"
        shift
    done
    wait
    for target in $batch; do
        echo "== $target, $seconds s"
        cat "$build/$target.log"
        rc=$(cat "$build/$target.rc")
        [ "$rc" -eq 0 ] || { echo "run-fuzz.sh: $target failed (exit $rc)" >&2; status=1; }
    done
done
exit "$status"
