#pragma once

#include <Eigen/SparseCore>
#include <functional>

namespace Durvex {

// Solves sparse symmetric positive definite systems A x = b with Eigen. A stores both triangles in
// compressed rows, which the conjugate gradient's products read best.
class SparseSpdSolver {
  public:
    using Matrix = Eigen::SparseMatrix<double, Eigen::RowMajor, int>;
    using Vector = Eigen::VectorXd;
    // Automatic: incomplete Cholesky for small systems, where it is the fastest, multigrid for
    // large ones.
    enum class Preconditioner { Jacobi, IncompleteCholesky, Multigrid, Automatic };
    struct Report {
        bool converged = false;
        int iterations = 0;
        double relativeResidual = 0.0;
    };

    // Preconditioned conjugate gradient from x as given (from 0 when x does not hold one value
    // per row), stopping when ||b - A x|| <= tolerance ||b||
    // or after maxIterations (converged false). The incomplete Cholesky factor keeps a few fill
    // entries per column; should it fail, Jacobi is used instead. Should multigrid be
    // unavailable, incomplete Cholesky. betweenIterations, when set, is called between the
    // iterations of a multigrid solve and may throw to stop it.
    static Report conjugateGradient(const Matrix& a, const Vector& b, Vector& x,
                                    Preconditioner preconditioner, double tolerance,
                                    int maxIterations,
                                    const std::function<void()>& betweenIterations = {});

    // Exact solve by a sparse Cholesky (LDL^T) factorisation in a fill-reducing order. converged
    // false when A is not positive definite.
    static Report direct(const Matrix& a, const Vector& b, Vector& x);
};

}  // namespace Durvex
