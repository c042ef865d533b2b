#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Help PDFs: the same sources and SOURCE_DATE_EPOCH give the same bytes; the built ones carry
# the build's date, as creation and modification date, also in the XMP metadata; qpdf finds no
# fault and every font is embedded; every section has a bookmark on the page where its title
# is; every entry of the table of contents links to the page it prints; screenshots are stored
# losslessly.
set -euo pipefail
mkpdf=$1
docs=$2
bin=$3
epoch=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
status=0
problem() {
    echo "$*"
    status=1
}

# pdftohtml -xml writes one <item page="N">title</item> per bookmark and each link as
# <a href="NAME.html#N">text</a>.
unescape() { sed -e 's/&lt;/</g; s/&gt;/>/g; s/&quot;/"/g; s/&#39;/'"'"'/g; s/&amp;/\&/g'; }

check_pdf() {
    local html=$1 pdf=$2 name
    name=$(basename "$pdf" .pdf)

    # Two runs with the same date, byte for byte.
    SOURCE_DATE_EPOCH=1700000000 "$mkpdf" "$html" "$work/$name-1.pdf" T A 2>/dev/null
    SOURCE_DATE_EPOCH=1700000000 "$mkpdf" "$html" "$work/$name-2.pdf" T A 2>/dev/null
    cmp -s "$work/$name-1.pdf" "$work/$name-2.pdf" || problem "$name: two runs differ"
    local date
    date=$(pdfinfo -isodates "$work/$name-1.pdf" | sed -n 's/^CreationDate: *//p')
    [ "$date" = 2023-11-14T22:13:20Z ] || problem "$name: SOURCE_DATE_EPOCH not the creation date: $date"
    date=$(pdfinfo -isodates "$pdf" | sed -n 's/^CreationDate: *//p')
    [ "$date" = "$(date -u -d "@$epoch" +%Y-%m-%dT%H:%M:%SZ)" ] ||
        problem "$name: built with $date, not the date of the sources"
    local modified
    modified=$(pdfinfo -isodates "$pdf" | sed -n 's/^ModDate: *//p')
    [ "$modified" = "$date" ] || problem "$name: modified on '$modified', created on $date"
    # The XMP metadata carries the same date.
    pdfinfo -meta "$pdf" | grep -q -F "<xmp:CreateDate>$date</xmp:CreateDate>" ||
        problem "$name: the XMP metadata does not give the date $date"

    # A sound file by qpdf's own checker, every font embedded as Qt wrote it.
    if command -v qpdf >/dev/null; then
        local check
        check=$(qpdf --check "$pdf" 2>&1) || problem "$name: qpdf --check fails: $check"
        case "$check" in *WARNING*) problem "$name: qpdf --check warns: $check" ;; esac
    fi
    local unembedded
    unembedded=$(pdffonts "$pdf" | awk 'NR > 2 && $(NF - 4) != "yes" { print $1 }')
    [ -z "$unembedded" ] || problem "$name: fonts not embedded: $unembedded"

    pdftohtml -xml -i -stdout -q "$pdf" >"$work/$name.xml"
    # Every section and subsection heading has a bookmark, on the page that shows its title.
    local headings items
    headings=$(grep -c -E '<p class="(secao|subsecao)"[^>]*><a name=' "$html")
    items=$(grep -c '<item page=' "$work/$name.xml" || true)
    [ "$items" -eq "$headings" ] || problem "$name: $items bookmarks for $headings headings"
    local page title text
    while IFS=$'\t' read -r page title; do
        text=$(pdftotext -f "$page" -l "$page" "$pdf" - | tr -s ' \n' '  ')
        case "$text" in
        *"$title"*) ;;
        *) problem "$name: bookmark '$title' points to page $page, which does not show it" ;;
        esac
    done < <(sed -n 's/.*<item page="\([0-9]*\)">\(.*\)<\/item>.*/\1\t\2/p' "$work/$name.xml" |
        unescape | sed 's/\xc2\xa0/ /g')

    # Each page number printed in the table of contents links to that page, and the title
    # before it on its line to the same page.
    local refs numbers=0 titles=0 target shown title_target=
    refs=$(grep -o '{{pagina:' "$html" | wc -l)
    while IFS=$'\t' read -r target shown; do
        if [[ $shown =~ ^[0-9]+$ ]]; then
            numbers=$((numbers + 1))
            [ "$target" = "$shown" ] || problem "$name: the entry printed as page $shown links to page $target"
            [ "$title_target" = "$target" ] || problem "$name: the title before page $shown links to page '$title_target'"
            title_target=
        else
            titles=$((titles + 1))
            title_target=$target
        fi
    done < <(grep -o "<a href=\"$name.html#[0-9]*\">.*</a>" "$work/$name.xml" |
        sed 's/<a href="[^#]*#\([0-9]*\)">\(.*\)<\/a>/\1\t\2/; s/<[^>]*>//g')
    [ "$numbers" -eq "$refs" ] || problem "$name: $numbers linked page numbers for $refs entries"
    [ "$titles" -eq "$refs" ] || problem "$name: $titles linked titles for $refs entries"
    # No link leaves the document: the entries jump inside it.
    if grep -q '<a href="http' "$work/$name.xml"; then
        problem "$name: a link of the table of contents points outside the document"
    fi

    # Screenshots keep their pixels.
    if pdfimages -list "$pdf" | awk 'NR > 2 { print $9 }' | grep -v '^image$' >/dev/null; then
        problem "$name: an image is not stored losslessly: $(pdfimages -list "$pdf" | awk 'NR > 2 { print $9 }' | sort -u | tr '\n' ' ')"
    fi
}

check_pdf "$docs/tutorial.html" "$bin/TUTORIAL.pdf"
check_pdf "$docs/tcc.html" "$bin/TCC.pdf"
[ "$(pdfimages -list "$bin/TUTORIAL.pdf" | awk 'NR > 2' | wc -l)" -gt 0 ] ||
    problem "TUTORIAL: no screenshot found"
[ $status -eq 0 ] && echo "help PDFs ok"
exit $status
