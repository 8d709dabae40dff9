/*
 * Finds for the fine cells the coarse cell they contribute to and packs the result into runs along
 * I. `mapped` is the way in: it asks the cache, else has `coarse_of` fill an array indexed by fine
 * cell, with -1 for no coarse cell, and `to_runs` compress it. `coarse_of` picks the mapper by
 * name, then takes out cells mapped outside the coarse mask and, on request, across fault blocks.
 * The geometric mapper looks up cell centres, the parametric one combines three index maps, and
 * the stratigraphic ones correct a geometric result.
 */
#include "SGridCellMapper.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <utility>

#include "CellLineage.h"
#include "CellLocator.h"
#include "CellMappingCache.h"
#include "FactoryLib.h"
#include "FaultBlockFinder.h"
#include "GridObjCellMapper.h"
#include "PercentageJobTracer.h"
#include "SGrid.h"
#include "SGridUpgriddingActivityData.h"
#include "Strings.h"
#include "TrilinearCell.h"

namespace Durvex {

namespace {

using Range = tbb::blocked_range<size_t>;

// Fine index -> coarse index along one axis from the merged runs (1-based, inclusive, groups
// of `step`); cells outside every run stay alone.
std::vector<int> axis_map(const std::vector<Orvane::GridCoarseningData::Modification>& mods,
                          int fine_count) {
    // `from` counts from 1 and `step` must not be 0. A run whose length is no multiple of `step`
    // ends in a smaller group: 1 to 7 by 3 gives 1-3, 4-6 and 7.
    std::vector<int> group_start(size_t(fine_count), 1);  // 1: the cell starts a coarse cell
    for (const auto& m : mods)
        for (int f = m.from; f <= m.to && f <= fine_count; ++f)
            group_start[size_t(f - 1)] = (f - m.from) % m.step == 0;
    std::vector<int> coarse(size_t(fine_count), 0);
    int c = -1;
    // A running sum of the start flags. With 7 cells and one run from 3 to 6 by 2, the flags 1 1 1
    // 0 1 0 1 give the coarse indices 0 1 2 2 3 3 4. The first cell is a start either way, so the
    // sum leaves -1 at once.
    for (int f = 0; f < fine_count; ++f) coarse[size_t(f)] = c += group_start[size_t(f)];
    return coarse;
}

// The cell centres of one row of cells along I, each the same bits as cell_center(): a corner on
// the pillar shared with the cell before, at the same depth, is taken from it, not recomputed.
class RowCentres {
  public:
    RowCentres(const Orvane::SGridGeometry& g, int j, int k) : g_(g), j_(j), k_(k) {}

    // Works for calls in any order but saves work when `i` rises by one. After a gap, as when the
    // mask skips a cell, `last_` no longer fits and the corners are computed afresh.
    Orvane::Point3 centre(int i) {
        std::array<Orvane::Point3, 8> corner;
        for (int c = 0; c < 8; ++c) {
            // Bit 0 of the corner number is the step along I, the upper bits pick one of four
            // pillar and layer positions: corner 5 has di = 1 and q = 2, which is dj = 0, dk = 1.
            const int di = c & 1, q = c >> 1;  // q: dj + 2 dk
            const double z = g_.corner_depth(i, j_, k_, c);
            // The depths are compared exactly. Across a fault the neighbour's corner sits at
            // another depth on the same pillar, so its point must not be reused.
            corner[size_t(c)] = di == 0 && last_ == i - 1 && right_depth_[q] == z
                                    ? right_[q]
                                    : g_.pillar_point(i + di, j_ + (q & 1), z);
        }
        // Corners 2q + 1 are those with di = 1. They lie on the pillars that the next cell sees
        // with di = 0 under the same `q`.
        for (int q = 0; q < 4; ++q) {
            right_[q] = corner[size_t(2 * q + 1)];
            right_depth_[q] = g_.corner_depth(i, j_, k_, 2 * q + 1);
        }
        last_ = i;
        return Orvane::TrilinearCell(corner).centroid();
    }

