#include "SparseSpdSolver.h"

#include <Eigen/IterativeLinearSolvers>
#include <Eigen/SparseCholesky>

#include "AmgConjugateGradient.h"

namespace Durvex {

namespace {

constexpr int kBothTriangles = Eigen::Lower | Eigen::Upper;

// Solvers of systems up to this size are kept per thread, with their work arrays, from one solve
// to the next (the many small blocks of a coarse grid); larger ones release theirs when done.
constexpr Eigen::Index kKeptUpTo = 65536;

// Systems of at least this many unknowns are solved with multigrid by the automatic choice.
// Measured on blocks of log-normal permeability, three axes to 1e-10 (bench_pressure_solver;
// incomplete Cholesky against multigrid, ms, on 15 threads and on 2): 10^3 cells 3.6 / 4.9 and
// 4.3 / 6.0; 16^3 8.0 / 8.4 and 16.9 / 17.7; 20^3 19.8 / 17.8 and 43.6 / 35.1; 30^3 133 / 71
// and 201 / 118; from there the incomplete factor's iterations grow with the width.
constexpr Eigen::Index kMultigridFrom = 6000;

template <class Solver, class Use>
SparseSpdSolver::Report withSolver(Eigen::Index n, Use&& use) {
    if (n <= kKeptUpTo) {
        thread_local Solver kept;
        return use(kept);
    }
    Solver solver;
    return use(solver);
}

// A solver whose compute() has run.
template <class Solver>
SparseSpdSolver::Report iterate(Solver& solver, const SparseSpdSolver::Vector& b,
                                SparseSpdSolver::Vector& x, double tolerance, int maxIterations) {
    SparseSpdSolver::Report report;
    solver.setTolerance(tolerance);
    solver.setMaxIterations(maxIterations);
    if (x.size() != b.size()) x.setZero(b.size());
    x = solver.solveWithGuess(b, x);
    report.iterations = int(solver.iterations());
    report.relativeResidual = solver.error();
    report.converged = solver.info() == Eigen::Success;
    return report;
}

}  // namespace

SparseSpdSolver::Report SparseSpdSolver::conjugateGradient(
    const Matrix& a, const Vector& b, Vector& x, Preconditioner preconditioner, double tolerance,
    int maxIterations, const std::function<void()>& betweenIterations) {
    if (b.squaredNorm() == 0.0) {
        x.setZero(a.rows());
        return {true, 0, 0.0};
    }
    if (preconditioner == Preconditioner::Automatic)
        preconditioner = a.rows() >= kMultigridFrom ? Preconditioner::Multigrid
                                                    : Preconditioner::IncompleteCholesky;
    if (preconditioner == Preconditioner::Multigrid) {
        if (const std::optional<Report> report =
                AmgConjugateGradient::solve(a, b, x, tolerance, maxIterations, betweenIterations))
            return *report;
        preconditioner = Preconditioner::IncompleteCholesky;
    }
    // Natural order: on a lattice the incomplete factor converges faster than in a fill-reducing
    // one. Should the factorisation fail, Jacobi.
    using IncompleteCholesky = Eigen::ConjugateGradient<
        Matrix, kBothTriangles,
        Eigen::IncompleteCholesky<double, Eigen::Lower, Eigen::NaturalOrdering<int>>>;
    using Jacobi =
        Eigen::ConjugateGradient<Matrix, kBothTriangles, Eigen::DiagonalPreconditioner<double>>;
    if (preconditioner == Preconditioner::IncompleteCholesky) {
        bool factored = false;
        const Report report = withSolver<IncompleteCholesky>(a.rows(), [&](auto& cg) {
            cg.compute(a);
            factored = cg.preconditioner().info() == Eigen::Success;
            return factored ? iterate(cg, b, x, tolerance, maxIterations) : Report{};
        });
        if (factored) return report;
    }
    return withSolver<Jacobi>(a.rows(), [&](auto& cg) {
        cg.compute(a);
        return iterate(cg, b, x, tolerance, maxIterations);
    });
}

SparseSpdSolver::Report SparseSpdSolver::direct(const Matrix& a, const Vector& b, Vector& x) {
    return withSolver<Eigen::SimplicialLDLT<Matrix, Eigen::Lower>>(a.rows(), [&](auto& ldlt) {
        Report report;
        ldlt.compute(a);
        if (ldlt.info() != Eigen::Success || (ldlt.vectorD().array() <= 0.0).any()) return report;
        x = ldlt.solve(b);
        const double normB = b.norm();
        report.relativeResidual = normB > 0.0 ? (b - a * x).norm() / normB : 0.0;
        report.converged = true;
        return report;
    });
}

}  // namespace Durvex
