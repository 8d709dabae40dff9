/*
 * Reduces a block of fine cells to one permeability per axis by combining cells in series and in
 * parallel, in either order. Block validity is checked in alongEachAxis before a kernel runs for
 * axes 0, 1 and 2. Each kernel sweeps the cells once through forEachCell, summing into arrays
 * indexed by line or by slab, then folds those sums into one value. The kernels divide by sums of
 * sizes and areas unchecked, so they rely on that check.
 */
#include "PermeabilityAverages.h"

#include <cmath>
#include <limits>
#include <vector>

namespace Durvex {

namespace {

// Calls f(line, along, cell) for every cell, with line the position in the cross-section normal
// to the axis (0 .. lines - 1) and along the index along the axis.
template <typename F>
void forEachCell(const PermeabilityBlock& b, int axis, F&& f) {
    const std::array<int, 3> n = b.dims();
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    for (int k = 0; k < b.nz; ++k)
        for (int j = 0; j < b.ny; ++j)
            for (int i = 0; i < b.nx; ++i) {
                const std::array<int, 3> ijk{i, j, k};
                const std::size_t line =
                    static_cast<std::size_t>(ijk[u]) + static_cast<std::size_t>(n[u]) * ijk[v];
                f(line, static_cast<std::size_t>(ijk[axis]), b.index(i, j, k));
            }
}

std::size_t lineCount(const PermeabilityBlock& b, int axis) {
    return b.cellCount() / static_cast<std::size_t>(b.dims()[axis]);
}

double arithmeticOfHarmonic(const PermeabilityBlock& b, int axis) {
    const std::size_t lines = lineCount(b, axis);
    std::vector<double> length(lines, 0.0), resistance(lines, 0.0), area(lines, 0.0);
    forEachCell(b, axis, [&](std::size_t line, std::size_t, std::size_t c) {
        const double h = b.size(axis, c), k = b.perm(axis, c);
        length[line] += h;
        // Infinity survives every later addition, so one sealed cell marks its whole line, which
        // then counts as 0 below.
        resistance[line] += k > 0.0 ? h / k : std::numeric_limits<double>::infinity();
        area[line] += b.area(axis, c);
    });
    double sumAK = 0.0, sumA = 0.0;
    for (std::size_t l = 0; l < lines; ++l) {
        const double kLine = std::isinf(resistance[l]) ? 0.0 : length[l] / resistance[l];
        // The area is summed over the line, not averaged; all lines have equally many cells, so
        // that factor cancels in the final ratio. Blocked lines still add their area to the
        // divisor.
        sumAK += area[l] * kLine;
        sumA += area[l];
    }
    return sumAK / sumA;
}

double harmonicOfArithmetic(const PermeabilityBlock& b, int axis) {
    const std::size_t slabs = static_cast<std::size_t>(b.dims()[axis]);
    std::vector<double> flow(slabs, 0.0), area(slabs, 0.0), thickness(slabs, 0.0);
    forEachCell(b, axis, [&](std::size_t, std::size_t along, std::size_t c) {
        flow[along] += b.area(axis, c) * b.perm(axis, c);
        area[along] += b.area(axis, c);
        thickness[along] += b.size(axis, c);
    });
    double sumT = 0.0, resistance = 0.0;
    for (std::size_t s = 0; s < slabs; ++s) {
        const double kSlab = flow[s] / area[s];
        // Leaves before the division below, since one sealed slab stops all flow.
        if (kSlab == 0.0) return 0.0;
        sumT += thickness[s];
        // Thickness sums 2 and 2 with kSlab 1 and 3 give 4 / (2 + 2/3) = 1.5.
        resistance += thickness[s] / kSlab;
    }
    return sumT / resistance;
}

template <typename F>
std::optional<PermeabilityAverages::Directional> alongEachAxis(const PermeabilityBlock& b, F&& f) {
    if (!b.isValid()) return std::nullopt;
    return PermeabilityAverages::Directional{f(b, 0), f(b, 1), f(b, 2)};
}

}  // namespace

std::optional<PermeabilityAverages::Directional> PermeabilityAverages::arithmeticHarmonic(
    const PermeabilityBlock& block) {
    return alongEachAxis(block, arithmeticOfHarmonic);
}

std::optional<PermeabilityAverages::Directional> PermeabilityAverages::harmonicArithmetic(
    const PermeabilityBlock& block) {
    return alongEachAxis(block, harmonicOfArithmetic);
}

std::optional<PermeabilityAverages::Bounds> PermeabilityAverages::cardwellParson(
    const PermeabilityBlock& block) {
    const auto lower = arithmeticHarmonic(block);
    if (!lower) return std::nullopt;
    // Dereferenced unchecked because the same block has just passed the same validity test.
    return Bounds{*lower, *harmonicArithmetic(block)};
}

std::optional<PermeabilityAverages::Directional> PermeabilityAverages::symCardwellParson(
    const PermeabilityBlock& block) {
    const auto bounds = cardwellParson(block);
    if (!bounds) return std::nullopt;
    Directional k{};
    // Bounds 4 and 9 give 6; a lower bound of 0 gives 0 whatever the upper one.
    for (int a = 0; a < 3; ++a) k[a] = std::sqrt(bounds->lower[a] * bounds->upper[a]);
    return k;
}

}  // namespace Durvex
