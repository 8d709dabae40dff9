/*
 * Checks the numbers LayerStatistics derives from cell values, a layer per cell and a unit per
 * layer: statistics of each layer and unit, each layer's percentage difference from its unit, and
 * its heterogeneity. The first tests use a few cells whose results are worked out by hand. The
 * later ones draw seeded random cells and compare with Averages over the same cells, or with a
 * second run on one thread. A slot ending in _data supplies the rows that the slot of the same
 * name fetches by column name.
 */
#include <tbb/global_control.h>

#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "Averages.h"
#include "KernelTests.h"
#include "LayerStatistics.h"

using namespace Durvex;

namespace {
// Marks a cell without a value. It compares unequal to everything, itself included, so the tests
// look for it with std::isnan.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// The tolerance is relative above 1 and absolute below it: 1e-9 for an expected 0, 1e-7 for an
// expected 100. A NaN on either side makes the comparison false, so a missing result cannot pass
// as a number.
bool near(double a, double b) {
    return std::fabs(a - b) < 1e-9 * std::max(1.0, std::fabs(b));
}

// Three layers of two cells, layers 0 and 1 in unit 1, layer 2 in unit 2.
struct Fixture {
    // The NaN in cell 3 leaves layer 1 with the single value 5. Several tests change this array
    // before the run, so their expected numbers differ from those of the plain fixture.
    std::vector<double> values{1, 3, 5, NaN, 2, 4};
    std::vector<int> layers{0, 0, 1, 1, 2, 2};
    // One entry per layer, counted from 1, while unitStats() is indexed from 0: unit 1 is found at
    // unitStats()[0].
    std::vector<int> units{1, 1, 2};
};
}  // namespace

class LayerStatisticsTest : public QObject {
    Q_OBJECT
  private slots:
    void unitMeanOverCells();
    void volumeWeighted();
    void emptyLayerDoesNotPoisonUnit();
    void regionMaskAndRatio();
    void refusedValueFlagsInvalid();
    void zeroUnitMeanGivesZeroDifference();
    void minMaxColumns();
    void mismatchedSizesRefused();
    void sameBitsAsWholeSetAverages_data();
    void sameBitsAsWholeSetAverages();
    void sameBitsOnAnyThreadCount_data();
    void sameBitsOnAnyThreadCount();
    void consecutiveLayersReadInPlace();
};

void LayerStatisticsTest::unitMeanOverCells() {
    Fixture f;
    LayerStatistics s;
    QVERIFY(s.execute(LayerCells<double>{f.values, f.layers}, f.units, AveragingMethod()));
    QCOMPARE(s.layerStats().size(), std::size_t(3));
    QCOMPARE(s.unitStats().size(), std::size_t(2));
    QVERIFY(near(s.layerStats()[0].mean, 2.0));
    QVERIFY(near(s.layerStats()[1].mean, 5.0));
    // Only cells with a value are counted; layer 1 has two cells but one of them is NaN.
    QCOMPARE(s.layerStats()[1].count, std::size_t(1));
    // (1 + 3 + 5) / 3, not the mean 3.5 of the layer means.
    QVERIFY(near(s.unitStats()[0].mean, 3.0));
    QVERIFY(near(s.unitStats()[0].min, 1.0));
    QVERIFY(near(s.unitStats()[0].max, 5.0));
    // The squares about the mean 3 are 4, 0 and 4. Their sum 8 is divided by the 3 cells, not by
    // 2, so this is the population spread.
    QVERIFY(near(s.unitStats()[0].stdDev, std::sqrt(8.0 / 3.0)));
    QVERIFY(near(s.unitStats()[1].mean, 3.0));
    // A difference is 100 * (layer mean - unit mean) / unit mean, here 100 * (2 - 3) / 3. Layer 2
    // is alone in its unit and so differs by 0.
    QVERIFY(near(s.deltas()[0], -100.0 / 3.0));
    QVERIFY(near(s.deltas()[1], 200.0 / 3.0));
    QVERIFY(near(s.deltas()[2], 0.0));
    // Two cells: positions 1/4 and 3/4, so k50 = 2 and k84.1 = 1 (clamped below 0.25).
    QVERIFY(near(s.heterogeneity()[0], 0.5));
    // With k50 = 2 and k84.1 = 1 the layer above gives (2 - 1) / 2 = 0.5. A layer with one value
    // has no spread and gives 0.
    QVERIFY(near(s.heterogeneity()[1], 0.0));
}

