#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace Orvane {

// Cells named the way users read them: 1-based I, J, K of a grid with `ni` x `nj` cells per
// layer, as "(I, J, K)".
std::string cell_ijk(int ni, int nj, size_t index);

// Counts cells for a message and keeps the first few (lowest index first when added in index
// order), so that a report says how many and where: "3 cells: (1, 2, 1), (4, 2, 1), (5, 2, 1)"
// or "12 cells, the first (1, 1, 1), ...".
class CellSample {
  public:
    explicit CellSample(size_t kept = 5) : kept_(kept) {}

    void add(size_t index);
    // Adds what `other` counted after this sample's own cells.
    void append(const CellSample& other);
    // A sample as a file kept it: `count` cells, the first of them `first`.
    CellSample(size_t kept, size_t count, std::vector<size_t> first)
        : kept_(kept), count_(count), first_(std::move(first)) {}

    size_t count() const { return count_; }
    size_t kept() const { return kept_; }
    const std::vector<size_t>& first() const { return first_; }
    bool empty() const { return count_ == 0; }
    std::string describe(int ni, int nj) const;
    // The kept cells alone, for a message that gives the count itself: "(1, 2, 1), (4, 2, 1)" or
    // "the first (1, 1, 1), (2, 1, 1), ..."; empty when no cell was added.
    std::string where(int ni, int nj) const;

  private:
    size_t kept_;
    size_t count_ = 0;
    std::vector<size_t> first_;
};

}  // namespace Orvane
