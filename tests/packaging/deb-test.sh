#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a temporary root and runs the
# installed tarvek-batch from there.
set -euo pipefail
build=$1
sample=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/*.deb)
dpkg-deb -I "$deb" | grep -q 'Depends:.*gnuplot-qt' || { echo "no gnuplot-qt dependency"; exit 1; }
dpkg-deb -I "$deb" | grep -q 'Depends:.*fonts-liberation' || { echo "no fonts-liberation dependency"; exit 1; }
dpkg-deb -I "$deb" | grep -q 'Depends:.*libqt6widgets6' || { echo "no Qt runtime dependency"; exit 1; }
dpkg -x "$deb" "$work/root"

for f in usr/bin/tarvek usr/bin/tarvek-batch usr/share/tarvek/TUTORIAL.pdf usr/share/tarvek/TCC.pdf \
    usr/share/applications/tarvek.desktop usr/share/icons/hicolor/scalable/apps/tarvek.svg \
    usr/share/icons/hicolor/48x48/apps/tarvek.png usr/share/man/man1/tarvek-batch.1.gz; do
    [ -s "$work/root/$f" ] || { echo "missing in package: $f"; exit 1; }
done
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$work/root/usr/share/applications/tarvek.desktop"
fi

batch="$work/root/usr/bin/tarvek-batch"
"$batch" --help | grep -q importar
"$batch" importar "$sample" >"$work/out.csv" 2>"$work/err.txt"
head -n 1 "$work/out.csv" | grep -q '^ensaio,nmostras,'
[ "$(wc -l <"$work/out.csv")" -gt 1 ] || { echo "no runs imported"; exit 1; }
grep -q 'registros importados' "$work/err.txt"
echo "package ok: $(basename "$deb")"
