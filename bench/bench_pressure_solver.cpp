// Flow-based effective permeability of single blocks of log-normal permeability (sigma 1.5 in
// ln k, independent along I, J, K), with the sealed-sides solve (DiagTensor), three axes.
// 1. From the 6 x 10 x 5 cells of a coarse cell to 60^3: the conjugate gradient with incomplete
//    Cholesky, with multigrid, and as chosen by size, beside the exact solve (up to 20^3); the
//    size at which multigrid takes over comes from these figures.
// 2. The 60 x 220 x 85 = 1.12 M cells of a whole model at relative residuals 1e-6 and 1e-10, one
//    run each (what the user waits for), against the targets for the threads of this run
//    (2 cores: 8 s and 12 s; 15 cores: 3 s and 5 s); incomplete Cholesky at 1e-6 beside it.
// 3. The multigrid iteration count at 10^4, 1.12 * 10^6 and 3 * 10^6 cells (target: below 40),
//    and with "large" at 10^7 too (about 25 GB: 2.8 GB per 1.12 M cells, three axes at once).
// "quick" skips 2 and 3.
#include <tbb/task_arena.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "BestSeconds.h"
#include "PressureSolver.h"

namespace {

using Preconditioner = Durvex::SparseSpdSolver::Preconditioner;
using Method = Durvex::PressureSolver::Method;

struct Block {
    int nx, ny, nz;
    std::vector<double> kx, ky, kz;
    Durvex::PermeabilityBlock view() const { return {nx, ny, nz, kx, ky, kz, {}, {}, {}}; }
    double cells() const { return double(nx) * double(ny) * double(nz); }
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

const char* name_of(Method m, Preconditioner p) {
    if (m == Method::Direct) return "exact";
    switch (p) {
        case Preconditioner::IncompleteCholesky:
            return "incomplete Cholesky";
        case Preconditioner::Multigrid:
            return "multigrid";
        case Preconditioner::Automatic:
            return "by size";
        case Preconditioner::Jacobi:
            break;
    }
    return "Jacobi";
}

struct Run {
    double seconds = 0.0;
    Durvex::PressureSolver::Result r;
};

Run solve(const Block& b, Method m, Preconditioner p, double tolerance, int runs) {
    Durvex::PressureSolver::Options o;
    o.method = m;
    o.preconditioner = p;
    o.tolerance = tolerance;
    Run out;
    out.seconds = best_seconds(
        runs, [&] { out.r = Durvex::PressureSolver::effectivePermeability(b.view(), o); });
    return out;
}

void print(const Block& b, Method m, Preconditioner p, double tolerance, const Run& run,
           const std::string& verdict) {
    std::printf(
        "%d x %d x %d %s, residual %.0e: %.4f s, %.2f us per cell, k = (%.10g, %.10g, %.10g), "
        "iterations %d %d %d%s%s\n",
        b.nx, b.ny, b.nz, name_of(m, p), tolerance, run.seconds, 1e6 * run.seconds / b.cells(),
        run.r.k[0], run.r.k[1], run.r.k[2], run.r.iterations[0], run.r.iterations[1],
        run.r.iterations[2], run.r.converged ? "" : " NOT CONVERGED", verdict.c_str());
}

std::string against(double seconds, double target) {
    char text[96];
    std::snprintf(text, sizeof text, " (target %.0f s: %s)", target,
                  seconds <= target ? "met" : "MISSED");
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const int threads = tbb::this_task_arena::max_concurrency();
    std::printf("%d threads\n", threads);

    struct Small {
        int nx, ny, nz, runs;
    };
    for (const Small& c : std::vector<Small>{{6, 10, 5, 200},
                                             {10, 10, 10, 50},
                                             {16, 16, 16, 10},
                                             {20, 20, 20, 5},
                                             {25, 25, 25, 5},
                                             {30, 30, 30, 3},
                                             {40, 40, 40, 3},
                                             {50, 50, 50, 1},
                                             {60, 60, 60, 1}}) {
        const Block b = make_block(c.nx, c.ny, c.nz);
        for (Preconditioner p : {Preconditioner::IncompleteCholesky, Preconditioner::Multigrid,
                                 Preconditioner::Automatic})
            print(b, Method::ConjugateGradient, p, 1e-10,
                  solve(b, Method::ConjugateGradient, p, 1e-10, c.runs), "");
        if (b.cells() <= 8000)
            print(b, Method::Direct, Preconditioner::Automatic, 0.0,
                  solve(b, Method::Direct, Preconditioner::Automatic, 0.0, c.runs), "");
    }
    if (mode == "quick") return 0;

    // Targets for 2 cores up to 14 threads, for 15 from 15 on.
    const bool many = threads >= 15;
    const Block model = make_block(60, 220, 85);
    for (double tolerance : {1e-6, 1e-10}) {
        const Run run =
            solve(model, Method::ConjugateGradient, Preconditioner::Automatic, tolerance, 1);
        const double target = tolerance > 1e-8 ? (many ? 3.0 : 8.0) : (many ? 5.0 : 12.0);
        print(model, Method::ConjugateGradient, Preconditioner::Automatic, tolerance, run,
              against(run.seconds, target) + (many ? " on 15 cores" : " on 2 cores"));
    }
    print(model, Method::ConjugateGradient, Preconditioner::IncompleteCholesky, 1e-6,
          solve(model, Method::ConjugateGradient, Preconditioner::IncompleteCholesky, 1e-6, 1),
          " (the solver before multigrid)");

    struct Size {
        int nx, ny, nz;
    };
    std::vector<Size> sizes{{22, 22, 22}, {60, 220, 85}, {100, 200, 150}};
    if (mode == "large") sizes.push_back({100, 400, 250});
    for (const Size& s : sizes) {
        const Block b = make_block(s.nx, s.ny, s.nz);
        const Run run = solve(b, Method::ConjugateGradient, Preconditioner::Multigrid, 1e-10, 1);
        const int most = std::max({run.r.iterations[0], run.r.iterations[1], run.r.iterations[2]});
        print(b, Method::ConjugateGradient, Preconditioner::Multigrid, 1e-10, run,
              std::string(" (iteration target below 40: ") + (most < 40 ? "met)" : "MISSED)"));
    }
    return 0;
}
