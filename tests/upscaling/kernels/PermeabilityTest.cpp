/*
 * Tests two ways of reducing a block of cells to one permeability per axis: the averaging formulas
 * of PermeabilityAverages and the flow solutions of PressureSolver. Helpers build the blocks, and
 * their view() passes the arrays to both. The checks rest on blocks with a known answer, on bounds
 * that must enclose the flow solution, on agreement between solver methods, and on pinned results
 * of seeded random blocks. The pinned numbers hold only while randomBlock draws its random numbers
 * in the same order.
 */
#include <QRandomGenerator>
#include <QTest>
#include <array>
#include <atomic>
#include <cmath>
#include <vector>

#include "KernelTests.h"
#include "PermeabilityAverages.h"
#include "PressureSolver.h"

using namespace Durvex;
using Triple = std::array<double, 3>;
// These declarations let the types serve as QTest columns. The alias is needed because the comma
// in std::array<double, 3> would split the macro's argument.
Q_DECLARE_METATYPE(Triple)
Q_DECLARE_METATYPE(Durvex::PressureSolver::Boundary)
Q_DECLARE_METATYPE(Durvex::PressureSolver::Method)
Q_DECLARE_METATYPE(Durvex::SparseSpdSolver::Preconditioner)

namespace {

// Owns the arrays a PermeabilityBlock looks at.
struct Block {
    int nx, ny, nz;
    // A size array may be empty, hold one value for all cells, or hold one value per cell. The
    // fixtures use all three forms.
    std::vector<double> k, dx, dy, dz;
    // The two empty members are the permeabilities along J and K, so k serves all three axes. The
    // view refers to this object's arrays, so the Block must outlive it.
    PermeabilityBlock view() const { return {nx, ny, nz, k, {}, {}, dx, dy, dz}; }
};

// Layers along K with permeabilities 1, 10, 100 and thicknesses 1, 2, 1.
Block layered() {
    Block b{4, 3, 3, {}, {}, {}, {}};
    const double kLayer[3] = {1, 10, 100}, hLayer[3] = {1, 2, 1};
    for (int k = 0; k < 3; ++k)
        for (int c = 0; c < 12; ++c) {
            // The outer loop runs over the layers and pushes 4 * 3 = 12 cells for each, which
            // matches the storage order with K slowest.
            b.k.push_back(kLayer[k]);
            b.dz.push_back(hLayer[k]);
        }
    b.dx = {2.0};
    return b;
}

// 2D checkerboard of 1 and 4.
Block checkerboard() {
    Block b{8, 8, 1, {}, {}, {}, {}};
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 8; ++i) b.k.push_back((i + j) % 2 ? 4.0 : 1.0);
    return b;
}

// 3 x 3 x 1 of permeability 6 with a column of zeros at i = 1.
Block wall() {
    // The zero column closes every path along I, while along J and K two of the three columns stay
    // open.
    Block b{3, 3, 1, std::vector<double>(9, 6.0), {}, {}, {}};
    for (int j = 0; j < 3; ++j) b.k[1 + 3 * j] = 0.0;
    return b;
}

// The exponent is uniform between -2 and 2, so the values lie between about 0.14 and 7.4 and are
// never zero.
Block lognormal(quint32 seed) {
    QRandomGenerator rng(seed);
    Block b{5, 4, 3, {}, {}, {}, {}};
    for (int c = 0; c < 60; ++c) b.k.push_back(std::exp(2.0 * (rng.generateDouble() - 0.5) * 2.0));
    return b;
}

// A block with random log-normal permeability (anisotropic: kx, ky, kz drawn apart), random
// cell sizes when asked, and a fraction of cells of zero permeability.
struct RandomBlock {
    int nx, ny, nz;
    std::vector<double> kx, ky, kz, dx, dy, dz;
    PermeabilityBlock view() const { return {nx, ny, nz, kx, ky, kz, dx, dy, dz}; }
};

