#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package, checks what Debian asks of it (lintian, copyright, changelog,
# manual pages, hardening, desktop entry, MIME types, AppStream data, reproducible bytes),
# unpacks it into a temporary root and runs the installed tarvek-batch from there.
set -euo pipefail
build=$1
sample=$2
source=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
problem() {
    echo "$*"
    status=1
}

for run in 1 2; do
    cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out$run" >"$work/cpack.log" 2>&1 ||
        { cat "$work/cpack.log"; exit 1; }
done
deb=$(ls "$work"/out1/*.deb)
# Same tree, same date: the same bytes, whenever it is packed.
cmp -s "$deb" "$work"/out2/*.deb || problem "two packages of the same build differ"

# Read the control data once: grep -q in a pipe under pipefail would kill dpkg-deb early.
depends=$(dpkg-deb -f "$deb" Depends)
for needed in gnuplot-qt fonts-liberation libqt6widgets6 libqt6svg6 r-mathlib; do
    case ", $depends," in
    *", $needed"[\ ,]*) ;;
    *) problem "no $needed in Depends: $depends" ;;
    esac
done
# Without xdg-utils and a PDF viewer, F1 and F2 do nothing.
recommends=$(dpkg-deb -f "$deb" Recommends)
case ", $recommends," in *", xdg-utils,"*) ;; *) problem "no xdg-utils in Recommends: $recommends" ;; esac
case "$recommends" in *"| pdf-viewer"*) ;; *) problem "no PDF viewer in Recommends: $recommends" ;; esac
maintainer=$(dpkg-deb -f "$deb" Maintainer)
case "$maintainer" in
*@example.* | *@*.example* | "") problem "not a real maintainer address: $maintainer" ;;
esac
grep -q -F "$maintainer" "$source/README.md" || problem "README does not give the maintainer address $maintainer"
# Whole outputs first: `cmd | head` under pipefail fails whenever head leaves before cmd is done.
description=$(dpkg-deb -f "$deb" Description)
summary=${description%%$'\n'*}
LC_ALL=C grep -q '^[ -~]*$' <<<"$summary" || problem "the package summary is not plain English: $summary"

dpkg -x "$deb" "$work/root"
root=$work/root
# Each shared library the programs load comes from a package Depends names, as
# dpkg-shlibdeps finds them: a library a feature starts to use (libqpdf29 for the PDFs) is
# never left out of the list.
for program in tarvek tarvek-batch; do
    for soname in $(readelf -d "$root/usr/bin/$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
        owners=$(dpkg-query -S "*/$soname" 2>/dev/null | sed 's/: .*//; s/, /\n/g' | sed 's/:.*//' | sort -u || true)
        found=
        for owner in $owners; do
            case ", $depends," in *", $owner"[\ ,]*) found=$owner ;; esac
        done
        [ -n "$found" ] || problem "$program needs $soname, from ${owners:-no package}, which Depends does not name: $depends"
    done
done
for f in usr/bin/tarvek usr/bin/tarvek-batch usr/share/tarvek/TUTORIAL.pdf usr/share/tarvek/TCC.pdf \
    usr/share/applications/org.tarvek.tarvek.desktop usr/share/icons/hicolor/scalable/apps/tarvek.svg \
    usr/share/icons/hicolor/48x48/apps/tarvek.png usr/share/man/man1/tarvek-batch.1.gz \
    usr/share/man/man1/tarvek.1.gz usr/share/doc/tarvek/copyright usr/share/doc/tarvek/changelog.gz \
    usr/share/mime/packages/tarvek.xml usr/share/metainfo/org.tarvek.tarvek.metainfo.xml; do
    [ -s "$root/$f" ] || problem "missing in package: $f"
done

# Machine-readable copyright that points to Debian's copy of the licence.
copyright=$root/usr/share/doc/tarvek/copyright
sed -n 1p "$copyright" | grep '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' >/dev/null ||
    problem "copyright is not in the machine-readable format"
grep -q '^License: GPL-3+$' "$copyright" || problem "copyright names no GPL-3+ licence"
grep -q '/usr/share/common-licenses/GPL-3' "$copyright" || problem "copyright does not point to the GPL-3 text"
cmp -s "$source/COPYING" /usr/share/common-licenses/GPL-3 2>/dev/null ||
    [ ! -e /usr/share/common-licenses/GPL-3 ] || problem "COPYING is not the GPL-3 text"

# gzip -n: no name, no time stamp in the header (bytes 4 to 7 hold the time).
for gz in usr/share/doc/tarvek/changelog.gz usr/share/man/man1/tarvek.1.gz usr/share/man/man1/tarvek-batch.1.gz; do
    [ "$(od -An -tx1 -j4 -N4 "$root/$gz" | tr -d ' ')" = 00000000 ] || problem "$gz carries a time stamp"
