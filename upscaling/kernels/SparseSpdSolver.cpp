#include "SparseSpdSolver.h"

#include <Eigen/IterativeLinearSolvers>
#include <Eigen/SparseCholesky>

namespace Durvex {

namespace {

constexpr int kBothTriangles = Eigen::Lower | Eigen::Upper;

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

// The solvers are kept per thread: they keep their work arrays from one solve to the next.
SparseSpdSolver::Report SparseSpdSolver::conjugateGradient(const Matrix& a, const Vector& b,
                                                           Vector& x, Preconditioner preconditioner,
                                                           double tolerance, int maxIterations) {
    if (b.squaredNorm() == 0.0) {
        x.setZero(a.rows());
        return {true, 0, 0.0};
    }
    if (preconditioner == Preconditioner::IncompleteCholesky) {
        // Natural order: on a lattice it converges faster than a fill-reducing one.
        thread_local Eigen::ConjugateGradient<
            Matrix, kBothTriangles,
            Eigen::IncompleteCholesky<double, Eigen::Lower, Eigen::NaturalOrdering<int>>>
            cg;
        cg.compute(a);
        if (cg.preconditioner().info() == Eigen::Success)
            return iterate(cg, b, x, tolerance, maxIterations);
    }
    thread_local Eigen::ConjugateGradient<Matrix, kBothTriangles,
                                          Eigen::DiagonalPreconditioner<double>>
        jacobi;
    jacobi.compute(a);
    return iterate(jacobi, b, x, tolerance, maxIterations);
}

SparseSpdSolver::Report SparseSpdSolver::direct(const Matrix& a, const Vector& b, Vector& x) {
    Report report;
    thread_local Eigen::SimplicialLDLT<Matrix, Eigen::Lower> ldlt;
    ldlt.compute(a);
    if (ldlt.info() != Eigen::Success || (ldlt.vectorD().array() <= 0.0).any()) return report;
    x = ldlt.solve(b);
    const double normB = b.norm();
    report.relativeResidual = normB > 0.0 ? (b - a * x).norm() / normB : 0.0;
    report.converged = true;
    return report;
}

}  // namespace Durvex
