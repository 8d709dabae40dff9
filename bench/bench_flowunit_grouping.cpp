// Speed of the automatic grouping of layers into flow units: 2,000 layers with noisy
// piecewise-constant means grouped into 50 units by criterion 0 (exact partition), and the
// threshold criteria on the same layers.
#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "BestSeconds.h"
#include "FlowUnitGrouping.h"

using namespace Durvex;

namespace {}  // namespace

// Times FlowUnitGrouping on made-up layer statistics, drawn once from a fixed seed before any
// timing, so that the three cases work on the same layers. The first two ask for a number of
// units, without and with stratigraphic units, and the third gives a threshold instead. All of
// them write to the same out, so a unit count has to be printed before the next case runs.
int main() {
    const int layers = 2000, units = 50;
    std::mt19937 rng(7);
    std::normal_distribution<double> noise(0.0, 0.02);
    std::uniform_real_distribution<double> level(0.05, 0.35);
    std::uniform_int_distribution<int> cells(500, 1500);
    std::vector<CellSetStats> stats(layers);
    double current = level(rng);
    for (int l = 0; l < layers; ++l) {
        // A new level every 37 layers makes 55 levels, the last for layers 1998 and 1999 alone, so
        // there are more steps in the means than the 50 units asked for.
        if (l % 37 == 0) current = level(rng);
        stats[l].mean = current + noise(rng);
        stats[l].count = std::size_t(cells(rng));
        stats[l].valid = true;
    }
    std::vector<int> strat(layers);
    for (int l = 0; l < layers; ++l) strat[l] = l / 400;  // five stratigraphic units

    std::vector<int> out;
    const double t0 = 1e3 * best_seconds(5, [&] {
                          FlowUnitGrouping::compute_units_from_threshold(
                              units, GuessMethod::NumberOfFlowUnits, stats, {}, {}, out);
                      });
    std::printf(
        "criterion 0, %d layers into %d units, one stratigraphic unit: %.2f ms "
        "(target < 50 ms), %d units\n",
        layers, units, t0, out.empty() ? 0 : out.back());
    const double t1 = 1e3 * best_seconds(5, [&] {
                          FlowUnitGrouping::compute_units_from_threshold(
                              units, GuessMethod::NumberOfFlowUnits, stats, {}, strat, out);
                      });
    std::printf("criterion 0, %d layers into %d units, five stratigraphic units: %.2f ms\n", layers,
                units, t1);
    // The first argument changes its meaning with the method: a number of units above, a deviation
    // here.
    const double t2 = 1e3 * best_seconds(5, [&] {
                          FlowUnitGrouping::compute_units_from_threshold(
                              0.03, GuessMethod::DeviationFromMean, stats, {}, strat, out);
                      });
    std::printf("criterion 1 on %d layers: %.3f ms, %d units\n", layers, t2, out.back());
    return 0;
}
