/*
 * Checks how layers are grouped into contiguous flow units, numbered from 1 at the first layer.
 * One table gives, for each criterion, a threshold and the unit expected for every layer, covering
 * limits, empty layers, stratigraphic boundaries and existing units. For a requested number of
 * units, random small models are also compared with an exhaustive search that uses the same cost
 * function. The last test checks that bad arguments are refused and that stale output is cleared.
 */
#include <QRandomGenerator>
#include <QTest>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "FlowUnitGrouping.h"
#include "GroupingOracle.h"
#include "KernelTests.h"

using namespace Durvex;
using Means = std::vector<double>;
using Ints = std::vector<int>;
Q_DECLARE_METATYPE(Means)
Q_DECLARE_METATYPE(Ints)
Q_DECLARE_METATYPE(GuessMethod)

namespace {
// Marks a layer without a value in the means, and serves as an invalid threshold in the refusal
// test.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// Layer statistics with the given means (NaN: no value) and cell counts (default 1).
std::vector<CellSetStats> layersOf(const Means& means, const Ints& counts = {}) {
    // Layers with a NaN mean keep their default-constructed statistics, because the loop skips
    // them before it sets valid.
    std::vector<CellSetStats> layers(means.size());
    for (std::size_t l = 0; l < means.size(); ++l) {
        if (std::isnan(means[l])) continue;
        layers[l].mean = means[l];
        layers[l].count = counts.empty() ? 1 : static_cast<std::size_t>(counts[l]);
        layers[l].valid = true;
    }
    return layers;
}

using GroupingOracle::withinCost;

// Smallest cost over all groupings into n contiguous units that start at every stratigraphic
// boundary.
double bruteForceCost(const Means& x, const Ints& w, const Ints& strat, int n) {
    // Stays infinite when no allowed grouping has n units, which would make the comparison in the
    // caller fail. Units are numbered without gaps, so the last number is also their count.
    double best = std::numeric_limits<double>::infinity();
    GroupingOracle::forEachGrouping(strat, [&](const Ints& units) {
        if (units.back() == n) best = std::min(best, withinCost(x, w, units));
    });
    return best;
}
}  // namespace

class FlowUnitGroupingTest : public QObject {
    Q_OBJECT
  private slots:
    void criteria_data();
    void criteria();
    void numberOfUnitsMatchesBruteForce();
    void refusals();
};