void LayerStatisticsTest::volumeWeighted() {
    Fixture f;
    // The weight 7 belongs to the NaN cell and must drop out with it. Unit 1 then divides by 3 + 1
    // + 2 = 6; counting that weight would make it 13.
    const std::vector<double> volumes{3, 1, 2, 7, 1, 1};
    LayerStatistics s;
    QVERIFY(s.execute(LayerCells<double>{f.values, f.layers, volumes}, f.units, AveragingMethod()));
    // (3 * 1 + 1 * 3) / 4 = 1.5, against 2 without weights.
    QVERIFY(near(s.layerStats()[0].mean, 1.5));
    QVERIFY(near(s.layerStats()[0].sumWeights, 4.0));
    QVERIFY(near(s.unitStats()[0].mean, (3.0 + 3.0 + 10.0) / 6.0));
    // Same cells as float input.
    const std::vector<float> fvalues(f.values.begin(), f.values.end());
    // The fixture's values are small integers, which float holds exactly, and NaN stays NaN in the
    // conversion, so both inputs describe the same cells.
    LayerStatistics sf;
    QVERIFY(sf.execute(LayerCells<float>{fvalues, f.layers, volumes}, f.units, AveragingMethod()));
    QVERIFY(near(sf.unitStats()[0].mean, s.unitStats()[0].mean));
}

void LayerStatisticsTest::emptyLayerDoesNotPoisonUnit() {
    Fixture f;
    f.values[2] = NaN;  // layer 1 has no data at all
    LayerStatistics s;
    QVERIFY(s.execute(LayerCells<double>{f.values, f.layers}, f.units, AveragingMethod()));
    const CellSetStats& empty = s.layerStats()[1];
    QVERIFY(!empty.hasValue());
    // An empty layer is neither filled nor valid, and its own mean, difference and heterogeneity
    // are NaN. The unit must still average the remaining cells: (1 + 3) / 2 = 2.
    QVERIFY(!empty.valid);
    QVERIFY(std::isnan(empty.mean));
    QVERIFY(std::isnan(s.deltas()[1]));
    QVERIFY(std::isnan(s.heterogeneity()[1]));
    QVERIFY(near(s.unitStats()[0].mean, 2.0));
    QVERIFY(near(s.deltas()[0], 0.0));
}

void LayerStatisticsTest::regionMaskAndRatio() {
    Fixture f;
    const std::vector<double> denominators{1, 0, 2, 1, NaN, 2};
    // The mask has one entry per cell and 0 excludes the cell. It removes the last cell, the only
    // one of layer 2 that has a usable denominator.
    const std::vector<unsigned char> region{1, 1, 1, 1, 1, 0};
    LayerStatistics s;
    // The empty third member is the weights, so each remaining ratio counts the same.
    LayerCells<double> cells{f.values, f.layers, {}, denominators, region};
    QVERIFY(s.execute(cells, f.units, AveragingMethod()));
    // Layer 0: 1/1 (3/0 skipped); layer 1: 5/2; layer 2: 2/NaN skipped, 4/2 outside the region.
    QVERIFY(near(s.layerStats()[0].mean, 1.0));
    QVERIFY(near(s.layerStats()[1].mean, 2.5));
    QVERIFY(!s.layerStats()[2].hasValue());
    QVERIFY(!s.unitStats()[1].hasValue());
    // Unit 1 averages the ratios of its cells, (1 + 2.5) / 2 = 1.75. It does not divide the sum of
    // the values by the sum of the denominators, which would give (1 + 5) / (1 + 2) = 2.
    QVERIFY(near(s.unitStats()[0].mean, 1.75));
}

