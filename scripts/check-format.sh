#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every C++ file of src/, tests/ and bench/ is as clang-format (.clang-format)
# would write it; lists the files that are not and the command that fixes them. Tables
# whose layout carries meaning sit between // clang-format off and // clang-format on.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
if ! command -v clang-format >/dev/null; then
    echo "check-format: clang-format is not installed (apt-get install clang-format)" >&2
    exit 1
fi
mapfile -d '' files < <(find src tests bench -type f \( -name '*.cpp' -o -name '*.h' \) -print0 |
    sort -z)
# One clang-format for the whole tree (a fraction of a second); each difference it reports
# begins "FILE:LINE:COLUMN: error:".
status=0
out=$(clang-format --dry-run -Werror "${files[@]}" 2>&1) || status=$?
mapfile -t bad < <(printf '%s\n' "$out" | sed -nE 's/^(.+):[0-9]+:[0-9]+: error: .*/\1/p' | sort -u)
if [ "$status" -ne 0 ] && [ "${#bad[@]}" -eq 0 ]; then
    printf '%s\n' "$out" >&2
    echo "check-format: clang-format failed (above)" >&2
    exit 1
fi
if [ "${#bad[@]}" -ne 0 ]; then
    printf '  %s\n' "${bad[@]}" >&2
    echo "check-format: ${#bad[@]} file(s) above are not formatted; fix them with:" >&2
    echo "  clang-format -i ${bad[*]}" >&2
    exit 1
fi
echo "check-format: ${#files[@]} files formatted"
