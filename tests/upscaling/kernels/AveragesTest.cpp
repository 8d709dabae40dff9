#include <QTest>
#include <cmath>
#include <limits>
#include <vector>

#include "Averages.h"
#include "KernelTests.h"

using namespace Durvex;
using Values = std::vector<double>;
Q_DECLARE_METATYPE(Values)
Q_DECLARE_METATYPE(Averages::Status)

namespace {
const double NaN = std::numeric_limits<double>::quiet_NaN();
}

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
};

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
    QTest::newRow("harmonic") << "Power" << -1.0 << Values{1, 4} << Values{} << S::Ok << 1.6;
    QTest::newRow("geometric") << "Power" << 0.0 << Values{1, 4} << Values{} << S::Ok << 2.0;
    QTest::newRow("geometric weighted")
        << "Power" << 0.0 << Values{1, 4} << Values{1, 3} << S::Ok << std::pow(4.0, 0.75);
    QTest::newRow("power 0.5") << "Power" << 0.5 << Values{1, 4} << Values{} << S::Ok << 2.25;
    QTest::newRow("power 0.5 zero") << "Power" << 0.5 << Values{0, 4} << Values{} << S::Ok << 1.0;
    QTest::newRow("harmonic zero refused")
        << "Power" << -1.0 << Values{0, 4} << Values{} << S::InvalidValue << NaN;
    QTest::newRow("geometric negative refused")
        << "Power" << 0.0 << Values{-1, 4} << Values{} << S::InvalidValue << NaN;
    QTest::newRow("power 0.5 negative refused")
        << "Power" << 0.5 << Values{-1, 4} << Values{} << S::InvalidValue << NaN;
    QTest::newRow("no data skipped")
        << "Power" << 1.0 << Values{NaN, 2, 4} << Values{} << S::Ok << 3.0;
    QTest::newRow("bad weights skip cells") << "Power" << 1.0 << Values{1, 100, 200, 300, 3}
                                            << Values{1, 0, -1, NaN, 1} << S::Ok << 2.0;
    QTest::newRow("skipped refused value is harmless")
        << "Power" << -1.0 << Values{0, 2} << Values{0, 1} << S::Ok << 2.0;
    QTest::newRow("weights size mismatch")
        << "Power" << 1.0 << Values{1, 2} << Values{1} << S::InvalidValue << NaN;
    QTest::newRow("empty") << "Power" << 1.0 << Values{} << Values{} << S::NoValue << NaN;
    QTest::newRow("all no data") << "Max" << 1.0 << Values{NaN, NaN} << Values{} << S::NoValue
                                 << NaN;
    QTest::newRow("min ignores weights")
        << "Min" << 1.0 << Values{5, 2, 7} << Values{9, 1, 1} << S::Ok << 2.0;
    QTest::newRow("max") << "Max" << 1.0 << Values{5, -2, 7} << Values{} << S::Ok << 7.0;
    QTest::newRow("sum") << "Sum" << 1.0 << Values{1, 2, 3} << Values{} << S::Ok << 6.0;
    QTest::newRow("sum weighted") << "Sum" << 1.0 << Values{1, 2, 3} << Values{2, 1, 1} << S::Ok
                                  << 7.0;
    QTest::newRow("number") << "Number" << 1.0 << Values{1, NaN, 3} << Values{} << S::Ok << 2.0;
    QTest::newRow("median odd") << "Median" << 1.0 << Values{3, 1, 2} << Values{} << S::Ok << 2.0;
    QTest::newRow("median even") << "Median" << 1.0 << Values{4, 1, 3, 2} << Values{} << S::Ok
                                 << 2.5;
    // Positions 1.5/4 and 3.5/4: 0.5 lies a quarter of the way from 1 to 2.
    QTest::newRow("median weighted")
        << "Median" << 1.0 << Values{2, 1} << Values{1, 3} << S::Ok << 1.25;
    QTest::newRow("median equal weights")
        << "Median" << 1.0 << Values{4, 1, 3, 2} << Values{2, 2, 2, 2} << S::Ok << 2.5;
    QTest::newRow("most probable tie to smallest")
        << "MostProbable" << 1.0 << Values{2, 3, 2, 1, 1} << Values{} << S::Ok << 1.0;
    QTest::newRow("most probable count")
        << "MostProbable" << 1.0 << Values{1, 2, 2} << Values{} << S::Ok << 2.0;
    QTest::newRow("most probable weighted")
        << "MostProbable" << 1.0 << Values{1, 2, 2} << Values{3, 1, 1} << S::Ok << 1.0;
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
    QTest::newRow("equal weights") << tens << Values(10, 2.5) << (55.0 - 20.9) / 55.0;
    // W = 8, positions 1/16, 3/16, 5/16, 11/16: k50 = 3.5, k84.1 = 1 + (0.159 - 0.0625) / 0.125.
    QTest::newRow("weighted") << Values{1, 2, 3, 4} << Values{1, 1, 1, 5}
                              << (3.5 - (1.0 + (0.159 - 0.0625) / 0.125)) / 3.5;
    // Log-normal with sigma = ln 2: quantiles at the positions hit exactly 0.5 and 0.159 when the
    // sample is placed on them; V = 1 - exp(-sigma) = 0.5.
    QTest::newRow("log-normal one sigma")
        << Values{1.0, 2.0, 2.0, 4.0} << Values{0.318, 0.182, 0.182, 0.318} << 0.5;
    QTest::newRow("homogeneous") << Values{5, 5, 5} << Values{} << 0.0;
    QTest::newRow("single value") << Values{5} << Values{} << 0.0;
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
    unsigned x = 7;
    for (int i = 0; i < 101; ++i) random.push_back((x = x * 1103515245u + 12345u) % 1000 / 7.0);
    QTest::newRow("one") << Values{3};
    QTest::newRow("two") << Values{4, -1};
    QTest::newRow("ties") << Values{2, 2, 1, 2, 3, 3, 1};
    QTest::newRow("no data") << Values{NaN, 5, NaN, 1, 3};
    QTest::newRow("even") << Values{100, 10, 90, 20, 80, 30, 70, 40, 60, 50};
    QTest::newRow("random") << random;
}

