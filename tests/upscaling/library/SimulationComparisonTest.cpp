/*
 * Tests the comparison of a fine and a coarse simulation run. The table-driven slots check the
 * parts on small hand-worked series: totals, means, RMS error, the day the water cut reaches 5 %
 * and the grade of an error. The last two slots pass two made-up summaries through compare() and
 * look at the rows, the curves and the error text it fills in. Expected numbers are written as
 * sums or fractions, so they can be followed by hand and compared to rounding error.
 */
#include <QTest>
#include <cmath>

#include "LibraryTests.h"
#include "SimulationComparison.h"

using namespace Durvex;
using Doubles = std::vector<double>;

namespace {

// Two NaNs count as equal, because NaN is the expected result where a measure is undefined. The
// tolerance is about 1e-12 absolute for a small b and relative for a large one, so b should be the
// expected value.
bool same(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || std::fabs(a - b) <= 1e-12 * (1 + std::fabs(b));
}

// A run of field rates and pressure at `time`, with a well P's bottom-hole pressure.
Orvane::SummaryData run(const Doubles& time, const Doubles& oil, const Doubles& water,
                        const Doubles& gas, const Doubles& pressure,
                        const std::vector<std::string>& wells = {"P"}) {
    Orvane::SummaryData s;
    // Keys, units and values are parallel lists: one position in all three describes one vector,
    // so they must grow together.
    auto add = [&](const std::string& key, const std::string& unit, const Doubles& v) {
        s.keys.push_back(key);
        s.units.push_back(unit);
        s.values.push_back(v);
    };
    add("TIME", "DAYS", time);
    add("FOPR", "STB/DAY", oil);
    add("FWPR", "STB/DAY", water);
    add("FGPR", "MSCF/DAY", gas);
    add("FPR", "PSIA", pressure);
    // Each well gets the field pressure as its bottom-hole pressure, so wells differ between runs
    // only by being present or not.
    for (const std::string& w : wells) add("WBHP:" + w, "PSIA", pressure);
    return s;
}

// Returns the first row with this name, or null if there is none; the tests use null to show that
// a row was left out. The pointer leads into r.rows and lasts only as long as that list is left
// unchanged.
const SimulationQcReport::Row* row(const SimulationQcReport& r, const std::string& measure) {
    for (const SimulationQcReport::Row& x : r.rows)
        if (x.measure == measure) return &x;
    return nullptr;
}

}  // namespace

// QtTest calls each _data slot before the slot it is named after, then runs that slot once per
// row. QFETCH looks a column up by its name, while the values of a row must follow the order of
// the addColumn calls.
class SimulationComparisonTest : public QObject {
    Q_OBJECT
  private slots:
    // Values hold over the step ending at their time, from day 0.
    void step_measures_data() {
        QTest::addColumn<Doubles>("fine_time");
        QTest::addColumn<Doubles>("fine");
        QTest::addColumn<Doubles>("coarse_time");
        QTest::addColumn<Doubles>("coarse");
        QTest::addColumn<double>("end");
        QTest::addColumn<double>("fine_total");
        QTest::addColumn<double>("rms");
        QTest::addColumn<double>("fine_mean");
        // The first step lasts 1 day and the second 2 days: 2 * 1 + 4 * 2 = 10, and 10 / 3 days is
        // the mean.
        QTest::newRow("same") << Doubles{1, 3} << Doubles{2, 4} << Doubles{1, 3} << Doubles{2, 4}
                              << 3.0 << 10.0 << 0.0 << 10.0 / 3;
        // The coarse run holds 2 over one two-day step where the fine run holds 1 over two steps.
        // The difference is 1 throughout and the fine RMS is 1, so the relative error is 1.
        QTest::newRow("twice, on other steps") << Doubles{1, 2} << Doubles{1, 1} << Doubles{2}
                                               << Doubles{2} << 2.0 << 2.0 << 1.0 << 1.0;
        // (2, 4]: 1 against 3; fine RMS^2 * 4 = 9 * 2 + 1 * 2.
        QTest::newRow("late difference")
            << Doubles{2, 4} << Doubles{3, 1} << Doubles{1, 4} << Doubles{3, 3} << 4.0 << 8.0
            << std::sqrt(8.0 / 20) << 2.0;
        // Up to day 20 only: half of the second step.
        QTest::newRow("cut inside a step") << Doubles{10, 30} << Doubles{5, 2} << Doubles{10, 30}
                                           << Doubles{5, 2} << 20.0 << 70.0 << 0.0 << 3.5;
        // The RMS error is relative to the fine RMS. With a fine RMS of 0 there is nothing to
        // scale by, so NaN is expected, while the total and the mean are still 0.
        QTest::newRow("fine all zero, coarse not")
            << Doubles{1} << Doubles{0} << Doubles{1} << Doubles{1} << 1.0 << 0.0 << double(NAN)
            << 0.0;
    }
    void step_measures() {
        QFETCH(Doubles, fine_time);
        QFETCH(Doubles, fine);
        QFETCH(Doubles, coarse_time);
        QFETCH(Doubles, coarse);
        QFETCH(double, end);
        QFETCH(double, fine_total);
        QFETCH(double, rms);
        QFETCH(double, fine_mean);
        // For "cut inside a step" the total is 5 * 10 + 2 * 10 = 70, and the mean is 70 / 20 =
        // 3.5: it is taken over the days up to `end`, not over the whole series.
        QVERIFY(same(SimulationComparison::total(fine_time, fine, end), fine_total));
        QVERIFY(same(SimulationComparison::mean(fine_time, fine, end), fine_mean));
        const double got =
            SimulationComparison::rms_error(fine_time, fine, coarse_time, coarse, end);
        QVERIFY2(same(got, rms), qPrintable(QString::number(got)));
    }