  private:
    const Orvane::SGridGeometry& g_;
    int j_, k_;
    // Must not be -1: for i = 0 the test `last_ == i - 1` would then hold, and corners that were
    // not yet computed could be taken.
    int last_ = -2;
    Orvane::Point3 right_[4];  // the corners of the last cell on its I + 1 pillars
    double right_depth_[4] = {0, 0, 0, 0};
};

}  // namespace

bool SGridCellMapper::is_mapper(const std::string& name) {
    Orvane::COSNameList names;
    GridObjCellMapper::mapper_list_names(names, {});
    // A mapper may be given by its full path or by the last part of it; the comparisons in
    // `coarse_of` use the last part.
    for (const std::string& path : names)
        if (path == name || Orvane::PathName::basename(path) == name) return true;
    return false;
}

// Writes just the fine cells selected by the mask. The caller must have sized `coarse_of` to the
// fine grid and set it to -1, or unselected cells would keep stale indices.
void SGridCellMapper::geometric(const Request& r, std::vector<long>& coarse_of) {
    // Looked up once per fine cell: worth the hints.
    const CellLocator locator(r.coarse->geometry(), true);
    const auto& g = r.fine->geometry();
    tbb::parallel_for(Range(0, size_t(g.nj()) * size_t(g.nk())), [&](const Range& range) {
        Orvane::PercentageJobTracer::check_current();
        // Neighbouring fine centres mostly fall in the same coarse cell or the next one: each
        // look-up starts from the cell found last, each row from the start of the row before.
        long row_hint = -1;
        // The hints and this record belong to one range of rows, so threads share nothing but the
        // locator.
        CellLocator::Recent recent;
        for (size_t row = range.begin(); row < range.end(); ++row) {
            const int j = int(row % size_t(g.nj())), k = int(row / size_t(g.nj()));
            long hint = row_hint;
            bool row_found = false;
            RowCentres centres(g, j, k);
            for (int i = 0; i < g.ni(); ++i) {
                const size_t f = g.cell_index(i, j, k);
                if (!r.fine_mask[f]) continue;
                const long c = locator.find_near(hint, centres.centre(i), recent);
                coarse_of[f] = c;
                // A centre outside the coarse grid leaves the hint at the last cell found, a
                // better start for the next look-up than -1.
                if (c < 0) continue;
                if (!row_found) row_hint = c;
                row_found = true;
                hint = c;
            }
        }
    });
}

bool SGridCellMapper::is_parametric(const std::string& mapper) {
    return Orvane::PathName::basename(mapper) == "parametric";
}

// Fills per axis a map from fine to coarse index. It tries the planes both grids share, then an
// upgridding record on the coarse grid, then equal cell counts, which pair the cells one to one.
// With none of these it refuses instead of guessing.
bool SGridCellMapper::parametric_axes(const Request& r, std::array<std::vector<int>, 3>& maps,
                                      std::string& error) {
    const auto& fg = r.fine->geometry();
    const auto& cg = r.coarse->geometry();
    const int fine_n[3] = {fg.ni(), fg.nj(), fg.nk()}, coarse_n[3] = {cg.ni(), cg.nj(), cg.nk()};
    if (const std::optional<Orvane::GridPlanes> planes =
            Orvane::CellLineage::shared_planes(*r.fine, *r.coarse)) {
        for (int a = 0; a < 3; ++a)
            if (!axis_from_planes(r, a, (*planes)[size_t(a)], maps[size_t(a)], error)) return false;
        return true;
    }
    const Orvane::SGridUpgriddingActivityData* record = nullptr;
    // A later record of the same fine grid replaces an earlier one, so the last in the list
    // counts.
    for (const Orvane::SGridActivityData* a : r.coarse->activities())
        if (auto* up = dynamic_cast<const Orvane::SGridUpgriddingActivityData*>(a))
            if (up->source_name() == r.fine->name()) record = up;
    const bool same =
        fine_n[0] == coarse_n[0] && fine_n[1] == coarse_n[1] && fine_n[2] == coarse_n[2];
    if (!record && !same) {
        error = "the parametric mapper needs to know how the cells of " + r.coarse->name() +
                " cover those of " + r.fine->name() +
                ": neither grid was made from the other, and " + r.coarse->name() +
                " holds no upgridding record of " + r.fine->name();
        return false;
    }
    for (int a = 0; a < 3; ++a) {
        // The record goes before equal cell counts: where both hold, the groups come from the
        // record.
        if (record) {
            maps[a] = axis_map(record->data().get_modifications(a), fine_n[a]);
        } else {
            maps[a].resize(size_t(fine_n[a]));
            for (int f = 0; f < fine_n[a]; ++f) maps[a][size_t(f)] = f;
        }
        // The maps rise from 0 without gaps, so the last entry + 1 is the number of coarse cells
        // they describe. If a map ends at 4 the grid must have 5 cells along that axis. The test
        // for empty comes first because `back()` needs an element.
        if (maps[a].empty() || maps[a].back() + 1 != coarse_n[a]) {
            error = "the upgridding record of " + r.fine->name() + " does not match the cells of " +
                    r.coarse->name();
            return false;
        }
    }
    return true;
}

bool SGridCellMapper::axis_from_planes(const Request& r, int axis,
                                       const Orvane::SharedPlanes& planes, std::vector<int>& map,
                                       std::string& error) {
    map.assign(size_t(r.fine->cells(axis)), 0);
    // Two neighbouring shared planes enclose the same slab in both grids. Planes (0, 0), (3, 1),
    // (5, 2) put fine cells 0 to 2 into coarse cell 0, and 3 and 4 into coarse cell 1.
    for (size_t p = 1; p < planes.size(); ++p) {
        const auto [f0, c0] = planes[p - 1];
        const auto [f1, c1] = planes[p];
        // A slab must hold exactly one coarse cell. Planes (0, 0) and (1, 2) give a difference of
        // 2, reported with counting from 1: cell 1 is split into cells 1 to 2.
        if (c1 - c0 != 1) {
            error = std::string("cell ") + "IJK"[axis] + " " + std::to_string(f0 + 1) + " of " +
                    r.fine->name() + " is split into cells " + std::to_string(c0 + 1) + " to " +
                    std::to_string(c1) + " of " + r.coarse->name() +
                    ": the parametric mapper puts each fine cell into one coarse cell";
            return false;
        }
        for (int f = f0; f < f1; ++f) map[size_t(f)] = c0;
    }
    return true;
}

std::string SGridCellMapper::proposed_mapper(const Orvane::SGrid& fine,
                                             const Orvane::SGrid& coarse) {
    return related(fine, coarse) ? "parametric" : "geometric";
}

// Tells whether a link between the grids exists, not whether it fits: `parametric_axes` can still
// refuse a split cell or a record that does not match. Equal cell counts alone do not count here,
// though the parametric mapper accepts them.
bool SGridCellMapper::related(const Orvane::SGrid& fine, const Orvane::SGrid& coarse) {
    if (Orvane::CellLineage::shared_planes(fine, coarse)) return true;
    for (const Orvane::SGridActivityData* a : coarse.activities())
        if (auto* up = dynamic_cast<const Orvane::SGridUpgriddingActivityData*>(a))
            if (up->source_name() == fine.name()) return true;
    return false;
}

// The coarse cell is the combination of three independent axis maps, with no look-up by position.
// The maps are complete before `coarse_of` is touched, so an error leaves it unchanged.
bool SGridCellMapper::parametric(const Request& r, std::vector<long>& coarse_of,
                                 std::string& error) {
    std::array<std::vector<int>, 3> maps;
    if (!parametric_axes(r, maps, error)) return false;
    const auto& fg = r.fine->geometry();
    const auto& cg = r.coarse->geometry();
    tbb::parallel_for(Range(0, size_t(fg.nj()) * size_t(fg.nk())), [&](const Range& range) {
        for (size_t row = range.begin(); row < range.end(); ++row) {
            const int j = int(row % size_t(fg.nj())), k = int(row / size_t(fg.nj()));
            for (int i = 0; i < fg.ni(); ++i) {
                const size_t f = fg.cell_index(i, j, k);
                if (r.fine_mask[f])
                    coarse_of[f] = long(
                        cg.cell_index(maps[0][size_t(i)], maps[1][size_t(j)], maps[2][size_t(k)]));
            }
        }
    });
    return true;
}

// Starts from the geometric result and brings it in line with the units. With `k_constrained` a
// cell whose coarse layer is in another unit is dropped; otherwise it keeps its coarse column and
// gets a new layer inside its own unit.
bool SGridCellMapper::stratigraphic(const Request& r, bool k_constrained,
                                    std::vector<long>& coarse_of, std::string& error) {
    const Orvane::SGridActivityModel* fm = r.fine->sgrid_activity_model();
    const Orvane::SGridActivityModel* cm = r.coarse->sgrid_activity_model();
    if (!fm || !cm) {
        error = "the mapper needs the stratigraphic model of both grids";
        return false;
    }
    // Units are matched by their index in the two models, so the test compares their number, and
    // the same index must mean the same unit in both.
    if (fm->number_of_layers() != cm->number_of_layers()) {
        error = r.fine->name() + " and " + r.coarse->name() +
                " do not have the same stratigraphic units";
        return false;
    }
    // A fine centre that falls in no coarse cell stays at -1 in both variants, since the loop
    // below has no column to move it in.
    geometric(r, coarse_of);
    const auto& fg = r.fine->geometry();
    const auto& cg = r.coarse->geometry();
    const size_t columns = size_t(cg.ni()) * size_t(cg.nj());
    for (int k = 0; k < fg.nk(); ++k) {
        const int unit = fm->layer_index(k);
        for (int j = 0; j < fg.nj(); ++j)
            for (int i = 0; i < fg.ni(); ++i) {
                long& c = coarse_of[fg.cell_index(i, j, k)];
                if (c < 0) continue;
                // A cell index runs along I, then J, then K. With 4 x 5 columns, c = 47 is layer
                // 47 / 20 = 2 and column 47 % 20 = 7.
                const int kc = int(size_t(c) / columns);
                if (k_constrained) {
                    if (unit < 0 || cm->layer_index(kc) != unit) c = -1;
                    continue;
                }
                if (unit < 0) {
                    c = -1;
                    continue;
                }
                const int nf = fm->layer(unit)->nb_k_cells(), nc = cm->layer(unit)->nb_k_cells();
                const int pos = k - fm->first_k(unit);
                // Spreads the unit's fine layers evenly over its coarse ones. With nf = 6 and nc =
                // 2, positions 0 to 2 go to the first and 3 to 5 to the second. The product comes
                // before the division, which would otherwise give 0; as pos < nf, the result stays
                // below nc.
                const int k_new = cm->first_k(unit) + int(long(pos) * nc / nf);
                c = long(size_t(c) % columns + columns * size_t(k_new));
            }
    }
    return true;
}

// Takes out fine cells that lie in another fault block than the centre of their coarse cell. The
// blocks are those of the fine grid, so the coarse centres are looked up there.
void SGridCellMapper::keep_fault_blocks(const Request& r, std::vector<long>& coarse_of) {
    const auto& fg = r.fine->geometry();
    const Orvane::FaultBlockFinder blocks(fg);
    // With fewer than two blocks nothing can be across a fault, and building the locator is saved.
    if (blocks.block_count() < 2) return;
    const auto& cg = r.coarse->geometry();
    const CellLocator fine_locator(fg);
    std::vector<int> block_of_coarse(cg.cell_count(), -1);  // -1: centre in no fine cell
    tbb::parallel_for(Range(0, size_t(cg.nj()) * size_t(cg.nk())), [&](const Range& range) {
        for (size_t row = range.begin(); row < range.end(); ++row) {
            const int j = int(row % size_t(cg.nj())), k = int(row / size_t(cg.nj()));
            for (int i = 0; i < cg.ni(); ++i) {
                const long f = fine_locator.find(cg.cell_center(i, j, k));
                if (f >= 0)
                    block_of_coarse[cg.cell_index(i, j, k)] =
                        blocks.block(int(f % fg.ni()), int((f / fg.ni()) % fg.nj()));
            }
        }
    });
    tbb::parallel_for(Range(0, coarse_of.size()), [&](const Range& range) {
        for (size_t f = range.begin(); f < range.end(); ++f) {
            const long c = coarse_of[f];
            // A coarse cell whose centre lies in no fine cell has no known block, so its fine
            // cells are kept rather than dropped.
            if (c < 0 || block_of_coarse[size_t(c)] < 0) continue;
            const int i = int(f % size_t(fg.ni())),
                      j = int((f / size_t(fg.ni())) % size_t(fg.nj()));
            if (blocks.block(i, j) != block_of_coarse[size_t(c)]) coarse_of[f] = -1;
        }
    });
}

void SGridCellMapper::to_runs(const Orvane::SGridGeometry& g, std::vector<long>&& coarse_of,
                              size_t coarse_count, MappedRuns& runs) {
    // The runs of each row of fine cells, rows on several threads, then joined in row order.
    const size_t rows = size_t(g.nj()) * size_t(g.nk());
    // The count of a row goes one place further on, so that the running sum gives the starts:
    // counts 2, 0, 3 become 0, 2, 2, 5, with the total at the end.
    std::vector<size_t> row_start(rows + 1, 0);
    auto scan_row = [&](size_t row, auto&& emit) {
        const int j = int(row % size_t(g.nj())), k = int(row / size_t(g.nj()));
        const long* c = coarse_of.data() + g.cell_index(0, j, k);
        // `end` is one past the last cell. A row 4 4 -1 7 gives the runs 0 to 2 for cell 4 and 3
        // to 4 for cell 7; the stretch of -1 is stepped over.
        for (int i = 0; i < g.ni();) {
            int end = i + 1;
            while (end < g.ni() && c[end] == c[i]) ++end;
            if (c[i] >= 0) emit(MappedRuns::Run{i, end, j, k, c[i]});
            i = end;
        }
    };
    tbb::parallel_for(Range(0, rows), [&](const Range& range) {
        for (size_t row = range.begin(); row < range.end(); ++row)
            scan_row(row, [&](const MappedRuns::Run&) { ++row_start[row + 1]; });
    });
    for (size_t row = 0; row < rows; ++row) row_start[row + 1] += row_start[row];
    std::vector<MappedRuns::Run> in_order(row_start[rows]);
    tbb::parallel_for(Range(0, rows), [&](const Range& range) {
        for (size_t row = range.begin(); row < range.end(); ++row) {
            // Each row writes its own slice of `in_order`, so the order does not depend on the
            // threads.
            size_t at = row_start[row];
            scan_row(row, [&](const MappedRuns::Run& run) { in_order[at++] = run; });
        }
    });
    // The runs say it all now, in a fraction of the memory.
    std::vector<long>().swap(coarse_of);

    // Jobs of consecutive coarse cells, several per thread; a stable counting sort keeps each
    // job's runs in fine order.
    const size_t jobs = std::min(coarse_count, size_t(256));
    runs.job_coarse.assign(jobs + 1, 0);
    // Splits the coarse cells evenly: 1000 cells in 256 jobs start at 0, 3, 7, 11 and so on. There
    // are no more jobs than cells, so a job has at least one cell.
    for (size_t job = 1; job <= jobs; ++job) runs.job_coarse[job] = coarse_count * job / jobs;
    std::vector<unsigned> job_of(coarse_count);
    for (size_t job = 0; job < jobs; ++job)
        for (size_t c = runs.job_coarse[job]; c < runs.job_coarse[job + 1]; ++c)
            job_of[c] = unsigned(job);
    runs.job_runs.assign(jobs + 1, 0);
    for (const MappedRuns::Run& run : in_order) ++runs.job_runs[job_of[size_t(run.coarse)] + 1];
    for (size_t job = 0; job < jobs; ++job) runs.job_runs[job + 1] += runs.job_runs[job];
    // The write positions are a copy, because they move on while `job_runs` has to keep the
    // starts.
    std::vector<size_t> next(runs.job_runs.begin(), runs.job_runs.begin() + long(jobs));
    runs.runs.resize(in_order.size());
    // Must stay a plain loop in order: this is what leaves a job's runs sorted by fine cell.
    for (const MappedRuns::Run& run : in_order) runs.runs[next[job_of[size_t(run.coarse)]]++] = run;
}

bool SGridCellMapper::mapped(const Request& r, std::shared_ptr<const MappedCells>& out,
                             std::string& error) {
    // Only the geometric mapper's associations depend on nothing but the geometries and masks.
    const bool kept = Orvane::PathName::basename(r.mapper) == "geometric";
    // The pointers alone would not do, as a grid can be edited in place; the revisions change the
    // key then. Both masks belong to it because they decide which cells are mapped.
    CellMappingCache::Key key{r.fine,
                              r.coarse,
                              r.fine->geometry().revision(),
                              r.coarse->geometry().revision(),
                              Orvane::PathName::basename(r.mapper),
                              r.fault_management,
                              r.fine_mask,
                              r.coarse_mask};
    // `kept` is tested first, so the other mappers do not ask the cache and are worked out afresh
    // on each call.
    if (kept && (out = CellMappingCache::instance().find(key))) return true;
    std::vector<long> fine_to_coarse;
    if (!coarse_of(r, fine_to_coarse, error)) return false;
    MappedRuns runs;
    to_runs(r.fine->geometry(), std::move(fine_to_coarse), r.coarse->cell_count(), runs);
    auto cells = std::make_shared<MappedCells>(std::move(runs), r.coarse->cell_count(),
                                               r.fine->geometry().ni(), r.fine->geometry().nj());
    // Reached after the mapping has succeeded, so a failure is not stored. The cache and the
    // caller then share one object, which the caller sees as const.
    if (kept) CellMappingCache::instance().store(key, cells);
    out = std::move(cells);
    return true;
}

// Sets the whole array to -1 before a mapper runs, which the mappers rely on. An error from a
// mapper ends the call before the steps that take cells out.
bool SGridCellMapper::coarse_of(const Request& r, std::vector<long>& coarse_of,
                                std::string& error) {
    const std::string name = Orvane::PathName::basename(r.mapper);
    coarse_of.assign(r.fine->cell_count(), -1);
    if (name == "geometric")
        geometric(r, coarse_of);
    else if (name == "parametric") {
        if (!parametric(r, coarse_of, error)) return false;
    } else if (name == "stratigraphic" || name == "k-constrained geometric") {
        if (!stratigraphic(r, name != "stratigraphic", coarse_of, error)) return false;
    } else {
        error = "unknown mapper \"" + r.mapper + "\"";
        return false;
    }
    // The mappers look at the fine mask; the coarse mask is applied here in one place, for
    // whichever mapper ran.
    tbb::parallel_for(Range(0, coarse_of.size()), [&](const Range& range) {
        for (size_t f = range.begin(); f < range.end(); ++f)
            if (coarse_of[f] >= 0 && !r.coarse_mask[size_t(coarse_of[f])]) coarse_of[f] = -1;
    });
    if (r.fault_management) keep_fault_blocks(r, coarse_of);
    return true;
}

}  // namespace Durvex
