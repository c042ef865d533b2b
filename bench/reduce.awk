# SPDX-License-Identifier: GPL-3.0-or-later
# The import's reduction in awk, for comparison: per-run sums, latest column 1,
# maxima from 0, minima seeded by the run's first record; the run list to "lista".
BEGIN { FS = ","; OFS = ","; prev = 0 }
NF == 11 && $11 >= 0 && $11 < 5000 {
    r = $11; f = $4 + 0; v = 3.6 * $6; p = $4 * (3.6 * $6) / 366.97
    n[r]++; s1[r] += $1; sf[r] += f; sc[r] += $5; sv[r] += $6
    p7[r] += $7; p8[r] += $8; p9[r] += $9; p10[r] += $10; sp[r] += p
    if (r != prev) runs = runs r "\n"
    last[r] = $1; prev = r
    if (fmax[r] < f) fmax[r] = f
    if (vmax[r] < v) vmax[r] = v
    if (pmax[r] < p) pmax[r] = p
    if (n[r] == 1) { fmin[r] = f; vmin[r] = v; pmin[r] = p }
    else {
        if (fmin[r] > f) fmin[r] = f
        if (vmin[r] > v) vmin[r] = v
        if (pmin[r] > p) pmin[r] = p
    }
}
END {
    for (r = 0; r < 5000; r++)
        if (r in n)
            printf "%d,%d,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g\n", \
                r, n[r], s1[r], last[r], sf[r], sc[r], sv[r], p7[r], p8[r], p9[r], p10[r], sp[r], \
                fmin[r], fmax[r] + 0, vmin[r], vmax[r] + 0, pmin[r], pmax[r] + 0
    if (lista != "") printf "%s", runs > lista
}
