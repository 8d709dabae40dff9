/*
 * Counts the coarse cells that are resampled onto fewer cells than their fine box holds and
 * remembers the largest reduction. add and merge both choose the winner through larger, and text
 * puts the result into words.
 */
#include "LatticeResampling.h"

#include <tuple>

namespace Durvex {

namespace {

double cells(const std::array<int, 3>& n) {
    // The product is taken in double because an int would overflow: 2000 x 2000 x 1000 is already
    // 4e9.
    return double(n[0]) * double(n[1]) * double(n[2]);
}

std::string dims(const std::array<int, 3>& n) {
    return std::to_string(n[0]) + " x " + std::to_string(n[1]) + " x " + std::to_string(n[2]);
}

}  // namespace

bool LatticeResampling::larger(const std::array<int, 3>& box,
                               const std::array<int, 3>& lattice) const {
    if (count_ == 0) return true;
    // box / lattice > box_ / lattice_, without dividing.
    const double mine = cells(box) * cells(lattice_), theirs = cells(box_) * cells(lattice);
    // For 8000 cells onto 27 against a stored 1000 onto 8, this compares 8000 x 8 = 64000 with
    // 1000 x 27 = 27000, so the new one wins.
    if (mine != theirs) return mine > theirs;
    // The lattices stand on swapped sides, so at equal boxes the smaller new lattice wins.
    return std::tie(box, lattice_) > std::tie(box_, lattice);
}

void LatticeResampling::add(const std::array<int, 3>& box, const std::array<int, 3>& lattice) {
    if (cells(lattice) >= cells(box)) return;
    // This must come before the count goes up, since larger takes a count of 0 to mean that
    // nothing is stored yet.
    if (larger(box, lattice)) box_ = box, lattice_ = lattice;
    ++count_;
}

void LatticeResampling::merge(const LatticeResampling& other) {
    if (other.count_ == 0) return;
    if (larger(other.box_, other.lattice_)) box_ = other.box_, lattice_ = other.lattice_;
    count_ += other.count_;
}

std::string LatticeResampling::text() const {
    if (count_ == 0) return {};
    return std::to_string(count_) + (count_ == 1 ? " coarse cell was" : " coarse cells were") +
           " resampled onto fewer cells than " + (count_ == 1 ? "it holds" : "they hold") +
           "; the largest reduction: " + dims(box_) + " fine cells onto " + dims(lattice_);
}

}  // namespace Durvex
