#pragma once
#include <cmath>
#include <cstddef>
#include <vector>

// Plain reference computations for the grouping tests: slow, obvious, independent of the
// library's dynamic programmes.
namespace GroupingOracle {

// The within-unit weighted sum of squares of a grouping (1-based unit per layer); layers
// without a value (NaN) take no part.
inline double withinCost(const std::vector<double>& x, const std::vector<int>& w,
                         const std::vector<int>& units) {
    double cost = 0.0;
    for (int u = 1; u <= units.back(); ++u) {
        double sw = 0, swx = 0;
        for (std::size_t l = 0; l < x.size(); ++l)
            if (units[l] == u && !std::isnan(x[l])) sw += w[l], swx += w[l] * x[l];
        for (std::size_t l = 0; l < x.size(); ++l)
            if (units[l] == u && !std::isnan(x[l]))
                cost += w[l] * (x[l] - swx / sw) * (x[l] - swx / sw);
    }
    return cost;
}

// Calls visit(units) for every grouping of the layers into contiguous units that start at
// each stratigraphic boundary (strat: one index per layer).
template <class Visit>
void forEachGrouping(const std::vector<int>& strat, Visit visit) {
    const std::size_t m = strat.size();
    for (unsigned mask = 0; mask < (1u << (m - 1)); ++mask) {
        std::vector<int> units(m, 1);
        bool ok = true;
        for (std::size_t l = 1; l < m; ++l) {
            const bool cut = mask & (1u << (l - 1));
            if (!cut && strat[l] != strat[l - 1]) ok = false;
            units[l] = units[l - 1] + (cut ? 1 : 0);
        }
        if (ok) visit(units);
    }
}

}  // namespace GroupingOracle
