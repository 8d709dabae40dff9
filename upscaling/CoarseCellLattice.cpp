#include "CoarseCellLattice.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "CellLocator.h"
#include "SGridGeometry.h"

namespace Durvex {

std::array<double, 3> CoarseCellLattice::cell_sizes(const Orvane::SGridGeometry& g, int i, int j,
                                                    int k) {
    // The four edges along each axis join corners differing in that axis's bit.
    std::array<double, 3> sizes{};
    for (int a = 0; a < 3; ++a) {
        const int bit = 1 << a;
        double sum = 0;
        for (int c = 0; c < 8; ++c) {
            if (c & bit) continue;
            const Orvane::Point3 d = g.corner(i, j, k, c + bit) - g.corner(i, j, k, c);
            sum += std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        }
        sizes[size_t(a)] = sum / 4;
    }
    return sizes;
}

bool CoarseCellLattice::from_box(const Fine& fine, std::span<const long> cells, const int lo[3],
                                 const int dims[3]) {
    const auto& g = *fine.geometry;
    const size_t n = cells.size();
    for (int a = 0; a < 3; ++a) {
        n_[a] = dims[a];
        k_[a].assign(n, 0);
        d_[a].assign(n, 0);
    }
    for (long f : cells) {
        const int i = int(f % g.ni()), j = int((f / g.ni()) % g.nj()),
                  k = int(f / (long(g.ni()) * g.nj()));
        const size_t at =
            size_t(i - lo[0]) +
            size_t(dims[0]) * (size_t(j - lo[1]) + size_t(dims[1]) * size_t(k - lo[2]));
        const std::array<double, 3> sizes = cell_sizes(g, i, j, k);
        for (int a = 0; a < 3; ++a) {
            const double v = fine.k[a][size_t(f)];
            if (std::isnan(v)) return false;
            k_[a][at] = v;
            d_[a][at] = sizes[size_t(a)];
        }
    }
    return true;
}

bool CoarseCellLattice::resample(const Fine& fine, const Orvane::SGridGeometry& coarse,
                                 long coarse_cell, std::span<const long> cells, const int dims[3]) {
    const int ci = int(coarse_cell % coarse.ni()),
              cj = int((coarse_cell / coarse.ni()) % coarse.nj()),
              ck = int(coarse_cell / (long(coarse.ni()) * coarse.nj()));
    Orvane::Point3 corner[8];
    for (int c = 0; c < 8; ++c) corner[c] = coarse.corner(ci, cj, ck, c);
    const std::array<double, 3> sizes = cell_sizes(coarse, ci, cj, ck);
    const size_t n = size_t(dims[0]) * size_t(dims[1]) * size_t(dims[2]);
    for (int a = 0; a < 3; ++a) {
        n_[a] = dims[a];
        k_[a].assign(n, std::nan(""));
        d_[a].assign(1, sizes[size_t(a)] / dims[a]);
    }
    double log_sum[3] = {0, 0, 0};
    size_t found = 0;
    const CellLocator& locator = *fine.locator();
    for (int k = 0; k < dims[2]; ++k)
        for (int j = 0; j < dims[1]; ++j)
            for (int i = 0; i < dims[0]; ++i) {
                const double t[3] = {(i + 0.5) / dims[0], (j + 0.5) / dims[1], (k + 0.5) / dims[2]};
                Orvane::Point3 p;
                for (int c = 0; c < 8; ++c) {
                    double w = 1;
                    for (int a = 0; a < 3; ++a) w *= (c >> a) & 1 ? t[a] : 1 - t[a];
                    p = p + corner[c] * w;
                }
                const long f = locator.find(p);
                if (f < 0 || !std::binary_search(cells.begin(), cells.end(), f)) continue;
                const size_t at =
                    size_t(i) + size_t(dims[0]) * (size_t(j) + size_t(dims[1]) * size_t(k));
                bool valued = true;
                for (int a = 0; a < 3; ++a) valued = valued && !std::isnan(fine.k[a][size_t(f)]);
                if (!valued) continue;
                for (int a = 0; a < 3; ++a) {
                    k_[a][at] = fine.k[a][size_t(f)];
                    log_sum[a] += std::log(std::max(k_[a][at], std::numeric_limits<double>::min()));
                }
                ++found;
            }
    if (found == 0) return false;
    gaps_ = found < n;
    for (int a = 0; a < 3; ++a) {
        const double fill = std::exp(log_sum[a] / double(found));
        for (double& v : k_[a])
            if (std::isnan(v)) v = fill;
    }
    return true;
}

bool CoarseCellLattice::build(const Fine& fine, const Orvane::SGridGeometry& coarse,
                              long coarse_cell, std::span<const long> cells, bool fixed,
                              const std::array<int, 3>& n) {
    gaps_ = false;
    if (cells.empty()) return false;
    const auto& g = *fine.geometry;
    int lo[3] = {g.ni(), g.nj(), g.nk()}, hi[3] = {-1, -1, -1};
    for (long f : cells) {
        const int ijk[3] = {int(f % g.ni()), int((f / g.ni()) % g.nj()),
                            int(f / (long(g.ni()) * g.nj()))};
        for (int a = 0; a < 3; ++a)
            lo[a] = std::min(lo[a], ijk[a]), hi[a] = std::max(hi[a], ijk[a]);
    }
    int extent[3], dims[3];
    size_t box = 1;
    bool fits = true;
    for (int a = 0; a < 3; ++a) {
        extent[a] = hi[a] - lo[a] + 1;
        box *= size_t(extent[a]);
        fits = fits && extent[a] <= n[size_t(a)];
        dims[a] = fixed ? n[size_t(a)] : std::min(n[size_t(a)], extent[a]);
    }
    if (!fixed && fits && box == cells.size() && from_box(fine, cells, lo, extent)) return true;
    return resample(fine, coarse, coarse_cell, cells, dims);
}

PermeabilityBlock CoarseCellLattice::block() const {
    PermeabilityBlock b;
    b.nx = n_[0];
    b.ny = n_[1];
    b.nz = n_[2];
    b.kx = k_[0];
    b.ky = k_[1];
    b.kz = k_[2];
    b.dx = d_[0];
    b.dy = d_[1];
    b.dz = d_[2];
    return b;
}

}  // namespace Durvex