// The pinned results depend on the exact sequence of draws: for each cell first the zero test,
// then kx, ky and kz, then the sizes. Adding, dropping or reordering a draw changes every block
// made from a given seed.
RandomBlock randomBlock(int nx, int ny, int nz, quint32 seed, bool anisotropic, bool sizes,
                        double zeros) {
    QRandomGenerator rng(seed);
    RandomBlock b{nx, ny, nz, {}, {}, {}, {}, {}, {}};
    const int n = nx * ny * nz;
    // The exponent is uniform between -3 and 3, so the values span about 0.05 to 20.
    auto draw = [&] { return std::exp(3.0 * (rng.generateDouble() - 0.5) * 2.0); };
    for (int c = 0; c < n; ++c) {
        // Drawn even when zeros is 0, where it can never be true. A zero cell is closed along all
        // its axes and skips the permeability draws.
        const bool zero = rng.generateDouble() < zeros;
        b.kx.push_back(zero ? 0.0 : draw());
        if (anisotropic) {
            b.ky.push_back(zero ? 0.0 : draw());
            // Vertical permeability is a tenth of the lateral range, so the block conducts worse
            // along K.
            b.kz.push_back(zero ? 0.0 : 0.1 * draw());
        }
        if (sizes) {
            b.dx.push_back(0.5 + rng.generateDouble());
            b.dy.push_back(1.0 + rng.generateDouble());
            b.dz.push_back(0.1 + 0.2 * rng.generateDouble());
        }
    }
    // Without random sizes one thickness serves all cells, and dx and dy stay empty.
    if (!sizes) b.dz = {0.25};
    return b;
}

// The tolerance is relative for expected components above 1 and absolute below, so an expected 0,
// as in the wall block, can still be compared.
bool near(const Triple& a, const Triple& b, double tol) {
    for (int i = 0; i < 3; ++i)
        if (std::fabs(a[i] - b[i]) > tol * std::max(1.0, std::fabs(b[i]))) return false;
    return true;
}

QString text(const Triple& t) {
    return QString("(%1, %2, %3)")
        .arg(t[0], 0, 'g', 15)
        .arg(t[1], 0, 'g', 15)
        .arg(t[2], 0, 'g', 15);
}

PressureSolver::Options options(
    PressureSolver::Boundary bc, PressureSolver::Method m,
    SparseSpdSolver::Preconditioner pre = SparseSpdSolver::Preconditioner::IncompleteCholesky) {
    PressureSolver::Options o;
    o.boundary = bc;
    o.method = m;
    o.preconditioner = pre;
    // Far tighter than the 1e-9 used in the comparisons, so the error left by the conjugate
    // gradient does not blur them. pinnedResults sets up its own options in order to keep the
    // default tolerance.
    o.tolerance = 1e-13;
    return o;
}

}  // namespace

class PermeabilityTest : public QObject {
    Q_OBJECT
  private slots:
    void exactBlocks_data();
    void exactBlocks();
    void flowBasedBetweenBounds_data();
    void flowBasedBetweenBounds();
    void linearSidesAlongLayers();
    void nonConvergenceReported_data();
    void nonConvergenceReported();
    void cancelBetweenIterations();
    void invalidBlockRefused();
    void pinnedResults_data();
    void pinnedResults();
};

// Blocks whose effective permeability is known exactly: every method must give it.
void PermeabilityTest::exactBlocks_data() {
    QTest::addColumn<int>("fixture");
    QTest::addColumn<Triple>("expected");
    // Flow along the layers takes the thickness-weighted arithmetic mean, 121 / 4 = 30.25. Flow
    // across them takes the harmonic mean, 4 / 1.21, about 3.31.
    const double along = (1.0 * 1 + 10.0 * 2 + 100.0 * 1) / 4.0;
    const double across = 4.0 / (1.0 / 1 + 2.0 / 10 + 1.0 / 100);
    QTest::newRow("layered") << 0 << Triple{along, along, across};
    // Nothing passes along I. Along J and K two of three equal columns conduct: 6 * 2 / 3 = 4.
    QTest::newRow("wall of zeros") << 1 << Triple{0.0, 4.0, 4.0};
    QTest::newRow("constant") << 2 << Triple{3.5, 3.5, 3.5};
}

