#include "AmgConjugateGradient.h"

#include <HYPRE.h>
#include <HYPRE_parcsr_ls.h>
#include <_hypre_parcsr_mv.h>
#include <mpi.h>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_reduce.h>
#include <tbb/partitioner.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>

// The library's coarsening draws from one random generator whose state is a single global:
// setups running at the same time on different threads would race on it and give a different
// hierarchy from run to run. These definitions take the place of the library's own (its calls
// to them go through the dynamic linker) with the same minimal-standard generator, its state
// kept per thread: each setup sees the sequence it would see alone.
namespace {
thread_local HYPRE_Int randomState = 13579;
}

extern "C" {
void hypre_SeedRand(HYPRE_Int seed) {
    randomState = seed > 0 ? seed : 1;
}
HYPRE_Int hypre_RandI() {
    // Park and Miller's a = 16807, m = 2^31 - 1, by Schrage's method.
    constexpr HYPRE_Int a = 16807, m = 2147483647, q = 127773, r = 2836;
    const HYPRE_Int high = randomState / q, low = randomState % q;
    const HYPRE_Int next = a * low - r * high;
    randomState = next > 0 ? next : next + m;
    return randomState;
}
HYPRE_Real hypre_Rand() {
    return HYPRE_Real(hypre_RandI()) / 2147483647.0;
}
}

namespace Durvex {

namespace {

using Matrix = SparseSpdSolver::Matrix;
using Vector = SparseSpdSolver::Vector;
using Range = tbb::blocked_range<Eigen::Index>;

// Rows per task of the products and inner products: fixed, so that the sums add up in the same
// order on any number of threads.
constexpr Eigen::Index kRowsPerTask = 16384;

// The library is built for MPI: every solve runs on MPI_COMM_SELF of this one process, which
// needs MPI started once, with calls allowed from any thread. Open MPI, started outside mpirun,
// would otherwise launch a daemon and probe the network (0.4 s); a single process needs
// neither. Settings already in the environment are left as they are.
bool libraryReady() {
    static bool ready = false;
    static std::once_flag once;
    std::call_once(once, [] {
        int started = 0, level = 0;
        MPI_Initialized(&started);
        if (started) {
            MPI_Query_thread(&level);
        } else {
            setenv("OMPI_MCA_ess_singleton_isolated", "1", 0);
            setenv("OMPI_MCA_pml", "ob1", 0);
            setenv("OMPI_MCA_btl", "self", 0);
            if (MPI_Init_thread(nullptr, nullptr, MPI_THREAD_MULTIPLE, &level) != MPI_SUCCESS)
                return;
        }
        ready = level >= MPI_THREAD_MULTIPLE && HYPRE_Init() == 0;
    });
    return ready;
}

double dot(const Vector& u, const Vector& v) {
    return tbb::parallel_deterministic_reduce(
        Range(0, u.size(), kRowsPerTask), 0.0,
        [&](const Range& r, double sum) {
            return sum + u.segment(r.begin(), r.size()).dot(v.segment(r.begin(), r.size()));
        },
        [](double s, double t) { return s + t; }, tbb::simple_partitioner());
}

void multiply(const Matrix& a, const Vector& x, Vector& y) {
    const int* outer = a.outerIndexPtr();
    const int* inner = a.innerIndexPtr();
    const double* value = a.valuePtr();
    tbb::parallel_for(
        Range(0, a.rows(), kRowsPerTask),
        [&](const Range& r) {
            for (Eigen::Index row = r.begin(); row < r.end(); ++row) {
                double s = 0.0;
                for (int k = outer[row]; k < outer[row + 1]; ++k) s += value[k] * x[inner[k]];
                y[row] = s;
            }
        },
        tbb::simple_partitioner());
}

// The multigrid structures of one system, freed on every way out.
class Hierarchy {
  public:
    Hierarchy(const Matrix& a) : n_(HYPRE_BigInt(a.rows())) {
        HYPRE_BigInt starts[2] = {0, n_};
        matrix_ = hypre_ParCSRMatrixCreate(MPI_COMM_SELF, n_, n_, starts, starts, 0,
                                           HYPRE_Int(a.nonZeros()), 0);
        hypre_ParCSRMatrixInitialize(matrix_);
        copyRows(a, hypre_ParCSRMatrixDiag(matrix_));
        hypre_ParCSRMatrixSetNumNonzeros(matrix_);
        rhs_ = newVector(starts);
        cycle_ = newVector(starts);
        HYPRE_BoomerAMGCreate(&solver_);
        // One V-cycle per application, from zero, no convergence test of its own.
        HYPRE_BoomerAMGSetMaxIter(solver_, 1);
        HYPRE_BoomerAMGSetTol(solver_, 0.0);
        HYPRE_BoomerAMGSetPrintLevel(solver_, 0);
        // Measured on 1.12 M cells of log-normal permeability against the library's defaults
        // (setup 5.2 s, 11 iterations of 0.2 s to 1e-10): parallel coarsening with one level of
        // aggressive coarsening, the threshold suited to 3-D operators and matrix-product
        // interpolation set up in 1.4 s and converge in 20 iterations of 0.12 s.
        HYPRE_BoomerAMGSetCoarsenType(solver_, 8);
        HYPRE_BoomerAMGSetStrongThreshold(solver_, 0.5);
        HYPRE_BoomerAMGSetAggNumLevels(solver_, 1);
        HYPRE_BoomerAMGSetAggInterpType(solver_, 8);
        HYPRE_BoomerAMGSetInterpType(solver_, 17);
        HYPRE_BoomerAMGSetPMaxElmts(solver_, 4);
        ready_ = HYPRE_BoomerAMGSetup(solver_, parcsr(), vector(rhs_), vector(cycle_)) == 0;
    }
    ~Hierarchy() {
        if (solver_) HYPRE_BoomerAMGDestroy(solver_);
        if (cycle_) hypre_ParVectorDestroy(cycle_);
        if (rhs_) hypre_ParVectorDestroy(rhs_);
        if (matrix_) hypre_ParCSRMatrixDestroy(matrix_);
    }
    Hierarchy(const Hierarchy&) = delete;
    Hierarchy& operator=(const Hierarchy&) = delete;

