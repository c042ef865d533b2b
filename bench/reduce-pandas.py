# SPDX-License-Identifier: GPL-3.0-or-later
"""The import's reduction with pandas, for comparison: per-run sums, latest column 1,
maxima from 0, minima; the run list (one entry per boundary) to the second argument."""
import sys

import numpy as np
import pandas as pd

path, runs_path = sys.argv[1], sys.argv[2]
names = [f"c{i}" for i in range(1, 12)]
df = pd.read_csv(path, header=None, names=names, dtype=np.float64, engine="c")
df = df[(df.c11 >= 0) & (df.c11 < 5000) & (df.c11 == np.floor(df.c11))]
df["v"] = 3.6 * df.c6
df["p"] = df.c4 * df.v / 366.97
g = df.groupby("c11", sort=True)
out = pd.DataFrame({
    "nmostras": g.size(),
    "somacol1": g.c1.sum(),
    "ultimacol1": g.c1.last(),
    "somaforca": g.c4.sum(),
    "somacomb": g.c5.sum(),
    "somavel": g.c6.sum(),
    "somapulsosrde": g.c7.sum(),
    "somapulsosrdd": g.c8.sum(),
    "somapulsosrte": g.c9.sum(),
    "somapulsosrtd": g.c10.sum(),
    "somapot": g.p.sum(),
    "forcamin": g.c4.min(),
    "forcamax": g.c4.max().clip(lower=0),
    "velmin": g.v.min(),
    "velmax": g.v.max().clip(lower=0),
    "potmin": g.p.min(),
    "potmax": g.p.max().clip(lower=0),
})
out.index = out.index.astype(int)
out.index.name = "ensaio"
out.to_csv(sys.stdout, float_format="%.17g")
runs = df.c11.astype(np.int64)
boundaries = runs[runs != runs.shift(fill_value=0)]
with open(runs_path, "w") as f:
    f.write("".join(f"{r}\n" for r in boundaries))