    void breakthrough_day_data() {
        QTest::addColumn<Doubles>("cut");
        QTest::addColumn<double>("day");
        // Linear between the steps around the crossing: 20 + (0.05 - 0.02) / (0.08 - 0.02) * 10 =
        // 25.
        QTest::newRow("between steps") << Doubles{0, 0.02, 0.08} << 25.0;
        // Reaching 0.05 exactly counts as breakthrough.
        QTest::newRow("on a step") << Doubles{0, 0.05, 0.08} << 20.0;
        // Already above 5 % at the first step, with no earlier point to interpolate from, so the
        // day of that step is expected.
        QTest::newRow("from the start") << Doubles{0.1, 0.2, 0.3} << 10.0;
        // A cut that stays below 5 % has no breakthrough day, which is NaN and not the last day.
        QTest::newRow("never") << Doubles{0, 0.01, 0.049} << double(NAN);
    }
    void breakthrough_day() {
        QFETCH(Doubles, cut);
        QFETCH(double, day);
        const double got = SimulationComparison::breakthrough_day({10, 20, 30}, cut);
        QVERIFY2(same(got, day), qPrintable(QString::number(got)));
    }

    void grades_data() {
        QTest::addColumn<double>("error");
        // Grades travel as int, so the enum needs no registration as a Qt metatype.
        QTest::addColumn<int>("grade");
        using G = SimulationQcReport::Grade;
        // The limits belong to the better grade: exactly 5 % is still Good and exactly 20 % still
        // Fair. The sign of the error plays no part.
        QTest::newRow("5 %") << 0.05 << int(G::Good);
        QTest::newRow("-5 %") << -0.05 << int(G::Good);
        QTest::newRow("just over 5 %") << 0.0501 << int(G::Fair);
        QTest::newRow("-20 %") << -0.2 << int(G::Fair);
        QTest::newRow("21 %") << 0.21 << int(G::Poor);
        // An undefined error has a grade of its own, so it is not mistaken for a poor match.
        QTest::newRow("unknown") << double(NAN) << int(G::None);
    }
    void grades() {
        QFETCH(double, error);
        QFETCH(int, grade);
        QCOMPARE(int(SimulationQcReport::grade(error)), grade);
    }

