#include "FlowUnitGrouping.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "WithinUnitCost.h"

namespace Durvex {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

using Range = tbb::blocked_range<std::size_t>;

struct Atom {
    std::size_t firstLayer = 0;
    std::size_t endLayer = 0;
    double x = 0.0;
    double w = 0.0;
    bool hasValue = false;
    int strat = 0;
};

struct UnitState {
    double sumW = 0.0;
    double sumWX = 0.0;
    bool hasValue = false;
    bool inRun = false;  // criteria 4 and 5: the unit is a run of atoms inside the threshold
    double mean() const { return sumWX / sumW; }
};

std::vector<Atom> buildAtoms(std::span<const CellSetStats> layers, std::span<const int> current,
                             std::span<const int> strat) {
    std::vector<Atom> atoms;
    double sumWX = 0.0;
    for (std::size_t l = 0; l < layers.size(); ++l) {
        const int s = strat.empty() ? 0 : strat[l];
        const bool sameAtom =
            l > 0 && s == atoms.back().strat && (!current.empty() && current[l] == current[l - 1]);
        if (!sameAtom) {
            atoms.push_back({l, l, 0.0, 0.0, false, s});
            sumWX = 0.0;
        }
        Atom& a = atoms.back();
        a.endLayer = l + 1;
        const CellSetStats& st = layers[l];
        if (st.valid && st.count > 0) {
            a.w += static_cast<double>(st.count);
            sumWX += static_cast<double>(st.count) * st.mean;
            a.x = sumWX / a.w;
            a.hasValue = true;
        }
    }
    return atoms;
}

// Numbers the atoms top down. A stratigraphic boundary always starts a unit; an atom without value
// joins the current unit; an atom with value joins a unit that has no value yet, and otherwise
// starts a new unit exactly when startsNew says so.
std::vector<int> numberAtoms(const std::vector<Atom>& atoms,
                             const std::function<bool(std::size_t, const UnitState&)>& startsNew,
                             const std::function<bool(double)>& inRun = {}) {
    std::vector<int> unitOfAtom(atoms.size(), 0);
    int unit = 0;
    UnitState state;
    for (std::size_t a = 0; a < atoms.size(); ++a) {
        const bool boundary = a == 0 || atoms[a].strat != atoms[a - 1].strat;
        const bool fresh = boundary || (atoms[a].hasValue && state.hasValue && startsNew(a, state));
        if (fresh) {
            ++unit;
            state = UnitState();
        }
        if (atoms[a].hasValue) {
            if (!state.hasValue && inRun) state.inRun = inRun(atoms[a].x);
            state.sumW += atoms[a].w;
            state.sumWX += atoms[a].w * atoms[a].x;
            state.hasValue = true;
        }
        unitOfAtom[a] = unit;
    }
    return unitOfAtom;
}

double relativeExcess(double x, double ref) {
    if (ref == 0.0) return x == 0.0 ? 0.0 : kInf;
    return 100.0 * std::fabs(x - ref) / std::fabs(ref);
}

// Split of one stratigraphic unit's valued atoms (xs, ws) into k = 1..kmax groups: cost[k] and,
// for each k, the starts of groups 2..k (indices into xs).
struct SegmentPartition {
    std::vector<double> cost;                   // index k
    std::vector<std::vector<std::size_t>> arg;  // arg[k][j]: start of the last group of D[k][j]
};

// How partitionSegment fills a row D[k][.] from D[k-1][.].
// - Bounded: exact for every state whose optimal cost is at most `bound`; candidates costing more
//   are dropped, so the other states get a cost above their optimum (or infinity). With the cost
//   of any feasible partition as the bound, the optimum and its partition are exact, and the
//   scans stay short because the cost of a last group soon exceeds the bound.
// - Monotone: divide and conquer on the start of the last group, which is exact when that start
//   never moves up as j grows. This does not hold for every sequence of means, so it only serves
//   to find the cost of a good feasible partition: the bound of the exact pass.
enum class RowRule { Bounded, Monotone };

SegmentPartition partitionSegment(const std::vector<double>& xs, const std::vector<double>& ws,
                                  std::size_t kmax, RowRule rule, double bound) {
    const std::size_t m = xs.size();
    const WithinUnitCost cost(xs, ws);

    SegmentPartition p;
    p.cost.assign(kmax + 1, kInf);
    p.arg.assign(kmax + 1, std::vector<std::size_t>(m + 1, 0));
    std::vector<double> prev(m + 1, kInf), cur(m + 1, kInf);
    for (std::size_t j = 1; j <= m; ++j) prev[j] = cost(0, j);
    p.cost[1] = prev[m];
    for (std::size_t k = 2; k <= kmax; ++k) {
        std::fill(cur.begin(), cur.end(), kInf);
        std::vector<std::size_t>& arg = p.arg[k];
        if (rule == RowRule::Bounded) {
            // Each state of the row depends on the row before only: states on several threads.
            tbb::parallel_for(Range(k, m + 1, 64), [&](const Range& states) {
                for (std::size_t j = states.begin(); j < states.end(); ++j) {
                    double best = kInf;
                    std::size_t bestI = j - 1;
                    // The last group's cost only grows as it extends upwards and the rest costs
                    // >= 0, so the scan stops once that cost alone exceeds the best total or the
                    // bound. The tests compare the cost times the group's weight, which needs
                    // no division; the cost itself is worked out only for a better total.
                    for (std::size_t i = j - 1; i + 1 >= k; --i) {
                        const double w = cost.weight(i, j), scaled = cost.scaled(i, j);
                        if (scaled >= best * w || scaled > bound * w) break;
                        if (scaled < (best - prev[i]) * w) {
                            const double total = prev[i] + cost(i, j);
                            if (total < best) {
                                best = total;
                                bestI = i;
                            }
                        }
                        if (i == 0) break;
                    }
                    cur[j] = best;
                    arg[j] = bestI;
                }
            });
        } else {
            // Rows j in [lo, hi] whose last group starts in [from, to].
            std::function<void(std::size_t, std::size_t, std::size_t, std::size_t)> solve =
                [&](std::size_t lo, std::size_t hi, std::size_t from, std::size_t to) {
                    if (lo > hi) return;
                    const std::size_t j = lo + (hi - lo) / 2;
                    double best = kInf;
                    std::size_t bestI = std::max(from, k - 1);
                    for (std::size_t i = std::max(from, k - 1); i <= std::min(to, j - 1); ++i) {
                        const double total = prev[i] + cost(i, j);
                        if (total < best) {
                            best = total;
                            bestI = i;
                        }
                    }
                    cur[j] = best;
                    arg[j] = bestI;
                    if (j > lo) solve(lo, j - 1, from, bestI);
                    solve(j + 1, hi, bestI, to);
                };
            solve(k, m, k - 1, m - 1);
        }
        p.cost[k] = cur[m];
        std::swap(prev, cur);
    }
    return p;
}

std::vector<int> numberOfUnits(const std::vector<Atom>& atoms, std::size_t n) {
    // Stratigraphic segments of atoms.
    std::vector<std::pair<std::size_t, std::size_t>> segments;
    for (std::size_t a = 0; a < atoms.size(); ++a) {
        if (a == 0 || atoms[a].strat != atoms[a - 1].strat) segments.push_back({a, a});
        segments.back().second = a + 1;
    }
    const std::size_t S = segments.size();
    std::vector<std::vector<std::size_t>> valued(S);
    std::size_t capacity = 0;
    for (std::size_t s = 0; s < S; ++s) {
        for (std::size_t a = segments[s].first; a < segments[s].second; ++a)
            if (atoms[a].hasValue) valued[s].push_back(a);
        capacity += std::max<std::size_t>(valued[s].size(), 1);
    }
    n = std::clamp(n, S, capacity);

    // Per segment: costs for 1..kmax groups; then the allocation of n over the segments, first
    // with the monotone rows (a feasible total), then exactly with that total as the bound.
    const std::size_t kmaxAll = n - (S - 1);
    std::vector<SegmentPartition> parts(S);
    std::vector<std::vector<std::size_t>> choice;
    auto allocate = [&](RowRule rule, double bound) {
        std::vector<std::vector<double>> G(S + 1, std::vector<double>(n + 1, kInf));
        choice.assign(S + 1, std::vector<std::size_t>(n + 1, 0));
        G[0][0] = 0.0;
        for (std::size_t s = 0; s < S; ++s) {
            std::vector<double> segCost{kInf, 0.0};  // a segment without value: one unit, no cost
            if (!valued[s].empty()) {
                std::vector<double> xs, ws;
                for (std::size_t a : valued[s]) {
                    xs.push_back(atoms[a].x);
                    ws.push_back(atoms[a].w);
                }
                parts[s] =
                    partitionSegment(xs, ws, std::min(valued[s].size(), kmaxAll), rule, bound);
                segCost = parts[s].cost;
            }
            for (std::size_t t = 0; t <= n; ++t) {
                if (G[s][t] == kInf) continue;
                for (std::size_t k = 1; k < segCost.size() && t + k <= n; ++k) {
                    const double total = G[s][t] + segCost[k];
                    if (total < G[s + 1][t + k]) {
                        G[s + 1][t + k] = total;
                        choice[s + 1][t + k] = k;
                    }
                }
            }
        }
        return G[S][n];
    };
    const double feasible = allocate(RowRule::Monotone, kInf);
    double scale = 0.0;  // the sums of squares of the whole segments
    for (std::size_t s = 0; s < S; ++s)
        if (!valued[s].empty()) scale += parts[s].cost[1];
    // Slack so that rounding in the group costs never drops the optimum; should it still, the
    // unbounded pass decides.
    const double bound = feasible * (1.0 + 1e-9) + 1e-9 * scale;
    if (!(allocate(RowRule::Bounded, bound) <= bound)) allocate(RowRule::Bounded, kInf);

    std::vector<bool> startsGroup(atoms.size(), false);
    std::size_t t = n;
    for (std::size_t s = S; s-- > 0;) {
        std::size_t k = choice[s + 1][t];
        t -= k;
        std::size_t j = valued[s].size();
        for (; k >= 2; --k) {
            j = parts[s].arg[k][j];
            startsGroup[valued[s][j]] = true;
        }
    }
    return numberAtoms(atoms, [&](std::size_t a, const UnitState&) { return startsGroup[a]; });
}

}  // namespace

