#include <QRandomGenerator>
#include <QTest>
#include <cmath>
#include <limits>
#include <vector>

#include "FlowUnitGrouping.h"
#include "FlowUnitObjectiveCurve.h"
#include "GroupingOracle.h"
#include "KernelTests.h"
#include "LayerProfile.h"
#include "LorenzCurve.h"

using namespace Durvex;
using Doubles = std::vector<double>;
using Ints = std::vector<int>;
using Layers = std::vector<LorenzCurve::Layer>;
Q_DECLARE_METATYPE(Doubles)
Q_DECLARE_METATYPE(Ints)
Q_DECLARE_METATYPE(Layers)

namespace {
const double NaN = std::numeric_limits<double>::quiet_NaN();

std::vector<CellSetStats> statsOf(const Doubles& means, const Ints& counts) {
    std::vector<CellSetStats> layers(means.size());
    for (std::size_t l = 0; l < means.size(); ++l) {
        if (std::isnan(means[l])) continue;
        layers[l].mean = means[l];
        layers[l].count = std::size_t(counts[l]);
        layers[l].valid = true;
    }
    return layers;
}

using GroupingOracle::withinCost;

// Per number of units, the best objective over every cut of the layers into contiguous units
// that start at each stratigraphic boundary, where every unit holds a layer with a value or is
// a whole stratigraphic unit without any.
std::vector<double> bruteForce(const Doubles& x, const Ints& w, const Ints& strat) {
    const std::size_t m = x.size();
    std::vector<double> best(m + 1, std::numeric_limits<double>::infinity());
    GroupingOracle::forEachGrouping(strat, [&](const Ints& units) {
        // A unit without a value is only allowed as a whole stratigraphic unit without any.
        for (int u = 1; u <= units.back(); ++u) {
            bool valued = false, wholeEmptyStrat = true;
            for (std::size_t l = 0; l < m; ++l) {
                if (units[l] != u) continue;
                valued = valued || !std::isnan(x[l]);
                for (std::size_t k = 0; k < m; ++k)
                    if (strat[k] == strat[l] && (units[k] != u || !std::isnan(x[k])))
                        wholeEmptyStrat = false;
            }
            if (!valued && !wholeEmptyStrat) return;
        }
        const std::size_t n = std::size_t(units.back());
        best[n] = std::min(best[n], withinCost(x, w, units));
    });
    return best;
}

}  // namespace

class FlowPlotsTest : public QObject {
    Q_OBJECT
  private slots:
    void lorenzByHand_data();
    void lorenzByHand();
    void profileWithAnEmptyLayer();
    void profileRefusesMismatchedLists();
    void objectiveCurve_data();
    void objectiveCurve();
    void objectiveCurveOfRandomModels();
};

// Three layers (k, phi, h): A (100, 0.2, 1), B (10, 0.1, 2), C (1, 0.1, 1), so F = 100, 20, 1
// (total 121) and S = 0.2, 0.2, 0.1 (total 0.5). Sorted by F/S (500, 100, 10) the curve is
// A B C: area = [0.4 (0 + 100) / 2 + 0.4 (100 + 120) / 2 + 0.2 (120 + 121) / 2] / 121
// = 88.1 / 121, coefficient 2 area - 1 = 55.2 / 121. The stratigraphic order only changes the
// points, never the coefficient.
void FlowPlotsTest::lorenzByHand_data() {
    QTest::addColumn<Layers>("layers");
    QTest::addColumn<Doubles>("storage");
    QTest::addColumn<Doubles>("flow");
    QTest::addColumn<double>("coefficient");
    const Layers::value_type A{100, 0.2}, B{10 * 2, 0.1 * 2}, C{1, 0.1}, empty{0, 0};
    QTest::newRow("A B C") << Layers{A, B, C} << Doubles{0, 0.4, 0.8, 1}
                           << Doubles{0, 100 / 121., 120 / 121., 1} << 55.2 / 121;
    QTest::newRow("C A B") << Layers{C, A, B} << Doubles{0, 0.2, 0.6, 1}
                           << Doubles{0, 1 / 121., 101 / 121., 1} << 55.2 / 121;
    QTest::newRow("empty layer adds nothing")
        << Layers{A, empty, B, C} << Doubles{0, 0.4, 0.4, 0.8, 1}
        << Doubles{0, 100 / 121., 100 / 121., 120 / 121., 1} << 55.2 / 121;
    QTest::newRow("NaN and negative count as nothing")
        << Layers{{NaN, NaN}, A, {-5, -0.3}, B, C} << Doubles{0, 0, 0.4, 0.4, 0.8, 1}
        << Doubles{0, 0, 100 / 121., 100 / 121., 120 / 121., 1} << 55.2 / 121;
    QTest::newRow("homogeneous") << Layers{{2, 0.1}, {4, 0.2}} << Doubles{0, 1 / 3., 1}
                                 << Doubles{0, 1 / 3., 1} << 0.0;
    // All the flow in a layer without storage: the sorted curve rises to 1 at once.
    QTest::newRow("flow without storage")
        << Layers{{0, 0.5}, {10, 0}} << Doubles{0, 1, 1} << Doubles{0, 0, 1} << 1.0;
    QTest::newRow("no flow at all") << Layers{{0, 0.5}, {0, 0.1}} << Doubles{} << Doubles{} << NaN;
    QTest::newRow("no layers") << Layers{} << Doubles{} << Doubles{} << NaN;
}

