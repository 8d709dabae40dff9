/*
 * Checks averages and quantiles against hand-worked numbers, closed forms and simple reference
 * loops. In the table-driven tests a data slot fills rows and its partner runs once per row,
 * comparing the status and, for a good status, the value. Other tests compare two routes to one
 * result: unweighted against unit-weight quantiles, power means against a plain loop, and merged
 * running averages against the whole set. NaN serves both as a cell without data on input and as
 * the value of a refused or empty result. Generated inputs start from fixed seeds, so a failure
 * repeats on the next run.
 */
#include <QTest>
#include <cmath>
#include <limits>
#include <vector>

#include "Averages.h"
#include "KernelTests.h"
#include "StreamingAverage.h"

using namespace Durvex;
using Values = std::vector<double>;
// Qt stores table cells as variants, so a type used in addColumn and QFETCH must be registered as
// a metatype first.
Q_DECLARE_METATYPE(Values)
Q_DECLARE_METATYPE(Averages::Status)

namespace {
// NaN is unequal even to itself, so results that should be NaN are tested with std::isnan and not
// by comparison.
const double NaN = std::numeric_limits<double>::quiet_NaN();
}

// Qt Test calls each private slot as a test and runs the slot with the _data suffix before its
// partner, so the two names must stay in step. As the class sits in a source file, the moc output
// has to be included at the end of it.
class AveragesTest : public QObject {
    Q_OBJECT
  private slots:
    void compute_data();
    void compute();
    void dykstraParsons_data();
    void dykstraParsons();
    void unweightedQuantile_data();
    void unweightedQuantile();
    void methodNames();
    void powerRange_data();
    void powerRange();
    void powerKeepsPlainBits();
    void mergedEqualsWhole_data();
    void mergedEqualsWhole();
};

