#pragma once
#include <QColor>
#include <cstddef>
#include <vector>

namespace Orvane {
class SGrid;
}

namespace OrvaneApp {

// The cell sections the section dialogs paint on a grid, read from its "*sections" style
// attribute: cell indices (0-based) marked along each axis.
class PaintedSections {
  public:
    explicit PaintedSections(const Orvane::SGrid* grid);

    const std::vector<int>& along(int axis) const { return marked_[size_t(axis)]; }
    bool empty() const { return marked_[0].empty() && marked_[1].empty() && marked_[2].empty(); }
    // Whether the cell lies in a marked section along any axis.
    bool marks(int i, int j, int k) const;
    // The colour a marked cell shows instead of its own: half the sections' colour.
    static QColor tint(const QColor& own);

  private:
    std::vector<int> marked_[3];
    std::vector<bool> flags_[3];  // by cell index along each axis
};

}  // namespace OrvaneApp
