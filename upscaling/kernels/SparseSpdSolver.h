#pragma once

#include <cstddef>
#include <vector>

namespace Durvex {

// Solver for sparse symmetric positive definite systems A x = b, A in compressed rows holding
// both triangles with sorted column indices.
class SparseSpdSolver {
  public:
    struct Matrix {
        std::size_t n = 0;
        std::vector<std::size_t> rowStart;  // n + 1 entries
        std::vector<std::size_t> cols;
        std::vector<double> values;
    };
    enum class Preconditioner { Jacobi, IncompleteCholesky };
    struct Report {
        bool converged = false;
        int iterations = 0;
        double relativeResidual = 0.0;
    };

    // Preconditioned conjugate gradient from x = 0, stopping when ||b - A x|| <= tolerance ||b||
    // or after maxIterations (converged false). The incomplete Cholesky factor has A's pattern;
    // should it break down, Jacobi is used instead.
    static Report conjugateGradient(const Matrix& a, const std::vector<double>& b,
                                    std::vector<double>& x, Preconditioner preconditioner,
                                    double tolerance, int maxIterations);

    // Exact solve by a banded Cholesky factorisation (cost n * bandwidth^2, meant for the small
    // systems of one coarse cell). converged false when A is not positive definite.
    static Report direct(const Matrix& a, const std::vector<double>& b, std::vector<double>& x);
};

}  // namespace Durvex