void FlowPlotsTest::lorenzByHand() {
    QFETCH(Layers, layers);
    QFETCH(Doubles, storage);
    QFETCH(Doubles, flow);
    QFETCH(double, coefficient);
    const LorenzCurve curve = LorenzCurve::compute(layers);
    QCOMPARE(curve.points.size(), storage.size());
    for (std::size_t i = 0; i < storage.size(); ++i) {
        QVERIFY2(std::fabs(curve.points[i].storage - storage[i]) < 1e-12,
                 qPrintable(QString::number(i)));
        QVERIFY2(std::fabs(curve.points[i].flow - flow[i]) < 1e-12, qPrintable(QString::number(i)));
    }
    if (std::isnan(coefficient))
        QVERIFY(std::isnan(curve.coefficient));
    else
        QVERIFY2(std::fabs(curve.coefficient - coefficient) < 1e-12,
                 qPrintable(QString::number(curve.coefficient, 'g', 17)));
}

// Layers 1-5 in flow units 1,1,2,2,3 over stratigraphic units 1,1,1,2,2; layer 3 has no value.
void FlowPlotsTest::profileWithAnEmptyLayer() {
    LayerProfile p;
    QVERIFY(LayerProfile::build(Doubles{1, 2, NaN, 4, 5}, Ints{1, 1, 2, 2, 3}, Doubles{1.5, 4, 5},
                                Ints{1, 1, 1, 2, 2}, p));
    QCOMPARE(p.layerRuns.size(), std::size_t(2));
    QCOMPARE(p.layerRuns[0].size(), std::size_t(2));
    QCOMPARE(p.layerRuns[0][1].layer, 2);
    QCOMPARE(p.layerRuns[0][1].value, 2.0);
    QCOMPARE(p.layerRuns[1].size(), std::size_t(2));
    QCOMPARE(p.layerRuns[1][0].layer, 4);
    QCOMPARE(p.layerRuns[1][0].unit, 2);
    QCOMPARE(p.layerRuns[1][1].unit, 3);
    // The empty layer still belongs to unit 2, which spans depths 2.5 to 4.5.
    QCOMPARE(p.units.size(), std::size_t(3));
    QCOMPARE(p.units[1].top, 2.5);
    QCOMPARE(p.units[1].bottom, 4.5);
    QCOMPARE(p.units[1].mean, 4.0);
    QCOMPARE(p.unitSteps.size(), std::size_t(1));
    const std::vector<LayerProfile::Point> steps = p.unitSteps[0];
    const Doubles values{1.5, 1.5, 4, 4, 5, 5}, depths{0.5, 2.5, 2.5, 4.5, 4.5, 5.5};
    QCOMPARE(steps.size(), values.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        QCOMPARE(steps[i].value, values[i]);
        QCOMPARE(steps[i].depth, depths[i]);
    }
    QCOMPARE(p.stratBoundaries.size(), std::size_t(1));
    QCOMPARE(p.stratBoundaries[0].first, 3.5);
    QCOMPARE(p.stratBoundaries[0].second, 2);

    // A unit without value breaks the step line.
    QVERIFY(LayerProfile::build(Doubles{1, NaN, 3}, Ints{1, 2, 3}, Doubles{1, NaN, 3}, {}, p));
    QCOMPARE(p.unitSteps.size(), std::size_t(2));
    QCOMPARE(p.layerRuns.size(), std::size_t(2));
    QVERIFY(p.stratBoundaries.empty());
}

void FlowPlotsTest::profileRefusesMismatchedLists() {
    LayerProfile p;
    QVERIFY(!LayerProfile::build(Doubles{1, 2}, Ints{1}, Doubles{1}, {}, p));
    QVERIFY(!LayerProfile::build(Doubles{1, 2}, Ints{1, 1}, Doubles{1}, Ints{1}, p));
    QVERIFY(!LayerProfile::build(Doubles{1, 2}, Ints{0, 1}, Doubles{1}, {}, p));
    QVERIFY(p.units.empty() && p.layerRuns.empty());
}

