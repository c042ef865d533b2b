#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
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
# Read the control data once: grep -q in a pipe under pipefail would kill dpkg-deb early.
depends=$(dpkg-deb -f "$deb" Depends)
for needed in gnuplot-qt fonts-liberation libqt6widgets6 libqt6svg6; do
    case ", $depends," in
    *", $needed"[\ ,]*) ;;
    *) echo "no $needed in Depends: $depends"; exit 1 ;;
    esac
done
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
help=$("$batch" --help)
case "$help" in *importar*) ;; *) echo "no importar in --help"; exit 1 ;; esac
"$batch" importar "$sample" >"$work/out.csv" 2>"$work/err.txt"
IFS= read -r header <"$work/out.csv"
case "$header" in ensaio,nmostras,*) ;; *) echo "unexpected header: $header"; exit 1 ;; esac
[ "$(wc -l <"$work/out.csv")" -gt 1 ] || { echo "no runs imported"; exit 1; }
grep -q 'registros importados' "$work/err.txt"
echo "package ok: $(basename "$deb")"