    bool ready() const { return ready_; }

    // z = M^-1 r: one V-cycle from zero.
    void apply(const Vector& r, Vector& z) {
        double* f = hypre_VectorData(hypre_ParVectorLocalVector(rhs_));
        double* u = hypre_VectorData(hypre_ParVectorLocalVector(cycle_));
        std::copy(r.data(), r.data() + n_, f);
        std::fill(u, u + n_, 0.0);
        HYPRE_BoomerAMGSolve(solver_, parcsr(), vector(rhs_), vector(cycle_));
        std::copy(u, u + n_, z.data());
    }

  private:
    // The rows of a with their diagonal entry first, as the smoothers expect.
    static void copyRows(const Matrix& a, hypre_CSRMatrix* diag) {
        HYPRE_Int* i = hypre_CSRMatrixI(diag);
        HYPRE_Int* j = hypre_CSRMatrixJ(diag);
        double* data = hypre_CSRMatrixData(diag);
        const int* outer = a.outerIndexPtr();
        const int* inner = a.innerIndexPtr();
        const double* value = a.valuePtr();
        std::copy(outer, outer + a.rows() + 1, i);
        tbb::parallel_for(Range(0, a.rows(), kRowsPerTask), [&](const Range& r) {
            for (Eigen::Index row = r.begin(); row < r.end(); ++row) {
                int at = outer[row] + 1;
                for (int k = outer[row]; k < outer[row + 1]; ++k) {
                    const int to = inner[k] == row ? outer[row] : at++;
                    j[to] = inner[k];
                    data[to] = value[k];
                }
            }
        });
    }
    hypre_ParVector* newVector(HYPRE_BigInt* starts) const {
        hypre_ParVector* v = hypre_ParVectorCreate(MPI_COMM_SELF, n_, starts);
        hypre_ParVectorInitialize(v);
        return v;
    }
    HYPRE_ParCSRMatrix parcsr() const { return reinterpret_cast<HYPRE_ParCSRMatrix>(matrix_); }
    static HYPRE_ParVector vector(hypre_ParVector* v) {
        return reinterpret_cast<HYPRE_ParVector>(v);
    }

    HYPRE_BigInt n_;
    hypre_ParCSRMatrix* matrix_ = nullptr;
    hypre_ParVector* rhs_ = nullptr;
    hypre_ParVector* cycle_ = nullptr;
    HYPRE_Solver solver_ = nullptr;
    bool ready_ = false;
};

}  // namespace

std::optional<SparseSpdSolver::Report> AmgConjugateGradient::solve(
    const Matrix& a, const Vector& b, Vector& x, double tolerance, int maxIterations,
    const std::function<void()>& betweenIterations) {
    if (!libraryReady()) return std::nullopt;
    SparseSpdSolver::Report report;
    const Eigen::Index n = a.rows();
    if (x.size() != n) x.setZero(n);
    const double normB = std::sqrt(dot(b, b));
    if (normB == 0.0) {
        x.setZero(n);
        report.converged = true;
        return report;
    }
    Hierarchy m(a);
    if (!m.ready()) return std::nullopt;
    const double threshold = tolerance * normB;
    Vector r(n), z(n), p(n), q(n);
    multiply(a, x, q);
    r = b - q;
    double rr = dot(r, r);
    m.apply(r, z);
    p = z;
    double rz = dot(r, z);
    while (rr > threshold * threshold && report.iterations < maxIterations) {
        if (betweenIterations) betweenIterations();
        multiply(a, p, q);
        const double alpha = rz / dot(p, q);
        x += alpha * p;
        r -= alpha * q;
        ++report.iterations;
        rr = dot(r, r);
        if (rr <= threshold * threshold) break;
        m.apply(r, z);
        const double rzNext = dot(r, z);
        p = z + (rzNext / rz) * p;
        rz = rzNext;
    }
    report.relativeResidual = std::sqrt(rr) / normB;
    report.converged = rr <= threshold * threshold;
    return report;
}

}  // namespace Durvex
