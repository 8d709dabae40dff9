// Upscaling a log-normal permeability of 60 x 220 x 85 cells onto 10 x 22 x 17 cells through the
// upscale_permeability command, with Power, ArithmeticHarmonic and DiagTensor (Confined, exact 0).
// The coarse grid covers the same box and carries the upgridding record of the fine one (groups
// of 6 x 10 x 5 cells), so Power runs with both the geometric and the parametric mapper.
#include <tbb/blocked_range.h>
#include <tbb/parallel_reduce.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "CommandLib.h"
#include "DarezerLib.h"
#include "Durvex_upscaling_init.h"
#include "GridCoarseningData.h"
#include "SGrid.h"
#include "SGridUpgriddingActivityData.h"

namespace {

double seconds_of(const std::chrono::steady_clock::time_point& t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

Orvane::SGrid* add_grid(const char* name, int ni, int nj, int nk, double dx, double dy, double dz) {
    return Orvane::DarezerLib::instance()->add(std::make_unique<Orvane::SGrid>(
        name, Orvane::SGridGeometry::box(ni, nj, nk, dx, dy, dz, 2000.0)));
}

// Eight independent sums over a run of floats.
double honest_sum(const float* v, size_t n) {
    double acc[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    size_t i = 0;
    for (; i + 8 <= n; i += 8)
        for (int a = 0; a < 8; ++a) acc[a] += v[i + size_t(a)];
    for (; i < n; ++i) acc[0] += v[i];
    return ((acc[0] + acc[1]) + (acc[2] + acc[3])) + ((acc[4] + acc[5]) + (acc[6] + acc[7]));
}

// The same pass on the threads the command has.
double parallel_sum(const std::vector<float>& v) {
    return tbb::parallel_reduce(
        tbb::blocked_range<size_t>(0, v.size(), 1 << 16), 0.0,
        [&](const tbb::blocked_range<size_t>& r, double s) {
            return s + honest_sum(v.data() + r.begin(), r.size());
        },
        [](double a, double b) { return a + b; });
}

}  // namespace

int main() {
    Durvex::Durvex_upscaling_init::initialize();
    Orvane::SGrid* fine = add_grid("fine", 60, 220, 85, 20.0, 10.0, 0.6);
    Orvane::SGrid* coarse = add_grid("coarse", 10, 22, 17, 120.0, 100.0, 3.0);
    auto* groups = new Orvane::GridCoarseningData;
    groups->add_modification(0, 1, 60, 6);
    groups->add_modification(1, 1, 220, 10);
    groups->add_modification(2, 1, 85, 5);
    if (!Orvane::SGridUpgriddingActivityData::create_upgridding_activity(fine, coarse, groups)) {
        std::printf("cannot record the upgridding\n");
        return 1;
    }
    Orvane::GridProperty* k = fine->add_property("k", "permeability");
    std::mt19937 rng(11);
    std::lognormal_distribution<double> perm(4.0, 1.5);
    for (float& v : k->values()) v = float(perm(rng));

    // The reference: the fastest plain pass over the same floats, eight independent sums per
    // task, on as many threads as the commands use.
    double pass = 1e300, sum = 0;
    for (int run = 0; run < 5; ++run) {
        const auto t0 = std::chrono::steady_clock::now();
        sum = parallel_sum(k->values());
        pass = std::min(pass, seconds_of(t0));
    }
    std::printf(
        "one pass over %zu fine values (8 accumulators, %d threads, best of 5): %.5f s (sum "
        "%.3g)\n",
        k->values().size(), tbb::this_task_arena::max_concurrency(), pass, sum);

    struct Case {
        const char* method;
        const char* mapper;
    };
    for (const Case& c :
         {Case{"Power", "geometric"}, Case{"Power", "parametric"},
          Case{"ArithmeticHarmonic", "geometric"}, Case{"DiagTensor", "geometric"}}) {
        const bool power = std::string(c.method) == "Power";
        char cmd[1024];
        std::snprintf(cmd, sizeof cmd,
                      "orvane on SGrid fine upscale_permeability fine_region_name everywhere "
                      "fine_Perm_I k fine_Perm_J k fine_Perm_K k Coarse coarse coarse_region_name "
                      "everywhere coarse_Perm_I %s coarse_Perm_J %s coarse_Perm_K %s mapper "
                      "\"%s\" upscaler \"%s\" power 1 n_I 6 n_J 10 n_K 5 manual_sampling 0 "
                      "zero_like_x 0 neg_like_x 0 ndv_like_x 0 boundary Confined "
                      "create_region_if_problems 0 do_fault_management 0",
                      power ? "Perm" : "PermI", power ? "Perm" : "PermJ", power ? "Perm" : "PermK",
                      c.mapper, c.method);
        // The first command maps the fine cells; the next ones find the mapping kept.
        double t = 1e300, first = 0;
        bool ok = true;
        for (int run = 0; run < (power ? 5 : 1); ++run) {  // best of 5 for the short ones
            const auto t0 = std::chrono::steady_clock::now();
            ok = Orvane::CommandExecuterAction::execute(std::string(cmd)) && ok;
            const double here = seconds_of(t0);
            if (run == 0) first = here;
            t = std::min(t, here);
        }
        // The first command is what the user waits for; the best of the next ones shows the
        // cost of the upscaling itself, the mapping kept.
        if (power)
            std::printf(
                "%s, %s mapper: first command %.4f s, %.1f x one pass; best of 5 %.4f s, %.1f x "
                "one pass (target 5 x: %s) (%s)\n",
                c.method, c.mapper, first, first / pass, t, t / pass,
                t / pass <= 5 ? "meets the target" : "MISSES the target", ok ? "ok" : "FAILED");
        else
            std::printf("%s, %s mapper: %.3f s (%s)\n", c.method, c.mapper, t,
                        ok ? "ok" : "FAILED");
    }
    return 0;
}
