#include <QTest>
#include <array>
#include <cmath>
#include <numeric>
#include <vector>

#include "CoarseCellLattice.h"
#include "LatticeResampling.h"
#include "LibraryTests.h"
#include "PermeabilityAverages.h"
#include "PressureSolver.h"
#include "SGridGeometry.h"

using namespace Durvex;

using Dims = std::array<int, 3>;
using DimsList = std::vector<Dims>;
Q_DECLARE_METATYPE(Dims)
Q_DECLARE_METATYPE(DimsList)

namespace {

// A box of ni x nj cells of 10 x 20 whose layer k is thickness[k] thick.
Orvane::SGridGeometry layered_box(int ni, int nj, const std::vector<double>& thickness) {
    const int nk = int(thickness.size());
    Orvane::SGridGeometry g = Orvane::SGridGeometry::box(ni, nj, nk, 10.0, 20.0, 1.0, 1000.0);
    std::vector<double> depth{1000.0};
    for (double h : thickness) depth.push_back(depth.back() + h);
    for (int k = 0; k < nk; ++k)
        for (int j = 0; j < nj; ++j)
            for (int i = 0; i < ni; ++i)
                for (int c = 0; c < 8; ++c)
                    g.zcorn()[g.zcorn_index(i, j, k, c)] = depth[size_t(k + c / 4)];
    return g;
}

std::vector<long> all_cells(const Orvane::SGridGeometry& g) {
    std::vector<long> cells(size_t(g.ni()) * size_t(g.nj()) * size_t(g.nk()));
    std::iota(cells.begin(), cells.end(), 0L);
    return cells;
}

// Ten layers alternating 1 and 1000, of uneven thickness.
std::vector<double> ten_layers(std::vector<double>& k_of_layer) {
    std::vector<double> thickness;
    for (int k = 0; k < 10; ++k) {
        thickness.push_back(0.5 + 0.25 * (k % 3));
        k_of_layer.push_back(k % 2 ? 1000.0 : 1.0);
    }
    return thickness;
}

std::array<double, 3> solve(const CoarseCellLattice& l) {
    const PressureSolver::Result r = PressureSolver::effectivePermeability(l.block(), {});
    return r.k;
}

double relative(double a, double b) {
    return std::fabs(a - b) / std::fabs(b);
}

}  // namespace

class CoarseCellLatticeTest : public QObject {
    Q_OBJECT
  private slots:
    // Ten layers alternating 1 and 1000 in one coarse cell of 3 x 2 x 10 fine cells: on the fine
    // cells, and with sub-cells that average the cells they cover, a layered block gives the
    // thickness-weighted arithmetic mean along I and J and the harmonic mean along K. Sub-cells
    // taking the one cell under their centre would see 1000, 1000 and 1 along K.
    void layeredBlock_data() {
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<Dims>("n");
        QTest::addColumn<Dims>("lattice");
        QTest::newRow("no sampling: the fine cells") << false << Dims{0, 0, 0} << Dims{3, 2, 10};
        QTest::newRow("Adaptive, at most 3") << false << Dims{3, 3, 3} << Dims{3, 2, 3};
        QTest::newRow("Adaptive, at most 4 along K only")
            << false << Dims{0, 0, 4} << Dims{3, 2, 4};
        QTest::newRow("Fixed 3") << true << Dims{3, 3, 3} << Dims{3, 3, 3};
        // 4 parts of 2.5 layers along K; I cut finer than its cells.
        QTest::newRow("Fixed 5 x 2 x 4") << true << Dims{5, 2, 4} << Dims{5, 2, 4};
    }
    void layeredBlock() {
        QFETCH(bool, fixed);
        QFETCH(Dims, n);
        QFETCH(Dims, lattice);
        std::vector<double> layer_k;
        const std::vector<double> h = ten_layers(layer_k);
        const Orvane::SGridGeometry g = layered_box(3, 2, h);
        std::vector<double> k(size_t(3 * 2 * 10));
        for (size_t c = 0; c < k.size(); ++c) k[c] = layer_k[c / 6];
        double sum_h = 0, sum_hk = 0, sum_h_over_k = 0;
        for (size_t l = 0; l < h.size(); ++l) {
            sum_h += h[l];
            sum_hk += h[l] * layer_k[l];
            sum_h_over_k += h[l] / layer_k[l];
        }
        const double arithmetic = sum_hk / sum_h, harmonic = sum_h / sum_h_over_k;

        CoarseCellLattice l;
        const std::vector<long> cells = all_cells(g);
        QVERIFY(l.build({&g, {k, k, k}}, cells, fixed, n));
        QCOMPARE(l.dims(), lattice);
        QCOMPARE(l.box(), (Dims{3, 2, 10}));
        const std::array<double, 3> v = solve(l);
        QVERIFY2(relative(v[0], arithmetic) < 1e-9, qPrintable(QString::number(v[0], 'g', 17)));
        QVERIFY2(relative(v[1], arithmetic) < 1e-9, qPrintable(QString::number(v[1], 'g', 17)));
        QVERIFY2(relative(v[2], harmonic) < 1e-9, qPrintable(QString::number(v[2], 'g', 17)));
    }

