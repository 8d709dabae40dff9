// Flow-based effective permeability of single blocks of log-normal permeability (sigma 1.5 in
// ln k, independent along I, J, K), from the 6 x 10 x 5 cells of a coarse cell to the
// 60 x 220 x 85 = 1.12 M cells of a whole model, with the sealed-sides solve (DiagTensor) by
// conjugate gradient and by the exact solve (up to 20^3). Target: the whole model in under 30 s,
// also on 2 cores.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "PressureSolver.h"

namespace {

struct Block {
    int nx, ny, nz;
    std::vector<double> kx, ky, kz;
};

Block make_block(int nx, int ny, int nz) {
    Block b{nx, ny, nz, {}, {}, {}};
    std::mt19937 rng(7);
    std::lognormal_distribution<double> perm(4.0, 1.5);
    const size_t n = size_t(nx) * size_t(ny) * size_t(nz);
    for (auto* k : {&b.kx, &b.ky, &b.kz}) {
        k->resize(n);
        for (double& v : *k) v = perm(rng);
    }
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    const bool quick = argc > 1 && std::string(argv[1]) == "quick";  // skips the whole model
    struct Case {
        int nx, ny, nz, runs;
    };
    std::vector<Case> cases{{6, 10, 5, 200}, {20, 20, 20, 5}, {40, 40, 40, 3}, {60, 60, 60, 1}};
    if (!quick) cases.push_back({60, 220, 85, 1});
    for (const Case& c : cases) {
        const Block b = make_block(c.nx, c.ny, c.nz);
        const Durvex::PermeabilityBlock view{b.nx, b.ny, b.nz, b.kx, b.ky, b.kz, {}, {}, {}};
        const double cells = double(view.cellCount());
        using Method = Durvex::PressureSolver::Method;
        for (Method m : {Method::ConjugateGradient, Method::Direct}) {
            if (m == Method::Direct && cells > 30000) continue;
            Durvex::PressureSolver::Options o;
            o.method = m;
            double best = 1e300;
            Durvex::PressureSolver::Result r;
            for (int run = 0; run < c.runs; ++run) {
                const auto t0 = std::chrono::steady_clock::now();
                r = Durvex::PressureSolver::effectivePermeability(view, o);
                best = std::min(
                    best,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
            }
            std::printf(
                "%d x %d x %d %s: %.4f s, %.2f us per cell, k = (%.10g, %.10g, %.10g), "
                "iterations %d %d %d%s%s\n",
                c.nx, c.ny, c.nz, m == Method::Direct ? "exact" : "conjugate gradient", best,
                1e6 * best / cells, r.k[0], r.k[1], r.k[2], r.iterations[0], r.iterations[1],
                r.iterations[2], r.converged ? "" : " NOT CONVERGED",
                cells > 1e6 ? (best < 30 ? " (target 30 s: meets it)" : " (target 30 s: MISSES it)")
                            : "");
        }
    }
    return 0;
}
