/*
 * Holds a mapping as runs and expands it into one list of fine cells per coarse cell on the first
 * call of lists. Later calls return the same stored lists.
 */
#include "MappedCells.h"

#include <tbb/collaborative_call_once.h>
#include <tbb/parallel_for.h>

#include <utility>
#include <vector>

namespace Durvex {

struct MappedCells::Lists {
    tbb::collaborative_once_flag made;
    CellMapping lists;
};

MappedCells::MappedCells(MappedRuns runs, size_t coarse_count, int ni, int nj)
    : runs_(std::move(runs)),
      coarse_count_(coarse_count),
      ni_(ni),
      nj_(nj),
      lists_(std::make_unique<Lists>()) {}

// Defined here because the unique_ptr needs the complete Lists type to delete it.
MappedCells::~MappedCells() = default;

const CellMapping& MappedCells::lists() const {
    CellMapping& lists = lists_->lists;
    // Threads that arrive while the lists are being made join in the parallel work, and none
    // returns before it is finished.
    tbb::collaborative_call_once(lists_->made, [&] {
        lists.start.assign(coarse_count_ + 1, 0);
        // Lengths go one place further on, so the running sum yields start offsets: lengths 3 and
        // 2 give 0, 3, 5.
        for (const MappedRuns::Run& run : runs_.runs)
            lists.start[size_t(run.coarse) + 1] += size_t(run.i_end - run.i_begin);
        for (size_t c = 0; c < coarse_count_; ++c) lists.start[c + 1] += lists.start[c];
        lists.fine.resize(lists.start[coarse_count_]);
        // A job's coarse cells meet their runs in fine order: each list comes out ascending.
        std::vector<size_t> next(lists.start.begin(), lists.start.end() - 1);
        // No lock is needed on next or fine, because a coarse cell belongs to one job and its
        // slots are written by that job alone.
        tbb::parallel_for(size_t(0), runs_.job_count(), [&](size_t job) {
            for (size_t at = runs_.job_runs[job]; at < runs_.job_runs[job + 1]; ++at) {
                const MappedRuns::Run& run = runs_.runs[at];
                const long row = long(ni_) * (long(run.j) + long(nj_) * long(run.k));
                for (int i = run.i_begin; i < run.i_end; ++i)
                    lists.fine[next[size_t(run.coarse)]++] = row + i;
            }
        });
    });
    return lists;
}

}  // namespace Durvex