// An empty weights list means that every cell counts the same. Methods other than Power still
// carry a power of 1.0 because the column must be filled. The expected value is compared only in
// rows whose status is Ok; the others hold NaN as a filler.
void AveragesTest::compute_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<double>("power");
    QTest::addColumn<Values>("values");
    QTest::addColumn<Values>("weights");
    QTest::addColumn<Averages::Status>("status");
    QTest::addColumn<double>("expected");
    using S = Averages::Status;
    QTest::newRow("arithmetic") << "Power" << 1.0 << Values{1, 2, 3, 6} << Values{} << S::Ok << 3.0;
    QTest::newRow("arithmetic weighted")
        << "Power" << 1.0 << Values{1, 3} << Values{3, 1} << S::Ok << 1.5;
    QTest::newRow("arithmetic negative")
        << "Power" << 1.0 << Values{-1, 3} << Values{} << S::Ok << 1.0;
    // The mean of 1/1 and 1/4 is 0.625, and its reciprocal is 1.6.
    QTest::newRow("harmonic") << "Power" << -1.0 << Values{1, 4} << Values{} << S::Ok << 1.6;
    QTest::newRow("geometric") << "Power" << 0.0 << Values{1, 4} << Values{} << S::Ok << 2.0;
    // The weights act as exponents over their sum: (1^1 * 4^3)^(1/4) = 4^0.75.
    QTest::newRow("geometric weighted")
        << "Power" << 0.0 << Values{1, 4} << Values{1, 3} << S::Ok << std::pow(4.0, 0.75);
    QTest::newRow("power 0.5") << "Power" << 0.5 << Values{1, 4} << Values{} << S::Ok << 2.25;
    // Zero is refused only where the power cannot take it. Here ((0 + 2) / 2)^2 = 1, while the
    // harmonic row below would need 1/0.
    QTest::newRow("power 0.5 zero") << "Power" << 0.5 << Values{0, 4} << Values{} << S::Ok << 1.0;
    QTest::newRow("harmonic zero refused")
        << "Power" << -1.0 << Values{0, 4} << Values{} << S::InvalidValue << NaN;
    QTest::newRow("geometric negative refused")
        << "Power" << 0.0 << Values{-1, 4} << Values{} << S::InvalidValue << NaN;
    QTest::newRow("power 0.5 negative refused")
        << "Power" << 0.5 << Values{-1, 4} << Values{} << S::InvalidValue << NaN;
    QTest::newRow("no data skipped")
        << "Power" << 1.0 << Values{NaN, 2, 4} << Values{} << S::Ok << 3.0;
    // Weights of 0, -1 and NaN each drop their cell, leaving 1 and 3 with mean 2. The large values
    // in the dropped cells would show up at once if one leaked in.
    QTest::newRow("bad weights skip cells") << "Power" << 1.0 << Values{1, 100, 200, 300, 3}
                                            << Values{1, 0, -1, NaN, 1} << S::Ok << 2.0;
    // The weight has to be looked at before the value: the zero would make a harmonic mean
    // invalid, but its weight of 0 removes the cell first.
    QTest::newRow("skipped refused value is harmless")
        << "Power" << -1.0 << Values{0, 2} << Values{0, 1} << S::Ok << 2.0;
    QTest::newRow("weights size mismatch")
        << "Power" << 1.0 << Values{1, 2} << Values{1} << S::InvalidValue << NaN;
    // Having nothing to average is NoValue, which is kept apart from InvalidValue for input that
    // the method refuses.
    QTest::newRow("empty") << "Power" << 1.0 << Values{} << Values{} << S::NoValue << NaN;
    QTest::newRow("all no data") << "Max" << 1.0 << Values{NaN, NaN} << Values{} << S::NoValue
                                 << NaN;
    QTest::newRow("min ignores weights")
        << "Min" << 1.0 << Values{5, 2, 7} << Values{9, 1, 1} << S::Ok << 2.0;
    QTest::newRow("max") << "Max" << 1.0 << Values{5, -2, 7} << Values{} << S::Ok << 7.0;
    QTest::newRow("sum") << "Sum" << 1.0 << Values{1, 2, 3} << Values{} << S::Ok << 6.0;
    // A weighted sum is not divided by the weights: 2*1 + 1*2 + 1*3 = 7.
    QTest::newRow("sum weighted") << "Sum" << 1.0 << Values{1, 2, 3} << Values{2, 1, 1} << S::Ok
                                  << 7.0;
    // Counts the cells that hold data, so the NaN leaves 2 of 3.
    QTest::newRow("number") << "Number" << 1.0 << Values{1, NaN, 3} << Values{} << S::Ok << 2.0;
    QTest::newRow("median odd") << "Median" << 1.0 << Values{3, 1, 2} << Values{} << S::Ok << 2.0;
    QTest::newRow("median even") << "Median" << 1.0 << Values{4, 1, 3, 2} << Values{} << S::Ok
                                 << 2.5;
    // Positions 1.5/4 and 3.5/4: 0.5 lies a quarter of the way from 1 to 2.
    QTest::newRow("median weighted")
        << "Median" << 1.0 << Values{2, 1} << Values{1, 3} << S::Ok << 1.25;
    // Only the ratios of weights matter. Four equal weights put the sorted values at 0.125, 0.375,
    // 0.625 and 0.875, and 0.5 lies halfway between 2 and 3.
    QTest::newRow("median equal weights")
        << "Median" << 1.0 << Values{4, 1, 3, 2} << Values{2, 2, 2, 2} << S::Ok << 2.5;
    // Codes 1 and 2 both occur twice. The smaller wins although 2 comes first in the input, so the
    // result does not depend on cell order.
    QTest::newRow("most probable tie to smallest")
        << "MostProbable" << 1.0 << Values{2, 3, 2, 1, 1} << Values{} << S::Ok << 1.0;
    QTest::newRow("most probable count")
        << "MostProbable" << 1.0 << Values{1, 2, 2} << Values{} << S::Ok << 2.0;
    // Votes are summed weights, not cell counts: code 1 has 3 against 2 for code 2.
    QTest::newRow("most probable weighted")
        << "MostProbable" << 1.0 << Values{1, 2, 2} << Values{3, 1, 1} << S::Ok << 1.0;
    // Values are rounded to the nearest code before counting, so 1.9 and 2.1 together give code 2
    // two votes. Truncation would put 1.9 with 1.0 and return 1.
    QTest::newRow("most probable rounds codes")
        << "MostProbable" << 1.0 << Values{1.9, 2.1, 1.0} << Values{} << S::Ok << 2.0;
    QTest::newRow("most probable negative codes")
        << "MostProbable" << 1.0 << Values{-1, -1, 0} << Values{} << S::Ok << -1.0;
}

