#include "FlowUnitObjectiveCurve.h"

#include <algorithm>
#include <limits>

#include "WithinUnitCost.h"

namespace Durvex {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Optimal cost of splitting one stratigraphic unit's valued layers into k = 1..m groups
// (index k; index 0 unused).
std::vector<double> segmentCosts(const std::vector<double>& xs, const std::vector<double>& ws) {
    const std::size_t m = xs.size();
    const WithinUnitCost cost(xs, ws);
    std::vector<double> best(m + 1, kInf);
    std::vector<double> prev(m + 1, kInf), cur(m + 1, kInf);
    for (std::size_t j = 1; j <= m; ++j) prev[j] = cost(0, j);
    best[1] = prev[m];
    for (std::size_t k = 2; k <= m; ++k) {
        std::fill(cur.begin(), cur.end(), kInf);
        for (std::size_t j = k; j <= m; ++j) {
            double b = kInf;
            for (std::size_t i = k - 1; i < j; ++i) b = std::min(b, prev[i] + cost(i, j));
            cur[j] = b;
        }
        // More groups never cost more: a group can always be split at no extra cost.
        best[k] = std::min(cur[m], best[k - 1]);
        std::swap(prev, cur);
    }
    return best;
}

}  // namespace

FlowUnitObjectiveCurve FlowUnitObjectiveCurve::compute(std::span<const CellSetStats> layers,
                                                       std::span<const int> stratUnits) {
    FlowUnitObjectiveCurve curve;
    if (layers.empty() || (!stratUnits.empty() && stratUnits.size() != layers.size())) return curve;

    // Per stratigraphic unit: its cost for 1..k units (a unit without value: one unit, free).
    std::vector<std::vector<double>> segments;
    std::vector<double> xs, ws;
    auto closeSegment = [&] {
        segments.push_back(xs.empty() ? std::vector<double>{kInf, 0.0} : segmentCosts(xs, ws));
        xs.clear();
        ws.clear();
    };
    for (std::size_t l = 0; l < layers.size(); ++l) {
        if (l > 0 && !stratUnits.empty() && stratUnits[l] != stratUnits[l - 1]) closeSegment();
        const CellSetStats& st = layers[l];
        if (st.valid && st.count > 0) {
            xs.push_back(st.mean);
            ws.push_back(double(st.count));
        }
    }
    closeSegment();

    // Min-plus sharing of the units: total[t] is the best cost of the segments so far in t units.
    std::vector<double> total{0.0};
    for (const std::vector<double>& seg : segments) {
        std::vector<double> next(total.size() + seg.size() - 1, kInf);
        for (std::size_t t = 0; t < total.size(); ++t) {
            if (total[t] == kInf) continue;
            for (std::size_t k = 1; k < seg.size(); ++k)
                next[t + k] = std::min(next[t + k], total[t] + seg[k]);
        }
        total = std::move(next);
    }
    curve.minUnits = segments.size();
    curve.objective.assign(total.begin() + std::ptrdiff_t(curve.minUnits), total.end());
    return curve;
}

}  // namespace Durvex
