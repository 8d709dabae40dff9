#pragma once

#include <array>
#include <functional>

#include "PermeabilityBlock.h"
#include "SparseSpdSolver.h"

namespace Durvex {

// Flow-based effective permeability of a block: for each axis a steady single-phase
// incompressible pressure solve on the fine cells, cell-centred two-point flux.
//
// Discretisation: between neighbours c1, c2 along axis b the transmissibility is
// T = A / (h1 / (2 k1) + h2 / (2 k2)) (harmonic of the half cells; A the mean of the two
// cross-sections normal to b, h the sizes and k the permeabilities along b); a boundary face has
// T = A k / (h / 2). For flow along axis a the inlet face (index 0 along a) is held at pressure 1
// and the outlet face at 0. The side faces are:
// - Sealed: no flow. This is the "Confined" condition; it gives the diagonal tensor (DiagTensor,
//   EFConform, DFPressureSolver).
// - Linear: held at the linear pressure 1 - s / L of the inlet-outlet drop (s the position of the
//   cell centre along a in its line, L the line's length); the open-sides condition of EFMixed and
//   MixedPressureSolver. Only the diagonal terms are computed.
// - LinearLateral: the faces normal to K sealed, the others linear (the "KConfined" condition:
//   no flow through the top and base of the block, open lateral sides).
// k_eff = Q L / (A dp), with Q the mean of the inlet and outlet fluxes, L the block's mean length
// along a, A the total cross-section (sum of the lines' mean cross-sections) and dp = 1.
// Cells cut off from every fixed-pressure face through cells of positive permeability take no
// part (their pressure is undefined); a block without a path from inlet to outlet gives 0.
// A perfectly layered block gives the arithmetic mean along the layers and the harmonic mean
// across them, exactly.
class PressureSolver {
  public:
    enum class Boundary { Sealed, Linear, LinearLateral };
    enum class Method { ConjugateGradient, Direct };  // "Fast/Approximated", "Slow/Exact"
    struct Options {
        Boundary boundary = Boundary::Sealed;
        Method method = Method::ConjugateGradient;
        SparseSpdSolver::Preconditioner preconditioner = SparseSpdSolver::Preconditioner::Automatic;
        double tolerance = 1e-10;  // relative residual of the conjugate gradient
        int maxIterations = 0;     // 0: 10 times the number of cells, at least 100
        // Called between the iterations of the solves of large blocks, from any thread; it may
        // throw (a cancelled job) to stop the solve, which then leaves nothing behind.
        std::function<void()> checkCancel;
    };
    struct Result {
        std::array<double, 3> k{};
        bool valid = false;      // false for an invalid block (PermeabilityBlock::isValid)
        bool converged = false;  // false when a solve did not reach the tolerance or failed
        std::array<int, 3> iterations{};
    };

    static Result effectivePermeability(const PermeabilityBlock& block, const Options& options);
};

}  // namespace Durvex
