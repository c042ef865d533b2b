#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the package of the same sources again in another folder (another name, another depth)
# and compares it byte for byte with the package of the build under test: no path of the
# machine may reach the binaries, their build IDs or the package.
# Usage: deb-reproducible.sh SOURCE BUILD SOURCE_DATE_EPOCH. Exit 77: cannot be tried here.
set -euo pipefail
source=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
epoch=$3
rel=$(realpath --relative-to="$source" "$build")
case "$rel" in
..*)
    echo "the build folder is not inside the sources; nothing to compare against"
    exit 77
    ;;
esac
command -v git >/dev/null && git -C "$source" rev-parse --git-dir >/dev/null 2>&1 || {
    echo "not a git checkout"
    exit 77
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The files of the checkout as they stand (tracked and new, not ignored), elsewhere.
copy=$work/outra/pasta/tarvek-copia
mkdir -p "$copy"
git -C "$source" ls-files -z -c -o --exclude-standard |
    (cd "$source" && xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh) |
    tar -C "$source" --null -T - -cf - | tar -C "$copy" -xf -

generator=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$build/CMakeCache.txt")
buildtype=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
SOURCE_DATE_EPOCH=$epoch cmake -S "$copy" -B "$copy/$rel" -G "$generator" \
    -DCMAKE_BUILD_TYPE="$buildtype" -DTARVEK_BUILD_TESTS=OFF -DTARVEK_BUILD_BENCH=OFF \
    >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }
cmake --build "$copy/$rel" -j"$(nproc)" >"$work/build.log" 2>&1 || { tail -n 40 "$work/build.log"; exit 1; }

for tree in "$build" "$copy/$rel"; do
    out=$work/deb-$(basename "$tree")-$RANDOM
    SOURCE_DATE_EPOCH=$epoch cpack --config "$tree/CPackConfig.cmake" -G DEB -B "$out" \
        >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
    debs+=("$(ls "$out"/*.deb)")
done
if cmp -s "${debs[0]}" "${debs[1]}"; then
    echo "the same package from $source and $copy"
    exit 0
fi
echo "the package differs when built in another folder:"
for deb in "${debs[@]}"; do
    dir=${deb%.deb}.x
    dpkg -x "$deb" "$dir"
done
diff -r "${debs[0]%.deb}.x" "${debs[1]%.deb}.x" || true
for program in tarvek tarvek-batch; do
    cmp -s "${debs[0]%.deb}.x/usr/bin/$program" "${debs[1]%.deb}.x/usr/bin/$program" ||
        diff <(strings -a "${debs[0]%.deb}.x/usr/bin/$program") \
            <(strings -a "${debs[1]%.deb}.x/usr/bin/$program") | head -n 20
done
exit 1
