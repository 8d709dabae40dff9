#pragma once

#include <functional>
#include <optional>

#include "SparseSpdSolver.h"

namespace Durvex {

// Conjugate gradient preconditioned by one algebraic multigrid V-cycle (hypre's BoomerAMG) per
// iteration: the iteration count barely grows with the size of the system, where an incomplete
// factorisation's grows with its width. The products and inner products run on the threads of
// the task arena, the cycle on the calling thread; separate systems may be solved at the same
// time from different threads.
class AmgConjugateGradient {
  public:
    // Solves A x = b from x as given (from 0 when x does not hold one value per row), stopping
    // when ||b - A x|| <= tolerance ||b|| or after maxIterations (converged false).
    // betweenIterations, when set, is called before each iteration; it may throw to stop the
    // solve, and every multigrid structure is freed on the way out.
    // Empty when the multigrid library cannot be used in this process.
    static std::optional<SparseSpdSolver::Report> solve(
        const SparseSpdSolver::Matrix& a, const SparseSpdSolver::Vector& b,
        SparseSpdSolver::Vector& x, double tolerance, int maxIterations,
        const std::function<void()>& betweenIterations);
};

}  // namespace Durvex
