#pragma once
#include <array>
#include <cstddef>
#include <string>

namespace Durvex {

// The coarse cells whose lattice has fewer cells than their fine box, and the largest such
// reduction, for the command's report. One per thread, merged at the end.
class LatticeResampling {
  public:
    // One coarse cell: its fine box and its lattice, cells along I, J, K.
    void add(const std::array<int, 3>& box, const std::array<int, 3>& lattice);
    void merge(const LatticeResampling& other);

    std::size_t count() const { return count_; }
    // "12 coarse cells were resampled onto fewer cells than they hold; the largest reduction:
    // 40 x 40 x 5 fine cells onto 3 x 3 x 3"; empty when none was.
    std::string text() const;

  private:
    // Whether box / lattice reduces more than the largest so far (ties: the larger box, then the
    // smaller lattice, so that the merge order does not matter).
    bool larger(const std::array<int, 3>& box, const std::array<int, 3>& lattice) const;

    std::size_t count_ = 0;
    std::array<int, 3> box_{}, lattice_{};
};

}  // namespace Durvex