void FlowPlotsTest::objectiveCurve_data() {
    QTest::addColumn<Doubles>("means");
    QTest::addColumn<Ints>("counts");
    QTest::addColumn<Ints>("strat");
    QTest::addColumn<int>("minUnits");
    QTest::addColumn<Doubles>("objective");  // by hand, from n = minUnits
    // 0, 0, 10, 10 (count 1): one unit 100; two units 0; more 0.
    QTest::newRow("two plateaus") << Doubles{0, 0, 10, 10} << Ints{1, 1, 1, 1} << Ints{1, 1, 1, 1}
                                  << 1 << Doubles{100, 0, 0, 0};
    // 0, 3, 6 with counts 2, 1, 1: mean 2.25, objective 2*2.25^2 + 0.75^2 + 3.75^2 = 24.75;
    // two units: {0}{3,6} 4.5 or {0,3}{6} 2*1 + 4 = 6; three units 0.
    QTest::newRow("weights") << Doubles{0, 3, 6} << Ints{2, 1, 1} << Ints{1, 1, 1} << 1
                             << Doubles{24.75, 4.5, 0};
    // Two stratigraphic units: at least two flow units; {0,1} and {5,9}: 0.5 + 8 = 8.5.
    QTest::newRow("strat units") << Doubles{0, 1, 5, 9} << Ints{1, 1, 1, 1} << Ints{1, 1, 2, 2} << 2
                                 << Doubles{8.5, 0.5, 0};
    // The empty layer takes no part and cannot make a unit of its own.
    QTest::newRow("empty layer") << Doubles{0, NaN, 2} << Ints{1, 0, 1} << Ints{1, 1, 1} << 1
                                 << Doubles{2, 0};
    // A stratigraphic unit without value is one unit, free.
    QTest::newRow("empty strat unit")
        << Doubles{NaN, NaN, 0, 2} << Ints{0, 0, 1, 1} << Ints{1, 1, 2, 2} << 2 << Doubles{2, 0};
    QTest::newRow("no strat units given")
        << Doubles{1, 2} << Ints{1, 1} << Ints{} << 1 << Doubles{0.5, 0};
}

void FlowPlotsTest::objectiveCurve() {
    QFETCH(Doubles, means);
    QFETCH(Ints, counts);
    QFETCH(Ints, strat);
    QFETCH(int, minUnits);
    QFETCH(Doubles, objective);
    const FlowUnitObjectiveCurve curve =
        FlowUnitObjectiveCurve::compute(statsOf(means, counts), strat);
    QCOMPARE(curve.minUnits, std::size_t(minUnits));
    QCOMPARE(curve.objective.size(), objective.size());
    for (std::size_t i = 0; i < objective.size(); ++i)
        QVERIFY2(std::fabs(curve.objective[i] - objective[i]) < 1e-9,
                 qPrintable(QString("n=%1: %2").arg(minUnits + int(i)).arg(curve.objective[i])));
}

// On random small models the curve is non-increasing, equals the brute-force optimum for every
// n, and equals the objective of the grouping by number of flow units from the layers.
void FlowPlotsTest::objectiveCurveOfRandomModels() {
    QRandomGenerator rng(17);
    for (int trial = 0; trial < 300; ++trial) {
        const std::size_t m = 1 + rng.bounded(8);
        Doubles x(m);
        Ints w(m), strat(m);
        int s = 1;
        for (std::size_t l = 0; l < m; ++l) {
            if (l > 0 && rng.bounded(4) == 0) ++s;
            strat[l] = s;
            const bool empty = rng.bounded(6) == 0;
            x[l] = empty ? NaN : double(rng.bounded(20)) - 5.0;
            w[l] = empty ? 0 : 1 + int(rng.bounded(4));
        }
        const auto layers = statsOf(x, w);
        const FlowUnitObjectiveCurve curve = FlowUnitObjectiveCurve::compute(layers, strat);
        const std::vector<double> brute = bruteForce(x, w, strat);
        const QString what = QString("trial %1").arg(trial);
        QCOMPARE(curve.minUnits, std::size_t(s));
        for (std::size_t n = 1; n <= m; ++n) {
            const bool feasible = n >= curve.minUnits && n <= curve.maxUnits();
            QVERIFY2(feasible == std::isfinite(brute[n]), qPrintable(what));
            if (!feasible) continue;
            const double v = curve.objective[n - curve.minUnits];
            QVERIFY2(std::fabs(v - brute[n]) < 1e-9, qPrintable(what));
            if (n > curve.minUnits)
                QVERIFY2(v <= curve.objective[n - 1 - curve.minUnits], qPrintable(what));
            std::vector<int> units;
            QVERIFY(FlowUnitGrouping::compute_units_from_threshold(
                double(n), GuessMethod::NumberOfFlowUnits, layers, {}, strat, units));
            QCOMPARE(std::size_t(units.back()), n);
            QVERIFY2(std::fabs(withinCost(x, w, units) - v) < 1e-9, qPrintable(what));
        }
    }
}

int runFlowPlotsTest(int argc, char** argv) {
    FlowPlotsTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "FlowPlotsTest.moc"