void PermeabilityTest::exactBlocks() {
    QFETCH(int, fixture);
    QFETCH(Triple, expected);
    // The order of the choices follows the fixture numbers of the data rows; anything but 0 and 1
    // builds the constant block.
    Block b = fixture == 0   ? layered()
              : fixture == 1 ? wall()
                             : Block{3, 2, 2, std::vector<double>(12, 3.5), {0.5}, {}, {}};
    const PermeabilityBlock v = b.view();
    const auto ah = PermeabilityAverages::arithmeticHarmonic(v);
    const auto ha = PermeabilityAverages::harmonicArithmetic(v);
    const auto cp = PermeabilityAverages::cardwellParson(v);
    const auto sym = PermeabilityAverages::symCardwellParson(v);
    // The averages come back empty for a refused block, so they must be checked before they are
    // dereferenced below.
    QVERIFY(ah && ha && cp && sym);
    QVERIFY2(near(*ah, expected, 1e-12), qPrintable(text(*ah)));
    QVERIFY2(near(*ha, expected, 1e-12), qPrintable(text(*ha)));
    // On these blocks the two bounds coincide, which leaves a single possible value between them.
    QVERIFY(near(cp->lower, expected, 1e-12) && near(cp->upper, expected, 1e-12));
    QVERIFY(near(*sym, expected, 1e-12));
    using B = PressureSolver::Boundary;
    using M = PressureSolver::Method;
    // Three routes to the same pressure field: a direct solve, and the conjugate gradient with
    // each of two preconditioners. A preconditioner may change the number of iterations but not
    // the result.
    for (const auto& o :
         {options(B::Sealed, M::Direct), options(B::Sealed, M::ConjugateGradient),
          options(B::Sealed, M::ConjugateGradient, SparseSpdSolver::Preconditioner::Jacobi)}) {
        const PressureSolver::Result r = PressureSolver::effectivePermeability(v, o);
        QVERIFY(r.valid && r.converged);
        QVERIFY2(near(r.k, expected, 1e-9), qPrintable(text(r.k)));
    }
}

void PermeabilityTest::flowBasedBetweenBounds_data() {
    QTest::addColumn<int>("fixture");
    QTest::newRow("checkerboard") << 0;
    QTest::newRow("log-normal 1") << 1;
    QTest::newRow("log-normal 2") << 2;
}

void PermeabilityTest::flowBasedBetweenBounds() {
    QFETCH(int, fixture);
    // For the log-normal rows the fixture number is also the seed.
    const Block b = fixture == 0 ? checkerboard() : lognormal(fixture);
    const PermeabilityBlock v = b.view();
    const auto cp = PermeabilityAverages::cardwellParson(v);
    QVERIFY(cp);
    using B = PressureSolver::Boundary;
    using M = PressureSolver::Method;
    // The direct solve has no iteration error, so it is the reference for both conjugate gradient
    // runs and the value held against the bounds.
    const auto exact = PressureSolver::effectivePermeability(v, options(B::Sealed, M::Direct));
    const auto cg =
        PressureSolver::effectivePermeability(v, options(B::Sealed, M::ConjugateGradient));
    const auto jacobi = PressureSolver::effectivePermeability(
        v, options(B::Sealed, M::ConjugateGradient, SparseSpdSolver::Preconditioner::Jacobi));
    QVERIFY(exact.converged && cg.converged && jacobi.converged);
    QVERIFY2(near(cg.k, exact.k, 1e-9), qPrintable(text(cg.k) + text(exact.k)));
    QVERIFY(near(jacobi.k, exact.k, 1e-9));
    for (int a = 0; a < (fixture == 0 ? 2 : 3); ++a) {
        // The small slack allows for rounding where the solution lies on a bound.
        QVERIFY2(cp->lower[a] <= exact.k[a] + 1e-12 && exact.k[a] <= cp->upper[a] + 1e-12,
                 qPrintable(QString("axis %1: %2 not in [%3, %4]")
                                .arg(a)
                                .arg(exact.k[a])
                                .arg(cp->lower[a])
                                .arg(cp->upper[a])));
    }
    // For the values 1 and 4 the harmonic mean is 2 / (1 + 1/4) = 1.6 and the arithmetic mean is
    // (1 + 4) / 2 = 2.5.
    if (fixture == 0) {
        // Bounds 1.6 and 2.5; the pattern is symmetric under exchanging I and J.
        QVERIFY(std::fabs(cp->lower[0] - 1.6) < 1e-12 && std::fabs(cp->upper[0] - 2.5) < 1e-12);
        QVERIFY(std::fabs(exact.k[0] - exact.k[1]) < 1e-9);
    }
}