// An empty counts list gives each layer one cell, an empty current list means no existing units,
// and an empty strat list means no boundaries.
void FlowUnitGroupingTest::criteria_data() {
    QTest::addColumn<Means>("means");
    QTest::addColumn<Ints>("counts");
    QTest::addColumn<Ints>("current");
    QTest::addColumn<Ints>("strat");
    QTest::addColumn<GuessMethod>("method");
    QTest::addColumn<double>("threshold");
    QTest::addColumn<Ints>("expected");
    using G = GuessMethod;
    // Three plateaus, {10, 11}, {30, 31} and {12, 12}, so the criteria differ mainly in how they
    // treat the small steps inside each plateau.
    const Means m{10, 11, 30, 31, 12, 12};
    QTest::newRow("n units 3") << m << Ints{} << Ints{} << Ints{} << G::NumberOfFlowUnits << 3.0
                               << Ints{1, 1, 2, 2, 3, 3};
    // Cutting after 11 costs 0.5 + 342.75 = 343.25, while cutting before the first 12 costs 401,
    // so the high and last plateaus are merged.
    QTest::newRow("n units 2") << m << Ints{} << Ints{} << Ints{} << G::NumberOfFlowUnits << 2.0
                               << Ints{1, 1, 2, 2, 2, 2};
    QTest::newRow("n units rounded")
        << m << Ints{} << Ints{} << Ints{} << G::NumberOfFlowUnits << 2.6 << Ints{1, 1, 2, 2, 3, 3};
    // A request for more units than layers is capped, giving each layer its own unit, and is not
    // refused.
    QTest::newRow("n units above layer count")
        << m << Ints{} << Ints{} << Ints{} << G::NumberOfFlowUnits << 9.0 << Ints{1, 2, 3, 4, 5, 6};
    QTest::newRow("deviation") << m << Ints{} << Ints{} << Ints{} << G::DeviationFromMean << 2.0
                               << Ints{1, 1, 2, 2, 3, 3};
    // The limit is inclusive: 11 lies exactly 1 from 10 and joins. The step from the unit mean
    // 10.5 to 30 is still far too large.
    QTest::newRow("deviation at threshold joins")
        << m << Ints{} << Ints{} << Ints{} << G::DeviationFromMean << 1.0 << Ints{1, 1, 2, 2, 3, 3};
    QTest::newRow("deviation below")
        << m << Ints{} << Ints{} << Ints{} << G::DeviationFromMean << 0.4 << Ints{1, 2, 3, 4, 5, 5};
    // 20 joins 10 (deviation 10), the count-weighted unit mean becomes 12.5, so 23 is 10.5 away.
    QTest::newRow("deviation count weighted")
        << Means{10, 20, 23} << Ints{3, 1, 1} << Ints{} << Ints{} << G::DeviationFromMean << 10.0
        << Ints{1, 1, 2};
    QTest::newRow("deviation %") << m << Ints{} << Ints{} << Ints{} << G::DeviationFromMeanPercent
                                 << 10.0 << Ints{1, 1, 2, 2, 3, 3};
    // 11 is 10 % away from 10 and now stays apart, whereas 31 is only 3.3 % away from 30 and
    // joins.
    QTest::newRow("deviation % strict")
        << m << Ints{} << Ints{} << Ints{} << G::DeviationFromMeanPercent << 9.9
        << Ints{1, 2, 3, 3, 4, 4};
    // A percentage of a zero mean cannot be formed. An equal value still joins the unit, and any
    // other value starts a new one.
    QTest::newRow("deviation % zero mean") << Means{0, 0, 1} << Ints{} << Ints{} << Ints{}
                                           << G::DeviationFromMeanPercent << 50.0 << Ints{1, 1, 2};
    // Against the previous layer: 10 -> 11 -> 12.1 -> 13.3 each about +10 %, so a chain forms.
    QTest::newRow("difference % chains")
        << Means{10, 11, 12.1, 13.3, 30} << Ints{} << Ints{} << Ints{}
        << G::MaximumDifferencePercent << 10.0 << Ints{1, 1, 1, 1, 2};
    QTest::newRow("difference %") << m << Ints{} << Ints{} << Ints{} << G::MaximumDifferencePercent
                                  << 5.0 << Ints{1, 2, 3, 3, 4, 4};
    // Neighbours join only while both lie below the threshold. Layers above it are not pooled, so
    // 30 and 31 each get their own unit.
    QTest::newRow("maximum threshold")
        << m << Ints{} << Ints{} << Ints{} << G::MaximumThreshold << 20.0 << Ints{1, 1, 2, 3, 4, 4};
    // The limit itself does not count as below: 11 is not under 11, so 10 has no neighbour to
    // join.
    QTest::newRow("maximum threshold strict")
        << m << Ints{} << Ints{} << Ints{} << G::MaximumThreshold << 11.0 << Ints{1, 2, 3, 4, 5, 6};
    // The mirror case: only the neighbours above 20 join, and each layer below it stands alone.
    QTest::newRow("minimum threshold")
        << m << Ints{} << Ints{} << Ints{} << G::MinimumThreshold << 20.0 << Ints{1, 2, 3, 3, 4, 5};
    QTest::newRow("empty layer joins unit above")
        << Means{10, NaN, 11, 30} << Ints{} << Ints{} << Ints{} << G::DeviationFromMean << 2.0
        << Ints{1, 1, 1, 2};
    // There is no unit above to join, so the empty layer goes to the first unit below it.
    QTest::newRow("empty top layer joins first unit")
        << Means{NaN, 10, 30} << Ints{} << Ints{} << Ints{} << G::DeviationFromMean << 2.0
        << Ints{1, 1, 2};
    // The empty layer does not interrupt the run, so 10 and 11 still count as neighbours.
    QTest::newRow("empty layer inside threshold run")
        << Means{10, NaN, 11, 30} << Ints{} << Ints{} << Ints{} << G::MaximumThreshold << 20.0
        << Ints{1, 1, 1, 2};
    QTest::newRow("empty layer in n units") << Means{10, NaN, 30, 31} << Ints{} << Ints{} << Ints{}
                                            << G::NumberOfFlowUnits << 2.0 << Ints{1, 1, 2, 2};
    QTest::newRow("strat boundary splits")
        << Means{10, 10, 10, 10} << Ints{} << Ints{} << Ints{0, 0, 1, 1} << G::DeviationFromMean
        << 100.0 << Ints{1, 1, 2, 2};
    // Every stratigraphic unit needs at least one flow unit, so the request for 1 is raised to 2.
    QTest::newRow("strat boundary raises n")
        << Means{10, 10, 10, 10} << Ints{} << Ints{} << Ints{0, 0, 1, 1} << G::NumberOfFlowUnits
        << 1.0 << Ints{1, 1, 2, 2};
    // The boundary coincides with the free optimum's first cut.
    QTest::newRow("strat boundary in n units")
        << m << Ints{} << Ints{} << Ints{0, 0, 1, 1, 1, 1} << G::NumberOfFlowUnits << 3.0
        << Ints{1, 1, 2, 2, 3, 3};
    // The boundary between 30 and 31 uses up the only cut available, even though a cut after 11
    // would cost less.
    QTest::newRow("strat boundary forces cut in n units")
        << m << Ints{} << Ints{} << Ints{0, 0, 0, 1, 1, 1} << G::NumberOfFlowUnits << 2.0
        << Ints{1, 1, 1, 2, 2, 2};
    // Both empty layers form one unit of their own, as joining the unit above would cross a
    // boundary.
    QTest::newRow("strat unit without value")
        << Means{10, NaN, NaN, 10} << Ints{} << Ints{} << Ints{0, 1, 1, 2} << G::DeviationFromMean
        << 100.0 << Ints{1, 2, 2, 3};
    // Current units {10, 30} (mean 20), {12}, {13}: atoms are never split.
    QTest::newRow("current units are atoms")
        << Means{10, 30, 12, 13} << Ints{} << Ints{1, 1, 2, 3} << Ints{} << G::DeviationFromMean
        << 2.0 << Ints{1, 1, 2, 2};
    // The atoms have means 20, 12 and 13. Joining the last two costs least, and the wide gap
    // inside {10, 30} is no reason to cut there.
    QTest::newRow("current units n") << Means{10, 30, 12, 13} << Ints{} << Ints{1, 1, 2, 3}
                                     << Ints{} << G::NumberOfFlowUnits << 2.0 << Ints{1, 1, 2, 2};
    // Boundaries outrank existing units: the current unit is cut after its first layer, and the
    // remainder {30, 12} stays together.
    QTest::newRow("current unit split at strat boundary")
        << Means{10, 30, 12} << Ints{} << Ints{1, 1, 1} << Ints{0, 1, 1} << G::DeviationFromMean
        << 100.0 << Ints{1, 2, 2};
}

