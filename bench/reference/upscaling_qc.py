#!/usr/bin/python3
"""Upscaling quality check figures of a fine and a coarse box grid in two GRDECL files.

Usage: upscaling_qc.py FINE COARSE STEP_I STEP_J STEP_K

Both grids are boxes (vertical pillars, flat layers); the coarse cell of fine cell (i, j, k) is
(i // STEP_I, j // STEP_J, k // STEP_K). Cells count where ACTNUM says active (all without it);
every active cell holds a value. For PORO, PERMX, PERMY and PERMZ, volume-weighted over the active
cells of each grid: mean, population standard deviation, P10, P50, P90, min, max; per coarse layer
the volume-weighted mean of the active coarse cells and of the active fine cells they hold. Pp:
value i of the ascending values sits at the cumulative share (C_i + w_i / 2) / W (C_i the volume
before it), linear between these points and constant beyond the ends. Then the effective
permeability of each whole grid along I, J and K: two-point fluxes (harmonic half-cell
transmissibilities) between active cells; on every line of cells along the axis pressure 1 on the
inlet face of its first active cell and 0 on the outlet face of its last one, every other face
sealed; solved by a Jacobi-preconditioned conjugate gradient on the 3D arrays. k = Q / sum(A_l /
L_l): Q the mean of inflow and outflow, and per line with active cells L_l the distance between
its inlet and outlet faces, A_l the mean cross-section of its active cells. The active cells must
form one region of positive permeability that touches inlet and outlet (no dead ends to leave
out), as the benchmark's grids do.

Prints "NAME GRID STAT VALUE" lines (GRID fine or coarse; STAT mean, std, p10, p50, p90, min, max,
layerN) and "flow GRID AXIS VALUE".
"""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from layer_means import read_keywords  # noqa: E402

PROPS = ("PORO", "PERMX", "PERMY", "PERMZ")


def read_box(path):
    dims, kw = read_keywords(path, set(PROPS) | {"COORD", "ZCORN", "ACTNUM"}, {"COORD", "ZCORN"})
    ni, nj, nk = dims
    coord = kw["COORD"].reshape(nj + 1, ni + 1, 6)
    dx = np.diff(coord[0, :, 0])  # along I
    dy = np.diff(coord[:, 0, 1])  # along J
    z = kw["ZCORN"].reshape(2 * nk, 2 * nj, 2 * ni)
    dz = z[1::2, ::2, ::2] - z[0::2, ::2, ::2]  # (k, j, i), cell bottoms minus tops
    sizes = (np.broadcast_to(dx[None, None, :], dz.shape), np.broadcast_to(dy[None, :, None], dz.shape), dz)
    # Values as the grid keeps them: single precision.
    props = {p: kw[p].astype(np.float32).astype(np.float64).reshape(nk, nj, ni) for p in PROPS if p in kw}
    active = kw["ACTNUM"].reshape(nk, nj, ni) != 0 if "ACTNUM" in kw else np.ones(dz.shape, bool)
    return (ni, nj, nk), sizes, props, active


def summary(values, weights):
    v, w = values.ravel(), weights.ravel()
    order = np.argsort(v, kind="stable")
    v, w = v[order], w[order]
    total = w.sum()
    mean = (w * v).sum() / total
    std = np.sqrt((w * (v - mean) ** 2).sum() / total)
    # Midpoint plotting positions, linear between them and constant beyond.
    positions = (np.cumsum(w) - 0.5 * w) / total
    pct = [np.interp(p, positions, v) for p in (0.1, 0.5, 0.9)]
    return {"mean": mean, "std": std, "p10": pct[0], "p50": pct[1], "p90": pct[2], "min": v[0], "max": v[-1]}


def pairs(a, ax):
    """The arrays of the first and the second cell of each pair of neighbours along array axis ax."""
    n = a.shape[ax]
    return np.take(a, range(n - 1), axis=ax), np.take(a, range(1, n), axis=ax)


def padded(a, ax, before):
    """a, one shorter than the grid along ax, padded back with a zero before or after."""
    pad = [(0, 0)] * 3
    pad[ax] = (1, 0) if before else (0, 1)
    return np.pad(a, pad)


