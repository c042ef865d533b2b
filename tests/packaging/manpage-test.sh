#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The manual pages against the programs' own help: every subcommand that `tarvek-batch --help`
# lists has its synopsis in tarvek-batch(1), and every option a --help names is in the page.
# Usage: manpage-test.sh BIN_DIR PACKAGING_DIR
set -euo pipefail
bin=$1
pages=$2
status=0
problem() {
    echo "$*"
    status=1
}

# The page as text to search: roff's \- is a plain minus there.
page_text() {
    sed 's/\\-/-/g' "$1"
}

options_of() {
    grep -o -- '--[a-z][a-z-]*' <<<"$1" | sort -u
}

# The option as a whole word: --ensaio is not --ensaios.
names() {
    grep -q -E -- "$2([^a-z-]|\$)" <<<"$1"
}

batch_page=$(page_text "$pages/tarvek-batch.1")
general=$("$bin/tarvek-batch" --help)
subcommands=$(awk '/^Subcomandos:/ {on = 1; next} on && /^$/ {exit} on && /^  [a-z]/ {print $1}' \
    <<<"$general" | sort -u)
[ -n "$subcommands" ] || problem "tarvek-batch --help lists no subcommand"
for sub in $subcommands; do
    grep -q -x -F ".B tarvek-batch $sub" "$pages/tarvek-batch.1" ||
        problem "tarvek-batch(1) has no synopsis of $sub"
    help=$("$bin/tarvek-batch" "$sub" --help)
    for option in $(options_of "$help"); do
        names "$batch_page" "$option" ||
            problem "tarvek-batch(1) does not name $option ($sub --help does)"
    done
done
for option in $(options_of "$general"); do
    names "$batch_page" "$option" || problem "tarvek-batch(1) does not name $option"
done

window_page=$(page_text "$pages/tarvek.1")
for option in $(options_of "$(QT_QPA_PLATFORM=offscreen "$bin/tarvek" --help)"); do
    names "$window_page" "$option" || problem "tarvek(1) does not name $option"
done

[ $status -eq 0 ] && echo "the manual pages name every subcommand and option"
exit $status