void FlowUnitGroupingTest::criteria() {
    QFETCH(Means, means);
    QFETCH(Ints, counts);
    QFETCH(Ints, current);
    QFETCH(Ints, strat);
    QFETCH(GuessMethod, method);
    QFETCH(double, threshold);
    QFETCH(Ints, expected);
    const auto layers = layersOf(means, counts);
    Ints units;
    QVERIFY(FlowUnitGrouping::compute_units_from_threshold(threshold, method, layers, current,
                                                           strat, units));
    QCOMPARE(units, expected);
}

void FlowUnitGroupingTest::numberOfUnitsMatchesBruteForce() {
    // The fixed seed gives the same 300 models on each run. At most 9 layers means at most 2^8 =
    // 256 ways to cut, which keeps the exhaustive search cheap.
    QRandomGenerator rng(7);
    for (int trial = 0; trial < 300; ++trial) {
        const int m = 1 + rng.bounded(9);
        Means x(m);
        Ints w(m), strat(m);
        for (int l = 0; l < m; ++l) {
            x[l] = rng.bounded(4) == 0 ? 5.0 : rng.bounded(100.0);  // some ties
            w[l] = 1 + rng.bounded(5);
            // Only odd trials can get boundaries, so the even ones test the free optimum. Numbers
            // start at 0 and rise by at most 1, which is why the last one plus 1 is the number of
            // segments.
            strat[l] = (l == 0 ? 0 : strat[l - 1]) + (trial % 2 && rng.bounded(4) == 0 ? 1 : 0);
        }
        const int segments = strat.back() + 1;
        // Fewer units than segments cannot be had, so the range starts there and every n up to the
        // layer count must be met exactly.
        for (int n = segments; n <= m; ++n) {
            Ints units;
            QVERIFY(FlowUnitGrouping::compute_units_from_threshold(
                n, GuessMethod::NumberOfFlowUnits, layersOf(x, w), {}, strat, units));
            QCOMPARE(units.back(), n);
            for (int l = 1; l < m; ++l) {
                // Units must be contiguous and numbered without gaps, so from one layer to the
                // next the number stays or rises by 1.
                QVERIFY(units[l] == units[l - 1] || units[l] == units[l - 1] + 1);
                if (strat[l] != strat[l - 1]) QCOMPARE(units[l], units[l - 1] + 1);
            }
            const double brute = bruteForceCost(x, w, strat, n);
            // Costs are compared and not the groupings, since tied values can make several
            // groupings equally good. The tolerance is relative for large costs and never falls
            // below 1e-9.
            QVERIFY2(std::fabs(withinCost(x, w, units) - brute) <= 1e-9 * std::max(1.0, brute),
                     qPrintable(QString("trial %1 n %2").arg(trial).arg(n)));
        }
    }
}

