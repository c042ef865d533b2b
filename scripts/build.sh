#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds TARVEK into build/ (or the folder given); the arguments after the
# folder go to the configure step, those after --target name what to build (default: all). A new folder gets Ninja where there is one (unless -G is
# given); an existing folder keeps the generator and build type it was made with (CMake
# refuses to switch generators).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
shift || true
configure=()
targets=()
while [ $# -gt 0 ]; do
    if [ "$1" = --target ]; then
        shift
        targets=("$@")
        break
    fi
    configure+=("$1")
    shift
done
set -- "${configure[@]}"
new=()
if [ ! -f "$build/CMakeCache.txt" ]; then
    new=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
    if command -v ninja >/dev/null && [[ " $* " != *" -G"* ]]; then
        new+=(-G Ninja)
    fi
fi
# Quiet when it works; the whole configure output when it does not.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! cmake -S "$here" -B "$build" "${new[@]}" "$@" >"$log" 2>&1; then
    cat "$log" >&2
    echo "build.sh: configuring $build failed (above)" >&2
    exit 1
fi
if [ ${#targets[@]} -gt 0 ]; then
    cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"
else
    cmake --build "$build" -j"$(nproc)"
fi