void LayerStatisticsTest::refusedValueFlagsInvalid() {
    Fixture f;
    // A harmonic mean needs 1 / x, which does not exist for a value of 0.
    f.values[0] = 0.0;
    LayerStatistics s;
    QVERIFY(s.execute(LayerCells<double>{f.values, f.layers}, f.units,
                      AveragingMethod(AveragingMethod::Kind::Power, -1.0)));
    // A refused value differs from a missing one: the layer still counts as having a value but is
    // not valid, whereas an empty layer fails both checks.
    QVERIFY(s.layerStats()[0].hasValue());
    QVERIFY(!s.layerStats()[0].valid);
    QVERIFY(!s.unitStats()[0].valid);
    QVERIFY(s.layerStats()[1].valid);
    // Layer 1 is valid by itself, but its difference needs the mean of unit 1, which the zero in
    // layer 0 has spoilt.
    QVERIFY(std::isnan(s.deltas()[1]));
    // Unit 2 is untouched by the refusal: 2 / (1/2 + 1/4) = 8/3.
    QVERIFY(near(s.layerStats()[2].mean, 8.0 / 3.0));
}

void LayerStatisticsTest::zeroUnitMeanGivesZeroDifference() {
    // Without weights both layers and the unit average exactly 0, so the plain percentage would be
    // 0 / 0. The rule is that a unit mean of 0 gives a difference of 0, not NaN.
    const std::vector<double> values{-1, 1, 2, -2};
    const std::vector<int> layers{0, 0, 1, 1};
    const std::vector<double> volumes{1, 1, 1, 3};
    const std::vector<int> units{1, 1};
    LayerStatistics s;
    QVERIFY(s.execute(LayerCells<double>{values, layers}, units, AveragingMethod()));
    QCOMPARE(s.unitStats()[0].mean, 0.0);
    QCOMPARE(s.deltas()[0], 0.0);
    QCOMPARE(s.deltas()[1], 0.0);
    // The same object is run again, so the second results must replace the first ones. The
    // division is by the signed unit mean: (-1 + 2/3) / (-2/3) = 0.5, hence +50 although the layer
    // lies below its unit.
    QVERIFY(s.execute(LayerCells<double>{values, layers, volumes}, units, AveragingMethod()));
    // Unit mean (-1 + 1 + 2 - 6) / 6 = -2/3, layer 1 mean -1.
    QVERIFY(near(s.deltas()[1], 50.0));
}

void LayerStatisticsTest::minMaxColumns() {
    Fixture f;
    // Layer 1 is now empty, and its NaN entries must not reach any column's range.
    f.values[2] = NaN;
    LayerStatistics s;
    QVERIFY(s.execute(LayerCells<double>{f.values, f.layers}, f.units, AveragingMethod()));
    double lo = 0, hi = 0;
    // The layer means left are 2 and 3, and so are the two unit means, which is why columns 0 and
    // 1 have the same range.
    QVERIFY(s.minMax(0, lo, hi));
    QVERIFY(near(lo, 2.0) && near(hi, 3.0));
    QVERIFY(s.minMax(1, lo, hi));
    QVERIFY(near(lo, 2.0) && near(hi, 3.0));
    QVERIFY(s.minMax(2, lo, hi));
    QVERIFY(near(lo, 0.0) && near(hi, 0.0));
    // Heterogeneity: layer 0 gives (2 - 1) / 2 = 0.5 and layer 2, with the values 2 and 4, gives
    // (3 - 2) / 3 = 1/3.
    QVERIFY(s.minMax(3, lo, hi));
    QVERIFY(near(lo, 1.0 / 3.0) && near(hi, 0.5));
    // The columns run from 0 to 3; an index on either side is refused through the return value.
    QVERIFY(!s.minMax(4, lo, hi));
    QVERIFY(!s.minMax(-1, lo, hi));
}

void LayerStatisticsTest::mismatchedSizesRefused() {
    Fixture f;
    // Five layer indices for six values: the run must be refused as a whole, with no statistics
    // for the cells that do match.
    f.layers.pop_back();
    LayerStatistics s;
    QVERIFY(!s.execute(LayerCells<double>{f.values, f.layers}, f.units, AveragingMethod()));
    QVERIFY(s.layerStats().empty());
}