    // The same layers with a lateral trend (1 + i + 2 j times the layer's value): on 3 x 3 x 3
    // sub-cells the result stays within the Cardwell-Parsons bounds of the fine cells and close
    // to their solve, where sub-cells taking the cell under their centre miss by far more.
    void cappedHeterogeneousBlock() {
        std::vector<double> layer_k;
        const Orvane::SGridGeometry g = layered_box(4, 4, ten_layers(layer_k));
        std::vector<double> k(size_t(4 * 4 * 10));
        for (size_t c = 0; c < k.size(); ++c)
            k[c] = layer_k[c / 16] * double(1 + c % 4 + 2 * (c / 4 % 4));
        const std::vector<long> cells = all_cells(g);
        CoarseCellLattice full, capped;
        QVERIFY(full.build({&g, {k, k, k}}, cells, false, {0, 0, 0}));
        QVERIFY(capped.build({&g, {k, k, k}}, cells, false, {3, 3, 3}));
        QCOMPARE(capped.dims(), (Dims{3, 3, 3}));
        const std::array<double, 3> reference = solve(full), v = solve(capped);
        const auto bounds = PermeabilityAverages::cardwellParson(full.block());
        QVERIFY(bounds);

        // The centre cells of 3 x 3 x 3 equal parts of the index box, with uniform sizes.
        std::vector<double> centre;
        for (int kk = 0; kk < 3; ++kk)
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i) {
                    const int fi = (2 * i + 1) * 4 / 6, fj = (2 * j + 1) * 4 / 6,
                              fk = (2 * kk + 1) * 10 / 6;
                    centre.push_back(k[size_t(fi + 4 * (fj + 4 * fk))]);
                }
        PermeabilityBlock point;
        point.nx = point.ny = point.nz = 3;
        point.kx = centre;
        const std::array<double, 3> pointed = PressureSolver::effectivePermeability(point, {}).k;
        for (int a = 0; a < 3; ++a) {
            const QString at = QString("axis %1: %2 against %3, centre cells %4")
                                   .arg(a)
                                   .arg(v[size_t(a)])
                                   .arg(reference[size_t(a)])
                                   .arg(pointed[size_t(a)]);
            QVERIFY2(v[size_t(a)] >= bounds->lower[size_t(a)] * (1 - 1e-12) &&
                         v[size_t(a)] <= bounds->upper[size_t(a)] * (1 + 1e-12),
                     qPrintable(at));
            QVERIFY2(relative(v[size_t(a)], reference[size_t(a)]) < 0.05, qPrintable(at));
            QVERIFY2(relative(v[size_t(a)], reference[size_t(a)]) * 5 <
                         relative(pointed[size_t(a)], reference[size_t(a)]),
                     qPrintable(at));
        }
    }

    // A 3 x 1 x 3 box of 5 whose middle layer is closed, left out of the coarse cell or without a
    // value: two of three layers carry the flow along I and J, and nothing crosses the middle
    // along K, which has no value. Any sampling sees the same.
    void closedCells_data() {
        QTest::addColumn<bool>("left_out");
        QTest::addColumn<Dims>("n");
        QTest::newRow("left out, fine cells") << true << Dims{0, 0, 0};
        QTest::newRow("no value, fine cells") << false << Dims{0, 0, 0};
        QTest::newRow("left out, at most 2") << true << Dims{2, 2, 2};
    }
    void closedCells() {
        QFETCH(bool, left_out);
        QFETCH(Dims, n);
        const Orvane::SGridGeometry g = layered_box(3, 1, {1.0, 1.0, 1.0});
        std::vector<double> k(9, 5.0);
        std::vector<long> cells;
        for (long c = 0; c < 9; ++c) {
            const bool middle = c / 3 == 1;
            if (middle && !left_out) k[size_t(c)] = std::nan("");
            if (!middle || !left_out) cells.push_back(c);
        }
        CoarseCellLattice l;
        QVERIFY(l.build({&g, {k, k, k}}, cells, false, n));
        QCOMPARE(l.has_gaps(), !left_out);
        QVERIFY(l.connects(0) && l.connects(1));
        QVERIFY(!l.connects(2));
        const std::array<double, 3> v = solve(l);
        QVERIFY2(relative(v[0], 5.0 * 2 / 3) < 1e-9, qPrintable(QString::number(v[0])));
        QVERIFY(relative(v[1], 5.0 * 2 / 3) < 1e-9);
    }

    // The report: how many coarse cells had fewer lattice cells than fine ones, and the largest
    // reduction whatever the order of the cells and of the merge.
    void resamplingReport_data() {
        QTest::addColumn<DimsList>("pairs");  // box, lattice, box, ...
        QTest::addColumn<QString>("text");
        using V = DimsList;
        QTest::newRow("none") << V{{3, 3, 3}, {3, 3, 3}, {2, 2, 1}, {4, 4, 2}} << "";
        QTest::newRow("one") << V{{3, 3, 3}, {3, 3, 3}, {40, 40, 5}, {3, 3, 3}}
                             << "1 coarse cell was resampled onto fewer cells than it holds; the "
                                "largest reduction: 40 x 40 x 5 fine cells onto 3 x 3 x 3";
        QTest::newRow("largest first")
            << V{{40, 40, 5}, {3, 3, 3}, {4, 5, 5}, {3, 3, 3}, {4, 4, 4}, {3, 3, 3}}
            << "3 coarse cells were resampled onto fewer cells than they hold; the largest "
               "reduction: 40 x 40 x 5 fine cells onto 3 x 3 x 3";
        QTest::newRow("largest last")
            << V{{4, 5, 5}, {3, 3, 3}, {4, 4, 4}, {3, 3, 3}, {40, 40, 5}, {3, 3, 3}}
            << "3 coarse cells were resampled onto fewer cells than they hold; the largest "
               "reduction: 40 x 40 x 5 fine cells onto 3 x 3 x 3";
    }
    void resamplingReport() {
        QFETCH(DimsList, pairs);
        QFETCH(QString, text);
        // All in one, and split between two parts merged both ways.
        LatticeResampling one, first, second;
        for (size_t p = 0; p + 1 < pairs.size(); p += 2) {
            one.add(pairs[p], pairs[p + 1]);
            (p / 2 % 2 ? second : first).add(pairs[p], pairs[p + 1]);
        }
        LatticeResampling ab = first, ba = second;
        ab.merge(second);
        ba.merge(first);
        for (const LatticeResampling* r : {&one, &ab, &ba})
            QCOMPARE(QString::fromStdString(r->text()), text);
    }
};

int runCoarseCellLatticeTest(int argc, char** argv) {
    CoarseCellLatticeTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "CoarseCellLatticeTest.moc"
