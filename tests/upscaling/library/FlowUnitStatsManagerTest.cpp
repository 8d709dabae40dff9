/*
 * Checks the layer and flow-unit statistics of FlowUnitStatsManager on grids of a few cells,
 * against values worked out by hand. A case builds a grid, fills a property, calls execute with
 * one unit number per layer and then reads the averages, deltas and heterogeneity back through the
 * getters. Grouping layers into units by a threshold also starts from the results of execute, so
 * that call has to come first. Refused input must leave no results behind.
 */
#include <QTest>
#include <cmath>
#include <vector>

#include "FlowUnitStatsManager.h"
#include "GeometryEdits.h"
#include "HostFixture.h"
#include "LibraryTests.h"
#include "SGrid.h"
#include "TestGrids.h"

using namespace Durvex;
using Ints = std::vector<int>;
// Qt Test carries data columns as QVariant, so the vector type has to be declared to the meta-type
// system, at global scope and before the first addColumn or QFETCH that uses it.
Q_DECLARE_METATYPE(Ints)

namespace {

double mean_of(const Orvane::GSData& d) {
    return d.mean;
}

}  // namespace

// Qt Test pairs a slot with its rows by name: methods runs once for each row of methods_data, so
// the two must be renamed together.
class FlowUnitStatsManagerTest : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test calls init before each test function and again before each data row, so the reset
    // applies to single rows too.
    void init() { Test::reset_host(); }

    // 2 x 2 x 2 cells valued i + 2j + 10k: layer 0 holds 0, 1, 2, 3 and layer 1 10 .. 13, in
    // one flow unit. With weighting, cell (1, 0, 0) (value 1) weighs twice the others.
    void methods_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<float>("power");
        QTest::addColumn<bool>("weighted");
        QTest::addColumn<double>("layer0");
        QTest::addColumn<double>("layer1");
        QTest::addColumn<double>("unit");
        // An expected NaN means that the statistic must be absent, which is not the same as zero.
        const double nan = std::nan("");
        const double h1 = 4.0 / (1 / 10.0 + 1 / 11.0 + 1 / 12.0 + 1 / 13.0);
        const double g1 = std::pow(10.0 * 11 * 12 * 13, 0.25);
        QTest::newRow("arithmetic") << "Power" << 1.0f << false << 1.5 << 11.5 << 6.5;
        // Layer 0 gives (0 + 2 x 1 + 2 + 3) / 5 = 1.4. The unit pools the cells of both layers, (7
        // + 46) / 9, instead of averaging 1.4 and 11.5.
        QTest::newRow("arithmetic weighted") << "Power" << 1.0f << true << 1.4 << 11.5 << 53.0 / 9;
        // A zero has no harmonic or geometric mean: layer 0 and the unit get no value.
        QTest::newRow("harmonic") << "Power" << -1.0f << false << nan << h1 << nan;
        QTest::newRow("geometric") << "Power" << 0.0f << false << nan << g1 << nan;
        QTest::newRow("max") << "Max" << 1.0f << false << 3.0 << 13.0 << 13.0;
        QTest::newRow("min weighted") << "Min" << 1.0f << true << 0.0 << 10.0 << 0.0;
        // An even count takes the midpoint of the two middle values: 1 and 2 in layer 0, 3 and 10
        // in the unit.
        QTest::newRow("median") << "Median" << 1.0f << false << 1.5 << 11.5 << 6.5;
        QTest::newRow("sum") << "Sum" << 1.0f << false << 6.0 << 46.0 << 52.0;
        // The weights are cell volumes, 200 for the thick cell and 100 for the others, and the sum
        // is not divided by them: 0 + 1 x 200 + 2 x 100 + 3 x 100 = 700.
        QTest::newRow("sum weighted") << "Sum" << 1.0f << true << 700.0 << 4600.0 << 5300.0;
        QTest::newRow("number") << "Number" << 1.0f << false << 4.0 << 4.0 << 8.0;
        QTest::newRow("most probable, ties to smallest")
            << "MostProbable" << 1.0f << false << 0.0 << 10.0 << 0.0;
        // The double weight of value 1 breaks the tie in layer 0 and in the unit. Layer 1 is still
        // tied, so its smallest value wins.
        QTest::newRow("most probable weighted")
            << "MostProbable" << 1.0f << true << 1.0 << 10.0 << 1.0;
    }
    void methods() {
        QFETCH(QString, method);
        QFETCH(float, power);
        QFETCH(bool, weighted);
        QFETCH(double, layer0);
        QFETCH(double, layer1);
        QFETCH(double, unit);
        Orvane::SGrid* grid = Test::make_grid("g", 2, 2, 2);
        Test::add_linear_property(grid, "p", "porosity", 1, 2, 10, 0);
        // Done for the unweighted rows too: their expected values hold only if the thickness then
        // has no influence.
        GeometryEdits::double_thickness(grid->geometry(), 1, 0, 0);
        FlowUnitStatsManager m;
        // {1, 1} puts both layers in unit 1, the 0 after it is the index of the averaged property,
        // and the final -1 asks for no denominator.
        QVERIFY(
            m.execute(grid, {1, 1}, 0, "everywhere", method.toStdString(), weighted, power, -1));
        const auto layers = m.getUnitAvrgList();
        const auto units = m.getFlowAvrgList();
        // The sizes are checked first because a failed QCOMPARE leaves the function, which keeps
        // the indexing below in range.
        QCOMPARE(layers.size(), size_t(2));
        QCOMPARE(units.size(), size_t(1));
        // NaN compares unequal to itself, so a pair of NaNs is accepted explicitly. The added 1
        // keeps the tolerance above zero when the expected value is 0.
        auto same = [](double a, double b) {
            return (std::isnan(a) && std::isnan(b)) ||
                   std::fabs(a - b) <= 1e-9 * (1 + std::fabs(b));
        };
        QVERIFY2(same(mean_of(layers[0]), layer0), qPrintable(QString::number(layers[0].mean)));
        QVERIFY2(same(mean_of(layers[1]), layer1), qPrintable(QString::number(layers[1].mean)));
        QVERIFY2(same(mean_of(units[0]), unit), qPrintable(QString::number(units[0].mean)));
        // The count is of cells, not of weight: it stays 4 in the weighted rows, where the weights
        // add up to five.
        QCOMPARE(layers[0].count, 4L);
    }

    // Dykstra-Parsons with midpoint plotting positions: 10, 11, 12, 13 sit at 0.125 .. 0.875,
    // so k50 = 11.5 and k84.1 = 10 + (0.159 - 0.125) / 0.25 = 10.136.
    void heterogeneityAndDeltas() {
        Orvane::SGrid* grid = Test::make_grid("g", 2, 2, 2);
        Test::add_linear_property(grid, "p", "porosity", 1, 2, 10, 0);
        FlowUnitStatsManager m;
        QVERIFY(m.execute(grid, {1, 1}, 0, "", "Power", false, 1.0f, -1));
        const auto h = m.getStatsLayers();
        QCOMPARE(h.size(), size_t(2));
        // The coefficient is (k50 - k84.1) / k50. Both layers have the same spread, 1.364, so the
        // lower median of layer 0 gives about 0.909 against 0.119 for layer 1.
        QVERIFY(std::fabs(h[0] - (1.5 - 0.136) / 1.5) < 1e-5);
        QVERIFY(std::fabs(h[1] - (11.5 - 10.136) / 11.5) < 1e-5);
        const auto d = m.getDeltas();
        // A delta is the distance of the layer mean from the mean of its unit, in percent of the
        // latter: -5 / 6.5 gives about -76.9.
        QVERIFY(std::fabs(d[0] - 100 * (1.5 - 6.5) / 6.5) < 1e-4);
        QVERIFY(std::fabs(d[1] - 100 * (11.5 - 6.5) / 6.5) < 1e-4);
        float lo = 0, hi = 0;
        // The last argument chooses the list: 0 spans the layer means, 1 the unit means, where a
        // single unit makes both bounds equal.
        m.getMinMax(lo, hi, 0);
        QCOMPARE(lo, 1.5f);
        QCOMPARE(hi, 11.5f);
        m.getMinMax(lo, hi, 1);
        QCOMPARE(lo, 6.5f);
        QCOMPARE(hi, 6.5f);
    }

    // 2 x 2 x 3 cells valued i + 2j + 10k + 1; cell (0, 0, 0) without data, cell (1, 1, 0)
    // inactive, the region "top" holds layers 0 and 1: layer 2 has no valid cell.
    void selection() {
        Orvane::SGrid* grid = Test::make_grid("g", 2, 2, 3);
        Test::add_linear_property(grid, "p", "porosity", 1, 2, 10, 1);
        Test::add_layer_region(grid, "top", 0, 1);
        Orvane::GridProperty* p = grid->property(0);
        p->values()[grid->cell_index(0, 0, 0)] = p->no_data_value();
        std::vector<unsigned char> act(grid->cell_count(), 1);
        act[grid->cell_index(1, 1, 0)] = 0;
        grid->set_actnum(act);
        FlowUnitStatsManager m;
        // Layer 2 is alone in unit 2, so that a whole unit ends up without a valid cell.
        QVERIFY(m.execute(grid, {1, 1, 2}, 0, "top", "Power", false, 1.0f, -1));
        const auto layers = m.getUnitAvrgList();
        const auto units = m.getFlowAvrgList();
        // Layer 0 holds 1, 2, 3 and 4; without the first and the last, 2 and 3 remain.
        QCOMPARE(layers[0].mean, 2.5);
        QCOMPARE(layers[0].count, 2L);
        QCOMPARE(layers[1].mean, 12.5);
        // The empty layer and its unit have no value: NaN and count 0, never a silent 0.
        QVERIFY(!layers[2].has_value());
        QCOMPARE(layers[2].count, 0L);
        QVERIFY(std::isnan(layers[2].mean));
        // Pooled over the six valid cells, (5 + 50) / 6; the mean of the two layer means would be
        // 7.5.
        QCOMPARE(units[0].mean, 55.0 / 6);
        QVERIFY(!units[1].has_value());
        QVERIFY(std::isnan(m.getDeltas()[2]));
        QVERIFY(std::isnan(m.getStatsLayers()[2]));
        float lo = 0, hi = 0;
        // The bounds skip the empty layer, whose NaN would make them meaningless.
        m.getMinMax(lo, hi, 0);
        QCOMPARE(lo, 2.5f);
        QCOMPARE(hi, 12.5f);
    }

    // Numerator i + 2j + 10k + 1 over a denominator 2, except a zero in cell (0, 0, 1) and no
    // data in cell (1, 0, 1): layer 1 keeps 13 / 2 and 14 / 2.
    void ratio() {
        Orvane::SGrid* grid = Test::make_grid("g", 2, 2, 2);
        Test::add_linear_property(grid, "num", "porosity", 1, 2, 10, 1);
        Test::add_linear_property(grid, "den", "porosity", 0, 0, 0, 2);
        Orvane::GridProperty* den = grid->property(1);
        den->values()[grid->cell_index(0, 0, 1)] = 0.0f;
        den->values()[grid->cell_index(1, 0, 1)] = den->no_data_value();
        FlowUnitStatsManager m;
        // The last argument is the index of the denominator property. In layer 0, 1, 2, 3 and 4
        // divided by 2 average 1.25.
        QVERIFY(m.execute(grid, {1, 2}, 0, "everywhere", "Power", false, 1.0f, 1));
        QCOMPARE(m.getUnitAvrgList()[0].mean, 1.25);
        QCOMPARE(m.getUnitAvrgList()[1].mean, 6.75);
        QCOMPARE(m.getUnitAvrgList()[1].count, 2L);
        QCOMPARE(m.getFlowAvrgList()[1].mean, 6.75);
    }

    // Each row spoils one argument of a call that otherwise succeeds. The grid has two layers and
    // one property, so indices 5 and 3 do not exist and three unit numbers are one too many.
    void refusals_data() {
        QTest::addColumn<int>("property");
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("method");
        QTest::addColumn<Ints>("units");
        QTest::addColumn<int>("over");
        QTest::newRow("no property") << 5 << ""
                                     << "Power" << Ints{1, 1} << -1;
        QTest::newRow("no denominator") << 0 << ""
                                        << "Power" << Ints{1, 1} << 3;
        QTest::newRow("no region") << 0 << "nowhere"
                                   << "Power" << Ints{1, 1} << -1;
        QTest::newRow("unknown method") << 0 << ""
                                        << "Mode" << Ints{1, 1} << -1;
        QTest::newRow("unit count") << 0 << ""
                                    << "Power" << Ints{1, 1, 1} << -1;
    }
    void refusals() {
        QFETCH(int, property);
        QFETCH(QString, region);
        QFETCH(QString, method);
        QFETCH(Ints, units);
        QFETCH(int, over);
        Orvane::SGrid* grid = Test::make_grid("g", 2, 2, 2);
        Test::add_linear_property(grid, "p", "porosity", 1, 2, 10, 0);
        FlowUnitStatsManager m;
        // A successful run comes first, so that the empty lists below show the refused call
        // dropping earlier results.
        QVERIFY(m.execute(grid, {1, 1}, 0, "", "Power", false, 1.0f, -1));
        QVERIFY(!m.execute(grid, units, property, region.toStdString(), method.toStdString(), false,
                           1.0f, over));
        QVERIFY(m.getUnitAvrgList().empty());
        QVERIFY(m.getFlowAvrgList().empty());
        // Seeded with a value to show that a failed grouping empties its output instead of leaving
        // it untouched.
        Ints out{7};
        QVERIFY(!m.compute_units_from_threshold(1, GuessMethod::NumberOfFlowUnits, out));
        QVERIFY(out.empty());
        QVERIFY(!Test::messages_at(Orvane::MessageLevel::Error).empty());
    }

    // One column of six layers in two stratigraphic units of three, layer means 1, 1.1, 5 and
    // 5.2, 9, 9.5. Three units: splitting the lower unit costs 0.125 plus 10.41 for the upper
    // one whole, less than splitting the upper one (0.005 + 11.06).
    void groupingRespectsStratigraphicUnits_data() {
        QTest::addColumn<int>("criterion");
        QTest::addColumn<float>("threshold");
        QTest::addColumn<Ints>("expected");
        QTest::newRow("two units") << 0 << 2.0f << Ints{1, 1, 1, 2, 2, 2};
        QTest::newRow("three units") << 0 << 3.0f << Ints{1, 1, 1, 2, 3, 3};
        // No unit may span the stratigraphic boundary, so two stratigraphic units force at least
        // two flow units.
        QTest::newRow("one unit raised to two") << 0 << 1.0f << Ints{1, 1, 1, 2, 2, 2};
        // 5 and 5.2 differ by only 0.2 but stay apart, because the boundary lies between them.
        QTest::newRow("deviation 0.5") << 1 << 0.5f << Ints{1, 1, 2, 3, 4, 4};
        // Neighbouring layers below 6 merge within their stratigraphic unit, while 9 and 9.5 each
        // become a unit of their own.
        QTest::newRow("below 6") << 4 << 6.0f << Ints{1, 1, 1, 2, 3, 4};
        QTest::newRow("above 5") << 5 << 5.0f << Ints{1, 2, 3, 4, 4, 4};
    }
    void groupingRespectsStratigraphicUnits() {
        QFETCH(int, criterion);
        QFETCH(float, threshold);
        QFETCH(Ints, expected);
        // With one cell per layer, each layer mean is simply the value listed below.
        Orvane::SGrid* grid = Test::make_grid("g", 1, 1, 6, {{"upper", 3}, {"lower", 3}});
        Orvane::GridProperty* p = grid->add_property("p", "porosity");
        p->values() = {1.0f, 1.1f, 5.0f, 5.2f, 9.0f, 9.5f};
        FlowUnitStatsManager m;
        QVERIFY(m.execute(grid, {1, 2, 3, 4, 5, 6}, 0, "", "Power", false, 1.0f, -1));
        Ints units;
        // The criterion is cast straight to GuessMethod, so the numbers in the rows depend on the
        // values of its enumerators.
        QVERIFY(m.compute_units_from_threshold(threshold, GuessMethod(criterion), units));
        QCOMPARE(units, expected);
    }
};

// The result is zero only when no test failed.
int runFlowUnitStatsManagerTest(int argc, char** argv) {
    FlowUnitStatsManagerTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "FlowUnitStatsManagerTest.moc"
