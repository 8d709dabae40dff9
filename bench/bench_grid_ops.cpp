// Merging along K and along I and subdividing along K a 60 x 220 x 85 grid with four
// properties, each against copying the arrays of the larger grid it reads or writes (the source
// for merges, the output for subdividing): its property arrays alone, and all its arrays
// (properties, corner depths and pillars). Targets: at most 3x either copy.
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "BestSeconds.h"
#include "SGridBuilder.h"
#include "SGridMerger.h"
#include "SGridSubdivider.h"

namespace {

// Copying arrays into new arrays once, as the operations make new arrays too.
template <class Array>
double copy_time(const std::vector<const Array*>& arrays) {
    return best_seconds(5, [&] {
        std::vector<Array> copies;
        copies.reserve(arrays.size());
        for (const Array* a : arrays) copies.push_back(*a);
    });
}

struct Copies {
    double properties = 0;  // the property arrays
    double all = 0;         // and the corner depths and pillars
};

Copies grid_copies(const Orvane::SGrid& grid) {
    std::vector<const std::vector<float>*> properties;
    for (int p = 0; p < grid.property_count(); ++p)
        properties.push_back(&grid.property(p)->values());
    const std::vector<const std::vector<double>*> geometry{&grid.geometry().zcorn(),
                                                           &grid.geometry().coord()};
    Copies c;
    c.properties = copy_time(properties);
    c.all = c.properties + copy_time(geometry);
    return c;
}

void report(const char* what, double seconds, const Orvane::SGrid& copied, const char* whose,
            double target) {
    const Copies copy = grid_copies(copied);
    std::printf(
        "%-28s %7.2f ms | copy of the %s's properties %6.2f ms: %5.2f x (target <= %.0f: %s) | "
        "copy of all its arrays, corner depths included, %6.2f ms: %5.2f x (%s)\n",
        what, seconds * 1e3, whose, copy.properties * 1e3, seconds / copy.properties, target,
        seconds / copy.properties <= target ? "ok" : "over", copy.all * 1e3, seconds / copy.all,
        seconds / copy.all <= target ? "ok" : "over");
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
    std::unique_ptr<Orvane::SGrid> out;
    const auto merge_k = merge_request(2, nk, 5);
    const auto merge_i = merge_request(0, ni, 3);
    const double t_merge_k =
        best_seconds(5, [&] { out = Orvane::SGridMerger::merge(*grid, "m", merge_k); });
    report("merge K (groups of 5)", t_merge_k, *grid, "source", 3);
    const double t_merge_i =
        best_seconds(5, [&] { out = Orvane::SGridMerger::merge(*grid, "m", merge_i); });
    report("merge I (groups of 3)", t_merge_i, *grid, "source", 3);
    // What merging along I cannot do without: its corners are spread over every cache line of
    // the source's corner depths, which it reads once.
    double sink = 0;
    const std::vector<double>& zcorn = grid->geometry().zcorn();
    const double read_corners = best_seconds(5, [&] {
        double acc[8] = {};
        for (size_t c = 0; c + 8 <= zcorn.size(); c += 8)
            for (int a = 0; a < 8; ++a) acc[a] += zcorn[c + size_t(a)];
        for (double a : acc) sink += a;
    });
    std::printf("  reading the source's corner depths once (8 accumulators): %.2f ms (%g)\n",
                read_corners * 1e3, sink);

    Orvane::SGridSubdivider::Request split;
    split.axis = 2;
    for (int k = 0; k < nk; ++k) split.splits.push_back({k, 1, Orvane::LayerInfo::Proportional, 1});
    split.properties = grid->names("properties");
    const double t_split =
        best_seconds(5, [&] { out = Orvane::SGridSubdivider::subdivide(*grid, "s", split); });
    report("subdivide K (each layer x2)", t_split, *out, "output", 3);
    // Part of it the host's geometry spends before the subdivision writes a depth: its arrays
    // come zero-filled.
    const double t_geometry = best_seconds(5, [&] { Orvane::SGridGeometry g(ni, nj, 2 * nk); });
    std::printf("  of which the new geometry's zero-filled arrays: %.2f ms\n", t_geometry * 1e3);
    return 0;
}