void PermeabilityTest::linearSidesAlongLayers() {
    // Along the layers the linear side pressure is the exact solution: arithmetic mean again.
    const Block b = layered();
    // The same 1 * 1 + 10 * 2 + 100 * 1 over a total thickness of 4 as in exactBlocks_data.
    const double along = 121.0 / 4.0;
    const auto r = PressureSolver::effectivePermeability(
        b.view(), options(PressureSolver::Boundary::Linear, PressureSolver::Method::Direct));
    QVERIFY(r.valid && r.converged);
    QVERIFY2(std::fabs(r.k[0] - along) < 1e-9 && std::fabs(r.k[1] - along) < 1e-9,
             qPrintable(text(r.k)));
    // Across them, side faces feed the low layers: more than the harmonic mean.
    QVERIFY(r.k[2] > 4.0 / 1.21);
}

void PermeabilityTest::nonConvergenceReported_data() {
    QTest::addColumn<SparseSpdSolver::Preconditioner>("preconditioner");
    QTest::newRow("jacobi") << SparseSpdSolver::Preconditioner::Jacobi;
    QTest::newRow("multigrid") << SparseSpdSolver::Preconditioner::Multigrid;
}

void PermeabilityTest::nonConvergenceReported() {
    QFETCH(SparseSpdSolver::Preconditioner, preconditioner);
    const Block b = lognormal(3);
    auto o = options(PressureSolver::Boundary::Sealed, PressureSolver::Method::ConjugateGradient,
                     preconditioner);
    // Two iterations are too few to reach the tolerance of 1e-13 on these 60 cells, so the solve
    // has to stop at the limit.
    o.maxIterations = 2;
    const auto r = PressureSolver::effectivePermeability(b.view(), o);
    // The two flags are separate: valid says that the block was accepted, converged that the solve
    // reached its tolerance. A caller has to check both before relying on k.
    QVERIFY(r.valid);
    QVERIFY(!r.converged);
    // Iterations are counted per axis, and the limit applies to each axis by itself.
    QCOMPARE(r.iterations[0], 2);
}

// The cancel check runs before every iteration of a multigrid solve; when it throws, the
// exception leaves the solver, and the next solve on the same threads is unharmed.
void PermeabilityTest::cancelBetweenIterations() {
    // An empty local type that no other handler could name, so catching it below shows that the
    // callback's own exception came through.
    struct Stop {};
    // The same size, seed and settings as the "large sealed" row of pinnedResults_data, hence the
    // same expected values.
    const RandomBlock b = randomBlock(20, 20, 20, 8, true, true, 0.0);
    const Triple pinned{0.92029282254643197, 1.0702492929899761, 0.069245986021396005};
    PressureSolver::Options o;
    o.preconditioner = SparseSpdSolver::Preconditioner::Multigrid;
    // Atomic, so that the count stays right even if the check is called from a solver thread.
    std::atomic<int> calls{0};
    o.checkCancel = [&] { ++calls; };
    const PressureSolver::Result counted = PressureSolver::effectivePermeability(b.view(), o);
    QVERIFY(counted.converged);
    // One call per iteration, summed over the solves for the three axes. A check that ran once per
    // axis would give 3.
    QCOMPARE(calls.load(), counted.iterations[0] + counted.iterations[1] + counted.iterations[2]);
    QVERIFY(near(counted.k, pinned, 1e-9));

    // The counter restarts so that the third call throws, after two calls that let the solve go
    // on.
    calls = 0;
    o.checkCancel = [&] {
        if (++calls >= 3) throw Stop{};
    };
    bool stopped = false;
    try {
        PressureSolver::effectivePermeability(b.view(), o);
    } catch (const Stop&) {
        stopped = true;
    }
    QVERIFY(stopped);
    // Fewer calls than the full solve needed proves that the exception cut the work short.
    QVERIFY(calls < counted.iterations[0] + counted.iterations[1] + counted.iterations[2]);

    // Removes the throwing check so that the solve can finish. The repeat must then equal the
    // first result exactly, without a tolerance, which would expose any state left over from the
    // interrupted solve.
    o.checkCancel = {};
    const PressureSolver::Result again = PressureSolver::effectivePermeability(b.view(), o);
    QVERIFY(again.converged);
    QCOMPARE(again.k, counted.k);
}

