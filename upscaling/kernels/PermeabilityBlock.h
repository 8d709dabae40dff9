#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <span>

namespace Durvex {

// The fine cells of one coarse cell, as an nx * ny * nz lattice, cell (i, j, k) at index
// i + nx * (j + ny * k). Axis 0 is I, 1 is J, 2 is K.
//
// Permeability: kx, ky, kz per cell (the fine permeability along I, J and K); ky or kz empty
// means isotropic (kx along every axis). Sizes dx, dy, dz: empty means 1, one value means uniform,
// otherwise one value per cell. The lattice is treated as Cartesian: a cell's cross-section
// normal to an axis is the product of its other two sizes.
struct PermeabilityBlock {
    int nx = 0, ny = 0, nz = 0;
    std::span<const double> kx, ky, kz;
    std::span<const double> dx, dy, dz;

    std::array<int, 3> dims() const { return {nx, ny, nz}; }
    std::size_t cellCount() const {
        return static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny) *
               static_cast<std::size_t>(nz);
    }
    std::size_t index(int i, int j, int k) const {
        return static_cast<std::size_t>(i) +
               static_cast<std::size_t>(nx) *
                   (static_cast<std::size_t>(j) + static_cast<std::size_t>(ny) * k);
    }
    double perm(int axis, std::size_t c) const {
        const std::span<const double> k = axis == 1 ? ky : axis == 2 ? kz : kx;
        return k.empty() ? kx[c] : k[c];
    }
    double size(int axis, std::size_t c) const {
        const std::span<const double> d = axis == 0 ? dx : axis == 1 ? dy : dz;
        return d.empty() ? 1.0 : d.size() == 1 ? d[0] : d[c];
    }
    // Cross-section of cell c normal to the axis.
    double area(int axis, std::size_t c) const {
        return size((axis + 1) % 3, c) * size((axis + 2) % 3, c);
    }

    // At least one cell; arrays of matching sizes; permeabilities finite and >= 0; sizes finite
    // and > 0.
    bool isValid() const {
        if (nx < 1 || ny < 1 || nz < 1) return false;
        const std::size_t n = cellCount();
        if (kx.size() != n || (!ky.empty() && ky.size() != n) || (!kz.empty() && kz.size() != n))
            return false;
        for (auto d : {dx, dy, dz})
            if (d.size() > 1 && d.size() != n) return false;
        for (std::size_t c = 0; c < n; ++c) {
            for (int a = 0; a < 3; ++a) {
                const double k = perm(a, c), h = size(a, c);
                if (!std::isfinite(k) || k < 0.0 || !std::isfinite(h) || h <= 0.0) return false;
            }
        }
        return true;
    }
};

}  // namespace Durvex