void AveragesTest::compute() {
    QFETCH(QString, method);
    QFETCH(double, power);
    QFETCH(Values, values);
    QFETCH(Values, weights);
    QFETCH(Averages::Status, status);
    QFETCH(double, expected);
    const auto m = AveragingMethod::fromName(method.toStdString(), power);
    QVERIFY(m.has_value());
    const Averages::Result r = Averages::compute(*m, values, weights);
    QCOMPARE(r.status, status);
    // The tolerance is absolute, which suits the small expected values in this table. For any
    // other status the value itself must be NaN, so a caller that ignores the status does not get
    // a plausible number.
    if (status == Averages::Status::Ok)
        QVERIFY2(std::fabs(r.value - expected) < 1e-12,
                 qPrintable(QString::number(r.value, 'g', 17)));
    else
        QVERIFY(std::isnan(r.value));
}

void AveragesTest::dykstraParsons_data() {
    QTest::addColumn<Values>("values");
    QTest::addColumn<Values>("weights");
    QTest::addColumn<double>("expected");
    // Positions (i + 0.5) / 10: k50 = (50 + 60) / 2 = 55; 0.159 lies 0.09 of the way from 20 to
    // 30 (positions 0.15 and 0.25), so k84.1 = 20.9 and V = (55 - 20.9) / 55.
    const Values tens{100, 10, 90, 20, 80, 30, 70, 40, 60, 50};
    QTest::newRow("ten values") << tens << Values{} << (55.0 - 20.9) / 55.0;
    // The parentheses matter: Values(10, 2.5) is ten weights of 2.5, while braces would make a
    // list of two. Scaling all weights alike must not move the quantiles.
    QTest::newRow("equal weights") << tens << Values(10, 2.5) << (55.0 - 20.9) / 55.0;
    // W = 8, positions 1/16, 3/16, 5/16, 11/16: k50 = 3.5, k84.1 = 1 + (0.159 - 0.0625) / 0.125.
    QTest::newRow("weighted") << Values{1, 2, 3, 4} << Values{1, 1, 1, 5}
                              << (3.5 - (1.0 + (0.159 - 0.0625) / 0.125)) / 3.5;
    // Log-normal with sigma = ln 2: quantiles at the positions hit exactly 0.5 and 0.159 when the
    // sample is placed on them; V = 1 - exp(-sigma) = 0.5.
    QTest::newRow("log-normal one sigma")
        << Values{1.0, 2.0, 2.0, 4.0} << Values{0.318, 0.182, 0.182, 0.318} << 0.5;
    QTest::newRow("homogeneous") << Values{5, 5, 5} << Values{} << 0.0;
    // One value has a single position at 0.5, and the 0.159 quantile below it takes that same
    // value, so the spread is 0.
    QTest::newRow("single value") << Values{5} << Values{} << 0.0;
    // The median is 0 here, and the formula divides by it, so the coefficient is defined as 0 in
    // this case.
    QTest::newRow("median not positive") << Values{-2, 0, 1} << Values{} << 0.0;
}

void AveragesTest::dykstraParsons() {
    QFETCH(Values, values);
    QFETCH(Values, weights);
    QFETCH(double, expected);
    const double v = Averages::dykstraParsons(values, weights);
    QVERIFY2(std::fabs(v - expected) < 1e-12, qPrintable(QString::number(v, 'g', 17)));
    QVERIFY(v >= 0.0 && v < 1.0);
}

