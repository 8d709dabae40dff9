#include "SparseSpdSolver.h"

#include <Eigen/IterativeLinearSolvers>
#include <Eigen/SparseCholesky>

namespace Durvex {

namespace {

constexpr int kBothTriangles = Eigen::Lower | Eigen::Upper;

// Solvers of systems up to this size are kept per thread, with their work arrays, from one solve
// to the next (the many small blocks of a coarse grid); larger ones release theirs when done.
constexpr Eigen::Index kKeptUpTo = 65536;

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

SparseSpdSolver::Report SparseSpdSolver::conjugateGradient(const Matrix& a, const Vector& b,
                                                           Vector& x, Preconditioner preconditioner,
                                                           double tolerance, int maxIterations) {
    if (b.squaredNorm() == 0.0) {
        x.setZero(a.rows());
        return {true, 0, 0.0};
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
