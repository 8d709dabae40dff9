/*
 * Measures how closely a coarse grid reproduces the fine grid it stands for and gathers the
 * figures in a report. compute() first maps fine cells to coarse cells, and that one vector then
 * decides which fine values count, which coarse layer they belong to and which fine cells are
 * listed as unused. Cells left out hold NaN instead of being removed, so values, volumes and
 * layers stay indexed by the same cell number. Permeability adds a flow solve on each grid after
 * the statistics.
 */
#include "UpscalingQc.h"

#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "CellVolumeCache.h"
#include "PercentageJobTracer.h"
#include "SGrid.h"
#include "SGridCellMapper.h"
#include "WholeGridFlow.h"

namespace Durvex {

namespace {

using Comparison = UpscalingQcReport::Comparison;
using Series = UpscalingQcReport::ProfileSeries;

// The values of a property where `takes_part` holds and the cell has one, NaN elsewhere.
template <class Pred>
std::vector<double> values_of(const Orvane::GridProperty& p, const Pred& takes_part) {
    std::vector<double> v(p.values().size());
    // Each cell writes just its own element, so the loop needs no lock. The grain of 1 << 14 stops
    // ranges of 16384 cells or fewer from being split further.
    tbb::parallel_for(tbb::blocked_range<size_t>(0, v.size(), 1 << 14),
                      [&](const tbb::blocked_range<size_t>& r) {
                          for (size_t c = r.begin(); c < r.end(); ++c)
                              v[c] = takes_part(c) && p.has_value(c) ? double(p.values()[c])
                                                                     : WeightedDistribution::nan;
                      });
    return v;
}

std::string code_text(double code) {
    std::ostringstream s;
    s << code;
    return s.str();
}

// Per layer of `layer_of` (0 .. layers - 1, -1: none), the weighted mean of the values, or with
// a code the weight fraction of that code; NaN for a layer without a value.
std::vector<double> layer_means(const std::vector<double>& values, const std::vector<double>& w,
                                const std::vector<long>& layer_of, int layers, const double* code) {
    std::vector<double> sum(size_t(layers), 0.0), total(size_t(layers), 0.0);
    for (size_t c = 0; c < values.size(); ++c) {
        const long layer = layer_of[c];
        if (layer < 0 || !WeightedDistribution::takes_part(values[c], w[c])) continue;
        total[size_t(layer)] += w[c];
        // With a code, a matching cell adds its weight and another cell adds nothing, while both
        // count in the total. Weights 1, 3 and 4 on codes 2, 5 and 2 give (1 + 4) / 8 = 0.625 for
        // code 2.
        sum[size_t(layer)] += code ? (values[c] == *code ? w[c] : 0.0) : w[c] * values[c];
    }
    // A zero total means that no cell took part; NaN keeps such a layer apart from one whose mean
    // or fraction is really 0.
    for (size_t l = 0; l < sum.size(); ++l)
        sum[l] = total[l] > 0 ? sum[l] / total[l] : WeightedDistribution::nan;
    return sum;
}

// Both sides are binned over one shared range, so a bin covers the same values in each. A range
// from 0.5 to 5 just qualifies for log bins, as 5 >= 10 * 0.5; a minimum of 0 rules them out
// because it has no logarithm.
void histograms(Comparison& cmp, const std::vector<double>& fine, const std::vector<double>& fw,
                const std::vector<double>& coarse, const std::vector<double>& cw, bool log) {
    // fmin and fmax pass over a NaN operand, so a side without values leaves the range to the
    // other. lo is NaN only if both minima are, and then the histograms stay empty.
    const double lo = std::fmin(cmp.fine.min, cmp.coarse.min);
    const double hi = std::fmax(cmp.fine.max, cmp.coarse.max);
    if (std::isnan(lo)) return;
    // Log bins where the values span a decade or more, as permeabilities do.
    cmp.histogram_log = log && lo > 0 && hi >= 10 * lo;
    cmp.histogram_lo = lo;
    cmp.histogram_hi = hi;
    cmp.fine_histogram = WeightedDistribution::histogram(
        fine, fw, lo, hi, UpscalingQc::histogram_bins, cmp.histogram_log);
    cmp.coarse_histogram = WeightedDistribution::histogram(
        coarse, cw, lo, hi, UpscalingQc::histogram_bins, cmp.histogram_log);
}

// Merges the codes of both sides into one list, with a share of 0 where a side lacks the code.
// Fine shares of 0.7 for code 1 and 0.3 for code 3, against coarse shares of 0.8 for code 1 and
// 0.2 for code 2, give codes 1, 2 and 3 with 0.7/0.8, 0/0.2 and 0.3/0.
void code_shares(Comparison& cmp, const std::vector<double>& fine, const std::vector<double>& fw,
                 const std::vector<double>& coarse, const std::vector<double>& cw) {
    for (const auto& f : WeightedDistribution::code_fractions(fine, fw))
        cmp.codes.push_back({f.code, f.fraction, 0.0});
    for (const auto& c : WeightedDistribution::code_fractions(coarse, cw)) {
        // The search needs cmp.codes in ascending order, and inserting at the found place keeps it
        // so. The iterator is taken again from insert(), since the insertion invalidates the old
        // one.
        auto at = std::lower_bound(
            cmp.codes.begin(), cmp.codes.end(), c.code,
            [](const UpscalingQcReport::CodeShare& s, double code) { return s.code < code; });
        if (at == cmp.codes.end() || at->code != c.code) at = cmp.codes.insert(at, {c.code, 0, 0});
        at->coarse = c.fraction;
    }
}

UpscalingQcReport::Coverage coverage(const UpscalingQcRequest& r,
                                     const std::vector<long>& coarse_of) {
    UpscalingQcReport::Coverage v;
    v.fine_ni = r.fine->geometry().ni();
    v.fine_nj = r.fine->geometry().nj();
    v.coarse_ni = r.coarse->geometry().ni();
    v.coarse_nj = r.coarse->geometry().nj();
    for (size_t f = 0; f < coarse_of.size(); ++f) {
        if (!r.fine_mask[f]) continue;
        ++v.fine_active;
        if (coarse_of[f] < 0) v.fine_unused.add(f);
    }
    for (size_t c = 0; c < r.coarse_mask.size(); ++c) {
        if (!r.coarse_mask[c]) continue;
        ++v.coarse_active;
        bool valued = true;
        for (const Orvane::GridProperty* p : r.coarse_properties)
            valued = valued && p->has_value(c);
        if (!valued) v.coarse_empty.add(c);
    }
    return v;
}

}  // namespace

// Must equal the number of advance_current(1) calls in a successful compute(): two for any class
// and two more for the flow solves.
int UpscalingQc::stage_count(const UpscalingQcRequest& r) {
    return r.is_permeability() ? 4 : 2;
}

bool UpscalingQc::compute(const UpscalingQcRequest& r, UpscalingQcReport& report,
                          std::string& error) {
    const SGridCellMapper::Request m{r.fine, r.coarse, r.mapper, r.fine_mask, r.coarse_mask, false};
    std::vector<long> coarse_of;
    if (!SGridCellMapper::coarse_of(m, coarse_of, error)) return false;
    Orvane::PercentageJobTracer::advance_current(1);

    // Reset only once the mapping has succeeded, so a failed call leaves the caller's report as it
    // was.
    report = UpscalingQcReport();
    report.fine_grid = r.fine->name();
    report.coarse_grid = r.coarse->name();
    report.mapper = r.mapper;
    report.property_class = r.property_class;
    report.indicator = r.is_indicator();

    CellVolumeCache fine_cache, coarse_cache;
    const std::vector<double>& fw = fine_cache.volumes(r.fine->geometry());
    const std::vector<double>& cw = coarse_cache.volumes(r.coarse->geometry());
    // Each cell's coarse layer: through the mapping on the fine side.
    const auto& cg = r.coarse->geometry();
    const size_t columns = size_t(cg.ni()) * size_t(cg.nj());
    std::vector<long> fine_layer(coarse_of.size()), coarse_layer(cg.cell_count());
    // Cell numbers run through a whole layer before the next begins, so dividing by the columns
    // per layer gives the layer: with 10 by 20 columns, coarse cell 450 lies in layer 2. The sign
    // is tested before the cast because a negative number would turn into a huge size_t. Layer -1
    // is skipped by layer_means().
    for (size_t f = 0; f < coarse_of.size(); ++f)
        fine_layer[f] = coarse_of[f] < 0 ? -1 : long(size_t(coarse_of[f]) / columns);
    for (size_t c = 0; c < coarse_layer.size(); ++c) coarse_layer[c] = long(c / columns);
    report.coverage = coverage(r, coarse_of);

    // Properties are paired by index, so the request must hold a coarse property for each fine
    // one, in the same order.
    for (size_t a = 0; a < r.fine_properties.size(); ++a) {
        Comparison cmp;
        cmp.fine_property = r.fine_properties[a]->name();
        cmp.coarse_property = r.coarse_properties[a]->name();
        const std::vector<double> fine =
            values_of(*r.fine_properties[a], [&](size_t f) { return coarse_of[f] >= 0; });
        const std::vector<double> coarse =
            values_of(*r.coarse_properties[a], [&](size_t c) { return r.coarse_mask[c] != 0; });
        // The summaries come before histograms(), which takes its range from their minima and
        // maxima.
        cmp.fine = WeightedDistribution::summarise(fine, fw);
        cmp.coarse = WeightedDistribution::summarise(coarse, cw);
        if (report.indicator) {
            // Must run before the loop below, which makes one profile series per merged code,
            // including codes found on one side only.
            code_shares(cmp, fine, fw, coarse, cw);
            for (const UpscalingQcReport::CodeShare& s : cmp.codes)
                cmp.profile.push_back({"code " + code_text(s.code),
                                       layer_means(fine, fw, fine_layer, cg.nk(), &s.code),
                                       layer_means(coarse, cw, coarse_layer, cg.nk(), &s.code)});
        } else {
            histograms(cmp, fine, fw, coarse, cw, r.is_permeability());
            cmp.profile.push_back({"mean", layer_means(fine, fw, fine_layer, cg.nk(), nullptr),
                                   layer_means(coarse, cw, coarse_layer, cg.nk(), nullptr)});
        }
        report.comparisons.push_back(std::move(cmp));
    }
    Orvane::PercentageJobTracer::advance_current(1);

    if (r.is_permeability()) {
        // Three properties are taken as the I, J and K axes in that order; with any other count
        // the first one serves all three axes.
        auto axes = [](const std::vector<const Orvane::GridProperty*>& p) {
            return p.size() == 3 ? std::array<const Orvane::GridProperty*, 3>{p[0], p[1], p[2]}
                                 : std::array<const Orvane::GridProperty*, 3>{p[0], p[0], p[0]};
        };
        const WholeGridFlow::Result fine =
            WholeGridFlow::effective_permeability(*r.fine, r.fine_mask, axes(r.fine_properties));
        Orvane::PercentageJobTracer::advance_current(1);
        const WholeGridFlow::Result coarse = WholeGridFlow::effective_permeability(
            *r.coarse, r.coarse_mask, axes(r.coarse_properties),
            r.coarse_transmissibility ? &*r.coarse_transmissibility : nullptr);
        Orvane::PercentageJobTracer::advance_current(1);
        UpscalingQcReport::Flow flow;
        flow.fine = fine.k;
        flow.coarse = coarse.k;
        // The limit for both grids comes from the fine mean, so outcome() holds the two figures
        // against the same threshold.
        for (size_t a = 0; a < 3; ++a)
            flow.no_flow_below[a] = WholeGridFlow::tolerance * fine.mean[a];
        flow.converged = fine.converged && coarse.converged;
        flow.coarse_transmissibility = r.coarse_transmissibility.has_value();
        flow.fine_impermeable = fine.impermeable;
        flow.coarse_impermeable = coarse.impermeable;
        report.flow = flow;
    }
    return true;
}

}  // namespace Durvex
