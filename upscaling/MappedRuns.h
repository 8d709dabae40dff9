#pragma once
#include <cstddef>
#include <vector>

namespace Durvex {

// The fine cells a mapper associates with coarse cells, as runs of consecutive fine cells along
// I that feed the same coarse cell, grouped into jobs of consecutive coarse cells. A job's runs
// are in ascending fine order, so each coarse cell meets its fine cells in ascending order, as
// in its CellMapping list, and one pass over a job's runs reads each of its fine cells once.
struct MappedRuns {
    struct Run {
        int i_begin, i_end, j, k;  // fine cells (i_begin .. i_end - 1, j, k)
        long coarse;
    };
    std::vector<size_t> job_coarse;  // jobs + 1 entries: job n has coarse cells
                                     // [job_coarse[n], job_coarse[n + 1])
    std::vector<size_t> job_runs;    // jobs + 1 entries, into runs
    std::vector<Run> runs;

    size_t job_count() const { return job_coarse.empty() ? 0 : job_coarse.size() - 1; }
};

}  // namespace Durvex