def effective_permeability(k, sizes, active, axis):
    """k and sizes: per grid axis I, J, K an array (k, j, i); grid axis a is array axis 2 - a."""
    k = [np.where(active, kk, 0.0) for kk in k]
    area = [sizes[(a + 1) % 3] * sizes[(a + 2) % 3] for a in range(3)]
    half = [area[a] * k[a] / (0.5 * sizes[a]) for a in range(3)]  # cell centre to its face
    link = []  # per grid axis: transmissibility between each cell and its next neighbour
    for a in range(3):
        ax = 2 - a
        (a1, a2), (h1, h2), (k1, k2) = pairs(area[a], ax), pairs(sizes[a], ax), pairs(k[a], ax)
        with np.errstate(divide="ignore", invalid="ignore"):
            t = 0.5 * (a1 + a2) / (0.5 * h1 / k1 + 0.5 * h2 / k2)
        link.append(np.where((k1 > 0) & (k2 > 0), t, 0.0))
    ax = 2 - axis
    n = active.shape[ax]
    # Each line's first and last active cell, as positions along the array axis.
    has = active.any(axis=ax)
    first = np.argmax(active, axis=ax)
    last = n - 1 - np.argmax(np.flip(active, axis=ax), axis=ax)
    pos = np.arange(n).reshape([-1 if d == ax else 1 for d in range(3)])
    is_first = (pos == np.expand_dims(first, ax)) & np.expand_dims(has, ax)
    is_last = (pos == np.expand_dims(last, ax)) & np.expand_dims(has, ax)
    inlet = np.where(is_first, half[axis], 0.0)
    outlet = np.where(is_last, half[axis], 0.0)
    span = (pos >= np.expand_dims(first, ax)) & (pos <= np.expand_dims(last, ax))
    length = np.where(span, sizes[axis], 0.0).sum(axis=ax)
    section = np.where(active, area[axis], 0.0).sum(axis=ax) / np.maximum(active.sum(axis=ax), 1)
    conductance = (section[has] / length[has]).sum()

    diag = inlet + outlet
    for a in range(3):
        diag += padded(link[a], 2 - a, True) + padded(link[a], 2 - a, False)
    diag = np.where(active, diag, 1.0)  # cells outside stay at 0 and take no part

    def apply(p):
        out = diag * p
        for a in range(3):
            lo, hi = pairs(p, 2 - a)
            out -= padded(link[a] * hi, 2 - a, False) + padded(link[a] * lo, 2 - a, True)
        return out

    b = inlet.copy()  # the inlet faces held at pressure 1
    x = np.zeros_like(b)
    r = b.copy()
    z = r / diag
    d = z.copy()
    rz = (r * z).sum()
    norm_b = np.sqrt((b * b).sum())
    for _ in range(20 * b.size):
        q = apply(d)
        alpha = rz / (d * q).sum()
        x += alpha * d
        r -= alpha * q
        if np.sqrt((r * r).sum()) <= 1e-13 * norm_b:
            break
        z = r / diag
        rz_new = (r * z).sum()
        d = z + (rz_new / rz) * d
        rz = rz_new
    inflow = (inlet * (1.0 - x)).sum()
    outflow = (outlet * x).sum()
    return 0.5 * (inflow + outflow) / conductance


def main():
    fine_path, coarse_path = sys.argv[1], sys.argv[2]
    steps = [int(s) for s in sys.argv[3:6]]
    grids = {"fine": read_box(fine_path), "coarse": read_box(coarse_path)}
    cnk = grids["coarse"][0][2]
    for name, (dims, sizes, props, active) in grids.items():
        volume = sizes[0] * sizes[1] * sizes[2]
        for p in PROPS:
            for stat, value in summary(props[p][active], volume[active]).items():
                print(f"{p} {name} {stat} {value:.17g}")
            # Per coarse layer: the fine layers k with k // STEP_K equal to it.
            layer = np.arange(dims[2]) // (steps[2] if name == "fine" else 1)
            for c in range(cnk):
                sel = active & (layer == c)[:, None, None]
                m = (props[p][sel] * volume[sel]).sum() / volume[sel].sum()
                print(f"{p} {name} layer{c + 1} {m:.17g}")
        k = (props["PERMX"], props["PERMY"], props["PERMZ"])
        for axis in range(3):
            print(f"flow {name} {'IJK'[axis]} {effective_permeability(k, sizes, active, axis):.17g}")


if __name__ == "__main__":
    main()
