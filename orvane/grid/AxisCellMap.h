#pragma once
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "PercentageJobTracer.h"

namespace Orvane {

// How the cells along one axis of a grid correspond to those of a coarser or finer copy:
// coarse cell c covers the fine cells begin(c) .. end(c) - 1. Merging reads the source as the
// fine side; subdividing reads it as the coarse side.
class AxisCellMap {
  public:
    // `bounds` holds coarse_count() + 1 increasing fine indices, from 0 to fine_count().
    AxisCellMap(int axis, std::vector<int> bounds);

    int axis() const { return axis_; }
    int coarse_count() const { return int(bounds_.size()) - 1; }
    int fine_count() const { return bounds_.back(); }
    int begin(int coarse) const { return bounds_[size_t(coarse)]; }
    int end(int coarse) const { return bounds_[size_t(coarse) + 1]; }
    int size(int coarse) const { return end(coarse) - begin(coarse); }
    int coarse_of(int fine) const { return coarse_of_[size_t(fine)]; }
    const std::vector<int>& bounds() const { return bounds_; }

  private:
    int axis_;
    std::vector<int> bounds_;
    std::vector<int> coarse_of_;
};

// Cell arrays of a grid with `dims` cells along I, J, K, re-indexed along one axis: target cell
// t along `axis` reads source cell `source_of[t]` there, the other indices unchanged.
class AxisGather {
  public:
    AxisGather(const int dims[3], int axis, std::vector<int> source_of);

    int target_dim(int a) const { return a == axis_ ? int(source_of_.size()) : dims_[a]; }
    size_t target_cells() const {
        return size_t(target_dim(0)) * size_t(target_dim(1)) * size_t(target_dim(2));
    }

    // Fills `target`, reusing its storage when it already has the right size. A gather along I
    // reads every cache line of the source whatever the runs, so it is bound by memory
    // bandwidth: large arrays are filled on several threads, slabs of K each (a plain copy, the
    // same result on any number of threads). Each slab advances the running command's progress
    // report by the values it wrote.
    template <class T>
    void apply(const std::vector<T>& source, std::vector<T>& target) const {
        target.resize(target_cells());
        const size_t tk = size_t(target_dim(2));
        const size_t layer = std::max<size_t>(1, target_cells() / std::max<size_t>(1, tk));
        const size_t grain = std::max<size_t>(1, kCellsPerTask / layer);
        tbb::parallel_for(
            tbb::blocked_range<size_t>(0, tk, grain), [&](const tbb::blocked_range<size_t>& r) {
                apply_slabs(source, target, r.begin(), r.end());
                PercentageJobTracer::advance_current(int64_t((r.end() - r.begin()) * layer));
            });
    }

  private:
    // Below this many cells a task is not worth handing to another thread.
    static constexpr size_t kCellsPerTask = size_t(1) << 16;

    // Target layers [k_from, k_to).
    template <class T>
    void apply_slabs(const std::vector<T>& source, std::vector<T>& target, size_t k_from,
                     size_t k_to) const {
        const size_t ni = size_t(dims_[0]), nj = size_t(dims_[1]);
        const size_t ti = size_t(target_dim(0)), tj = size_t(target_dim(1));
        // Along J and K whole rows (or slabs) stay contiguous: copy them as blocks.
        for (size_t k = k_from; k < k_to; ++k) {
            const size_t sk = axis_ == 2 ? size_t(source_of_[k]) : k;
            for (size_t j = 0; j < tj; ++j) {
                const size_t sj = axis_ == 1 ? size_t(source_of_[j]) : j;
                const T* src = &source[ni * (sj + nj * sk)];
                T* dst = &target[ti * (j + tj * k)];
                if (axis_ == 0)
                    for (size_t i = 0; i < ti; ++i) dst[i] = src[source_of_[i]];
                else
                    std::copy(src, src + ni, dst);
            }
        }
    }

    int dims_[3];
    int axis_;
    std::vector<int> source_of_;
};

}  // namespace Orvane
