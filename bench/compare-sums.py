# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks a peer's per-run CSV against tarvek-batch importar's: the columns both have,
counts exactly, sums, minima and maxima within rounding. Exit 1 on any difference."""
import csv
import sys


def table(path):
    with open(path, newline="") as f:
        rows = list(csv.DictReader(f))
    return {int(float(r["ensaio"])): r for r in rows}


ours, theirs = table(sys.argv[1]), table(sys.argv[2])
problems = []
if set(ours) != set(theirs):
    problems.append(f"runs differ: {len(ours)} against {len(theirs)}")
for run in sorted(set(ours) & set(theirs)):
    a, b = ours[run], theirs[run]
    for name in a:
        if name == "ensaio" or name not in b:
            continue
        x, y = float(a[name]), float(b[name])
        if abs(x - y) > 1e-9 * max(abs(x), abs(y), 1.0):
            problems.append(f"run {run} {name}: {x!r} against {y!r}")
for p in problems[:10]:
    print(p, file=sys.stderr)
sys.exit(1 if problems else 0)