// Returns what qExec returns, which is 0 when every check passed.
int runLayerStatisticsTest(int argc, char** argv) {
    LayerStatisticsTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "LayerStatisticsTest.moc"

// Layers are described in one streaming pass over their cells: their values must be those of
// Averages over the same cells in cell order, to the bit, and so must the heterogeneity. Units
// merge their layers' running sums: methods without sums (range, count, quantiles, modes) keep
// the bits of Averages over the unit's cells, the others match them up to rounding, and the
// merged spread matches the spread about the unit's mean.
void LayerStatisticsTest::sameBitsAsWholeSetAverages_data() {
    // The kind travels as an int and is cast back in the test, so the enum needs no meta-type
    // declaration for the column.
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("power");
    QTest::addColumn<bool>("weighted");
    using K = AveragingMethod::Kind;
    const std::pair<const char*, std::pair<K, double>> methods[] = {
        {"arithmetic", {K::Power, 1.0}}, {"harmonic", {K::Power, -1.0}},
        {"geometric", {K::Power, 0.0}},  {"power 0.5", {K::Power, 0.5}},
        {"Min", {K::Min, 1.0}},          {"Max", {K::Max, 1.0}},
        {"Sum", {K::Sum, 1.0}},          {"Number", {K::Number, 1.0}},
        {"Median", {K::Median, 1.0}},    {"DykstraParsonCoeff", {K::DykstraParsonCoeff, 1.0}}};
    // Each of the ten methods gives two rows, for example "harmonic" and "harmonic weighted".
    for (const auto& [name, m] : methods)
        for (bool weighted : {false, true})
            QTest::addRow("%s%s", name, weighted ? " weighted" : "")
                << int(m.first) << m.second << weighted;
}

void LayerStatisticsTest::sameBitsAsWholeSetAverages() {
    QFETCH(int, kind);
    QFETCH(double, power);
    QFETCH(bool, weighted);
    const AveragingMethod method(AveragingMethod::Kind(kind), power);
    // Six layers of 500 cells, interleaved in the cell order; units {0, 1, 2}, {3}, {4, 5}.
    const std::size_t layerCount = 6, n = 3000;
    // The fixed seed repeats the same cells in every row and run. Log-normal values are positive,
    // so the harmonic and geometric means refuse none of them.
    std::mt19937 rng(3);
    std::lognormal_distribution<double> value(1.0, 1.2);
    std::uniform_real_distribution<double> weight(0.5, 2.0);
    std::vector<double> values(n), weights(n);
    std::vector<int> layers(n);
    for (std::size_t c = 0; c < n; ++c) {
        layers[c] = int(c % layerCount);
        // 37 and 6 have no common factor, so the missing cells are spread over all six layers and
        // do not gather in one.
        values[c] = c % 37 == 0 ? NaN : value(rng);
        weights[c] = weight(rng);
    }
    const std::vector<int> units{1, 1, 1, 2, 3, 3};
    LayerStatistics s;
    LayerCells<double> cells{
        values, layers, weighted ? std::span<const double>(weights) : std::span<const double>()};
    QVERIFY(s.execute(cells, units, method));

    // Collects the values and weights of the chosen layers in cell order, without the NaN cells.
    // The order matters because a floating-point sum depends on it to the last bit. Without
    // weighting w stays empty, as the weights given to LayerCells do.
    auto cellsOf = [&](auto inSet, std::vector<double>& v, std::vector<double>& w) {
        v.clear();
        w.clear();
        for (std::size_t c = 0; c < n; ++c)
            if (inSet(std::size_t(layers[c])) && !std::isnan(values[c])) {
                v.push_back(values[c]);
                if (weighted) w.push_back(weights[c]);
            }
    };
    // Cells of a unit in the order of its layers, then cell order.
    auto unitCells = [&](int unit, std::vector<double>& v, std::vector<double>& w) {
        std::vector<double> lv, lw;
        v.clear();
        w.clear();
        for (std::size_t l = 0; l < layerCount; ++l) {
            if (units[l] != unit) continue;
            // cellsOf clears its outputs first, so each layer goes through lv and lw; passing v
            // and w directly would erase the layers gathered before.
            cellsOf([&](std::size_t of) { return of == l; }, lv, lw);
            v.insert(v.end(), lv.begin(), lv.end());
            w.insert(w.end(), lw.begin(), lw.end());
        }
    };
    // Comparing bytes is stricter than ==: it tells 0.0 from -0.0, and it accepts two NaNs of the
    // same pattern.
    auto sameBits = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    std::vector<double> v, w;
    for (std::size_t l = 0; l < layerCount; ++l) {
        cellsOf([&](std::size_t of) { return of == l; }, v, w);
        QVERIFY2(sameBits(s.layerStats()[l].mean, Averages::compute(method, v, w).value),
                 qPrintable(QString("layer %1").arg(l)));
        // Heterogeneity does not depend on the averaging method, so the same expectation holds in
        // every row.
        QVERIFY(sameBits(s.heterogeneity()[l], Averages::dykstraParsons(v, w)));
    }
    using K = AveragingMethod::Kind;
    // Merging layer sums adds the same terms in another grouping than one running sum does, which
    // can change the last bits. Only these kinds are therefore given a tolerance.
    const bool sums = method.kind() == K::Power || method.kind() == K::Sum;
    for (int u = 1; u <= 3; ++u) {
        unitCells(u, v, w);
        const CellSetStats& unit = s.unitStats()[std::size_t(u - 1)];
        const double expected = Averages::compute(method, v, w).value;
        QVERIFY2(sums ? std::fabs(unit.mean - expected) <= 1e-13 * std::fabs(expected)
                      : sameBits(unit.mean, expected),
                 qPrintable(QString("unit %1: %2, not %3")
                                .arg(u)
                                .arg(unit.mean, 0, 'g', 17)
                                .arg(expected, 0, 'g', 17)));
        QCOMPARE(unit.count, v.size());
        // The reference spread takes two passes, first the mean and then the squares about it.
        // Without weights each cell counts as 1, so the sum of weights is the cell count.
        double sumW = 0.0, sumWV = 0.0, sumSq = 0.0;
        for (std::size_t i = 0; i < v.size(); ++i) {
            sumW += weighted ? w[i] : 1.0;
            sumWV += (weighted ? w[i] : 1.0) * v[i];
        }
        for (std::size_t i = 0; i < v.size(); ++i)
            sumSq += (weighted ? w[i] : 1.0) * (v[i] - sumWV / sumW) * (v[i] - sumWV / sumW);
        QVERIFY(std::fabs(unit.stdDev - std::sqrt(sumSq / sumW)) <= 1e-12 * unit.stdDev);
        QVERIFY(std::fabs(unit.sumWeights - sumW) <= 1e-13 * sumW);
        // Minimum and maximum pick one of the input values and round nothing, so they must match
        // to the bit even after merging.
        QVERIFY(sameBits(unit.min, *std::min_element(v.begin(), v.end())));
        QVERIFY(sameBits(unit.max, *std::max_element(v.begin(), v.end())));
    }
}

// Layers run on several threads and units merge their layers in layer order: every result
// must be the same, to the bit, on one thread as on all of them.
void LayerStatisticsTest::sameBitsOnAnyThreadCount_data() {
    sameBitsAsWholeSetAverages_data();
}

void LayerStatisticsTest::sameBitsOnAnyThreadCount() {
    QFETCH(int, kind);
    QFETCH(double, power);
    QFETCH(bool, weighted);
    const AveragingMethod method(AveragingMethod::Kind(kind), power);
    // 40 consecutive layers of 3000 cells in 7 units, with no-data values and inactive cells.
    const std::size_t layerCount = 40, layerSize = 3000, n = layerCount * layerSize;
    std::mt19937 rng(5);
    std::lognormal_distribution<float> value(1.0f, 1.5f);
    std::uniform_real_distribution<double> weight(0.5, 2.0);
    std::vector<float> values(n);
    std::vector<double> weights(n);
    std::vector<unsigned char> active(n);
    for (std::size_t c = 0; c < n; ++c) {
        // The marker is exactly representable as float and negative, so no log-normal value can be
        // mistaken for it.
        values[c] = c % 53 == 0 ? -999.0f : value(rng);
        weights[c] = weight(rng);
        active[c] = c % 11 != 0;
    }
    std::vector<int> units(layerCount);
    // Integer division gives rising unit numbers without gaps: layers 0 to 5 give 1, layer 6 gives
    // 1 + 42 / 40 = 2, and layer 39 gives 1 + 273 / 40 = 7.
    for (std::size_t l = 0; l < layerCount; ++l) units[l] = 1 + int(l * 7 / layerCount);
    // No layer per cell is set, so the cells are split evenly into as many runs as units has
    // entries, 3000 cells each.
    LayerCells<float> cells;
    cells.values = values;
    if (weighted) cells.weights = weights;
    cells.active = active;
    cells.noData = -999.0f;
    LayerStatistics many, one;
    QVERIFY(many.execute(cells, units, method));
    {
        // The limit lasts as long as this object lives. The braces end it before the comparisons,
        // so the tests that follow are not held to one thread.
        const tbb::global_control single(tbb::global_control::max_allowed_parallelism, 1);
        QVERIFY(one.execute(cells, units, method));
    }
    // Compares field by field, since a whole-struct memcmp would also read any padding bytes. The
    // doubles are compared as bytes so that equal NaNs count as the same.
    auto same = [](const std::vector<CellSetStats>& a, const std::vector<CellSetStats>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::memcmp(&a[i].mean, &b[i].mean, sizeof(double)) != 0 ||
                std::memcmp(&a[i].stdDev, &b[i].stdDev, sizeof(double)) != 0 ||
                std::memcmp(&a[i].sumWeights, &b[i].sumWeights, sizeof(double)) != 0 ||
                a[i].count != b[i].count || a[i].valid != b[i].valid)
                return false;
        return true;
    };
    QVERIFY(same(many.layerStats(), one.layerStats()));
    QVERIFY(same(many.unitStats(), one.unitStats()));
    QCOMPARE(std::memcmp(many.heterogeneity().data(), one.heterogeneity().data(),
                         layerCount * sizeof(double)),
             0);
    QCOMPARE(std::memcmp(many.deltas().data(), one.deltas().data(), layerCount * sizeof(double)),
             0);
}

