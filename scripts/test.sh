#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs every test: the include rule, the format
# check, the normal build, a bounded fuzzing run and the sanitizer build. Needs no display.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup-deps.sh" --test
export QT_QPA_PLATFORM=offscreen
unset DISPLAY WAYLAND_DISPLAY
# Each step's heading gives the seconds gone so far, which shows where the time goes.
step() { echo "== $* (at ${SECONDS} s)"; }

step "include rule"
bash "$here/scripts/check-includes.sh"
step "formatting"
bash "$here/scripts/check-format.sh"
step "build"
bash "$here/scripts/build.sh" "$here/build"
step "tests"
ctest --test-dir "$here/build" --output-on-failure -j"$(nproc)"

step "fuzzing (every target of tests/fuzz)"
# Nothing else runs meanwhile: one target on each core, each for its whole time.
TARVEK_FUZZ_BUILD="$here/build-fuzz" FUZZ_TARGETS_AT_ONCE="$(nproc)" \
    bash "$here/tests/fuzz/run-fuzz.sh" "${TARVEK_FUZZ_SECONDS:-20}" 2>&1 | tail -n 40

step "sanitizer build (address, undefined)"
# The benchmarks are left out here: they are timed in the normal build, never tested. -O1
# halves the time the reader's split tests take under the sanitizers, and finds the same. Line
# tables are all the sanitizers' reports need (file and line of each frame), and cost less to
# compile and link than the whole debug information.
bash "$here/scripts/build.sh" "$here/build-asan" -DCMAKE_BUILD_TYPE=Debug -DTARVEK_SANITIZE=ON \
    -DCMAKE_CXX_COMPILER=clang++ -DTARVEK_BUILD_BENCH=OFF \
    "-DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only -O1"
step "tests under sanitizers"
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$here/build-asan" --output-on-failure -j"$(nproc)"
step "all passed"
