#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the datalogger reader's fuzz target with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs it for a bounded time.
#   tests/fuzz/run-fuzz.sh [seconds]      (default 60)
# FUZZ_JOBS=N runs N fuzzing processes side by side (libFuzzer's -fork).
# Findings land in $BUILD/artifacts; make each a fixture in tests/data/datalogger.
set -eu
seconds=${1:-60}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${TARVEK_FUZZ_BUILD:-$root/build-fuzz}
mkdir -p "$build/corpus" "$build/artifacts"

# The reader's folder whole, but the step that needs the session.
sources="$here/fuzz_datalogreader.cpp
    $root/src/common/fileerrortext.cpp $root/src/model/runaccumulators.cpp
    $root/src/model/testtable.cpp"
for f in "$root"/src/datalogger/*.cpp; do
    [ "$(basename "$f")" = importcommand.cpp ] || sources="$sources $f"
done
# shellcheck disable=SC2086
clang++ -std=c++17 -g -O1 -fPIC -fno-omit-frame-pointer \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$root/src" $(pkg-config --cflags Qt6Core) \
    $sources $(pkg-config --libs Qt6Core) -pthread \
    -o "$build/fuzz_datalogreader"

# Seeds: the fixtures and the example trial.
cp "$root"/tests/data/datalogger/*.dat "$build/corpus/" 2>/dev/null || true
cp "$root"/examples/*.dat "$build/corpus/" 2>/dev/null || true

cd "$build"
jobs=${FUZZ_JOBS:-1}
fork=""
[ "$jobs" -gt 1 ] && fork="-fork=$jobs -ignore_crashes=1"
# shellcheck disable=SC2086
exec ./fuzz_datalogreader $fork -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
    -max_len=8192 -dict="$here/datalog.dict" -artifact_prefix="$build/artifacts/" \
    -print_final_stats=1 corpus
