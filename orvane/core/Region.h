/*
 * Marks which grid cells belong to a region with one byte per cell, addressed by the linear cell
 * index.
 */
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace Orvane {

// A named set of cells of a grid.
class Region {
  public:
    Region(std::string name, size_t cells) : name_(std::move(name)), cells_(cells, 0) {}
    const std::string& name() const { return name_; }
    // The index is not range-checked and must be below the cell count given at construction.
    bool contains(size_t cell) const { return cells_[cell] != 0; }
    void set(size_t cell, bool in) { cells_[cell] = in ? 1 : 0; }
    size_t size() const;
    std::vector<unsigned char>& cells() { return cells_; }
    const std::vector<unsigned char>& cells() const { return cells_; }

  private:
    std::string name_;
    std::vector<unsigned char> cells_;
};

}  // namespace Orvane
