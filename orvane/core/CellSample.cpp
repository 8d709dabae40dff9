/*
 * Turns flat cell indices into 1-based (I, J, K) text and builds the phrases that tell a message
 * how many cells were counted and where the first kept ones lie.
 */
#include "CellSample.h"

namespace Orvane {

std::string cell_ijk(int ni, int nj, size_t index) {
    const size_t layer = size_t(ni) * size_t(nj);
    return "(" + std::to_string(index % size_t(ni) + 1) + ", " +
           std::to_string(index / size_t(ni) % size_t(nj) + 1) + ", " +
           std::to_string(index / layer + 1) + ")";
}

void CellSample::add(size_t index) {
    ++count_;
    if (first_.size() < kept_) first_.push_back(index);
}

void CellSample::append(const CellSample& other) {
    count_ += other.count_;
    // Cells beyond this sample's own limit are counted above but not kept.
    for (size_t index : other.first_)
        if (first_.size() < kept_) first_.push_back(index);
}

std::string CellSample::describe(int ni, int nj) const {
    const std::string text = std::to_string(count_) + (count_ == 1 ? " cell" : " cells");
    if (count_ == 0) return text;
    return text + (count_ > first_.size() ? ", " : ": ") + where(ni, nj);
}

std::string CellSample::where(int ni, int nj) const {
    std::string text = count_ > first_.size() ? "the first " : "";
    for (size_t n = 0; n < first_.size(); ++n)
        text += (n ? ", " : "") + cell_ijk(ni, nj, first_[n]);
    return text + (count_ > first_.size() ? ", ..." : "");
}

}  // namespace Orvane
