#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "GridProperty.h"
#include "SGridGeometry.h"

namespace Orvane {
class SGrid;
}  // namespace Orvane

namespace Durvex {

class GridObjUpscaler;

// Prepares the fine values of one property for averaging. With a replacement value given,
// no-data, negative and zero values become that value. Otherwise a value the method accepts is
// kept, and the others follow the property's kind:
// - static (porosity, indicator): the cell is ignored;
// - dynamic (permeability): a zero or negative value becomes `epsilon`; a no-data value becomes
//   the mean of the face neighbours that hold a value (the cell is ignored when none does).
// No-data is replaced first; the result then goes through the negative and zero rules.
class FineValuePreprocessor {
  public:
    static constexpr double epsilon = 1e-6;

    struct Rules {
        std::optional<double> zero_value, neg_value, ndv_value;
        bool dynamic = false;
        const GridObjUpscaler* upscaler = nullptr;  // whose accepts_* decide
        float parameter = 1.0f;                     // the power, for accepts_*
    };

    // One value per fine cell (NaN: not used) for the cells where `selected` is set; `fallback`
    // marks the cells that needed a substitute value or could not get one.
    static void prepare(const Orvane::SGrid& grid, const Orvane::GridProperty& property,
                        const std::vector<unsigned char>& selected, const Rules& rules,
                        std::vector<double>& values, std::vector<unsigned char>& fallback);

    // What the rules do with the negative values of `property` in the selected cells: empty when
    // it holds none there, else "N cells, the first (I, J, K), ...: ACTION".
    static std::string negative_values(const Orvane::SGrid& grid,
                                       const Orvane::GridProperty& property,
                                       const std::vector<unsigned char>& selected,
                                       const Rules& rules);

    // The prepared value of selected cell (i, j, k), NaN when it is not used; `fallback` is set
    // when the cell needed a substitute value or could not get one, left alone otherwise.
    // Inline for the common case, a positive value held by the cell, which every rule keeps:
    // asked once per fine cell.
    static double value(const Orvane::SGridGeometry& grid, const Orvane::GridProperty& property,
                        const Rules& rules, int i, int j, int k, bool& fallback) {
        const size_t c = grid.cell_index(i, j, k);
        const double v = property.values()[c];
        if (v > 0 && property.has_value(c)) return v;
        return ruled_value(grid, property, rules, i, j, k, fallback);
    }

  private:
    static double ruled_value(const Orvane::SGridGeometry& grid,
                              const Orvane::GridProperty& property, const Rules& rules, int i,
                              int j, int k, bool& fallback);
};

}  // namespace Durvex
