#include "StreamedUpscaler.h"

#include <tbb/parallel_for.h>

#include <cmath>
#include <limits>
#include <vector>

#include "FineValuePreprocessor.h"
#include "MappingCoverage.h"
#include "PercentageJobTracer.h"
#include "SGrid.h"
#include "SGridCellMapper.h"
#include "StreamingAverage.h"

namespace Durvex {

namespace {

// The first fine index of each coarse index along an axis of the parametric mapper, and the
// fine count at the end.
std::vector<int> first_fine(const std::vector<int>& axis) {
    std::vector<int> first(size_t(axis.back()) + 2, int(axis.size()));
    for (size_t f = axis.size(); f-- > 0;) first[size_t(axis[f])] = int(f);
    return first;
}

}  // namespace

bool StreamedUpscaler::applies(const UpscaleRequest& r) {
    const std::optional<AveragingMethod> method = r.averaging();
    return r.kind == UpscaleRequest::Kind::Scalar && method && StreamingAverage::streams(*method);
}

bool StreamedUpscaler::compute(const UpscaleRequest& r, CoarseValues& out, std::string& error) {
    const auto& fg = r.fine->geometry();
    const auto& cg = r.coarse->geometry();
    const size_t n = r.coarse->cell_count();
    const FineValuePreprocessor::Rules rules = r.value_rules();
    // A property given for several axes is averaged once.
    std::vector<const Orvane::GridProperty*> distinct;
    for (size_t a = 0; a < r.fine_properties.size(); ++a)
        if (a == 0 || r.fine_properties[a] != r.fine_properties[a - 1])
            distinct.push_back(r.fine_properties[a]);
    const size_t s = distinct.size();
    std::vector<StreamingAverage> averages(n * s, StreamingAverage(*r.averaging()));
    std::vector<unsigned char> fell_back(n, 0);
    const bool weighted = r.weighted();
    // Fine cells i_begin .. i_end - 1 of row (j, k) into coarse cell c, property by property,
    // skipping the cells out of the fine mask when `masked`.
    auto feed_run = [&](int i_begin, int i_end, int j, int k, size_t c, bool masked) {
        const size_t base = fg.cell_index(0, j, k);
        thread_local std::vector<double> weights;  // of the run's cells
        if (weighted) {
            weights.resize(size_t(i_end - i_begin));
            for (int i = i_begin; i < i_end; ++i)
                weights[size_t(i - i_begin)] = r.fine_weight(i, j, k);
        }
        bool fallback = false;
        for (size_t p = 0; p < s; ++p) {
            StreamingAverage& average = averages[c * s + p];
            const Orvane::GridProperty& property = *distinct[p];
            for (int i = i_begin; i < i_end; ++i) {
                if (masked && !r.fine_mask[base + size_t(i)]) continue;
                average.offer(FineValuePreprocessor::value(fg, property, rules, i, j, k, fallback),
                              weighted ? weights[size_t(i - i_begin)] : 1.0);
            }
        }
        if (fallback) fell_back[c] = 1;
    };

    const double nan = std::numeric_limits<double>::quiet_NaN();
    out.values.assign(n, {nan, nan, nan});
    out.problem.assign(n, 0);
    // Coarse cell c once its job has fed it all its fine cells.
    auto finish = [&](size_t c) {
        std::array<double, 3>& value = out.values[c];
        bool problem = fell_back[c];
        for (size_t a = 0, p = 0; a < r.fine_properties.size(); ++a) {
            value[a] = a > 0 && r.fine_properties[a] == r.fine_properties[a - 1]
                           ? value[a - 1]
                           : averages[c * s + p++].result();
            problem = problem || std::isnan(value[a]);
        }
        out.problem[c] = problem && r.coarse_mask[c];
    };

    const SGridCellMapper::Request m{r.fine,      r.coarse,      r.mapper,
                                     r.fine_mask, r.coarse_mask, r.fault_management};
    if (SGridCellMapper::is_parametric(r.mapper) && !r.fault_management) {
        std::array<std::vector<int>, 3> axes;
        if (!SGridCellMapper::parametric_axes(m, axes, error)) return false;
        const std::vector<int> first_i = first_fine(axes[0]), first_j = first_fine(axes[1]),
                               first_k = first_fine(axes[2]);
        // One job per row of coarse cells: the fine layers and rows that feed it, ascending.
        tbb::parallel_for(size_t(0), size_t(cg.nj()) * size_t(cg.nk()), [&](size_t row) {
            const int cj = int(row % size_t(cg.nj())), ck = int(row / size_t(cg.nj()));
            for (int k = first_k[size_t(ck)]; k < first_k[size_t(ck) + 1]; ++k)
                for (int j = first_j[size_t(cj)]; j < first_j[size_t(cj) + 1]; ++j)
                    for (int ci = 0; ci < cg.ni(); ++ci) {
                        const size_t c = cg.cell_index(ci, cj, ck);
                        if (r.coarse_mask[c])
                            feed_run(first_i[size_t(ci)], first_i[size_t(ci) + 1], j, k, c, true);
                    }
            for (int ci = 0; ci < cg.ni(); ++ci) finish(cg.cell_index(ci, cj, ck));
            Orvane::PercentageJobTracer::advance_current(cg.ni());
        });
        out.fine_used = MappingCoverage::used_by_axes(r, axes);
    } else {
        std::shared_ptr<const MappedCells> mapped;
        if (!SGridCellMapper::mapped(m, mapped, error)) return false;
        // Each job reads the runs of fine cells of its coarse cells, each fine cell once.
        const MappedRuns& runs = mapped->runs();
        tbb::parallel_for(size_t(0), runs.job_count(), [&](size_t job) {
            for (size_t at = runs.job_runs[job]; at < runs.job_runs[job + 1]; ++at) {
                const MappedRuns::Run& run = runs.runs[at];
                feed_run(run.i_begin, run.i_end, run.j, run.k, size_t(run.coarse), false);
            }
            for (size_t c = runs.job_coarse[job]; c < runs.job_coarse[job + 1]; ++c) finish(c);
            Orvane::PercentageJobTracer::advance_current(
                int64_t(runs.job_coarse[job + 1] - runs.job_coarse[job]));
        });
        out.fine_used = MappingCoverage::used_by_runs(runs, fg.cell_count(), fg.ni(), fg.nj());
    }

    return true;
}

}  // namespace Durvex
