// Merging along K and along I and subdividing along K a 60 x 220 x 85 grid with four
// properties, each against copying the same property arrays once (targets: merge at most 3x
// the copy, subdivide at most 3x the copy of its output size).
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

#include "SGridBuilder.h"
#include "SGridMerger.h"
#include "SGridSubdivider.h"

namespace {

using Clock = std::chrono::steady_clock;

// Best of a few runs, in seconds.
double best_time(const std::function<void()>& run) {
    double best = 1e30;
    for (int r = 0; r < 5; ++r) {
        const auto t0 = Clock::now();
        run();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    return best;
}

// Copying `cells` values of each of the four property arrays once into new arrays, as the
// operations make new arrays too.
double copy_time(const Orvane::SGrid& grid, size_t cells) {
    std::vector<std::vector<float>> sources;
    for (int p = 0; p < grid.property_count(); ++p) {
        std::vector<float> v = grid.property(p)->values();
        v.resize(cells, 1.0f);
        sources.push_back(std::move(v));
    }
    return best_time([&] {
        std::vector<std::vector<float>> copies;
        for (const auto& s : sources) copies.push_back(s);
    });
}

void report(const char* what, double seconds, double copy, double target) {
    std::printf("%-28s %8.2f ms   copy %7.2f ms   ratio %5.2f   (target <= %.0f) %s\n", what,
                seconds * 1e3, copy * 1e3, seconds / copy, target,
                seconds / copy <= target ? "ok" : "over");
}

}  // namespace

int main() {
    // Freed memory stays with the process, so that no run pays for fresh pages (page faults
    // would otherwise dominate both the operations and the copies, depending on the order).
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, -1);
    const int ni = 60, nj = 220, nk = 85;
    auto grid = Orvane::SGridBuilder(ni, nj, nk).cell_size(50, 50, 2).build("bench");
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    const char* names[4][2] = {{"PORO", "porosity"},
                               {"PERMX", "permeability"},
                               {"PERMZ", "permeability"},
                               {"FACIES", "indicator"}};
    for (const auto& n : names) {
        Orvane::GridProperty* p = grid->add_property(n[0], n[1]);
        for (float& v : p->values()) v = u(rng);
    }
    std::printf("grid %d x %d x %d = %zu cells, %d properties\n", ni, nj, nk, grid->cell_count(),
                grid->property_count());
    const double copy = copy_time(*grid, grid->cell_count());

    auto merge_request = [&](int axis, int cells, int step) {
        Orvane::SGridMerger::Request r;
        r.axis = axis;
        for (int p = 0; p + step <= cells; p += step) {
            r.groups.emplace_back(p, p + step - 1);
            r.kept.push_back(p);
        }
        r.properties = grid->names("properties");
        return r;
    };
    const auto merge_k = merge_request(2, nk, 5);
    const auto merge_i = merge_request(0, ni, 3);
    report("merge K (groups of 5)",
           best_time([&] { Orvane::SGridMerger::merge(*grid, "m", merge_k); }), copy, 3);
    report("merge I (groups of 3)",
           best_time([&] { Orvane::SGridMerger::merge(*grid, "m", merge_i); }), copy, 3);

    Orvane::SGridSubdivider::Request split;
    split.axis = 2;
    for (int k = 0; k < nk; ++k) split.splits.push_back({k, 1, Orvane::LayerInfo::Proportional, 1});
    split.properties = grid->names("properties");
    const double copy_out = copy_time(*grid, 2 * grid->cell_count());
    report("subdivide K (each layer x2)",
           best_time([&] { Orvane::SGridSubdivider::subdivide(*grid, "s", split); }), copy_out, 3);
    return 0;
}
