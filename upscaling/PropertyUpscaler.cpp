/*
 * Turns the fine values of a request into coarse values, then puts them on the coarse grid and
 * logs what was done. `run` drives it: `compute` picks the streamed pass or the per-cell lists,
 * then net-to-gross division, pore volumes and the coverage report work in turn on one shared
 * `CoarseValues`, and `write` comes after them. That order matters, since a later stage works on
 * what an earlier one left there. Along the way NaN stands for a missing value, and `write` turns
 * it into the no-data value. Fine cells are visited through index lists, coarse cells in parallel.
 */
#include "PropertyUpscaler.h"

#include <tbb/blocked_range.h>
#include <tbb/combinable.h>
#include <tbb/parallel_for.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>

#include "Averages.h"
#include "CoarseCellLattice.h"
#include "FineValuePreprocessor.h"
#include "Logger.h"
#include "MappingCoverage.h"
#include "NetToGross.h"
#include "PercentageJobTracer.h"
#include "PermeabilityAverages.h"
#include "PoreVolumes.h"
#include "PropertyColorScale.h"
#include "SGrid.h"
#include "SGridCellMapper.h"
#include "StreamedUpscaler.h"
#include "UpscalerTypes.h"

namespace Durvex {

namespace {

using Range = tbb::blocked_range<size_t>;

// Marks a coarse value that could not be computed. NaN needs no reserved number, and the tests
// below for problems and for no-data rely on `std::isnan`.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

std::string PropertyUpscaler::problem_region_name(const std::string& coarse_property) {
    return coarse_property + "_problems";
}

// Fills `out.values` and `out.problem` for the coarse cells of `mapping`. `fine_values` and
// `fallback` are indexed by fine cell. The lattice methods read three entries of `fine_values`,
// one per axis, so such a request must bring three even when they share one property.
void PropertyUpscaler::average_lists(const UpscaleRequest& r, const CellMapping& mapping,
                                     const std::vector<std::span<const double>>& fine_values,
                                     const std::vector<unsigned char>& fallback,
                                     CoarseValues& out) {
    const auto& fg = r.fine->geometry();
    const size_t n = mapping.coarse_count();
    // There are three slots per coarse cell whatever the request holds. A scalar request with one
    // property fills slot 0 here and leaves slots 1 and 2 at NaN.
    out.values.assign(n, {kNaN, kNaN, kNaN});
    out.problem.assign(n, 0);

    // Stays empty when the request is unweighted; the averaging loop tests for that instead of
    // asking the request again.
    std::vector<double> weights;
    if (r.weighted()) {
        weights.resize(r.fine->cell_count());
        // A row is one line of cells along I, numbered j + nj * k: with nj = 10, row 23 is j = 3,
        // k = 2. Threads take whole rows and so write separate elements without a lock.
        tbb::parallel_for(Range(0, size_t(fg.nj()) * size_t(fg.nk())), [&](const Range& range) {
            for (size_t row = range.begin(); row < range.end(); ++row) {
                const int j = int(row % size_t(fg.nj())), k = int(row / size_t(fg.nj()));
                for (int i = 0; i < fg.ni(); ++i)
                    weights[fg.cell_index(i, j, k)] = r.fine_weight(i, j, k);
            }
        });
    }
    // Dereferenced in the scalar branch without a test, so a scalar request must name a method
    // that `averaging()` knows.
    const std::optional<AveragingMethod> averaging = r.averaging();
    const bool lattice = r.kind != UpscaleRequest::Kind::Scalar;
    // Gives each thread its own tally, so that adding to it in the loop needs no lock; the parts
    // are merged after the loop.
    tbb::combinable<LatticeResampling> resampled;
    const PressureSolver::Options solver = r.solver_options();

    tbb::parallel_for(size_t(0), n, [&](size_t c) {
        const std::span<const long> cells = mapping.cells_of(c);
        bool problem = false;
        // One fallback cell among the fine cells is enough to mark the coarse cell, even if its
        // average comes out well.
        for (long f : cells) problem = problem || fallback[size_t(f)];
        std::array<double, 3>& value = out.values[c];
        if (!lattice) {
            std::vector<double> v, w;
            for (size_t a = 0; a < fine_values.size(); ++a) {
                // The comparison is with the axis before, so X, X, Z averages twice, while X, Z, X
                // averages three times with the same result.
                if (a > 0 && r.fine_properties[a] == r.fine_properties[a - 1]) {
                    value[a] = value[a - 1];
                    continue;
                }
                v.clear();
                w.clear();
                for (long f : cells) {
                    const double x = fine_values[a][size_t(f)];
                    // A cell without a value drops out together with its weight, which keeps `v`
                    // and `w` in step: values 0.1, NaN, 0.3 with weights 5, 6, 7 become 0.1, 0.3
                    // and 5, 7.
                    if (std::isnan(x)) continue;
                    v.push_back(x);
                    if (!weights.empty()) w.push_back(weights[size_t(f)]);
                }
                const Averages::Result res = Averages::compute(*averaging, v, w);
                value[a] = res.ok() ? res.value : kNaN;
            }
        } else {
            CoarseCellLattice l;
            CoarseCellLattice::Fine fine{&fg, {}};
            for (size_t a = 0; a < 3; ++a) fine.k[a] = fine_values[a];
            // When the lattice cannot be built the three values stay NaN, and the test after the
            // branches marks the cell as a problem.
            if (l.build(fine, cells, r.manual_sampling, r.sampling)) {
                // Gaps or a lattice that did not converge mark the cell but do not stop it: a
                // value is still computed below.
                problem = problem || l.has_gaps() || !l.converged();
                resampled.local().add(l.box(), l.dims());
                const PermeabilityBlock block = l.block();
                std::optional<PermeabilityAverages::Directional> d;
                const std::string& m = r.method;
                if (m == ArithmeticHarmonicUpscalerType::type())
                    d = PermeabilityAverages::arithmeticHarmonic(block);
                else if (m == HarmonicArithmeticUpscalerType::type())
                    d = PermeabilityAverages::harmonicArithmetic(block);
                else if (m == SymCardwellParsonUpscalerType::type())
                    d = PermeabilityAverages::symCardwellParson(block);
                else if (m == CardwellParsonUpscalerType::type()) {
                    // Without bounds `d` stays empty and the cell gets no value. With bounds of 80
                    // and 120 along an axis the value is 0.5 * (80 + 120) = 100.
                    if (const auto b = PermeabilityAverages::cardwellParson(block)) {
                        // Creates the result before its elements are set; writing through an empty
                        // optional would be undefined.
                        d.emplace();
                        for (size_t a = 0; a < 3; ++a) (*d)[a] = 0.5 * (b->lower[a] + b->upper[a]);
                    }
                } else {
                    // Reached by any method name not matched above, so a new directional method
                    // needs its own branch or it will be solved as a flow problem.
                    const PressureSolver::Result res =
                        PressureSolver::effectivePermeability(block, solver);
                    // Validity and convergence are separate: a valid result that did not converge
                    // is written, but its cell is marked.
                    if (res.valid) d = res.k;
                    problem = problem || !res.converged;
                }
                // An axis along which the lattice does not connect gets NaN whatever the method
                // returned, while the other axes keep their values.
                if (d)
                    for (size_t a = 0; a < 3; ++a) value[a] = l.connects(int(a)) ? (*d)[a] : kNaN;
            }
        }
        for (size_t a = 0; a < fine_values.size(); ++a) problem = problem || std::isnan(value[a]);
        // A cell outside the coarse region is not marked, however its value came out, so the
        // problem region stays within the coarse region.
        out.problem[c] = problem && r.coarse_mask[c];
        Orvane::PercentageJobTracer::advance_current(1);
    });
    resampled.combine_each([&](const LatticeResampling& part) { out.resampled.merge(part); });
}

namespace {

// 17 significant digits bring a double back unchanged when the text is read: 0.1 is written as
// 0.10000000000000001. The default of 6 digits would shift the clip values.
std::string exact_text(double v) {
    std::ostringstream s;
    s << std::setprecision(17) << v;
    return s.str();
}

// The coarse property shows its values on the scale of the fine one it came from: the same
// colour map, scale function and clip values (the fine range where the fine style sets none),
// so that a value has one colour on both grids.
void take_colour_style(const Orvane::GridProperty& fine, const Orvane::PropertyColorScale& scale,
                       Orvane::GridProperty& coarse) {
    Orvane::Style* style = coarse.style();
    style->set_colormap(fine.style()->colormap());
    style->set_attribute("scale_function", scale.scale_function());
    // Without a valid scale the clip attributes of the coarse style are left as they are.
    if (scale.valid()) {
        style->set_attribute("low_clip", exact_text(scale.low()));
        style->set_attribute("high_clip", exact_text(scale.high()));
    }
    std::string unit;
    if (fine.style()->find_attribute("unit", unit)) style->set_attribute("unit", unit);
    style->update();
}

}  // namespace

// A null `stays_active` leaves the grid's activity alone. The four lists `names`, `arrays`,
// `sources` and `scales` run in parallel, one entry per property written, and must grow together.
void PropertyUpscaler::write(const UpscaleRequest& r, const CoarseValues& out,
                             const std::vector<unsigned char>* stays_active) {
    Orvane::SGrid* grid = r.coarse;
    const float ndv = Orvane::GridProperty::default_no_data_value;
    // Every new array is made before the grid changes, and the properties and the region that
    // do not exist yet are added before any is filled: running out of memory on the way leaves
    // the grid as it was.
    std::vector<std::string> names;
    std::vector<std::vector<float>> arrays;
    std::vector<const Orvane::GridProperty*> sources;
    std::vector<Orvane::PropertyColorScale> scales;
    for (size_t a = 0; a < r.coarse_names.size(); ++a) {
        const std::string& name = r.coarse_names[a];
        // A name repeated on the next axis is written once, with the values of the first axis that
        // has it.
        if (a > 0 && name == r.coarse_names[a - 1]) continue;
        // There can be more coarse names than fine properties. With one fine property and two
        // names, a = 1 gives min(1, 0) = 0, so the second name also takes the last fine property
        // as its source. The list must not be empty, or size() - 1 would wrap around.
        sources.push_back(r.fine_properties[std::min(a, r.fine_properties.size() - 1)]);
        scales.emplace_back(*sources.back());
        // Cells outside the coarse region keep what an older property of that name held.
        const Orvane::GridProperty* old = grid->find_property(name);
        std::vector<float> values(out.values.size());
        for (size_t c = 0; c < out.values.size(); ++c) {
            const double v = out.values[c][a];
            // Inside the region a NaN becomes no-data even where the older property held a value,
            // so old numbers do not pass for new results. The narrowing to float happens here,
            // after all the arithmetic in double.
            values[c] = !r.coarse_mask[c] ? (old && old->has_value(c) ? old->values()[c] : ndv)
                        : std::isnan(v)   ? ndv
                                          : float(v);
        }
        names.push_back(name);
        arrays.push_back(std::move(values));
    }
    const std::string region_name =
        r.create_region_if_problems ? problem_region_name(r.coarse_names.front()) : std::string();
    std::vector<unsigned char> problems(out.problem.begin(), out.problem.end());
    std::vector<unsigned char> actnum;
    if (stays_active) {
        // An empty activity array means that the cells are active, so it is expanded to ones
        // before the region's cells are overwritten. Cells outside the region keep their flag.
        actnum = grid->actnum().empty() ? std::vector<unsigned char>(grid->cell_count(), 1)
                                        : grid->actnum();
        for (size_t c = 0; c < actnum.size(); ++c)
            if (r.coarse_mask[c]) actnum[c] = (*stays_active)[c];
    }

    std::vector<std::string> added;
    bool region_added = false;
    try {
        for (const std::string& name : names)
            if (!grid->find_property(name)) {
                grid->add_property(name, name == r.pore_volume_name
                                             ? UpscaleRequest::kPoreVolumeClass
                                             : r.property_class);
                // Recorded after the add has succeeded, so that the handler below removes what
                // this call created and leaves properties that were there before.
                added.push_back(name);
            }
        if (!region_name.empty() && !grid->find_region(region_name)) {
            grid->add_region(region_name);
            region_added = true;
        }
    } catch (...) {
        for (const std::string& name : added) grid->remove_property(name);
        if (region_added) grid->remove_region(region_name);
        throw;
    }
    // From here `find_property` has something to find for each name, as the loop above added the
    // missing ones.
    for (size_t i = 0; i < names.size(); ++i) {
        Orvane::GridProperty* p = grid->find_property(names[i]);
        // An older property may use another no-data value, while the new array marks its gaps with
        // `ndv`; the two have to change together.
        p->set_no_data_value(ndv);
        p->set_upscaling_mapper(r.mapper);
        // Swapping vectors allocates nothing, so the filling does not need memory for a second
        // copy of the values.
        p->values().swap(arrays[i]);
        // A pore volume is no porosity: it keeps its own scale.
        if (names[i] != r.pore_volume_name) take_colour_style(*sources[i], scales[i], *p);
    }
    if (!region_name.empty()) grid->find_region(region_name)->cells().swap(problems);
    if (stays_active) grid->set_actnum(std::move(actnum));
    grid->changed();
}

bool PropertyUpscaler::compute(const UpscaleRequest& r, CoarseValues& out, std::string& error) {
    return StreamedUpscaler::applies(r) ? StreamedUpscaler::compute(r, out, error)
                                        : compute_with_lists(r, out, error);
}

bool PropertyUpscaler::compute_with_lists(const UpscaleRequest& r, CoarseValues& out,
                                          std::string& error) {
    SGridCellMapper::Request m{r.fine,      r.coarse,      r.mapper,
                               r.fine_mask, r.coarse_mask, r.fault_management};
    // Holds the mapping for as long as its lists and runs are read below, even if the cache lets
    // go of it.
    std::shared_ptr<const MappedCells> mapped;
    if (!SGridCellMapper::mapped(m, mapped, error)) return false;
    const FineValuePreprocessor::Rules rules = r.value_rules();
    // A property given for several axes is prepared once and shared.
    std::vector<std::vector<double>> prepared;
    prepared.reserve(r.fine_properties.size());  // the spans below point into it
    std::vector<std::span<const double>> values;
    std::vector<unsigned char> fallback, f;
    for (size_t a = 0; a < r.fine_properties.size(); ++a) {
        if (a > 0 && r.fine_properties[a] == r.fine_properties[a - 1]) {
            values.push_back(values.back());
            continue;
        }
        prepared.emplace_back();
        // The first property writes its flags straight into `fallback`, a later one into `f`,
        // which is then or-ed in. A fine cell replaced in one property thus counts as replaced for
        // the whole request.
        FineValuePreprocessor::prepare(*r.fine, *r.fine_properties[a], r.fine_mask, rules,
                                       prepared.back(), fallback.empty() ? fallback : f);
        // The span is taken after `prepare` has filled the vector; taken earlier it would not
        // cover the values.
        values.push_back(prepared.back());
        if (!f.empty())
            tbb::parallel_for(Range(0, f.size()), [&](const Range& range) {
                for (size_t c = range.begin(); c < range.end(); ++c) fallback[c] |= f[c];
            });
    }
    average_lists(r, mapped->lists(), values, fallback, out);
    const auto& fg = r.fine->geometry();
    out.fine_used =
        MappingCoverage::used_by_runs(mapped->runs(), fg.cell_count(), fg.ni(), fg.nj());
    return true;
}

void PropertyUpscaler::report_negative_values(const UpscaleRequest& r) {
    const FineValuePreprocessor::Rules rules = r.value_rules();
    for (size_t a = 0; a < r.fine_properties.size(); ++a) {
        if (a > 0 && r.fine_properties[a] == r.fine_properties[a - 1]) continue;
        const std::string note = FineValuePreprocessor::negative_values(
            *r.fine, *r.fine_properties[a], r.fine_mask, rules);
        if (note.empty()) continue;
        // A replacement value the command gives is the user's choice; anything else is a
        // warning, since no porosity or permeability is negative.
        if (r.neg_value)
            Orvane::Logger::info("upscale_%1: negative values of %2 in %3\n", r.property_class,
                                 r.fine_properties[a]->name(), note);
        else
            Orvane::Logger::warning("upscale_%1: %2 holds negative values in %3\n",
                                    r.property_class, r.fine_properties[a]->name(), note);
    }
}

// Mapping, net-to-gross division, pore volumes and the coverage report can each refuse, and each
// does so before `write` is reached. An exception from `write` passes through to the caller.
bool PropertyUpscaler::run(const UpscaleRequest& r) {
    CoarseValues out;
    std::string error;
    // The total is the number of coarse cells, which matches the one step per coarse cell that
    // `average_lists` reports.
    Orvane::PercentageJobTracer job("Upscaling " + r.property_class + " onto " + r.coarse->name(),
                                    int64_t(r.coarse->cell_count()), "coarse cells");
    report_negative_values(r);
    if (!compute(r, out, error) || (r.net_to_gross && !NetToGross::divide(r, out, error))) {
        Orvane::Logger::error("upscale_%1: %2\n", r.property_class, error);
        return false;
    }
    // Pore volumes: the preserving porosity and the pore volume output before the coverage
    // counts them, the activity rule with the properties.
    const bool pore_volumes = r.property_class == PorosityUpscalerType::type();
    // Declared outside the block because its sums are needed again after `write`, for the balance
    // and the check on porosity above 1.
    PoreVolumes pv;
    std::vector<unsigned char> stays_active;
    if (pore_volumes) {
        if (!pv.compute(r, error)) {
            Orvane::Logger::error("upscale_%1: %2\n", r.property_class, error);
            return false;
        }
        pv.apply(r, out, stays_active);
    }
    if (!MappingCoverage(r, out).report(r)) return false;
    // `apply` was given `stays_active` under either rule, and the balance reads it; with `Keep` it
    // is just not handed to `write`.
    const bool activity = pore_volumes && r.activity != UpscaleRequest::Activity::Keep;
    write(r, out, activity ? &stays_active : nullptr);
    if (pore_volumes) {
        Orvane::Logger::info("upscale_%1: %2\n", r.property_class,
                             pv.balance(r, out, stays_active));
        const Orvane::CellSample above = pv.porosity_above_one(r, out, stays_active);
        if (!above.empty())
            Orvane::Logger::warning("upscale_%1: %2 has a porosity above 1 in %3\n",
                                    r.property_class, r.coarse->name(),
                                    above.describe(r.coarse->cells(0), r.coarse->cells(1)));
    }
    std::string names;
    for (size_t a = 0; a < r.coarse_names.size(); ++a)
        if (a == 0 || r.coarse_names[a] != r.coarse_names[a - 1])
            names += (names.empty() ? "" : " ") + r.coarse_names[a];
    // Each name brings its own leading space, so the list can be joined directly to the text
    // "replaces the earlier".
    std::string replaced;
    for (const std::string& name : r.replaced) replaced += " " + name;
    Orvane::Logger::info("upscale_%1: %2 on %3 (%4 cells)%5\n", r.property_class, names,
                         r.coarse->name(), r.coarse->cell_count(),
                         replaced.empty() ? "" : "; replaces the earlier" + replaced);
    if (const std::string text = out.resampled.text(); !text.empty())
        Orvane::Logger::info("upscale_%1: %2\n", r.property_class, text);
    return true;
}

}  // namespace Durvex
