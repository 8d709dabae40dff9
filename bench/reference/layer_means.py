#!/usr/bin/python3
"""Per-layer and per-flow-unit arithmetic means of a cell property in a GRDECL grid file.

Usage: layer_means.py FILE PROPERTY REGION_KEYWORD UNITS
  PROPERTY        the real cell keyword to average (for example PERMX)
  REGION_KEYWORD  an integer cell keyword; the region is the cells where it equals 1
  UNITS           comma-separated 1-based flow-unit number of each K-layer, top first

Cells count when they are active (ACTNUM, all when absent), in the region and hold a value
(a value never set, written "N*", has none). A flow unit's mean is over all its cells, not a
mean of layer means. Prints "layer K MEAN" (K 1-based, "nan" for a layer without a cell),
"unit U MEAN", then the seconds spent reading the file and computing the means.
"""
import sys
import time

import numpy as np


def read_keywords(path, wanted):
    """The wanted keywords' values (float arrays, NaN where unset) and the grid's dimensions."""
    with open(path) as f:
        lines = [line.split("--", 1)[0] for line in f]
    tokens = " ".join(lines).split()
    found, dims = {}, None
    i = 0
    while i < len(tokens):
        key = tokens[i]
        i += 1
        if key in ("SPECGRID", "DIMENS"):
            dims = tuple(int(t) for t in tokens[i:i + 3])
        end = tokens.index("/", i) if key not in ("GRID", "ECHO", "NOECHO") else i - 1
        if key in wanted:
            data = tokens[i:end]
            if any("*" in t for t in data):
                out = []
                for t in data:
                    if "*" in t:
                        n, v = t.split("*", 1)
                        out.extend([float(v) if v else np.nan] * int(n))
                    else:
                        out.append(float(t))
                found[key] = np.array(out, dtype=np.float64)
            else:
                found[key] = np.array(data, dtype=np.float64)
        i = end + 1
    return dims, found


def main():
    path, prop, region_key, units = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]
    units = np.array([int(u) for u in units.split(",")])
    t0 = time.perf_counter()
    dims, kw = read_keywords(path, {prop, region_key, "ACTNUM"})
    read_seconds = time.perf_counter() - t0

    t0 = time.perf_counter()
    ni, nj, nk = dims
    values = kw[prop].reshape(nk, nj * ni)
    selected = (kw[region_key].reshape(nk, nj * ni) == 1) & ~np.isnan(values)
    if "ACTNUM" in kw:
        selected &= kw["ACTNUM"].reshape(nk, nj * ni) != 0
    sums = np.where(selected, values, 0.0).sum(axis=1)
    counts = selected.sum(axis=1)
    with np.errstate(invalid="ignore", divide="ignore"):
        layer_means = sums / counts
    unit_means = []
    for u in range(1, units.max() + 1):
        in_unit = units == u
        unit_means.append(sums[in_unit].sum() / counts[in_unit].sum())
    compute_seconds = time.perf_counter() - t0

    for k, m in enumerate(layer_means):
        print(f"layer {k + 1} {m:.17g}")
    for u, m in enumerate(unit_means):
        print(f"unit {u + 1} {m:.17g}")
    print(f"read_seconds {read_seconds:.6f}")
    print(f"compute_seconds {compute_seconds:.6f}")


if __name__ == "__main__":
    main()
