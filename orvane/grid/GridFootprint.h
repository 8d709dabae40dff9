#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace Orvane {

// What a grid costs in memory, so that the grid operations refuse early, before they
// allocate, a grid that is too large or cannot fit.
class GridFootprint {
  public:
    // No grid operation makes a grid of more cells: the indices along each axis and the
    // cell counts of the files stay well inside their types.
    static constexpr uint64_t max_cells = 500'000'000;

    // Bytes of a grid of ni x nj x nk cells with its properties and regions, and the
    // per-cell work arrays of the operation that builds it.
    static uint64_t bytes(uint64_t ni, uint64_t nj, uint64_t nk, size_t properties, size_t regions);

    // True when the grid `what` of ni x nj x nk cells may be made, with `work` bytes more for
    // the operation; else logs why at error level ("VERB: ...") and returns false.
    static bool check(const std::string& verb, const std::string& what, uint64_t ni, uint64_t nj,
                      uint64_t nk, size_t properties, size_t regions, uint64_t work = 0);
};

}  // namespace Orvane
