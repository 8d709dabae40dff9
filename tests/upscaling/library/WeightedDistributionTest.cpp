/*
 * Tests weighted statistics on short lists whose results can be worked out by hand. Values and
 * weights are parallel lists, and entries without a usable value or weight must drop out. One test
 * covers the summary with its percentiles, one the shares of integer-like codes and one the
 * two-bin histogram. The same() helper compares results to rounding error and accepts NaN where
 * NaN is expected.
 */
#include <QTest>
#include <cmath>
#include <vector>

#include "LibraryTests.h"
#include "WeightedDistribution.h"

using namespace Durvex;

namespace {

using Doubles = std::vector<double>;
const double kNan = WeightedDistribution::nan;

// The tolerance is 1e-12 absolute up to a magnitude of 1 and relative above that, scaled by b, the
// expected value.
bool same(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) ||
           std::fabs(a - b) <= 1e-12 * std::max(1.0, std::fabs(b));
}

}  // namespace

// The macro specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Doubles)

class WeightedDistributionTest : public QObject {
    Q_OBJECT
  private slots:
    // expected: mean, std. dev., P10, P50, P90, min, max, then count and total weight.
    void summary_data() {
        QTest::addColumn<Doubles>("values");
        QTest::addColumn<Doubles>("weights");
        QTest::addColumn<Doubles>("expected");
        // The variance divides by the total weight: 5 / 4 = 1.25. The values sit at 12.5, 37.5,
        // 62.5 and 87.5 %, so P50 lies halfway between 2 and 3, while P10 and P90 fall outside the
        // positions and take the end values 1 and 4.
        QTest::newRow("equal weights") << Doubles{4, 2, 1, 3} << Doubles{1, 1, 1, 1}
                                       << Doubles{2.5, std::sqrt(1.25), 1, 2.5, 4, 1, 4, 4, 4};
        // Weight 3 of 6 on the value 1: midpoint positions 0.25, 7 / 12, 0.75 and 11 / 12.
        QTest::newRow("heavy smallest") << Doubles{2, 1, 4, 3} << Doubles{1, 3, 1, 1}
                                        << Doubles{2, std::sqrt(8.0 / 6), 1, 1.75, 3.9, 1, 4, 4, 6};
        // Layers of 1.5, 2, 2.5 and 4 m valued 1, 3, 5, 7: midpoints at 7.5, 25, 47.5 and 80 %.
        QTest::newRow("layer thicknesses")
            << Doubles{7, 5, 3, 1} << Doubles{4, 2.5, 2, 1.5}
            << Doubles{4.8, std::sqrt(4.76), 1 + 2 / 7.0, 5 + 2 / 13.0, 7, 1, 7, 4, 10};
        // Only 5 with weight 1 and 9 with weight 3 remain: mean 32 / 4 = 8, variance (9 + 3) / 4 =
        // 3. They sit at 12.5 and 62.5 %, so P50 = 5 + 0.75 * 4 = 8.
        QTest::newRow("no value, no weight and NaN weight take no part")
            << Doubles{kNan, 5, 100, 200, 9} << Doubles{1, 1, 0, kNan, 3}
            << Doubles{8, std::sqrt(3.0), 5, 8, 9, 5, 9, 2, 4};
        // With nothing left, the statistics are NaN, but count and weight are a plain 0.
        QTest::newRow("empty") << Doubles{kNan} << Doubles{1}
                               << Doubles{kNan, kNan, kNan, kNan, kNan, kNan, kNan, 0, 0};
    }
    void summary() {
        QFETCH(Doubles, values);
        QFETCH(Doubles, weights);
        QFETCH(Doubles, expected);
        const WeightedDistribution::Summary s = WeightedDistribution::summarise(values, weights);
        // The order must match that of the expected lists in summary_data().
        const double got[9] = {s.mean, s.std_dev, s.p10,           s.p50,   s.p90,
                               s.min,  s.max,     double(s.count), s.weight};
        for (int i = 0; i < 9; ++i)
            QVERIFY2(same(got[i], expected[size_t(i)]),
                     qPrintable(QString("entry %1: %2 instead of %3")
                                    .arg(i)
                                    .arg(got[i])
                                    .arg(expected[size_t(i)])));
    }

    void codeFractions() {
        // Code 2 occurs twice and its weights add up to 2. The total is 8, without the 5 that
        // belongs to NaN, so the shares are 2 / 8, 2 / 8 and 4 / 8. The codes come back in
        // ascending order, not in input order.
        const Doubles values{2, 1, 2, 3, kNan}, weights{1, 2, 1, 4, 5};
        const auto codes = WeightedDistribution::code_fractions(values, weights);
        QCOMPARE(codes.size(), size_t(3));
        const double code[3] = {1, 2, 3}, share[3] = {0.25, 0.25, 0.5};
        for (size_t c = 0; c < 3; ++c) {
            QCOMPARE(codes[c].code, code[c]);
            QVERIFY(same(codes[c].fraction, share[c]));
        }
    }

    // Shares of the total weight; a value outside the range counts in the total only, the upper
    // end falls in the last bin.
    void histogram_data() {
        QTest::addColumn<Doubles>("values");
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        QTest::addColumn<bool>("log");
        QTest::addColumn<Doubles>("expected");
        // The inner edge 0.5 belongs to the upper bin, which therefore holds 0.5 and 1.
        QTest::newRow("linear") << Doubles{0, 0.5, 1, 0.2} << 0.0 << 1.0 << false
                                << Doubles{0.5, 0.5};
        // The value 2 is in neither bin but stays in the total, so the shares add up to 0.75.
        QTest::newRow("outside") << Doubles{0, 0.5, 2, 0.2} << 0.0 << 1.0 << false
                                 << Doubles{0.5, 0.25};
        // On a log scale the bins meet at 10, the geometric middle of 1 and 100: 1 and 5 fall
        // below, 10 and 100 above.
        QTest::newRow("log") << Doubles{1, 10, 100, 5} << 1.0 << 100.0 << true << Doubles{0.5, 0.5};
        QTest::newRow("log, zero in no bin")
            << Doubles{0, 10, 100, 5} << 1.0 << 100.0 << true << Doubles{0.25, 0.5};
        // A range of zero width must not divide by zero; the values go to the first bin.
        QTest::newRow("one value") << Doubles{3, 3} << 3.0 << 3.0 << false << Doubles{1, 0};
    }
    void histogram() {
        QFETCH(Doubles, values);
        QFETCH(double, lo);
        QFETCH(double, hi);
        QFETCH(bool, log);
        QFETCH(Doubles, expected);
        // Equal weights make the shares plain fractions of the count; using 2 instead of 1 shows
        // that they are divided by the total weight.
        const Doubles weights(values.size(), 2.0);
        const Doubles got = WeightedDistribution::histogram(values, weights, lo, hi, 2, log);
        QCOMPARE(got.size(), size_t(2));
        for (size_t b = 0; b < 2; ++b)
            QVERIFY2(same(got[b], expected[b]), qPrintable(QString::number(got[b])));
    }
};

int runWeightedDistributionTest(int argc, char** argv) {
    WeightedDistributionTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "WeightedDistributionTest.moc"
