#pragma once
#include <string>
#include <vector>

#include "LayerInfo.h"

namespace Orvane {
class SGrid;
}

namespace Durvex::Test {

// A regular box grid of ni x nj x nk cells of 10 x 10 x 1 (I, J, K sizes), registered under
// `name`, with optional stratigraphic units (their layer counts must add up to nk).
Orvane::SGrid* make_grid(const std::string& name, int ni, int nj, int nk,
                         const std::vector<Orvane::LayerInfo>& units = {});

// Adds a property whose value in cell (i, j, k) is `a*i + b*j + c*k + d`.
void add_linear_property(Orvane::SGrid* grid, const std::string& name,
                         const std::string& class_name, double a, double b, double c, double d);

// The property's values along one axis (0, 1, 2 for I, J, K) at index 0 of the two others;
// empty when the grid has no such property.
std::vector<float> values_along(const Orvane::SGrid* grid, const std::string& property, int axis);

// A box of ni x nj columns of `width` x `width` whose layer k lies between depths[k] and
// depths[k + 1], registered under `name`.
Orvane::SGrid* make_layered_grid(const std::string& name, int ni, int nj, double width,
                                 const std::vector<double>& depths);

// Sets a property (created when missing) to values[k] in every cell of layer k.
void set_layer_values(Orvane::SGrid* grid, const std::string& name, const std::string& class_name,
                      const std::vector<double>& values);

// Adds a region holding the cells with k in [k_from, k_to] (0-based).
void add_layer_region(Orvane::SGrid* grid, const std::string& name, int k_from, int k_to);

}  // namespace Durvex::Test
