/*
 * Finds out which selected fine cells fed no coarse cell and which selected coarse cells got no
 * value. The two static functions flag the used fine cells, from runs or from the parametric axes.
 * The constructor compares such flags and the output values with the request's masks, and report
 * turns the counts into messages and decides whether the upscaling counts as a success.
 */
#include "MappingCoverage.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <cmath>

#include "Logger.h"
#include "SGrid.h"
#include "SGridCellMapper.h"
#include "UpscaleRequest.h"

namespace Durvex {

std::vector<unsigned char> MappingCoverage::used_by_runs(const MappedRuns& runs,
                                                         size_t fine_cells, int ni, int nj) {
    // One byte per cell lets jobs write neighbouring flags at the same time; the packed bits of a
    // vector<bool> would share bytes between them.
    std::vector<unsigned char> used(fine_cells, 0);
    tbb::parallel_for(size_t(0), runs.job_count(), [&](size_t job) {
        for (size_t at = runs.job_runs[job]; at < runs.job_runs[job + 1]; ++at) {
            const MappedRuns::Run& run = runs.runs[at];
            // With ni 10 and nj 5, the row j 2, k 1 starts at 10 x (2 + 5) = 70, so a run from 3
            // to 6 sets the flags 73, 74 and 75.
            const size_t row = size_t(ni) * (size_t(run.j) + size_t(nj) * size_t(run.k));
            std::fill(used.begin() + long(row) + run.i_begin, used.begin() + long(row) + run.i_end,
                      1);
        }
    });
    return used;
}

std::vector<unsigned char> MappingCoverage::used_by_axes(
    const UpscaleRequest& r, const std::array<std::vector<int>, 3>& axes) {
    const auto& fg = r.fine->geometry();
    const auto& cg = r.coarse->geometry();
    std::vector<unsigned char> used(fg.cell_count(), 0);
    // The J and K loops are flattened into one range of rows so that the work also divides well on
    // a grid with few layers. With nj 5, row 7 is j 2, k 1.
    tbb::parallel_for(tbb::blocked_range<size_t>(0, size_t(fg.nj()) * size_t(fg.nk())),
                      [&](const tbb::blocked_range<size_t>& rows) {
                          for (size_t row = rows.begin(); row < rows.end(); ++row) {
                              const int j = int(row % size_t(fg.nj()));
                              const int k = int(row / size_t(fg.nj()));
                              for (int i = 0; i < fg.ni(); ++i) {
                                  const size_t f = fg.cell_index(i, j, k);
                                  // Each axis gives the coarse index of a fine index along its own
                                  // direction, so the three lookups together name one coarse cell.
                                  // The axes must have an entry for each fine index, and it must
                                  // be a valid coarse index wherever the fine cell is selected.
                                  used[f] = r.fine_mask[f] &&
                                            r.coarse_mask[cg.cell_index(axes[0][size_t(i)],
                                                                        axes[1][size_t(j)],
                                                                        axes[2][size_t(k)])];
                              }
                          }
                      });
    return used;
}

MappingCoverage::MappingCoverage(const UpscaleRequest& r, const CoarseValues& out) {
    for (size_t f = 0; f < r.fine_mask.size(); ++f) {
        if (!r.fine_mask[f]) continue;
        ++fine_selected_;
        // An empty flag list means that nothing was recorded as used, so each selected fine cell
        // then counts as left out.
        if (out.fine_used.empty() || !out.fine_used[f]) fine_left_out_.add(f);
    }
    coarse_empty_.resize(r.coarse_names.size());
    for (size_t c = 0; c < r.coarse_mask.size(); ++c) {
        if (!r.coarse_mask[c]) continue;
        ++coarse_selected_;
        bool any = false;
        for (size_t a = 0; a < r.coarse_names.size(); ++a) {
            const bool valued = !std::isnan(out.values[c][a]);
            any = any || valued;
            // A name repeated in the next output is counted once: for outputs A, A, B the second
            // is skipped and its sample stays empty. Only neighbouring repeats are recognised.
            if (!valued && (a == 0 || r.coarse_names[a] != r.coarse_names[a - 1]))
                coarse_empty_[a].add(c);
        }
        // A single valued output is enough for the cell to count, which adds 1 here, else 0.
        coarse_valued_ += any;
    }
}

bool MappingCoverage::report(const UpscaleRequest& r) const {
    const std::string verb = "upscale_" + r.property_class;
    const auto& fg = r.fine->geometry();
    const auto& cg = r.coarse->geometry();
    // Tested first, because without a selected cell the valued count is 0 as well and the next
    // message would point to the wrong cause.
    if (coarse_selected_ == 0) {
        Orvane::Logger::error("%1: the coarse region holds no active cell of %2; nothing was "
                              "upscaled\n",
                              verb, r.coarse->name());
        return false;
    }
    if (coarse_valued_ == 0) {
        Orvane::Logger::error(
            "%1: no active cell of %2 got a value (%3 of %4 active fine cells of %5 fell into no "
            "coarse cell); nothing was changed\n",
            verb, r.coarse->name(), fine_left_out_.count(), fine_selected_, r.fine->name());
        return false;
    }
    if (!fine_left_out_.empty()) {
        // The hint about the parametric mapper is given only where it can help: another mapper was
        // used and the two grids are related.
        const bool exact_possible = !SGridCellMapper::is_parametric(r.mapper) &&
                                    SGridCellMapper::related(*r.fine, *r.coarse);
        Orvane::Logger::warning(
            "%1: %2 of %3 active fine cells of %4 fell into no coarse cell of %5%6 and were not "
            "used: %7%8\n",
            verb, fine_left_out_.count(), fine_selected_, r.fine->name(), r.coarse->name(),
            r.fault_management ? " (or across a fault from its centre)" : "",
            fine_left_out_.where(fg.ni(), fg.nj()),
            exact_possible ? std::string("; the parametric mapper takes the cells each coarse cell "
                                         "was made from")
                           : std::string());
    }
    // Cells without a value only cause warnings here, since at least one coarse cell did get one.
    for (size_t a = 0; a < coarse_empty_.size(); ++a)
        if (!coarse_empty_[a].empty())
            Orvane::Logger::warning("%1: %2 of %3 active cells of %4 got no value of %5: %6\n", verb,
                                    coarse_empty_[a].count(), coarse_selected_, r.coarse->name(),
                                    r.coarse_names[a], coarse_empty_[a].where(cg.ni(), cg.nj()));
    return true;
}

}  // namespace Durvex