void AveragesTest::unweightedQuantile() {
    QFETCH(Values, values);
    const Values ones(values.size(), 1.0);
    for (double p : {0.0, 0.05, 1.0 - 0.841, 0.25, 0.5, 0.75, 0.999, 1.0}) {
        const double plain = Averages::quantile(values, {}, p),
                     sorted = Averages::quantile(values, ones, p);
        QVERIFY2(
            plain == sorted,
            qPrintable(
                QString("p %1: %2, not %3").arg(p).arg(plain, 0, 'g', 17).arg(sorted, 0, 'g', 17)));
    }
    QCOMPARE(Averages::dykstraParsons(values, {}), Averages::dykstraParsons(values, ones));
}

void AveragesTest::methodNames() {
    QVERIFY(!AveragingMethod::fromName("Mean").has_value());
    const auto dp = AveragingMethod::fromName("DykstraParsonCoeff");
    QVERIFY(dp && dp->kind() == AveragingMethod::Kind::DykstraParsonCoeff);
    QCOMPARE(AveragingMethod::name(AveragingMethod::Kind::MostProbable),
             std::string_view("MostProbable"));
    QVERIFY(AveragingMethod(AveragingMethod::Kind::Power, 1.0).acceptsNegativeValue());
    QVERIFY(!AveragingMethod(AveragingMethod::Kind::Power, -1.0).acceptsZeroValue());
    QVERIFY(!AveragingMethod(AveragingMethod::Kind::Power, 0.0).acceptsNegativeValue());
    QVERIFY(AveragingMethod(AveragingMethod::Kind::Power, 0.5).acceptsZeroValue());
    QVERIFY(AveragingMethod(AveragingMethod::Kind::Median).acceptsNegativeValue());
}

int runAveragesTest(int argc, char** argv) {
    AveragesTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "AveragesTest.moc"