    // Water cut and gas-oil ratio come from the rates; totals from the rates up to the earlier
    // end; a well the coarse run lacks is listed.
    void runs_compared() {
        const Orvane::SummaryData fine = run({10, 20, 30}, {100, 100, 50}, {0, 2, 50}, {80, 80, 40},
                                             {3000, 2900, 2800}, {"P", "Q"});
        // This run ends at day 40 and the fine one at day 30, so the measures must stop at day 30.
        // It has no well Q.
        const Orvane::SummaryData coarse =
            run({10, 30, 40}, {110, 50, 50}, {0, 50, 50}, {88, 50, 50}, {3000, 2800, 2800});
        SimulationQcReport report;
        std::string error;
        QVERIFY2(SimulationComparison::compare(fine, coarse, report, error), error.c_str());
        QCOMPARE(report.fine_end, 30.0);
        QCOMPARE(report.coarse_end, 40.0);
        QCOMPARE(report.wells_missing, std::vector<std::string>{"Q"});
        // Oil up to day 30: fine 1000 + 1000 + 500, coarse 1100 + 20 * 50.
        const SimulationQcReport::Row* oil = row(report, "oil produced");
        QVERIFY(oil);
        QCOMPARE(oil->unit, std::string("STB"));
        // Errors are coarse / fine - 1, here 2100 / 2500 - 1 = -0.16: negative when the coarse run
        // produces less.
        QVERIFY(same(oil->error, 2100.0 / 2500 - 1));
        // Water cut: fine 0, 2/102, 0.5 -> 5 % crossed at 20 + (0.05 - 2/102) / (0.5 - 2/102)
        // * 10; coarse 0, 0.5 -> at 10 + 0.1 * 20.
        const SimulationQcReport::Row* cut = row(report, "5 % water cut");
        QVERIFY(cut);
        const double fine_day = 20 + (0.05 - 2.0 / 102) / (0.5 - 2.0 / 102) * 10;
        QVERIFY(same(cut->fine, fine_day));
        QVERIFY(same(cut->coarse, 12.0));
        QVERIFY(same(cut->error, 12.0 / fine_day - 1));
        // Gas-oil ratio 0.8 in the fine run throughout; coarse 0.8 then 1.
        const SimulationQcReport::Row* gor = row(report, "gas-oil ratio");
        QVERIFY(gor);
        QCOMPARE(gor->unit, std::string("MSCF/STB"));
        // The ratios differ by 0.2 over the 20 days after day 10, which gives 20 * 0.04; the fine
        // square sum is 30 * 0.64. The error is about 0.204.
        QVERIFY(same(gor->error, std::sqrt(20 * 0.04 / (30 * 0.64))));
        QVERIFY(row(report, "BHP P"));
        QVERIFY(!row(report, "BHP Q"));
        // The curves behind the rows: each run on its own steps, one curve per compared series.
        QCOMPARE(report.fine_time, (Doubles{10, 20, 30}));
        // Curves keep the full length of their run: day 40 is still here although the measures
        // stop at day 30.
        QCOMPARE(report.coarse_time, (Doubles{10, 30, 40}));
        QStringList measures;
        for (const SimulationQcReport::Curve& c : report.curves) measures << c.measure.c_str();
        QCOMPARE(measures, (QStringList{"oil rate", "water rate", "gas rate", "water cut",
                                        "gas-oil ratio", "field pressure", "BHP P"}));
        // The list compared above fixes the order of the curves, so index 3 is the water cut and
        // index 1 the water rate.
        const SimulationQcReport::Curve& water_cut = report.curves[3];
        // Water over water plus oil: 2 / (100 + 2) on day 20 and 50 / (50 + 50) on day 30.
        QCOMPARE(water_cut.fine, (Doubles{0, 2.0 / 102, 0.5}));
        QCOMPARE(water_cut.coarse, (Doubles{0, 0.5, 0.5}));
        QCOMPARE(report.curves[1].unit, std::string("STB/DAY"));
    }

    void missing_vectors_refused() {
        Orvane::SummaryData fine = run({10}, {1}, {0}, {1}, {3000});
        const Orvane::SummaryData coarse = fine;
        // Only the key changes; unit and values stay in place. The coarse copy was made before
        // this, so it still has FPR and the message must name the fine run.
        fine.keys[size_t(fine.index("FPR"))] = "FPRH";
        SimulationQcReport report;
        std::string error;
        QVERIFY(!SimulationComparison::compare(fine, coarse, report, error));
        QCOMPARE(error, std::string("the fine run has no values of FPR"));
    }
};

int runSimulationComparisonTest(int argc, char** argv) {
    SimulationComparisonTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "SimulationComparisonTest.moc"
