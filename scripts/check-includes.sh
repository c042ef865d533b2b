#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the one dependency rule between the folders of src/, from the #include "..." lines:
#   common <- model <- feature cores (datalogger, analysis, report, charts, signals, pdf)
#   <- comparison (treatments compared over the indices the other cores give)
#   <- testreport (the printed report, QtGui without widgets) <- batch
#   widgets, the features' gui/ folders and shell sit over the cores:
#   widgets <- <feature>/gui <- shell.
# A folder includes only itself and the folders below it; feature cores of one layer never
# include one another, a core never includes a window folder, and no two folders include each
# other.
set -euo pipefail
src=$(cd "$(dirname "$0")/../src" && pwd)

# rank of a folder: what it may include is everything of a lower rank (and itself)
rank() {
    case $1 in
    common) echo 0 ;;
    model) echo 1 ;;
    datalogger | analysis | report | charts | signals | pdf) echo 2 ;;
    comparison) echo 3 ;;
    testreport) echo 4 ;;
    batch) echo 5 ;;
    widgets) echo 4 ;;
    */gui) echo 5 ;;
    shell) echo 6 ;;
    *) echo unknown ;;
    esac
}
is_core() { [ "$(rank "$1")" != unknown ] && [ "$(rank "$1")" -le 3 ]; }

fail=0
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
while IFS= read -r file; do
    rel=${file#"$src"/}
    from=$(dirname "$rel")
    from_rank=$(rank "$from")
    if [ "$from_rank" = unknown ]; then
        echo "$rel: folder $from has no place in the layers (add it to scripts/check-includes.sh)"
        fail=1
        continue
    fi
    while IFS=: read -r line target; do
        to=$(dirname "$target")
        [ "$to" = . ] && continue # generated forms and the file's own folder
        [ "$to" = "$from" ] && continue
        to_rank=$(rank "$to")
        why=""
        if [ "$to_rank" = unknown ]; then
            why="unknown folder $to"
        elif [ "$from" = batch ] && ! is_core "$to" && [ "$to" != testreport ]; then
            why="batch uses only the cores and the printed report"
        elif [ "$to" = batch ]; then
            why="nothing includes batch"
        elif [ "$to_rank" -ge "$from_rank" ]; then
            why="$from may not include $to (same or higher layer)"
        fi
        if [ -n "$why" ]; then
            echo "$rel:$line: #include \"$target\": $why"
            fail=1
        fi
        echo "$from $to" >>"$edges"
    done < <(grep -n '^#include "' "$file" | sed -E 's/^([0-9]+):#include "([^"]+)".*/\1:\2/')
done < <(find "$src" -name '*.cpp' -o -name '*.h' | sort)

# a cycle between folders shows as a loop to tsort
if ! sort -u "$edges" | tsort >/dev/null 2>&1; then
    echo "folders include each other:"
    sort -u "$edges" | tsort 2>&1 >/dev/null | head -n 12 | sed "s/^/  /"
    fail=1
fi

if [ "$fail" -ne 0 ]; then
    echo "check-includes: the dependency rule is broken" >&2
    exit 1
fi
echo "check-includes: $(sort -u "$edges" | wc -l) folder dependencies, all follow the rule"
