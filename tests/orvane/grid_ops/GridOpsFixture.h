#pragma once
#include <string>
#include <vector>

namespace Orvane {
class SGrid;
}

// Small grids made in code for the grid operation tests.
namespace GridOpsFixture {

// Clears the registry and the messages, lifts the memory budget, and registers the grid verbs
// once.
void reset();

// 4 x 3 x 6 cells of 100 x 50 x 10 from depth 1000; units "A" (3 layers) and "B" (3 layers);
// property "poro" (porosity) = linear cell index, "facies" (indicator) = k; regions "upper"
// (k < 2) and "west" (i == 0).
Orvane::SGrid* sample(const std::string& name);

// Rewrites every column's layer bounds to the given depths (nk + 1 of them).
void set_layer_depths(Orvane::SGrid& grid, const std::vector<double>& depths);

// Runs one command line through the executer.
bool run(const std::string& text);

// The names of the registry and the messages logged since the last reset, for comparisons.
std::vector<std::string> registry_names();
std::string last_error();

}  // namespace GridOpsFixture