// Without a layer per cell the layers are consecutive runs of cells, read in place: no-data
// values, inactive cells and the denominators' no-data value are skipped as NaN and masks are.
void LayerStatisticsTest::consecutiveLayersReadInPlace() {
    const float none = -1.0f;
    const std::vector<float> values{1, none, 3, 4, 5, 6, 7, 8, 9};
    const std::vector<float> over{1, 1, 2, 1, none, 0, 1, 1, 2};
    const std::vector<unsigned char> active{1, 1, 1, 0, 1, 1, 1, 1, 1};
    // Three entries for nine cells make layers of three cells: 0 to 2, 3 to 5 and 6 to 8.
    const std::vector<int> units{1, 1, 2};
    LayerCells<float> inPlace;
    inPlace.values = values;
    // The values and the denominators have separate no-data settings, and both are needed here:
    // cell 1 is missing in the values, cell 4 in the denominators.
    inPlace.noData = none;
    inPlace.denominators = over;
    inPlace.denominatorNoData = none;
    inPlace.active = active;
    LayerStatistics s;
    QVERIFY(s.execute(inPlace, units, AveragingMethod()));
    // Layer 0: 1/1 and 3/2; layer 1: only 6/0 left, refused; layer 2: 7, 8, 9/2.
    QCOMPARE(s.layerStats()[0].count, std::size_t(2));
    QVERIFY(near(s.layerStats()[0].mean, 1.25));
    QVERIFY(!s.layerStats()[1].hasValue());
    QVERIFY(near(s.layerStats()[2].mean, 6.5));
    // Layer 1 is in the same unit but has nothing to add, so the unit's mean equals that of layer
    // 0.
    QVERIFY(near(s.unitStats()[0].mean, 1.25));
    // Nine cells do not split into two layers.
    QVERIFY(!s.execute(inPlace, std::vector<int>{1, 1}, AveragingMethod()));
    // The run before filled these results; a refused run must not leave them behind.
    QVERIFY(s.layerStats().empty());
}
