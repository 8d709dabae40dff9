#include "WeightedQuantile.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace Durvex {

namespace {

// Ranges this short are sorted: cheaper than more partitions.
constexpr std::size_t kSortBelow = 32;

// Between the positions of two neighbouring cells the distribution function is linear.
double interpolate(double target, double fromPos, double fromValue, double toPos, double toValue) {
    const double t = (target - fromPos) / (toPos - fromPos);
    return fromValue + t * (toValue - fromValue);
}

}  // namespace

double WeightedQuantile::of(std::span<Cell> cells, double probability) {
    if (cells.empty()) return std::numeric_limits<double>::quiet_NaN();
    double total = 0.0;
    for (const Cell& c : cells) total += c.second;
    const double target = probability * total;

    // The answer is the first cell, in sorted order, whose position (weight before it plus half
    // its own) reaches the target, or the last cell when none does. It lies in [lo, hi): every
    // cell before lo sits below the target. `before` is their weight and, once lo > 0, `prev`
    // the greatest of them, at position prevPos.
    std::size_t lo = 0, hi = cells.size();
    double before = 0.0, prevPos = 0.0;
    Cell prev{};
    bool hasPrev = false;
    int pivotsLeft = 2 * int(std::bit_width(cells.size())) + 8;
    while (hi - lo > kSortBelow && pivotsLeft-- > 0) {
        Cell a = cells[lo], b = cells[lo + (hi - lo) / 2], c = cells[hi - 1];
        if (b < a) std::swap(a, b);
        if (c < b) std::swap(b, c);
        if (b < a) std::swap(a, b);
        const Cell pivot = b;
        // [lo, lt) below the pivot, [lt, gt) equal to it, [gt, hi) above it.
        std::size_t lt = lo, i = lo, gt = hi;
        double wLess = 0.0, wEqual = 0.0;
        Cell maxLess{};
        while (i < gt) {
            if (cells[i] < pivot) {
                wLess += cells[i].second;
                if (lt == lo || maxLess < cells[i]) maxLess = cells[i];
                std::swap(cells[lt++], cells[i++]);
            } else if (pivot < cells[i]) {
                std::swap(cells[i], cells[--gt]);
            } else {
                wEqual += cells[i++].second;
            }
        }
        const double firstEqualPos = before + wLess + pivot.second / 2.0;
        if (target <= firstEqualPos) {
            if (lt == lo)
                return hasPrev
                           ? interpolate(target, prevPos, prev.first, firstEqualPos, pivot.first)
                           : pivot.first;
            const double maxLessPos = before + wLess - maxLess.second / 2.0;
            if (target > maxLessPos)
                return interpolate(target, maxLessPos, maxLess.first, firstEqualPos, pivot.first);
            hi = lt;
            continue;
        }
        const double lastEqualPos = firstEqualPos + (wEqual - pivot.second);
        // Between two equal values, or beyond the last cell.
        if (target <= lastEqualPos || gt == hi) return pivot.first;
        before += wLess + wEqual;
        prev = pivot;
        prevPos = lastEqualPos;
        hasPrev = true;
        lo = gt;
    }
    std::sort(cells.begin() + std::ptrdiff_t(lo), cells.begin() + std::ptrdiff_t(hi));
    for (std::size_t i = lo; i < hi; ++i) {
        const double pos = before + cells[i].second / 2.0;
        if (target <= pos)
            return hasPrev ? interpolate(target, prevPos, prev.first, pos, cells[i].first)
                           : cells[i].first;
        before += cells[i].second;
        prev = cells[i];
        prevPos = pos;
        hasPrev = true;
    }
    return prev.first;
}

}  // namespace Durvex