void PermeabilityTest::invalidBlockRefused() {
    Block b = wall();
    // The centre cell, already 0 as part of the wall. Zero permeability is accepted, a negative
    // one is not.
    b.k[4] = -1.0;
    QVERIFY(!PermeabilityAverages::arithmeticHarmonic(b.view()));
    QVERIFY(!PermeabilityAverages::cardwellParson(b.view()));
    // The solver reports a refused block through its valid flag, where the averages return an
    // empty result.
    QVERIFY(!PressureSolver::effectivePermeability(b.view(), {}).valid);
    Block short_ = wall();
    // Eight permeabilities for nine cells.
    short_.k.pop_back();
    QVERIFY(!PermeabilityAverages::symCardwellParson(short_.view()));
    Block badSize = wall();
    // Two sizes are neither one for all cells nor one for each of the nine.
    badSize.dy = {1, 2};
    QVERIFY(!PermeabilityAverages::harmonicArithmetic(badSize.view()));
}

// The effective permeability of random blocks, pinned to the exact solutions of the first
// two-point solver (which matched an independent two-point solver to 1e-8; its banded Cholesky
// solve): any change of solver, assembly or ordering must keep them to 1e-9, the conjugate
// gradient at its default tolerance included.
void PermeabilityTest::pinnedResults_data() {
    // Each row must stream its values in the order in which the columns are added here.
    QTest::addColumn<QList<int>>("dims");
    QTest::addColumn<int>("seed");
    QTest::addColumn<bool>("anisotropic");
    QTest::addColumn<bool>("sizes");
    QTest::addColumn<double>("zeros");
    QTest::addColumn<PressureSolver::Boundary>("boundary");
    QTest::addColumn<PressureSolver::Method>("method");
    QTest::addColumn<SparseSpdSolver::Preconditioner>("preconditioner");
    QTest::addColumn<Triple>("expected");
    using B = PressureSolver::Boundary;
    using M = PressureSolver::Method;
    using P = SparseSpdSolver::Preconditioner;
    QTest::newRow("isotropic sealed")
        << QList<int>{4, 5, 6} << 1 << false << false << 0.0 << B::Sealed << M::ConjugateGradient
        << P::IncompleteCholesky
        << Triple{0.8999729835584831, 0.91892368918752609, 0.506842361580226};
    // This block returns below under multigrid with the same expected values. So do the "zeros
    // lateral", "large sealed" and "mostly blocked" blocks, which ties the preconditioners to one
    // another.
    QTest::newRow("anisotropic sizes linear")
        << QList<int>{6, 4, 5} << 2 << true << true << 0.0 << B::Linear << M::ConjugateGradient
        << P::IncompleteCholesky
        << Triple{1.9770032800590049, 2.3427024104435672, 0.15291415365774949};
    QTest::newRow("zeros lateral")
        << QList<int>{7, 6, 5} << 3 << true << false << 0.25 << B::LinearLateral
        << M::ConjugateGradient << P::IncompleteCholesky
        << Triple{0.43615156073159561, 0.48364399073836822, 0.062903107470371325};
    QTest::newRow("zeros sealed exact")
        << QList<int>{6, 7, 4} << 4 << false << true << 0.3 << B::Sealed << M::Direct
        << P::IncompleteCholesky
        << Triple{0.16169294300057932, 0.20766572630001526, 0.11676603363167085};
    QTest::newRow("anisotropic lateral exact")
        << QList<int>{10, 10, 10} << 5 << true << true << 0.05 << B::LinearLateral << M::Direct
        << P::IncompleteCholesky
        << Triple{0.98698871607993843, 1.4388007956962123, 0.082376344678456129};
    QTest::newRow("jacobi linear")
        << QList<int>{8, 8, 8} << 6 << true << false << 0.1 << B::Linear << M::ConjugateGradient
        << P::Jacobi << Triple{1.1020707970778478, 1.2691548951650853, 0.10325438068168932};
    // With a single layer no cell has a neighbour along K, so that axis is tested without any flow
    // between cells.
    QTest::newRow("one layer") << QList<int>{9, 7, 1} << 7 << true << true << 0.1 << B::Sealed
                               << M::ConjugateGradient << P::IncompleteCholesky
                               << Triple{0.53735515777993281, 0.99550907717500126,
                                         0.37618328922787359};
    QTest::newRow("large sealed") << QList<int>{20, 20, 20} << 8 << true << true << 0.0 << B::Sealed
                                  << M::ConjugateGradient << P::IncompleteCholesky
                                  << Triple{0.92029282254643197, 1.0702492929899761,
                                            0.069245986021396005};
    // About six cells in ten are closed, so few connected paths remain and the results are small.
    // The comparison is relative, which keeps it just as strict for them.
    QTest::newRow("mostly blocked")
        << QList<int>{6, 6, 6} << 10 << false << false << 0.6 << B::Sealed << M::ConjugateGradient
        << P::IncompleteCholesky
        << Triple{0.0092646123550984508, 0.0092976212609773238, 0.0011570848391926531};
    QTest::newRow("multigrid sealed")
        << QList<int>{20, 20, 20} << 8 << true << true << 0.0 << B::Sealed << M::ConjugateGradient
        << P::Multigrid << Triple{0.92029282254643197, 1.0702492929899761, 0.069245986021396005};
    // The same block again, this time leaving the choice of preconditioner to the solver.
    QTest::newRow("by size sealed")
        << QList<int>{20, 20, 20} << 8 << true << true << 0.0 << B::Sealed << M::ConjugateGradient
        << P::Automatic << Triple{0.92029282254643197, 1.0702492929899761, 0.069245986021396005};
    QTest::newRow("multigrid anisotropic sizes linear")
        << QList<int>{6, 4, 5} << 2 << true << true << 0.0 << B::Linear << M::ConjugateGradient
        << P::Multigrid << Triple{1.9770032800590049, 2.3427024104435672, 0.15291415365774949};
    QTest::newRow("multigrid zeros lateral")
        << QList<int>{7, 6, 5} << 3 << true << false << 0.25 << B::LinearLateral
        << M::ConjugateGradient << P::Multigrid
        << Triple{0.43615156073159561, 0.48364399073836822, 0.062903107470371325};
    QTest::newRow("multigrid mostly blocked")
        << QList<int>{6, 6, 6} << 10 << false << false << 0.6 << B::Sealed << M::ConjugateGradient
        << P::Multigrid
        << Triple{0.0092646123550984508, 0.0092976212609773238, 0.0011570848391926531};
    // 2688 cells solved directly, with about a fifth of them closed.
    QTest::newRow("large zeros exact")
        << QList<int>{16, 12, 14} << 9 << false << false << 0.2 << B::Sealed << M::Direct
        << P::IncompleteCholesky
        << Triple{0.60298900959211021, 0.62037937604841209, 0.18696881882655503};
}

