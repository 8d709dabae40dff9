#!/usr/bin/python3
"""Effective permeability of every index block of a corner-point grid, on the block's own cells.

Usage: flow_blocks.py GRID STEP_I STEP_J STEP_K

GRID is a GRDECL file with SPECGRID, COORD, ZCORN, PERMX, PERMY and PERMZ, every cell active. The
coarse cell (I, J, K) holds the fine cells i in [I STEP_I, (I + 1) STEP_I) and likewise along J
and K (the last block of an axis may be shorter). A fine cell's size along an axis is the mean
length of its four edges along that axis; the block is taken as Cartesian with those sizes (a
cell's cross-section normal to an axis is the product of its other two sizes).

For each axis a steady incompressible single-phase solve with two-point fluxes: between
neighbours T = A / (h1 / (2 k1) + h2 / (2 k2)), A the mean of the two cross-sections; the inlet
face (first cells along the axis) at pressure 1 through T = A k / (h / 2), the outlet face at 0,
the other faces sealed. The dense system of the block is solved directly. k = Q L / A: Q the mean
of inflow and outflow, L the mean length of the lines of cells along the axis, A the sum over
those lines of their mean cross-section.

Prints one line "I J K kI kJ kK" (0-based) per coarse cell.
"""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from layer_means import read_keywords  # noqa: E402


def corners(dims, coord, zcorn):
    """Corner points, shape (nk, nj, ni, 8, 3); corner c is offset by bit 0 along I, 1 along J,
    2 along K."""
    ni, nj, nk = dims
    pillars = coord.reshape(nj + 1, ni + 1, 6)
    z = zcorn.reshape(2 * nk, 2 * nj, 2 * ni)
    out = np.empty((nk, nj, ni, 8, 3))
    for c in range(8):
        di, dj, dk = c & 1, (c >> 1) & 1, (c >> 2) & 1
        p = pillars[dj:dj + nj, di:di + ni]  # (nj, ni, 6)
        depth = z[dk::2, dj::2, di::2]  # (nk, nj, ni)
        top, bottom = p[..., 0:3], p[..., 3:6]
        span = bottom[..., 2] - top[..., 2]
        with np.errstate(divide="ignore", invalid="ignore"):
            t = np.where(span != 0, (depth - top[..., 2]) / span, 0.0)
        out[..., c, 0] = top[..., 0] + t * (bottom[..., 0] - top[..., 0])
        out[..., c, 1] = top[..., 1] + t * (bottom[..., 1] - top[..., 1])
        out[..., c, 2] = depth
    return out


def edge_sizes(pts):
    """Per grid axis I, J, K the mean length of the cell's four edges along it, shape (nk, nj, ni)."""
    sizes = []
    for a in range(3):
        bit = 1 << a
        edges = [np.linalg.norm(pts[..., c + bit, :] - pts[..., c, :], axis=-1) for c in range(8) if not c & bit]
        sizes.append(sum(edges) / 4)
    return sizes


def block_permeability(k, h, axis):
    """k, h: per grid axis an array (nk, nj, ni) of the block; flow along grid axis `axis`."""
    shape = k[0].shape
    n = k[0].size
    index = np.arange(n).reshape(shape)
    area = [h[(a + 1) % 3] * h[(a + 2) % 3] for a in range(3)]
    m = np.zeros((n, n))
    rhs = np.zeros(n)
    for a in range(3):
        ax = 2 - a  # array axis of grid axis a
        count = shape[ax]
        for s in range(count - 1):
            c1 = np.take(index, s, axis=ax).ravel()
            c2 = np.take(index, s + 1, axis=ax).ravel()
            k1, k2 = k[a].ravel()[c1], k[a].ravel()[c2]
            h1, h2 = h[a].ravel()[c1], h[a].ravel()[c2]
            a1, a2 = area[a].ravel()[c1], area[a].ravel()[c2]
            ok = (k1 > 0) & (k2 > 0)
            t = np.zeros_like(k1)
            t[ok] = 0.5 * (a1[ok] + a2[ok]) / (0.5 * h1[ok] / k1[ok] + 0.5 * h2[ok] / k2[ok])
            m[c1, c1] += t
            m[c2, c2] += t
            m[c1, c2] -= t
            m[c2, c1] -= t
    ax = 2 - axis
    inlet = np.take(index, 0, axis=ax).ravel()
    outlet = np.take(index, shape[ax] - 1, axis=ax).ravel()
    boundary = area[axis].ravel() * k[axis].ravel() / (0.5 * h[axis].ravel())
    m[inlet, inlet] += boundary[inlet]
    rhs[inlet] += boundary[inlet]
    m[outlet, outlet] += boundary[outlet]
    # Cells that no flow reaches (zero permeability) keep a pressure of 0 and no flux.
    free = np.diag(m) == 0
    m[free, free] = 1.0
    p = np.linalg.solve(m, rhs)
    q_in = (boundary[inlet] * (1.0 - p[inlet])).sum()
    q_out = (boundary[outlet] * p[outlet]).sum()
    q = 0.5 * (q_in + q_out)
    lines = n // shape[ax]
    length = h[axis].sum() / lines
    cross = area[axis].sum() / shape[ax]
    return q * length / cross


def main():
    path = sys.argv[1]
    steps = [int(s) for s in sys.argv[2:5]]
    dims, kw = read_keywords(path, {"COORD", "ZCORN", "PERMX", "PERMY", "PERMZ"}, {"COORD", "ZCORN"})
    ni, nj, nk = dims
    sizes = edge_sizes(corners(dims, kw["COORD"], kw["ZCORN"]))
    perm = [kw[p].astype(np.float64).reshape(nk, nj, ni) for p in ("PERMX", "PERMY", "PERMZ")]
    counts = [(n + s - 1) // s for n, s in zip(dims, steps)]
    for kk in range(counts[2]):
        for jj in range(counts[1]):
            for ii in range(counts[0]):
                box = (slice(kk * steps[2], (kk + 1) * steps[2]), slice(jj * steps[1], (jj + 1) * steps[1]),
                       slice(ii * steps[0], (ii + 1) * steps[0]))
                k = [p[box] for p in perm]
                h = [s[box] for s in sizes]
                values = [block_permeability(k, h, a) for a in range(3)]
                print(ii, jj, kk, " ".join("%.17g" % v for v in values))


if __name__ == "__main__":
    main()
