#include <QTest>
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "Averages.h"
#include "KernelTests.h"
#include "WeightedQuantile.h"

using namespace Durvex;

namespace {

using Cells = std::vector<WeightedQuantile::Cell>;

// The definition read plainly: sort every cell, walk the positions.
double sortedQuantile(Cells cells, double probability) {
    std::sort(cells.begin(), cells.end());
    double total = 0.0;
    for (const auto& c : cells) total += c.second;
    const double target = probability * total;
    double before = 0.0, prevPos = 0.0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const double pos = before + cells[i].second / 2.0;
        if (target <= pos) {
            if (i == 0) return cells[0].first;
            const double t = (target - prevPos) / (pos - prevPos);
            return cells[i - 1].first + t * (cells[i].first - cells[i - 1].first);
        }
        before += cells[i].second;
        prevPos = pos;
    }
    return cells.back().first;
}

Cells randomCells(std::size_t n, int distinctValues, unsigned seed) {
    std::mt19937 rng(seed);
    std::lognormal_distribution<double> value(2.0, 1.0);
    std::uniform_real_distribution<double> weight(0.1, 3.0);
    std::uniform_int_distribution<int> code(1, std::max(1, distinctValues));
    Cells cells(n);
    for (auto& c : cells) c = {distinctValues > 0 ? double(code(rng)) : value(rng), weight(rng)};
    return cells;
}

}  // namespace

Q_DECLARE_METATYPE(Cells)

class WeightedQuantileTest : public QObject {
    Q_OBJECT
  private slots:
    void sameAsFullSort_data();
    void sameAsFullSort();
};

// Selection keeps only the part of the cells that holds the target position: the quantile must
// be that of the full sort (up to the rounding of the weight sums) for ranges long and short,
// ties of values, equal cells, one dominant weight and orders that defeat naive pivots.
void WeightedQuantileTest::sameAsFullSort_data() {
    QTest::addColumn<Cells>("cells");
    QTest::newRow("one cell") << Cells{{4.0, 2.0}};
    QTest::newRow("two cells") << Cells{{4.0, 2.0}, {-1.0, 0.5}};
    QTest::newRow("just above the sorted size") << randomCells(33, 0, 1);
    QTest::newRow("random 1000") << randomCells(1000, 0, 2);
    QTest::newRow("random 20000") << randomCells(20000, 0, 3);
    QTest::newRow("three values") << randomCells(5000, 3, 4);
    QTest::newRow("one value") << randomCells(3000, 1, 5);
    QTest::newRow("equal cells") << Cells(500, {7.0, 1.5});
    // The median falls between the groups: the last 1 sits at 39.5, the first 2 at 40.5.
    Cells groups;
    for (int i = 0; i < 80; ++i) groups.push_back({double(1 + i % 2), 1.0});
    QTest::newRow("between two tied groups") << groups;
    Cells quarters;
    for (int i = 0; i < 200; ++i) quarters.push_back({double(i % 4), 0.5});
    QTest::newRow("between four tied groups") << quarters;
    Cells dominant = randomCells(4000, 0, 6);
    dominant[1234].second = 1e6;
    QTest::newRow("one dominant weight") << dominant;
    Cells ascending = randomCells(4000, 0, 7);
    std::sort(ascending.begin(), ascending.end());
    QTest::newRow("ascending") << ascending;
    QTest::newRow("descending") << Cells(ascending.rbegin(), ascending.rend());
    Cells organ = ascending;
    std::reverse(organ.begin() + 2000, organ.end());
    QTest::newRow("organ pipe") << organ;
}

void WeightedQuantileTest::sameAsFullSort() {
    QFETCH(Cells, cells);
    for (double p : {0.0, 1e-9, 1.0 - 0.841, 0.25, 0.5, 0.841, 1.0 - 1e-9, 1.0}) {
        const double expected = sortedQuantile(cells, p);
        Cells work = cells;
        const double got = WeightedQuantile::of(work, p);
        QVERIFY2(
            std::fabs(got - expected) <= 1e-12 * std::max(1.0, std::fabs(expected)),
            qPrintable(
                QString("p %1: %2, not %3").arg(p).arg(got, 0, 'g', 17).arg(expected, 0, 'g', 17)));
        std::sort(work.begin(), work.end());
        Cells sorted = cells;
        std::sort(sorted.begin(), sorted.end());
        QVERIFY(work == sorted);  // reordered, nothing lost or duplicated
    }
    // Averages reads its cells the same way.
    std::vector<double> values, weights;
    for (const auto& c : cells) {
        values.push_back(c.first);
        weights.push_back(c.second);
    }
    QVERIFY(std::fabs(Averages::quantile(values, weights, 0.5) - sortedQuantile(cells, 0.5)) <=
            1e-12 * std::max(1.0, std::fabs(sortedQuantile(cells, 0.5))));
}

int runWeightedQuantileTest(int argc, char** argv) {
    WeightedQuantileTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "WeightedQuantileTest.moc"