// Without weights the quantiles come from selected order statistics, not a full sort: they must
// equal, to the last bit, the sorted form with every weight 1.
void AveragesTest::unweightedQuantile_data() {
    QTest::addColumn<Values>("values");
    Values random;
    // The generator relies on unsigned arithmetic wrapping around on overflow, which is well
    // defined. A signed type would make it undefined behaviour.
    unsigned x = 7;
    for (int i = 0; i < 101; ++i) random.push_back((x = x * 1103515245u + 12345u) % 1000 / 7.0);
    QTest::newRow("one") << Values{3};
    QTest::newRow("two") << Values{4, -1};
    QTest::newRow("ties") << Values{2, 2, 1, 2, 3, 3, 1};
    // NaN cells must be left out before positions are worked out, so the three remaining values
    // sit at 1/6, 1/2 and 5/6 on both routes.
    QTest::newRow("no data") << Values{NaN, 5, NaN, 1, 3};
    QTest::newRow("even") << Values{100, 10, 90, 20, 80, 30, 70, 40, 60, 50};
    QTest::newRow("random") << random;
}

void AveragesTest::unweightedQuantile() {
    QFETCH(Values, values);
    const Values ones(values.size(), 1.0);
    // The ends 0 and 1 lie outside the outermost positions and must stay at the smallest and
    // largest value. In the ten-value row 0.05 falls on the first position, (0 + 0.5) / 10.
    for (double p : {0.0, 0.05, 1.0 - 0.841, 0.25, 0.5, 0.75, 0.999, 1.0}) {
        const double plain = Averages::quantile(values, {}, p),
                     sorted = Averages::quantile(values, ones, p);
        // The comparison is exact on purpose, with no tolerance. It also fails if either side is
        // NaN, so each row must yield a real quantile.
        QVERIFY2(
            plain == sorted,
            qPrintable(
                QString("p %1: %2, not %3").arg(p).arg(plain, 0, 'g', 17).arg(sorted, 0, 'g', 17)));
    }
    QCOMPARE(Averages::dykstraParsons(values, {}), Averages::dykstraParsons(values, ones));
}

void AveragesTest::methodNames() {
    QVERIFY(!AveragingMethod::fromName("Mean").has_value());
    // The accepted name is spelled exactly like the enumerator, so a change to this spelling would
    // stop the lookup from finding it.
    const auto dp = AveragingMethod::fromName("DykstraParsonCoeff");
    QVERIFY(dp && dp->kind() == AveragingMethod::Kind::DykstraParsonCoeff);
    QCOMPARE(AveragingMethod::name(AveragingMethod::Kind::MostProbable),
             std::string_view("MostProbable"));
    // The sign rules follow the power: 1 takes negative values, 0.5 takes zero, 0 refuses
    // negatives and -1 refuses zero. The compute rows rely on the same rules.
    QVERIFY(AveragingMethod(AveragingMethod::Kind::Power, 1.0).acceptsNegativeValue());
    QVERIFY(!AveragingMethod(AveragingMethod::Kind::Power, -1.0).acceptsZeroValue());
    QVERIFY(!AveragingMethod(AveragingMethod::Kind::Power, 0.0).acceptsNegativeValue());
    QVERIFY(AveragingMethod(AveragingMethod::Kind::Power, 0.5).acceptsZeroValue());
    QVERIFY(AveragingMethod(AveragingMethod::Kind::Median).acceptsNegativeValue());
}