void FlowUnitGroupingTest::refusals() {
    const auto layers = layersOf({1, 2, 3});
    // Starts with leftover content so that the first check can show that a refusal empties the
    // list.
    Ints units{9};
    // Zero units is refused, unlike a count below the number of stratigraphic units, which is
    // raised.
    QVERIFY(!FlowUnitGrouping::compute_units_from_threshold(0.0, GuessMethod::NumberOfFlowUnits,
                                                            layers, {}, {}, units));
    QVERIFY(units.empty());
    // A current list must have one entry per layer; here it has two for three layers.
    QVERIFY(!FlowUnitGrouping::compute_units_from_threshold(1.0, GuessMethod::DeviationFromMean,
                                                            layers, Ints{1, 1}, {}, units));
    // The cast makes a value that is not a known method, which must be refused rather than handled
    // as one of the others.
    QVERIFY(!FlowUnitGrouping::compute_units_from_threshold(1.0, static_cast<GuessMethod>(6),
                                                            layers, {}, {}, units));
    // Every ordered comparison with NaN is false, so without a refusal such a threshold would
    // quietly decide each join the same way.
    QVERIFY(!FlowUnitGrouping::compute_units_from_threshold(NaN, GuessMethod::DeviationFromMean,
                                                            layers, {}, {}, units));
}

// Called by name from a common runner, so its name and signature must match the declaration used
// there.
int runFlowUnitGroupingTest(int argc, char** argv) {
    FlowUnitGroupingTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "FlowUnitGroupingTest.moc"
