#include "GridFootprint.h"

#include "Logger.h"
#include "MemoryBudget.h"

namespace Orvane {

namespace {

// Eight corner depths (double) per cell, activity, and the operations' index and gather
// arrays; a property value is a float, a region one byte per cell; a pillar is six doubles.
constexpr uint64_t bytes_per_cell = 8 * sizeof(double) + 1 + 8;
constexpr uint64_t bytes_per_value = sizeof(float);
constexpr uint64_t bytes_per_pillar = 6 * sizeof(double);

}  // namespace

uint64_t GridFootprint::bytes(uint64_t ni, uint64_t nj, uint64_t nk, size_t properties,
                              size_t regions) {
    const uint64_t cells = ni * nj * nk;
    return cells * (bytes_per_cell + bytes_per_value * properties + regions) +
           (ni + 1) * (nj + 1) * bytes_per_pillar;
}

bool GridFootprint::check(const std::string& verb, const std::string& what, uint64_t ni,
                          uint64_t nj, uint64_t nk, size_t properties, size_t regions,
                          uint64_t work) {
    // In doubles: the product of three large counts may not fit 64 bits.
    const double cells = double(ni) * double(nj) * double(nk);
    if (cells > double(max_cells)) {
        Logger::error("%1: %2 would have %3 x %4 x %5 cells, more than the %6 a grid may have\n",
                      verb, what, ni, nj, nk, max_cells);
        return false;
    }
    return MemoryBudget::fits(verb, what, ni * nj * nk,
                              bytes(ni, nj, nk, properties, regions) + work);
}

}  // namespace Orvane