// Power means whose powers leave the double range, or whose exponent is so small that
// 1 + p ln v rounds to 1: the expected values come from closed forms.
void AveragesTest::powerRange_data() {
    QTest::addColumn<double>("power");
    QTest::addColumn<Values>("values");
    QTest::addColumn<Values>("weights");
    QTest::addColumn<Averages::Status>("status");
    QTest::addColumn<double>("expected");
    using S = Averages::Status;
    // With one zero and one 100 the mean is (100^150 / 2)^(1/150), which is 100 divided by this
    // root.
    const double twoTo150 = std::pow(2.0, 1.0 / 150);
    QTest::newRow("150 on equal values near 100")
        << 150.0 << Values{100, 100, 100} << Values{} << S::Ok << 100.0;
    // 200^150 is about 1e345 and overflows a double. Taking 200 out of the sum leaves 200 * ((1 +
    // 2^-150) / 2)^(1/150), about 199.08, which the logarithms evaluate without large numbers.
    QTest::newRow("150 on 100 and 200")
        << 150.0 << Values{100, 200} << Values{} << S::Ok
        << 200.0 * std::exp((std::log1p(std::pow(2.0, -150)) - std::log(2.0)) / 150);
    // The same set in the other order, as the result must not depend on whether the largest value
    // comes first or last.
    QTest::newRow("150 first value largest")
        << 150.0 << Values{200, 100} << Values{} << S::Ok
        << 200.0 * std::exp((std::log1p(std::pow(2.0, -150)) - std::log(2.0)) / 150);
    QTest::newRow("150 with a zero")
        << 150.0 << Values{0, 100} << Values{} << S::Ok << 100.0 / twoTo150;
    QTest::newRow("150 zero last")
        << 150.0 << Values{100, 0} << Values{} << S::Ok << 100.0 / twoTo150;
    QTest::newRow("-150 on small values")
        << -150.0 << Values{0.02, 0.01} << Values{} << S::Ok
        << 0.01 * std::exp((std::log(2.0) - std::log1p(std::pow(2.0, -150))) / 150);
    // The squares are near 1e401 and overflow, but the mean is sqrt((9 + 16) / 2) * 1e200.
    QTest::newRow("square of huge values")
        << 2.0 << Values{3e200, 4e200} << Values{} << S::Ok << std::sqrt(12.5) * 1e200;
    QTest::newRow("huge weights") << 3.0 << Values{1, 2} << Values{1e300, 1e300} << S::Ok
                                  << std::cbrt(4.5);
    // Each value has a finite reciprocal; it is the weight that pushes 1e10 / 1e-300 out of range.
    // The equal weights cancel, leaving 2 / (1 + 1/2) = 4/3 times 1e-300.
    QTest::newRow("harmonic of tiny values")
        << -1.0 << Values{1e-300, 2e-300} << Values{1e10, 1e10} << S::Ok << 4.0 / 3.0 * 1e-300;
    // Raising to 1/p = 1e5 magnifies a rounding error by the same factor, so about 1e-16 would
    // grow to 1e-11 and exceed the tolerance. The expected value is therefore worked out in long
    // double.
    QTest::newRow("1e-5 near the geometric mean")
        << 1e-5 << Values{1, 4} << Values{} << S::Ok
        << double(std::pow(0.5L * (1 + std::pow(4.0L, 1e-5L)), 1e5L));
    QTest::newRow("1e-200 is the geometric mean")
        << 1e-200 << Values{1, 4} << Values{} << S::Ok << 2.0;
    QTest::newRow("-1e-200 is the geometric mean")
        << -1e-200 << Values{4, 1, 2} << Values{1, 1, 2} << S::Ok << 2.0;
    // A zero halves the sum of powers, and 0.5^(1e200) underflows, so the mean is 0 and not the
    // geometric mean of what is left.
    QTest::newRow("1e-200 with a zero") << 1e-200 << Values{0, 4} << Values{} << S::Ok << 0.0;
    QTest::newRow("1e300 is the largest") << 1e300 << Values{3, 5, 4} << Values{} << S::Ok << 5.0;
    QTest::newRow("1e-300 refused") << 1e-300 << Values{1, 4} << Values{} << S::InvalidValue << NaN;
    QTest::newRow("infinite power refused") << std::numeric_limits<double>::infinity()
                                            << Values{1, 4} << Values{} << S::InvalidValue << NaN;
}

void AveragesTest::powerRange() {
    QFETCH(double, power);
    QFETCH(Values, values);
    QFETCH(Values, weights);
    QFETCH(Averages::Status, status);
    QFETCH(double, expected);
    const Averages::Result r =
        Averages::compute(AveragingMethod(AveragingMethod::Kind::Power, power), values, weights);
    QCOMPARE(r.status, status);
    if (status != Averages::Status::Ok) {
        // The refusal text and compute must agree: a power that compute rejects has a reason, and
        // an accepted one has an empty text.
        QVERIFY(!AveragingMethod::powerRefusal(power).empty());
        return;
    }
    QVERIFY(AveragingMethod::powerRefusal(power).empty());
    // The expected values run from 1e-300 to 1e200, so the error is relative. An expected 0 cannot
    // be divided by and is checked absolutely.
    const double error = expected == 0 ? std::fabs(r.value) : std::fabs(r.value / expected - 1);
    QVERIFY2(error < 1e-12, qPrintable(QString::number(r.value, 'g', 17)));
}