done
version=$(dpkg-deb -f "$deb" Version)
changelog=$(zcat "$root/usr/share/doc/tarvek/changelog.gz")
top=${changelog%%$'\n'*}
case "$top" in "tarvek ($version) "*) ;; *) problem "changelog does not start with version $version: $top" ;; esac

# Both programs are bound at start and their relocations read-only (-z relro -z now).
for program in tarvek tarvek-batch; do
    readelf -d "$root/usr/bin/$program" | grep 'BIND_NOW' >/dev/null || problem "$program is not linked with -z now"
    readelf -lW "$root/usr/bin/$program" | grep 'GNU_RELRO' >/dev/null || problem "$program is not linked with -z relro"
done
# Debian's hardening as a whole: PIE, stack protector, fortified calls, relro, bind-now.
# Control-flow protection is compiled in, but Debian 12's own start files (Scrt1.o, crti.o)
# carry no IBT/SHSTK note, so no program linked there can show it: that one check is off.
if command -v hardening-check >/dev/null; then
    for program in tarvek tarvek-batch; do
        hardening-check --nocfprotection "$root/usr/bin/$program" >"$work/hardening.txt" 2>&1 ||
            { cat "$work/hardening.txt"; problem "$program lacks Debian's hardening"; }
    done
fi

desktop=$root/usr/share/applications/org.tarvek.tarvek.desktop
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || status=1
fi
grep -q '^Exec=tarvek %f$' "$desktop" || problem "the desktop entry does not pass the file: $(grep '^Exec=' "$desktop")"
mimes=$(sed -n 's/^MimeType=//p' "$desktop")
case ";$mimes" in *";application/x-tarvek-session;"*) ;; *) problem "the desktop entry does not open sessions" ;; esac
# A datalogger file has no type of its own: a .dat type would claim every .dat file.
case ";$mimes" in *datalog*) problem "the desktop entry claims a datalogger type: $mimes" ;; esac
# Desktop and AppStream name the program by its application id.
grep -q '<launchable type="desktop-id">org.tarvek.tarvek.desktop</launchable>' \
    "$root/usr/share/metainfo/org.tarvek.tarvek.metainfo.xml" || problem "AppStream does not launch org.tarvek.tarvek.desktop"
# One main category, so menus list the program once (freedesktop.org menu rules).
main=0
for category in $(sed -n 's/^Categories=//p' "$desktop" | tr ';' ' '); do
    case "$category" in
    AudioVideo | Audio | Video | Development | Education | Game | Graphics | Network | Office | Science | Settings | System | Utility)
        main=$((main + 1)) ;;
    esac
done
[ "$main" -eq 1 ] || problem "the desktop entry has $main main categories"

# The MIME types as the file manager sees them once shared-mime-info has read the package.
if command -v update-mime-database >/dev/null; then
    mkdir -p "$work/mime/packages"
    cp "$root/usr/share/mime/packages/tarvek.xml" "$work/mime/packages/"
    update-mime-database "$work/mime" 2>"$work/mime.log" || { cat "$work/mime.log"; status=1; }
    grep -q '\.dat$' "$work/mime/globs2" && problem "a *.dat glob claims every .dat file"
    grep -q ':application/x-tarvek-session:\*\.tarvek$' "$work/mime/globs2" || problem "no *.tarvek glob"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$root/usr/share/metainfo/org.tarvek.tarvek.metainfo.xml" \
        >"$work/appstream.txt" 2>&1 || { cat "$work/appstream.txt"; problem "AppStream metadata not valid"; }
fi
if command -v xmllint >/dev/null; then
    xmllint --noout "$root/usr/share/mime/packages/tarvek.xml" || status=1
fi

if command -v lintian >/dev/null; then
    # lintian complains on stderr about being run as root; the tags go to stdout.
    lintian "$deb" >"$work/lintian.txt" 2>"$work/lintian.err" || true
    if grep -E '^(E|W): ' "$work/lintian.txt"; then
        problem "lintian reports errors or warnings"
    fi
    if grep -q -v -e 'running with root privileges' "$work/lintian.err"; then
        cat "$work/lintian.err"
        problem "lintian failed"
    fi
fi

batch="$root/usr/bin/tarvek-batch"
help=$("$batch" --help)
case "$help" in *importar*) ;; *) problem "no importar in --help" ;; esac
"$batch" importar "$sample" >"$work/out.csv" 2>"$work/err.txt"
IFS= read -r header <"$work/out.csv"
case "$header" in ensaio,nmostras,*) ;; *) problem "unexpected header: $header" ;; esac
[ "$(wc -l <"$work/out.csv")" -gt 1 ] || problem "no runs imported"
grep -q 'registros importados' "$work/err.txt" || problem "no import summary"
[ $status -eq 0 ] && echo "package ok: $(basename "$deb")"
exit $status