bool FlowUnitGrouping::compute_units_from_threshold(double threshold, GuessMethod method,
                                                    std::span<const CellSetStats> layers,
                                                    std::span<const int> currentUnits,
                                                    std::span<const int> stratUnits,
                                                    std::vector<int>& units) {
    units.clear();
    if ((!currentUnits.empty() && currentUnits.size() != layers.size()) ||
        (!stratUnits.empty() && stratUnits.size() != layers.size()) || std::isnan(threshold))
        return false;
    if (layers.empty()) return true;
    const std::vector<Atom> atoms = buildAtoms(layers, currentUnits, stratUnits);
    const double v = threshold;

    std::vector<int> unitOfAtom;
    // Criterion 3 is only asked inside a unit that has a value, so there is such an atom above.
    auto previousMean = [&](std::size_t a) {
        for (std::size_t b = a; b-- > 0;) {
            if (atoms[b].hasValue) return atoms[b].x;
        }
        return 0.0;
    };
    switch (method) {
        case GuessMethod::NumberOfFlowUnits: {
            const double n = std::round(threshold);
            if (!(n >= 1.0)) return false;
            unitOfAtom = numberOfUnits(
                atoms, static_cast<std::size_t>(std::min(n, static_cast<double>(atoms.size()))));
            break;
        }
        case GuessMethod::DeviationFromMean:
            unitOfAtom = numberAtoms(atoms, [&](std::size_t a, const UnitState& u) {
                return std::fabs(atoms[a].x - u.mean()) > v;
            });
            break;
        case GuessMethod::DeviationFromMeanPercent:
            unitOfAtom = numberAtoms(atoms, [&](std::size_t a, const UnitState& u) {
                return relativeExcess(atoms[a].x, u.mean()) > v;
            });
            break;
        case GuessMethod::MaximumDifferencePercent:
            unitOfAtom = numberAtoms(atoms, [&](std::size_t a, const UnitState&) {
                return relativeExcess(atoms[a].x, previousMean(a)) > v;
            });
            break;
        case GuessMethod::MaximumThreshold:
        case GuessMethod::MinimumThreshold: {
            const bool below = method == GuessMethod::MaximumThreshold;
            auto inside = [=](double x) { return below ? x < v : x > v; };
            unitOfAtom = numberAtoms(
                atoms,
                [&](std::size_t a, const UnitState& u) { return !(u.inRun && inside(atoms[a].x)); },
                inside);
            break;
        }
        default:
            return false;
    }

    units.assign(layers.size(), 0);
    for (std::size_t a = 0; a < atoms.size(); ++a)
        for (std::size_t l = atoms[a].firstLayer; l < atoms[a].endLayer; ++l)
            units[l] = unitOfAtom[a];
    return true;
}

}  // namespace Durvex
