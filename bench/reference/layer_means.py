#!/usr/bin/python3
"""Per-layer and per-flow-unit arithmetic means of a cell property in a GRDECL grid file.

Usage: layer_means.py FILE PROPERTY REGION_KEYWORD UNITS
  PROPERTY        the real cell keyword to average (for example PERMX)
  REGION_KEYWORD  an integer cell keyword; the region is the cells where it equals 1
  UNITS           comma-separated 1-based flow-unit number of each K-layer, top first

Cells count when they are active (ACTNUM, all when absent), in the region and hold a value
(a value never set, written "N*", has none). A flow unit's mean is over all its cells, not a
mean of layer means. Prints "layer K MEAN" (K 1-based, "nan" for a layer without a cell),
"unit U MEAN", then the seconds spent reading the file and computing the means (best of 5).
Written as a good engineer would write it in numpy: the values stay float32 as the grid holds
them, the sums run in float64, one add.reduceat per level.
"""
import sys
import time

import numpy as np


def read_keywords(path, wanted, float64_keys=frozenset()):
    """The wanted keywords' values (float32 arrays as the grid holds them, float64 for the keys
    in float64_keys, such as the corner depths; NaN where unset) and the grid's dimensions."""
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
            dtype = np.float64 if key in float64_keys else np.float32
            data = tokens[i:end]
            if any("*" in t for t in data):
                out = []
                for t in data:
                    if "*" in t:
                        n, v = t.split("*", 1)
                        out.extend([float(v) if v else np.nan] * int(n))
                    else:
                        out.append(float(t))
                found[key] = np.array(out, dtype=dtype)
            else:
                found[key] = np.array(data, dtype=dtype)
        i = end + 1
    return dims, found


def means(values, region, actnum, nk, units):
    """Layer and unit means: values kept in float32, sums in float64, one reduceat per level."""
    selected = (region == 1) & ~np.isnan(values)
    if actnum is not None:
        selected &= actnum != 0
    layer_starts = np.arange(0, values.size, values.size // nk)
    kept = np.where(selected, values, np.float32(0))
    sums = np.add.reduceat(kept, layer_starts, dtype=np.float64)
    counts = np.add.reduceat(selected, layer_starts, dtype=np.int64)
    # Flow units are runs of layers: one sum per run, then per unit number.
    run_starts = np.flatnonzero(np.r_[True, units[1:] != units[:-1]])
    run_units = units[run_starts] - 1
    unit_sums = np.bincount(run_units, np.add.reduceat(sums, run_starts))
    unit_counts = np.bincount(run_units, np.add.reduceat(counts, run_starts))
    with np.errstate(invalid="ignore", divide="ignore"):
        return sums / counts, unit_sums / unit_counts


def main():
    path, prop, region_key, units = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]
    units = np.array([int(u) for u in units.split(",")])
    t0 = time.perf_counter()
    dims, kw = read_keywords(path, {prop, region_key, "ACTNUM"})
    read_seconds = time.perf_counter() - t0

    nk = dims[2]
    compute_seconds = float("inf")
    for _ in range(5):  # best of 5, as the bench times its own runs
        t0 = time.perf_counter()
        layer_means, unit_means = means(kw[prop], kw[region_key], kw.get("ACTNUM"), nk, units)
        compute_seconds = min(compute_seconds, time.perf_counter() - t0)

    for k, m in enumerate(layer_means):
        print(f"layer {k + 1} {m:.17g}")
    for u, m in enumerate(unit_means):
        print(f"unit {u + 1} {m:.17g}")
    print(f"read_seconds {read_seconds:.6f}")
    print(f"compute_seconds {compute_seconds:.6f}")


if __name__ == "__main__":
    main()