void PermeabilityTest::pinnedResults() {
    QFETCH(QList<int>, dims);
    QFETCH(int, seed);
    QFETCH(bool, anisotropic);
    QFETCH(bool, sizes);
    QFETCH(double, zeros);
    QFETCH(PressureSolver::Boundary, boundary);
    QFETCH(PressureSolver::Method, method);
    QFETCH(SparseSpdSolver::Preconditioner, preconditioner);
    QFETCH(Triple, expected);
    const RandomBlock b =
        randomBlock(dims[0], dims[1], dims[2], quint32(seed), anisotropic, sizes, zeros);
    // The tolerance keeps its default here, so these rows also show that the default is tight
    // enough for 1e-9.
    PressureSolver::Options o;
    o.boundary = boundary;
    o.method = method;
    o.preconditioner = preconditioner;
    const PressureSolver::Result r = PressureSolver::effectivePermeability(b.view(), o);
    QVERIFY(r.valid && r.converged);
    // Purely relative, which works because every pinned value is above zero. On a failure the
    // message gives all three components with 17 digits, enough to restore each double exactly.
    for (int a = 0; a < 3; ++a)
        QVERIFY2(std::fabs(r.k[a] - expected[a]) <= 1e-9 * expected[a],
                 qPrintable(QString("PIN{%1, %2, %3}")
                                .arg(r.k[0], 0, 'g', 17)
                                .arg(r.k[1], 0, 'g', 17)
                                .arg(r.k[2], 0, 'g', 17)));
}

// Called in turn with the other test classes; the result is 0 when every check passed.
int runPermeabilityTest(int argc, char** argv) {
    PermeabilityTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "PermeabilityTest.moc"