// Within the range the sum is the plain loop's, to the bit.
void AveragesTest::powerKeepsPlainBits() {
    Values v, w;
    unsigned x = 3;
    for (int i = 0; i < 1000; ++i) {
        // Values lie between 1 and about 1032, so even the power 3.5 keeps the sums far inside the
        // double range. The weight below reuses the x updated here, so the order of the two lines
        // fixes the data.
        v.push_back(1 + (x = x * 1103515245u + 12345u) % 100000 / 97.0);
        w.push_back(0.5 + x % 1000 / 300.0);
    }
    for (double p : {0.3, 2.0, -1.0, -0.5, 3.5}) {
        double sum = 0, sumW = 0;
        for (size_t i = 0; i < v.size(); ++i) {
            // The harmonic case divides directly, because w * pow(v, -1) rounds twice and could
            // differ in the last bit from w / v.
            sum += p == -1 ? w[i] / v[i] : w[i] * std::pow(v[i], p);
            sumW += w[i];
        }
        const double plain = p == -1 ? sumW / sum : std::pow(sum / sumW, 1 / p);
        const double got =
            Averages::compute(AveragingMethod(AveragingMethod::Kind::Power, p), v, w).value;
        QVERIFY2(
            got == plain,
            qPrintable(
                QString("p %1: %2, not %3").arg(p).arg(got, 0, 'g', 17).arg(plain, 0, 'g', 17)));
    }
}

void AveragesTest::mergedEqualsWhole_data() {
    QTest::addColumn<double>("power");
    QTest::addColumn<double>("scale");  // of the values
    QTest::newRow("0.3") << 0.3 << 1.0;
    QTest::newRow("harmonic") << -1.0 << 1.0;
    // Values run from 100 to 200, so some of their 150th powers fit in a double and others
    // overflow. Parts of the set can then keep their sums in different states when they are
    // merged.
    QTest::newRow("150 near 100") << 150.0 << 100.0;
    QTest::newRow("-150 near 0.01") << -150.0 << 0.01;
    QTest::newRow("1e-5") << 1e-5 << 1.0;
    QTest::newRow("-1e-100") << -1e-100 << 1.0;
}

// Running averages of the parts of a set merge into the average of the whole, in any state of
// their sums (plain or scaled).
void AveragesTest::mergedEqualsWhole() {
    QFETCH(double, power);
    QFETCH(double, scale);
    const AveragingMethod method(AveragingMethod::Kind::Power, power);
    Values v, w;
    unsigned x = 5;
    for (int i = 0; i < 300; ++i) {
        v.push_back(scale * (1 + (x = x * 1103515245u + 12345u) % 1000 / 999.0));
        w.push_back(1 + x % 7);
    }
    const double whole = Averages::compute(method, v, w).value;
    QVERIFY(std::isfinite(whole));
    // Cut 0 leaves one side empty, 1 and 299 leave a single value on one side, and 150 splits the
    // set in half.
    for (size_t cut : {size_t(0), size_t(1), size_t(150), size_t(299)}) {
        StreamingAverage a(method), b(method);
        // The conditional yields the object itself and not a copy, so add changes a or b directly.
        for (size_t i = 0; i < v.size(); ++i) (i < cut ? a : b).add(v[i], w[i]);
        // Merging works on copies so that a and b stay as they were, and both directions start
        // from the same parts.
        StreamingAverage ab = a, ba = b;
        ab.merge(b);
        ba.merge(a);
        for (const StreamingAverage& m : {ab, ba}) {
            QCOMPARE(m.count(), v.size());
            QVERIFY2(std::fabs(m.result() / whole - 1) < 1e-12,
                     qPrintable(QString("cut %1: %2, not %3")
                                    .arg(cut)
                                    .arg(m.result(), 0, 'g', 17)
                                    .arg(whole, 0, 'g', 17)));
        }
    }
}

// A plain function in place of main lets one program run several test classes. The result of qExec
// is 0 when all tests pass.
int runAveragesTest(int argc, char** argv) {
    AveragesTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "AveragesTest.moc"
