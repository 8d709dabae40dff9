#include <QTest>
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
const double NaN = std::numeric_limits<double>::quiet_NaN();

bool near(double a, double b) {
    return std::fabs(a - b) < 1e-9 * std::max(1.0, std::fabs(b));
}

// Three layers of two cells, layers 0 and 1 in unit 1, layer 2 in unit 2.
struct Fixture {
    std::vector<double> values{1, 3, 5, NaN, 2, 4};
    std::vector<int> layers{0, 0, 1, 1, 2, 2};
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
};

void LayerStatisticsTest::unitMeanOverCells() {
    Fixture f;
    LayerStatistics s;
    QVERIFY(s.execute(LayerCells<double>{f.values, f.layers}, f.units, AveragingMethod()));
    QCOMPARE(s.layerStats().size(), std::size_t(3));
    QCOMPARE(s.unitStats().size(), std::size_t(2));
    QVERIFY(near(s.layerStats()[0].mean, 2.0));
    QVERIFY(near(s.layerStats()[1].mean, 5.0));
    QCOMPARE(s.layerStats()[1].count, std::size_t(1));
    // (1 + 3 + 5) / 3, not the mean 3.5 of the layer means.
    QVERIFY(near(s.unitStats()[0].mean, 3.0));
    QVERIFY(near(s.unitStats()[0].min, 1.0));
    QVERIFY(near(s.unitStats()[0].max, 5.0));
    QVERIFY(near(s.unitStats()[0].stdDev, std::sqrt(8.0 / 3.0)));
    QVERIFY(near(s.unitStats()[1].mean, 3.0));
    QVERIFY(near(s.deltas()[0], -100.0 / 3.0));
    QVERIFY(near(s.deltas()[1], 200.0 / 3.0));
    QVERIFY(near(s.deltas()[2], 0.0));
    // Two cells: positions 1/4 and 3/4, so k50 = 2 and k84.1 = 1 (clamped below 0.25).
    QVERIFY(near(s.heterogeneity()[0], 0.5));
    QVERIFY(near(s.heterogeneity()[1], 0.0));
}

void LayerStatisticsTest::volumeWeighted() {
    Fixture f;
    const std::vector<double> volumes{3, 1, 2, 7, 1, 1};
    LayerStatistics s;
    QVERIFY(s.execute(LayerCells<double>{f.values, f.layers, volumes}, f.units, AveragingMethod()));
    QVERIFY(near(s.layerStats()[0].mean, 1.5));
    QVERIFY(near(s.layerStats()[0].sumWeights, 4.0));
    QVERIFY(near(s.unitStats()[0].mean, (3.0 + 3.0 + 10.0) / 6.0));
    // Same cells as float input.
    const std::vector<float> fvalues(f.values.begin(), f.values.end());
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
    const std::vector<unsigned char> region{1, 1, 1, 1, 1, 0};
    LayerStatistics s;
    LayerCells<double> cells{f.values, f.layers, {}, denominators, region};
    QVERIFY(s.execute(cells, f.units, AveragingMethod()));
    // Layer 0: 1/1 (3/0 skipped); layer 1: 5/2; layer 2: 2/NaN skipped, 4/2 outside the region.
    QVERIFY(near(s.layerStats()[0].mean, 1.0));
    QVERIFY(near(s.layerStats()[1].mean, 2.5));
    QVERIFY(!s.layerStats()[2].hasValue());
    QVERIFY(!s.unitStats()[1].hasValue());
    QVERIFY(near(s.unitStats()[0].mean, 1.75));
}

void LayerStatisticsTest::refusedValueFlagsInvalid() {
    Fixture f;
    f.values[0] = 0.0;
    LayerStatistics s;
    QVERIFY(s.execute(LayerCells<double>{f.values, f.layers}, f.units,
                      AveragingMethod(AveragingMethod::Kind::Power, -1.0)));
    QVERIFY(s.layerStats()[0].hasValue());
    QVERIFY(!s.layerStats()[0].valid);
    QVERIFY(!s.unitStats()[0].valid);
    QVERIFY(s.layerStats()[1].valid);
    QVERIFY(std::isnan(s.deltas()[1]));
    QVERIFY(near(s.layerStats()[2].mean, 8.0 / 3.0));
}

void LayerStatisticsTest::zeroUnitMeanGivesZeroDifference() {
    const std::vector<double> values{-1, 1, 2, -2};
    const std::vector<int> layers{0, 0, 1, 1};
    const std::vector<double> volumes{1, 1, 1, 3};
    const std::vector<int> units{1, 1};
    LayerStatistics s;
    QVERIFY(s.execute(LayerCells<double>{values, layers}, units, AveragingMethod()));
    QCOMPARE(s.unitStats()[0].mean, 0.0);
    QCOMPARE(s.deltas()[0], 0.0);
    QCOMPARE(s.deltas()[1], 0.0);
    QVERIFY(s.execute(LayerCells<double>{values, layers, volumes}, units, AveragingMethod()));
    // Unit mean (-1 + 1 + 2 - 6) / 6 = -2/3, layer 1 mean -1.
    QVERIFY(near(s.deltas()[1], 50.0));
}

void LayerStatisticsTest::minMaxColumns() {
    Fixture f;
    f.values[2] = NaN;
    LayerStatistics s;
    QVERIFY(s.execute(LayerCells<double>{f.values, f.layers}, f.units, AveragingMethod()));
    double lo = 0, hi = 0;
    QVERIFY(s.minMax(0, lo, hi));
    QVERIFY(near(lo, 2.0) && near(hi, 3.0));
    QVERIFY(s.minMax(1, lo, hi));
    QVERIFY(near(lo, 2.0) && near(hi, 3.0));
    QVERIFY(s.minMax(2, lo, hi));
    QVERIFY(near(lo, 0.0) && near(hi, 0.0));
    QVERIFY(s.minMax(3, lo, hi));
    QVERIFY(near(lo, 1.0 / 3.0) && near(hi, 0.5));
    QVERIFY(!s.minMax(4, lo, hi));
    QVERIFY(!s.minMax(-1, lo, hi));
}

void LayerStatisticsTest::mismatchedSizesRefused() {
    Fixture f;
    f.layers.pop_back();
    LayerStatistics s;
    QVERIFY(!s.execute(LayerCells<double>{f.values, f.layers}, f.units, AveragingMethod()));
    QVERIFY(s.layerStats().empty());
}

int runLayerStatisticsTest(int argc, char** argv) {
    LayerStatisticsTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "LayerStatisticsTest.moc"

// Layers and units are described in one streaming pass over the kept cells, layer after layer;
// their values must be those of Averages over the same cells in cell order, to the bit, and the
// heterogeneity asked for afterwards that of each layer's cells.
void LayerStatisticsTest::sameBitsAsWholeSetAverages_data() {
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
    std::mt19937 rng(3);
    std::lognormal_distribution<double> value(1.0, 1.2);
    std::uniform_real_distribution<double> weight(0.5, 2.0);
    std::vector<double> values(n), weights(n);
    std::vector<int> layers(n);
    for (std::size_t c = 0; c < n; ++c) {
        layers[c] = int(c % layerCount);
        values[c] = c % 37 == 0 ? NaN : value(rng);
        weights[c] = weight(rng);
    }
    const std::vector<int> units{1, 1, 1, 2, 3, 3};
    LayerStatistics s;
    LayerCells<double> cells{
        values, layers, weighted ? std::span<const double>(weights) : std::span<const double>()};
    QVERIFY(s.execute(cells, units, method));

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
            cellsOf([&](std::size_t of) { return of == l; }, lv, lw);
            v.insert(v.end(), lv.begin(), lv.end());
            w.insert(w.end(), lw.begin(), lw.end());
        }
    };
    auto sameBits = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    std::vector<double> v, w;
    for (std::size_t l = 0; l < layerCount; ++l) {
        cellsOf([&](std::size_t of) { return of == l; }, v, w);
        QVERIFY2(sameBits(s.layerStats()[l].mean, Averages::compute(method, v, w).value),
                 qPrintable(QString("layer %1").arg(l)));
        QVERIFY(sameBits(s.heterogeneity()[l], Averages::dykstraParsons(v, w)));
    }
    for (int u = 1; u <= 3; ++u) {
        unitCells(u, v, w);
        QVERIFY2(
            sameBits(s.unitStats()[std::size_t(u - 1)].mean, Averages::compute(method, v, w).value),
            qPrintable(QString("unit %1").arg(u)));
        QCOMPARE(s.unitStats()[std::size_t(u - 1)].count, v.size());
    }
}
