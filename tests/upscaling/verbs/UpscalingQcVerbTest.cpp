/*
 * Runs the upscaling_qc command on small synthetic grids and compares the record it leaves with
 * hand-computed figures. A test builds a fine and a coarse grid, fills their properties, runs a
 * command text through the command executer, then fetches the report from the activity stored on
 * the coarse grid and reads the host's message log. Several tests pass the fine grid as its own
 * coarse grid, which makes the expected answer equality. Tests share no grids: the host is reset
 * before each one, so the names "fine" and "coarse" are reused throughout. Slots ending in _data
 * supply the rows that the slot of the same name fetches by column name.
 */
#include <QTest>
#include <cmath>
#include <memory>

#include "CommandLib.h"
#include "DarezerLib.h"
#include "Durvex_upscaling_init.h"
#include "GridCoarseningData.h"
#include "HostFixture.h"
#include "SGrid.h"
#include "SGridUpgriddingActivityData.h"
#include "TestGrids.h"
#include "UpscalingQc.h"
#include "UpscalingQcActivityData.h"
#include "UpscalingQcText.h"
#include "VerbTests.h"

using namespace Durvex;

namespace {

using Doubles = std::vector<double>;

void record_upgridding(Orvane::SGrid* fine, Orvane::SGrid* coarse, int step_k) {
    auto* data = new Orvane::GridCoarseningData;
    data->add_modification(0, 1, fine->cells(0), fine->cells(0) / coarse->cells(0));
    data->add_modification(1, 1, fine->cells(1), fine->cells(1) / coarse->cells(1));
    data->add_modification(2, 1, fine->cells(2), step_k);
    // A failed QVERIFY returns from this helper only: the test is marked as failed, but its body
    // runs on.
    QVERIFY(Orvane::SGridUpgriddingActivityData::create_upgridding_activity(fine, coarse, data));
}

// Returns false when the command is refused; the reason is then found in the message log, which is
// why the callers print the dump on failure.
bool run(const std::string& text) {
    return Orvane::CommandExecuterAction::execute(text);
}

// The properties text also carries the options. Data rows that add options start them with a
// space, as in " mapper geometric", because they are appended directly to the property names.
std::string qc_command(const std::string& fine, const std::string& coarse,
                       const std::string& properties) {
    return "orvane on SGrid " + fine + " upscaling_qc coarse " + coarse + " " + properties;
}

// Builds the form with one permeability name per axis. The fine side repeats one isotropic
// property and the coarse side takes three: tensor("k", "K") compares k with KI, KJ and KK.
std::string tensor(const std::string& fine, const std::string& coarse_prefix) {
    return "fine_Perm_I " + fine + " fine_Perm_J " + fine + " fine_Perm_K " + fine +
           " coarse_Perm_I " + coarse_prefix + "I coarse_Perm_J " + coarse_prefix +
           "J coarse_Perm_K " + coarse_prefix + "K";
}

// The record hangs on the coarse grid under a name made of the fine grid and the fine property, as
// in "qc_fine_k"; for the form with three names that is the property along I. Returns null if
// there is no such record or it has another type. The report belongs to the record, so the pointer
// must not be kept across another check of the same pair, which replaces the record.
const UpscalingQcReport* report_on(const Orvane::SGrid* coarse, const std::string& fine,
                                   const std::string& property) {
    auto* record = dynamic_cast<const UpscalingQcActivityData*>(
        coarse->find_activity(UpscalingQcActivityData::record_name(fine, property)));
    return record ? &record->report() : nullptr;
}

// The second argument is the reference. The tolerance is relative above 1 and absolute below: with
// the default, 4.8 allows 4.8e-6 and 0.25 allows 1e-6. A NaN on either side compares as not close,
// so it fails the test.
bool close(double a, double b, double tol = 1e-6) {
    return std::fabs(a - b) <= tol * std::max(1.0, std::fabs(b));
}

// Twelve digits, so that a miss just beyond a tolerance of 1e-6 still shows in the failure
// message.
QString text(double a, double b) {
    return QString("%1 instead of %2").arg(a, 0, 'g', 12).arg(b, 0, 'g', 12);
}

// Fine layers of 1.5, 2, 2.5 and 4 m holding permeability 1, 3, 5, 7; the coarse grid groups
// them two by two into layers of 3.5 and 6.5 m.
const Doubles kFineDepths{1000, 1001.5, 1003.5, 1006, 1010};
// Each coarse depth is also a fine depth, so no fine layer is cut by a coarse boundary and both
// mappers would group the layers alike.
const Doubles kCoarseDepths{1000, 1003.5, 1010};

}  // namespace

// Needed for Doubles to serve as a test data column and be fetched again. The macro specialises a
// Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Doubles)

class UpscalingQcVerbTest : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test calls this before every test function and again before every data row, and cleanup
    // after each, even a failed one. Each row thus starts on a new host with the module freshly
    // initialised.
    void init() {
        Test::reset_host();
        Durvex_upscaling_init::initialize();
    }
    void cleanup() { Durvex_upscaling_init::terminate(); }

    // Along the layers the whole model flows with the thickness-weighted arithmetic mean, across
    // them with the harmonic one, on both grids: the coarse layers hold the arithmetic and
    // harmonic means of their own fine layers, so fine and coarse agree. The distributions are
    // volume-weighted, and the profile compares each coarse layer with its two fine layers.
    void layeredMedium() {
        Orvane::SGrid* fine = Test::make_layered_grid("fine", 4, 4, 10, kFineDepths);
        Test::set_layer_values(fine, "k", "permeability", {1, 3, 5, 7});
        Orvane::SGrid* coarse = Test::make_layered_grid("coarse", 2, 2, 20, kCoarseDepths);
        // Top layer: 7.5 / 3.5 = 2.143, bottom layer: 40.5 / 6.5 = 6.231.
        const double along[2] = {(1.5 * 1 + 2 * 3) / 3.5, (2.5 * 5 + 4 * 7) / 6.5};
        // Top layer: 3.5 / 2.167 = 1.615, bottom layer: 6.5 / 1.071 = 6.067. Thickness over
        // permeability adds up across layers, so averaging these two again harmonically gives the
        // mean of all four fine layers.
        const double across[2] = {3.5 / (1.5 + 2 / 3.0), 6.5 / (2.5 / 5 + 4 / 7.0)};
        Test::set_layer_values(coarse, "KI", "permeability", {along[0], along[1]});
        Test::set_layer_values(coarse, "KJ", "permeability", {along[0], along[1]});
        Test::set_layer_values(coarse, "KK", "permeability", {across[0], across[1]});
        // With this record and no mapper word in the command, the check picks the parametric
        // mapper, as asserted below.
        record_upgridding(fine, coarse, 2);
        QVERIFY2(run(qc_command("fine", "coarse", tensor("k", "K"))), Test::message_dump().c_str());
        const UpscalingQcReport* r = report_on(coarse, "fine", "k");
        QVERIFY(r);
        QCOMPARE(r->mapper, std::string("parametric"));
        // One comparison per axis, in the order I, J, K; the indices 0 and 2 used below rely on
        // it.
        QCOMPARE(r->comparisons.size(), size_t(3));
        QVERIFY(r->flow);
        // Arithmetic: (1.5 * 1 + 2 * 3 + 2.5 * 5 + 4 * 7) / 10 = 48 / 10. Harmonic: 10 / 3.238 =
        // 3.088.
        const double arithmetic = 4.8, harmonic = 10 / (1.5 + 2 / 3.0 + 2.5 / 5 + 4 / 7.0);
        const double expected[3] = {arithmetic, arithmetic, harmonic};
        for (size_t a = 0; a < 3; ++a) {
            QVERIFY2(close(r->flow->fine[a], expected[a]),
                     qPrintable(text(r->flow->fine[a], expected[a])));
            QVERIFY2(close(r->flow->coarse[a], expected[a]),
                     qPrintable(text(r->flow->coarse[a], expected[a])));
            QVERIFY(std::fabs(UpscalingQcReport::relative_difference(r->flow->fine[a],
                                                                     r->flow->coarse[a])) < 1e-6);
        }
        QVERIFY(r->flow->converged);
        // Volume-weighted: 15, 20, 25 and 40 % of the fine volume.
        const UpscalingQcReport::Comparison& i = r->comparisons[0];
        // 0.15 * 1 + 0.20 * 3 + 0.25 * 5 + 0.40 * 7 = 4.8. An unweighted mean of the cells would
        // give 4, so this tells the two apart.
        QVERIFY(close(i.fine.mean, 4.8));
        QVERIFY(close(i.coarse.mean, 4.8, 1e-5));
        // The mean square is 0.15 * 1 + 0.20 * 9 + 0.25 * 25 + 0.40 * 49 = 27.8, less 4.8 squared
        // = 23.04 leaves a variance of 4.76.
        QVERIFY(close(i.fine.std_dev, std::sqrt(4.76)));
        // The volume adds up to 0.15, 0.35, 0.60 and 1 over the values 1, 3, 5 and 7: 10 % falls
        // within the first, 50 % within the third and 90 % within the last. Percentiles are values
        // of cells, not interpolated ones.
        QCOMPARE(i.fine.p10, 1.0);
        QCOMPARE(i.fine.p50, 5.0);
        QCOMPARE(i.fine.p90, 7.0);
        QCOMPARE(i.fine.count, size_t(64));
        QCOMPARE(i.coarse.count, size_t(8));
        // The pair along K sets k against KK. Its profile therefore differs by design, 2.143
        // against 1.615 in the top layer, although the flow along K agrees: a profile averages the
        // values, it does not solve for flow.
        const UpscalingQcReport::ProfileSeries& p = r->comparisons[2].profile.front();
        QCOMPARE(p.fine.size(), size_t(2));
        for (size_t l = 0; l < 2; ++l) {
            QVERIFY(close(p.fine[l], along[l]));  // the fine mean is the arithmetic one
            QVERIFY2(close(p.coarse[l], across[l], 1e-5), qPrintable(text(p.coarse[l], across[l])));
        }
        // The whole report reached the message window.
        const std::vector<std::string> info = Test::messages_at(Orvane::MessageLevel::Info);
        // Must hold before back() is called on the list.
        QVERIFY(!info.empty());
        // The report is the last Info message. Layers are numbered from 1 in it, so "layer 2" is
        // the deeper of the two coarse layers.
        QVERIFY(info.back().find("along K") != std::string::npos);
        QVERIFY(info.back().find("layer 2") != std::string::npos);
    }

    // A checkerboard of blocks of 2 x 2 x 2 cells valued 1 and 4 flows less than its arithmetic
    // mean 2.5 and more than its harmonic mean 1.6 along every axis: a coarse grid holding either
    // has the difference of that sign on each axis. (Single cells would not do: the two-point
    // scheme sees only the harmonic mean between every pair of neighbours there.)
    void checkerboard_data() {
        QTest::addColumn<double>("coarse_value");
        QTest::addColumn<double>("sign");
        // (1 + 4) / 2 = 2.5; the coarse grid flows more than the fine one, so the difference is
        // positive.
        QTest::newRow("arithmetic overestimates") << 2.5 << 1.0;
        // 2 / (1 / 1 + 1 / 4) = 1.6; the coarse grid flows less, so the difference is negative.
        QTest::newRow("harmonic underestimates") << 1.6 << -1.0;
    }
    void checkerboard() {
        QFETCH(double, coarse_value);
        QFETCH(double, sign);
        Orvane::SGrid* fine = Test::make_grid("fine", 8, 8, 8);
        Orvane::GridProperty* k = fine->add_property("k", "permeability");
        // Integer halves give the block's index on each axis, and the parity of their sum gives
        // its value: cell (0, 0, 0) holds 1, (2, 0, 0) holds 4 and (2, 2, 0) holds 1 again.
        for (int kk = 0; kk < 8; ++kk)
            for (int j = 0; j < 8; ++j)
                for (int i = 0; i < 8; ++i)
                    k->values()[fine->cell_index(i, j, kk)] =
                        (i / 2 + j / 2 + kk / 2) % 2 ? 4.0f : 1.0f;
        Orvane::SGrid* coarse =
            Test::make_layered_grid("coarse", 4, 4, 20, {1000, 1002, 1004, 1006, 1008});
        // Zero slopes along the three axes leave the constant term, so every coarse cell holds
        // coarse_value and the coarse model must flow with exactly that permeability.
        Test::add_linear_property(coarse, "K", "permeability", 0, 0, 0, coarse_value);
        // One property on each side stands for all three axes; being a permeability, it still gets
        // the flow comparison.
        QVERIFY2(run(qc_command("fine", "coarse", "fine_property k coarse_property K")),
                 Test::message_dump().c_str());
        const UpscalingQcReport* r = report_on(coarse, "fine", "k");
        QVERIFY(r && r->flow);
        for (size_t a = 0; a < 3; ++a) {
            const double f = r->flow->fine[a];
            // Strictly between the two means. A result equal to either bound would mean that the
            // solve had reduced the checkerboard to a plain average.
            QVERIFY2(f > 1.6 && f < 2.5, qPrintable(QString::number(f)));
            QVERIFY(close(r->flow->coarse[a], coarse_value));
            // The difference is taken of coarse against fine, so the sign is positive where the
            // coarse value is too high. The margin of 1 % keeps solver error from passing for a
            // real difference.
            QVERIFY(sign * UpscalingQcReport::relative_difference(f, r->flow->coarse[a]) > 0.01);
        }
        // Distributions: half the volume at 1, half at 4.
        QCOMPARE(r->comparisons[0].fine.mean, 2.5);
        // With half of the volume on each value, 10 % still lies within the cells of 1 and 90 %
        // within those of 4.
        QCOMPARE(r->comparisons[0].fine.p10, 1.0);
        QCOMPARE(r->comparisons[0].fine.p90, 4.0);
        QCOMPARE(r->comparisons[0].fine_histogram.size(), size_t(UpscalingQc::histogram_bins));
        QVERIFY(!r->comparisons[0].histogram_log);  // 1 to 4: less than a decade, linear bins
    }

    // A coarse grid that is the fine grid itself: every difference is zero, whatever the
    // property class or the mapper.
    void coarseIsFine_data() {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("mapper");
        // Nine rows. The parametric ones run with no upgridding record, which is accepted here
        // because both names give the same grid; refusals has the case of two grids, where it is
        // an error.
        for (const char* p : {"phi", "k", "facies"})
            for (const char* m : {"", " mapper geometric", " mapper parametric"})
                QTest::newRow((std::string(p) + m).c_str()) << p << m;
    }
    void coarseIsFine() {
        QFETCH(QString, property);
        QFETCH(QString, mapper);
        Orvane::SGrid* fine = Test::make_layered_grid("fine", 3, 2, 10, kFineDepths);
        // The three slopes apply to the I, J and K indices and the last number is the constant.
        Test::add_linear_property(fine, "phi", "porosity", 0.01, 0.02, 0.03, 0.1);
        // The smallest value is 20 - 3 = 17, in the deepest layer, so every cell holds a valid
        // permeability and can flow.
        Test::add_linear_property(fine, "k", "permeability", 7, 3, -1, 20);
        // The code is i + k; on 3 x 2 x 4 cells it runs from 0 to 2 + 3 = 5.
        Test::add_linear_property(fine, "facies", "indicator", 1, 0, 1, 0);
        const std::string p = property.toStdString();
        QVERIFY2(
            run(qc_command("fine", "fine",
                           "fine_property " + p + " coarse_property " + p + mapper.toStdString())),
            Test::message_dump().c_str());
        const UpscalingQcReport* r = report_on(fine, "fine", p);
        QVERIFY(r);
        const UpscalingQcReport::Comparison& c = r->comparisons.front();
        QCOMPARE(c.fine.count, size_t(24));
        QCOMPARE(c.coarse.count, size_t(24));
        // Walks the statistics by index through the report's own text helper, so one added there
        // is compared here without a change to this test.
        for (int s = 0; s < UpscalingQcText::statistic_count; ++s)
            QCOMPARE(UpscalingQcText::statistic(c.fine, s),
                     UpscalingQcText::statistic(c.coarse, s));
        for (const UpscalingQcReport::CodeShare& code : c.codes) QCOMPARE(code.fine, code.coarse);
        QCOMPARE(c.fine_histogram, c.coarse_histogram);
        // An indicator has one profile series per code, any other property a single one.
        QCOMPARE(c.profile.size(), size_t(p == "facies" ? 6 : 1));  // codes 0 to 5
        for (const UpscalingQcReport::ProfileSeries& s : c.profile)
            for (size_t l = 0; l < s.fine.size(); ++l) QCOMPARE(s.fine[l], s.coarse[l]);
        // Flow is solved for permeability only; for the other classes the report has no flow part.
        QCOMPARE(bool(r->flow), p == "k");
        if (r->flow)
            for (size_t a = 0; a < 3; ++a) {
                // Without this, two models that do not flow at all would pass as equal.
                QVERIFY(r->flow->fine[a] > 0);
                QCOMPARE(r->flow->fine[a], r->flow->coarse[a]);
            }
    }

    // Histogram bins: of log10 values for a permeability spanning a decade or more, linear
    // otherwise; each side's bins hold all of its volume.
    void histogramBins_data() {
        QTest::addColumn<QString>("cls");
        QTest::addColumn<Doubles>("layers");
        QTest::addColumn<bool>("log");
        // From 1 to 1000 is three decades, so the bins are logarithmic.
        QTest::newRow("permeability over decades")
            << "permeability" << Doubles{1, 10, 100, 1000} << true;
        // The ratio 7 / 1 is below ten, so the bins stay linear even for a permeability.
        QTest::newRow("permeability within a decade")
            << "permeability" << Doubles{1, 3, 5, 7} << false;
        // The ratio is 30, more than a decade, but the property is no permeability, so the bins
        // are linear.
        QTest::newRow("porosity") << "porosity" << Doubles{0.01, 0.1, 0.2, 0.3} << false;
    }
    void histogramBins() {
        QFETCH(QString, cls);
        QFETCH(Doubles, layers);
        QFETCH(bool, log);
        // One value per layer of four cells, so each value holds a quarter of the 16 cells.
        Orvane::SGrid* fine = Test::make_grid("fine", 2, 2, 4);
        Test::set_layer_values(fine, "p", cls.toStdString(), layers);
        QVERIFY2(run(qc_command("fine", "fine", "fine_property p coarse_property p")),
                 Test::message_dump().c_str());
        const UpscalingQcReport::Comparison& c = report_on(fine, "fine", "p")->comparisons[0];
        QCOMPARE(c.histogram_log, log);
        // The limits are the smallest and largest value in the property's own units, in the
        // logarithmic case too: 1 and 1000, not 0 and 3. Both sides are rounded to float, because
        // a value such as 0.3 that went through single precision no longer equals the double.
        QCOMPARE(float(c.histogram_lo), float(layers.front()));
        QCOMPARE(float(c.histogram_hi), float(layers.back()));
        double total = 0;
        // Bins hold shares of the volume, not cell counts, so they add up to 1. The largest value
        // equals the upper limit and must still land in the last bin; if it fell past the end, the
        // sum would be 0.75.
        for (double share : c.fine_histogram) total += share;
        QVERIFY(std::fabs(total - 1) < 1e-12);
        // A quarter of the volume in the first bin, a quarter in the last.
        QVERIFY(close(c.fine_histogram.front(), 0.25) && close(c.fine_histogram.back(), 0.25));
    }

    // Fine layers valued 0.1 to 0.4 on a 4 x 4 x 4 box, a coarse 2 x 2 x 2 box valued 0.15 and
    // 0.35. Cells without a value and cells outside a region (fine or coarse) take no part;
    // the flow goes through the selected cells only.
    void masks_data() {
        QTest::addColumn<QString>("options");
        QTest::addColumn<int>("fine_count");
        QTest::addColumn<int>("coarse_count");
        QTest::addColumn<double>("fine_mean");
        QTest::addColumn<Doubles>("fine_profile");
        QTest::newRow("everything") << "" << 64 << 8 << 0.25 << Doubles{0.15, 0.35};
        // One row of four cells in the second layer loses its value, so 12 cells of 0.2 remain:
        // the mean is 15.2 / 60 = 0.253 and the top of the profile 4 / 28 = 0.143.
        QTest::newRow("fine no-data cells")
            << " nodata" << 60 << 8 << (16 * 0.1 + 12 * 0.2 + 32 * 0.35) / 60
            << Doubles{(16 * 0.1 + 12 * 0.2) / 28, 0.35};
        // Only the fine side shrinks, to two layers of 16 cells; the coarse side keeps its 8
        // cells. The lower coarse layer receives no fine cell, so its fine mean is NaN rather than
        // 0.
        QTest::newRow("fine region")
            << " fine_region_name top" << 32 << 8 << 0.15 << Doubles{0.15, std::nan("")};
        // A coarse region cuts both sides: the coarse cells fall to 4, and the fine cells that map
        // into the unselected coarse layer drop out with them.
        QTest::newRow("coarse region")
            << " coarse_region_name ctop" << 32 << 4 << 0.15 << Doubles{0.15, std::nan("")};
        // Names joined by a plus sign select the union of the regions. The bottom region holds the
        // last fine layer only, so the lower coarse layer averages to 0.4, not 0.35.
        QTest::newRow("two fine regions")
            << " fine_region_name top+bottom" << 48 << 8 << (16 * 0.1 + 16 * 0.2 + 16 * 0.4) / 48
            << Doubles{0.15, 0.4};
    }
    void masks() {
        QFETCH(QString, options);
        QFETCH(int, fine_count);
        QFETCH(int, coarse_count);
        QFETCH(double, fine_mean);
        QFETCH(Doubles, fine_profile);
        Orvane::SGrid* fine = Test::make_grid("fine", 4, 4, 4);
        Test::set_layer_values(fine, "phi", "porosity", {0.1, 0.2, 0.3, 0.4});
        // Layer ranges count from 0 and include both ends: "top" is the upper two layers, "bottom"
        // the fourth alone.
        Test::add_layer_region(fine, "top", 0, 1);
        Test::add_layer_region(fine, "bottom", 3, 3);
        Orvane::SGrid* coarse = Test::make_layered_grid("coarse", 2, 2, 20, {1000, 1002, 1004});
        Test::set_layer_values(coarse, "phi", "porosity", {0.15, 0.35});
        Test::add_layer_region(coarse, "ctop", 0, 0);
        std::string extra = options.toStdString();
        // This marker is no command option. It asks the test to blank cells and is cleared before
        // the command is built, since an unknown word would be refused.
        if (extra == " nodata") {
            Orvane::GridProperty* p = fine->find_property("phi");
            for (int i = 0; i < 4; ++i) p->values()[fine->cell_index(i, 1, 1)] = p->no_data_value();
            extra.clear();
        }
        QVERIFY2(run(qc_command("fine", "coarse", "fine_property phi coarse_property phi" + extra)),
                 Test::message_dump().c_str());
        const UpscalingQcReport* r = report_on(coarse, "fine", "phi");
        QVERIFY(r);
        // The grids have no upgridding record and the coarse values no recorded mapper, which
        // leaves the geometric one.
        QCOMPARE(r->mapper, std::string("geometric"));
        const UpscalingQcReport::Comparison& c = r->comparisons.front();
        QCOMPARE(int(c.fine.count), fine_count);
        QCOMPARE(int(c.coarse.count), coarse_count);
        QVERIFY2(close(c.fine.mean, fine_mean, 1e-6), qPrintable(text(c.fine.mean, fine_mean)));
        const UpscalingQcReport::ProfileSeries& p = c.profile.front();
        // A NaN equals nothing, itself included, so an expected NaN is matched with isnan and any
        // other number with the tolerance.
        for (size_t l = 0; l < 2; ++l)
            QVERIFY2(std::isnan(fine_profile[l]) ? std::isnan(p.fine[l])
                                                 : close(p.fine[l], fine_profile[l], 1e-6),
                     qPrintable(text(p.fine[l], fine_profile[l])));
        QVERIFY(!r->flow);
    }

    // Permeability outside the fine region does not flow: with the top two layers only, the
    // whole model flows between the faces of those layers, with their harmonic mean along K and
    // their arithmetic mean along I.
    void flowRegion() {
        Orvane::SGrid* fine = Test::make_grid("fine", 4, 4, 4);
        Test::set_layer_values(fine, "k", "permeability", {1, 3, 5, 7});
        Test::add_layer_region(fine, "top", 0, 1);
        Orvane::GridProperty* k = fine->find_property("k");
        // The cell lies in the third layer, outside "top": it counts in the first check, which
        // names no region, and not in the second.
        k->values()[fine->cell_index(0, 0, 2)] = -5;  // cannot be a permeability
        QVERIFY(run(qc_command("fine", "fine", "fine_property k coarse_property k")));
        // An unusable permeability is reported with the number of cells but does not make the
        // command fail. This is checked before the second run, while the log holds only the first
        // run's messages.
        QVERIFY(Test::message_dump().find("1 cells of fine") != std::string::npos);
        QVERIFY(run(qc_command("fine", "fine",
                               "fine_property k coarse_property k "
                               "fine_region_name top coarse_region_name top")));
        const UpscalingQcReport* r = report_on(fine, "fine", "k");
        QVERIFY(r && r->flow);
        // Layers of equal thickness with 1 and 3 give 2 along I. Were the flow spread over the
        // full height of four layers, the figure would be lower.
        QVERIFY2(close(r->flow->fine[0], (1 + 3) / 2.0),
                 qPrintable(QString::number(r->flow->fine[0])));
        // Two layers in series: 2 / (1 + 1 / 3) = 1.5.
        QVERIFY2(close(r->flow->fine[2], 2 / (1 + 1 / 3.0)),
                 qPrintable(QString::number(r->flow->fine[2])));
        QCOMPARE(fine->activities().size(), size_t(1));  // the second check replaced the first
    }

    // The whole model flows between its active region's own faces: a layered block ringed by
    // cells outside the region (inactive, or outside the named region) on every side flows with
    // the thickness-weighted arithmetic mean of its layers along them and the harmonic mean
    // across them, not with 0. The ring's permeability would change every figure if it flowed.
    void flowBetweenTheRegionsOwnFaces_data() {
        QTest::addColumn<bool>("inactive");
        QTest::newRow("ringed by inactive cells") << true;
        QTest::newRow("ringed by cells outside the region") << false;
    }
    void flowBetweenTheRegionsOwnFaces() {
        QFETCH(bool, inactive);
        // The inner depths, 1000 to 1010, repeat the layers of kFineDepths, so the figures of
        // layeredMedium apply. The ring adds a layer of 1 m above and one of 2 m below, both of
        // permeability 9, and one column of cells on each side.
        Orvane::SGrid* fine = Test::make_layered_grid(
            "fine", 6, 6, 10, {999, 1000, 1001.5, 1003.5, 1006, 1010, 1012});
        Test::set_layer_values(fine, "k", "permeability", {9, 1, 3, 5, 7, 9});
        // One flag per cell of the whole grid, 1 for the inner 4 x 4 x 4 block. The same vector
        // serves as the active flags or as the cells of a region, depending on the row.
        std::vector<unsigned char> core(fine->cell_count(), 0);
        for (int k = 1; k < 5; ++k)
            for (int j = 1; j < 5; ++j)
                for (int i = 1; i < 5; ++i) core[fine->cell_index(i, j, k)] = 1;
        std::string regions;
        if (inactive) {
            fine->set_actnum(core);
        } else {
            fine->add_region("core")->cells() = core;
            // The grid is compared with itself, so the region has to be named on both sides; with
            // only one named, the two models would differ.
            regions = " fine_region_name core coarse_region_name core";
        }
        QVERIFY2(run(qc_command("fine", "fine", "fine_property k coarse_property k" + regions)),
                 Test::message_dump().c_str());
        const UpscalingQcReport* r = report_on(fine, "fine", "k");
        QVERIFY(r && r->flow);
        const double arithmetic = 4.8, harmonic = 10 / (1.5 + 2 / 3.0 + 2.5 / 5 + 4 / 7.0);
        const double expected[3] = {arithmetic, arithmetic, harmonic};
        for (size_t a = 0; a < 3; ++a) {
            QVERIFY2(close(r->flow->fine[a], expected[a]),
                     qPrintable(text(r->flow->fine[a], expected[a])));
            QCOMPARE(r->flow->coarse[a], r->flow->fine[a]);
        }
        QVERIFY(r->flow->converged);
        // Counts the cells that are both active and in the region: in the second row all 216 cells
        // are active, and still only the 64 of the block count.
        QCOMPARE(r->coverage.fine_active, size_t(64));
    }

    // A difference in flow only where the fine model flows: a sealing fine layer (or one whose
    // flow is below the solve's error) shows "no flow" along K when the coarse model is sealed
    // too, "no fine flow" when it is not, in the report, the summary and the outcome; along I
    // and J both models flow alike.
    void noFlow_data() {
        QTest::addColumn<double>("barrier");
        QTest::addColumn<double>("coarse_top");
        QTest::addColumn<QString>("shown");
        // A layer of zero permeability stops all flow along K in both models, so there is nothing
        // to compare.
        QTest::newRow("sealing layer, sealed coarse layer") << 0.0 << 0.0 << "no flow";
        // The coarse top layer holds 2.5 along K and lets flow through where the fine model has
        // none; a relative difference would divide by zero.
        QTest::newRow("sealing layer, open coarse layer") << 0.0 << 2.5 << "no fine flow";
        // The fine permeability along K is about 4 / 1e12 = 4e-12: not zero, but too small to tell
        // from the solve's own error, so it is treated as sealed.
        QTest::newRow("flow below the solve's error") << 1e-12 << 1e-12 << "no flow";
    }
    void noFlow() {
        QFETCH(double, barrier);
        QFETCH(double, coarse_top);
        QFETCH(QString, shown);
        Orvane::SGrid* fine = Test::make_grid("fine", 4, 4, 4);
        Test::set_layer_values(fine, "k", "permeability", {5, barrier, 5, 5});
        Orvane::SGrid* coarse = Test::make_layered_grid("coarse", 2, 2, 20, {1000, 1002, 1004});
        Test::set_layer_values(coarse, "KI", "permeability", {2.5, 5});
        Test::set_layer_values(coarse, "KJ", "permeability", {2.5, 5});
        Test::set_layer_values(coarse, "KK", "permeability", {coarse_top, 5});
        QVERIFY2(run(qc_command("fine", "coarse", tensor("k", "K"))), Test::message_dump().c_str());
        const UpscalingQcReport* r = report_on(coarse, "fine", "k");
        QVERIFY(r && r->flow);
        using Outcome = UpscalingQcReport::Flow::Outcome;
        // Axis 2 is K.
        QCOMPARE(r->flow->outcome(2), shown == "no flow" ? Outcome::NoFlow : Outcome::NoFineFlow);
        // Without a comparison the difference is NaN, so code that reads it has to look at the
        // outcome first.
        QVERIFY(std::isnan(r->flow->difference(2)));
        for (size_t a = 0; a < 2; ++a) {
            QCOMPARE(r->flow->outcome(a), Outcome::Compared);
            QVERIFY2(close(r->flow->fine[a], 3.75, 1e-5), qPrintable(text(r->flow->fine[a], 3.75)));
            QVERIFY(std::fabs(r->flow->difference(a)) < 1e-5);
        }
        const std::string report = Test::messages_at(Orvane::MessageLevel::Info).back();
        // Cuts the report at the row's label and then at the line end, so that the text is looked
        // for in the row along K and not elsewhere in the report.
        const std::string k_row = report.substr(report.find("along K"));
        QVERIFY2(k_row.substr(0, k_row.find('\n')).ends_with(shown.toStdString()), report.c_str());
        const std::string i_row = report.substr(report.find("along I"));
        QVERIFY2(i_row.substr(0, i_row.find('\n')).ends_with("0.00%"), report.c_str());
        const std::string summary = coarse->find_activity("qc_fine_k")->description();
        // The axis K comes last in the summary, so its outcome ends the text.
        QVERIFY2(summary.ends_with("K " + shown.toStdString()), summary.c_str());
    }

    // The check says which cells it used: the active fine cells the mapper put into a coarse
    // cell against all active fine cells of the fine region, and the active coarse cells
    // without a value; either short of complete is a warning naming how many and the first
    // cells by I, J, K.
    void cellsUsed_data() {
        QTest::addColumn<double>("coarse_base");
        QTest::addColumn<bool>("empty_coarse_cell");
        QTest::addColumn<bool>("inactive");
        QTest::addColumn<QString>("counts");
        QTest::addColumn<QStringList>("warnings");
        QTest::newRow("every cell")
            << 1004.0 << false << false
            << "fine cells used: 64 of 64 active; active coarse cells without a value: 0 of 8"
            << QStringList{};
        QTest::newRow("fine layer below the coarse grid")
            << 1003.0 << false << false
            << "fine cells used: 48 of 64 active; active coarse cells without a value: 0 of 8"
            << QStringList{
                   "upscaling_qc: the geometric mapper puts 16 of the 64 active cells of "
                   "fine into no coarse cell, and the check leaves them out: 16 cells, "
                   "the first (1, 1, 4), (2, 1, 4), (3, 1, 4), (4, 1, 4), (1, 2, 4), "
                   "...\n"};
        // The fine cells under the empty coarse cell still count as used, 64 of 64: a missing
        // coarse value shortens the coarse side only. The cell at indices (1, 0, 1) is printed as
        // (2, 1, 2).
        QTest::newRow("coarse cell without a value")
            << 1004.0 << true << false
            << "fine cells used: 64 of 64 active; active coarse cells without a value: 1 of 8"
            << QStringList{
                   "upscaling_qc: 1 of the 8 active cells of coarse have no value of phi, "
                   "and the check leaves them out: 1 cell: (2, 1, 2)\n"};
        // The gaps of the two rows above, but in inactive cells: 64 - 16 - 4 = 44 fine and 8 - 1 =
        // 7 coarse cells remain, all of them used, so there is no warning.
        QTest::newRow("inactive cells count for neither side")
            << 1003.0 << true << true
            << "fine cells used: 44 of 44 active; active coarse cells without a value: 0 of 7"
            << QStringList{};
    }
    void cellsUsed() {
        QFETCH(double, coarse_base);
        QFETCH(bool, empty_coarse_cell);
        QFETCH(bool, inactive);
        QFETCH(QString, counts);
        QFETCH(QStringList, warnings);
        Orvane::SGrid* fine = Test::make_grid("fine", 4, 4, 4);
        Test::set_layer_values(fine, "phi", "porosity", {0.1, 0.2, 0.3, 0.4});
        Orvane::SGrid* coarse =
            Test::make_layered_grid("coarse", 2, 2, 20, {1000, 1002, coarse_base});
        Test::set_layer_values(coarse, "phi", "porosity", {0.15, 0.35});
        // The same cell is the one that loses its value and the one that is made inactive.
        const size_t empty = coarse->cell_index(1, 0, 1);
        if (empty_coarse_cell)
            coarse->find_property("phi")->values()[empty] =
                coarse->find_property("phi")->no_data_value();
        if (inactive) {
            std::vector<unsigned char> fine_active(fine->cell_count(), 1), coarse_active(8, 1);
            // The fine layer below the coarse grid, and the fine cells of the empty coarse cell.
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i) {
                    fine_active[fine->cell_index(i, j, 3)] = 0;
                    // The empty coarse cell covers the fine columns with i of 2 and 3 and j of 0
                    // and 1 in the lower half. Their cells in the last layer are already off,
                    // which leaves four to switch off here.
                    if (i >= 2 && j < 2) fine_active[fine->cell_index(i, j, 2)] = 0;
                }
            coarse_active[empty] = 0;
            fine->set_actnum(fine_active);
            coarse->set_actnum(coarse_active);
        }
        QVERIFY2(run(qc_command("fine", "coarse", "fine_property phi coarse_property phi")),
                 Test::message_dump().c_str());
        QStringList shown;
        for (const std::string& m : Test::messages_at(Orvane::MessageLevel::Warning))
            shown << QString::fromStdString(m);
        // Compares the whole list, so an extra warning fails the test as much as a missing or
        // reworded one.
        QVERIFY2(shown == warnings, Test::message_dump().c_str());
        const std::string report = Test::messages_at(Orvane::MessageLevel::Info).back();
        // The line breaks on both sides make the counts match as a full line, not as a part of a
        // longer one.
        QVERIFY2(report.find("\n  " + counts.toStdString() + "\n") != std::string::npos,
                 report.c_str());
        const UpscalingQcReport* r = report_on(coarse, "fine", "phi");
        QVERIFY(r);
        QCOMPARE(r->coverage.complete(), warnings.isEmpty());
        // The activity record's summary says so too, and only then.
        const std::string summary = coarse->find_activity("qc_fine_phi")->description();
        // Compares two truth values: the summary mentions cells exactly when a warning is
        // expected.
        QVERIFY2((summary.find("cells") != std::string::npos) == !warnings.isEmpty(),
                 summary.c_str());
        // The distributions take the cells used, and only those.
        QCOMPARE(r->comparisons.front().fine.count, r->coverage.fine_used());
    }

    // The mapper decides which fine cells feed a coarse layer: the coarse layers of 5 m split the
    // fine layers at depth 1005 geometrically, while the upgridding record groups them two by
    // two. Without a mapper word the check uses the mapper that the upscale command recorded
    // with the coarse property (for permeability, the one along I), whatever the grids would
    // propose; a mapper word overrides it.
    void mapper_data() {
        QTest::addColumn<bool>("record");
        QTest::addColumn<QString>("upscaled_with");  // empty: the coarse values set by hand
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("mapper");
        QTest::addColumn<double>("top");
        // The record puts the first two fine layers into the top coarse layer: (1.5 * 1 + 2 * 3) /
        // 3.5 = 2.143.
        QTest::newRow("upgridding record") << true << ""
                                           << ""
                                           << "parametric" << 7.5 / 3.5;
        // By depth, the third fine layer, 1003.5 to 1006 with its centre at 1004.75, goes whole
        // into the top coarse layer: (1.5 * 1 + 2 * 3 + 2.5 * 5) / 6 = 3.333.
        QTest::newRow("no record") << false << ""
                                   << ""
                                   << "geometric" << 20 / 6.0;
        QTest::newRow("asked for") << true << ""
                                   << " mapper geometric"
                                   << "geometric" << 20 / 6.0;
        // The upgridding record would propose the parametric mapper; the one recorded with the
        // coarse values wins over it.
        QTest::newRow("geometric upscaling") << true << "geometric"
                                             << ""
                                             << "geometric" << 20 / 6.0;
        QTest::newRow("parametric upscaling") << true << "parametric"
                                              << ""
                                              << "parametric" << 7.5 / 3.5;
        QTest::newRow("asked for over the upscaling's") << true << "geometric"
                                                        << " mapper parametric"
                                                        << "parametric" << 7.5 / 3.5;
    }
    void mapper() {
        QFETCH(bool, record);
        QFETCH(QString, upscaled_with);
        QFETCH(QString, option);
        QFETCH(QString, mapper);
        QFETCH(double, top);
        Orvane::SGrid* fine = Test::make_layered_grid("fine", 2, 2, 10, kFineDepths);
        Test::set_layer_values(fine, "phi", "porosity", {1, 3, 5, 7});
        Orvane::SGrid* coarse = Test::make_layered_grid("coarse", 1, 1, 20, {1000, 1005, 1010});
        if (record) record_upgridding(fine, coarse, 2);
        if (upscaled_with.isEmpty()) {
            Test::set_layer_values(coarse, "phi", "porosity", {2, 6});
        } else {
            // Here the upscale command itself creates the coarse property and notes its mapper
            // there. A power of 1 is the arithmetic mean; the coarse values are not checked, only
            // the mapper and the fine averages.
            QVERIFY2(run("orvane on SGrid fine upscale_porosity fine_region_name everywhere "
                         "fine_porosity phi Coarse coarse coarse_region_name everywhere "
                         "coarse_porosity phi mapper \"" +
                         upscaled_with.toStdString() + "\" upscaler \"Power\" power 1"),
                     Test::message_dump().c_str());
            // Confirms the precondition first: without a recorded mapper, the check below would
            // test the grids' proposal instead.
            QCOMPARE(QString::fromStdString(coarse->find_property("phi")->upscaling_mapper()),
                     upscaled_with);
        }
        QVERIFY2(run(qc_command("fine", "coarse",
                                "fine_property phi coarse_property phi" + option.toStdString())),
                 Test::message_dump().c_str());
        const UpscalingQcReport* r = report_on(coarse, "fine", "phi");
        QVERIFY(r);
        QCOMPARE(QString::fromStdString(r->mapper), mapper);
        // The fine mean of the top layer shows which fine cells were really grouped there, so the
        // test does not rest on the mapper's name alone.
        const double got = r->comparisons.front().profile.front().fine[0];
        QVERIFY2(close(got, top), qPrintable(text(got, top)));
        QVERIFY(Test::messages_at(Orvane::MessageLevel::Info)
                    .back()
                    .starts_with("upscaling_qc: coarse against fine (" + mapper.toStdString() +
                                 " mapper"));
        // Rows with coarse values set by hand have no recorded mapper to carry over to
        // permeability.
        if (upscaled_with.isEmpty()) return;

        // Permeability: the mapper recorded along I decides.
        Test::set_layer_values(fine, "k", "permeability", {1, 3, 5, 7});
        for (const char* name : {"KI", "KJ", "KK"})
            Test::set_layer_values(coarse, name, "permeability", {2, 6});
        coarse->find_property("KI")->set_upscaling_mapper(upscaled_with.toStdString());
        // A different name along J, and none along K: if the check took its mapper from another
        // axis than I, the result would change.
        coarse->find_property("KJ")->set_upscaling_mapper("stratigraphic");
        QVERIFY2(run(qc_command("fine", "coarse", tensor("k", "K") + option.toStdString())),
                 Test::message_dump().c_str());
        QCOMPARE(QString::fromStdString(report_on(coarse, "fine", "k")->mapper), mapper);
    }

    // Codes 1, 2, 3, 4 by fine layer; the coarse layers keep 1 and 3.
    void indicator() {
        Orvane::SGrid* fine = Test::make_grid("fine", 4, 4, 4);
        Test::set_layer_values(fine, "facies", "indicator", {1, 2, 3, 4});
        Orvane::SGrid* coarse = Test::make_layered_grid("coarse", 2, 2, 20, {1000, 1002, 1004});
        Test::set_layer_values(coarse, "facies", "indicator", {1, 3});
        // The record groups the four fine layers two by two, so codes 1 and 2 meet coarse code 1,
        // and codes 3 and 4 meet coarse code 3.
        record_upgridding(fine, coarse, 2);
        QVERIFY2(run(qc_command("fine", "coarse", "fine_property facies coarse_property facies")),
                 Test::message_dump().c_str());
        const UpscalingQcReport* r = report_on(coarse, "fine", "facies");
        QVERIFY(r && r->indicator && !r->flow);
        const UpscalingQcReport::Comparison& c = r->comparisons.front();
        // The list holds the codes of both grids in ascending order; 2 and 4 stay in it with a
        // coarse share of 0, so a code lost by upscaling remains visible.
        QCOMPARE(c.codes.size(), size_t(4));
        const double fine_share[4] = {0.25, 0.25, 0.25, 0.25}, coarse_share[4] = {0.5, 0, 0.5, 0};
        for (size_t i = 0; i < 4; ++i) {
            QCOMPARE(c.codes[i].code, double(i + 1));
            QVERIFY(close(c.codes[i].fine, fine_share[i]));
            QVERIFY(close(c.codes[i].coarse, coarse_share[i]));
        }
        // Per code and coarse layer: code 2 is half of the fine top layer, none of the coarse one.
        QCOMPARE(c.profile.size(), size_t(4));
        QCOMPARE(c.profile[1].name, std::string("code 2"));
        QVERIFY(close(c.profile[1].fine[0], 0.5));
        // QCOMPARE tolerates a relative error only, so an expected zero has to be met exactly.
        QCOMPARE(c.profile[1].coarse[0], 0.0);
        QCOMPARE(c.profile[2].coarse[1], 1.0);
        // Codes are categories, so an indicator gets shares in place of a histogram.
        QVERIFY(c.fine_histogram.empty());
        const std::string summary = coarse->find_activity("qc_fine_facies")->description();
        // Over the whole grid each single code differs by 0.25 only, as 0.25 against 0.5 or 0.
        // Half of the volume, codes 2 and 4, carries another code on the coarse grid.
        QVERIFY2(summary.find("differ by 0.5") != std::string::npos, summary.c_str());
    }

    // Each refusal names the problem and leaves the coarse grid without a record.
    void refusals_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("named");
        // The first "coarse" is the option word, the second the name of the grid.
        const QString good = "orvane on SGrid fine upscaling_qc coarse coarse ";
        QTest::newRow("no grid to run on")
            << "orvane upscaling_qc coarse coarse fine_property phi coarse_property phi"
            << "on SGrid";
        QTest::newRow("unknown fine grid")
            << "orvane on SGrid nothere upscaling_qc coarse coarse fine_property phi "
               "coarse_property phi"
            << "nothere";
        // Cuts the text at the first "coarse ", which removes both the option word and the grid
        // name.
        QTest::newRow("coarse grid missing")
            << good.left(good.indexOf("coarse ")) + "fine_property phi coarse_property phi"
            << "\"coarse\" is missing";
        QTest::newRow("unknown coarse grid")
            << "orvane on SGrid fine upscaling_qc coarse nothere fine_property phi "
               "coarse_property phi"
            << "nothere";
        QTest::newRow("unknown fine property") << good + "fine_property psi coarse_property phi"
                                               << "psi";
        QTest::newRow("unknown coarse property") << good + "fine_property phi coarse_property psi"
                                                 << "psi";
        QTest::newRow("coarse property missing") << good + "fine_property phi"
                                                 << "\"coarse_property\" is missing";
        QTest::newRow("classes differ") << good + "fine_property phi coarse_property KI"
                                        << "KI of coarse is permeability, not porosity";
        // The three names are present and complete, but phi is a porosity, so the class is what
        // gets refused.
        QTest::newRow("three names need permeability")
            << good +
                   "fine_Perm_I phi fine_Perm_J phi fine_Perm_K phi coarse_Perm_I KI "
                   "coarse_Perm_J KI coarse_Perm_K KI"
            << "need permeability";
        QTest::newRow("one fine permeability name missing")
            << good +
                   "fine_Perm_I k fine_Perm_J k coarse_Perm_I KI coarse_Perm_J KI "
                   "coarse_Perm_K KI"
            << "fine_Perm_K";
        // The single pair is complete by itself; one stray name of the other form is enough for a
        // refusal.
        QTest::newRow("both forms") << good + "fine_property k coarse_property KI fine_Perm_I k"
                                    << "not both";
        QTest::newRow("unknown region") << good +
                                               "fine_property phi coarse_property phi "
                                               "coarse_region_name r1"
                                        << "r1";
        QTest::newRow("unknown mapper") << good +
                                               "fine_property phi coarse_property phi "
                                               "mapper nearest"
                                        << "nearest";
        // The two grids differ and this test creates no upgridding record, so the parametric
        // mapper has nothing to group by.
        QTest::newRow("parametric without record") << good +
                                                          "fine_property phi coarse_property "
                                                          "phi mapper parametric"
                                                   << "upgridding record";
        // An unknown word is an error and is not skipped, so a mistyped option cannot go
        // unnoticed.
        QTest::newRow("unknown option") << good + "fine_property phi coarse_property phi bins 3"
                                        << "bins";
    }
    void refusals() {
        QFETCH(QString, command);
        QFETCH(QString, named);
        // The grids and properties are sound, and "phi", "k" and "KI" exist where the rows use
        // them, so each row fails for its own reason. The two grids must be built before the
        // command runs, also for the rows that name another grid.
        Orvane::SGrid* fine = Test::make_grid("fine", 4, 4, 4);
        Test::add_linear_property(fine, "phi", "porosity", 0, 0, 0.1, 0.1);
        Test::add_linear_property(fine, "k", "permeability", 0, 0, 1, 1);
        Orvane::SGrid* coarse = Test::make_layered_grid("coarse", 2, 2, 20, {1000, 1002, 1004});
        Test::add_linear_property(coarse, "phi", "porosity", 0, 0, 0.1, 0.1);
        Test::add_linear_property(coarse, "KI", "permeability", 0, 0, 1, 1);
        QVERIFY(!run(command.toStdString()));
        // Looks for a fragment of the message, so the wording around it may change while the
        // offending name must stay.
        QVERIFY2(Test::message_dump().find(named.toStdString()) != std::string::npos,
                 Test::message_dump().c_str());
        // The report is the check's Info message; none may appear for a refused command.
        QVERIFY(Test::messages_at(Orvane::MessageLevel::Info).empty());
        QVERIFY(coarse->activities().empty());
        // The fine grid is checked as well, as a refused command must leave no trace on either
        // one.
        QVERIFY(fine->activities().empty());
    }
};

// Entry point for the program that runs the verb tests. qExec runs all the private slots and
// returns 0 when they pass. The moc output has to be included after the class, because a Q_OBJECT
// class declared in a source file needs its generated code in the same unit.
int runUpscalingQcVerbTest(int argc, char** argv) {
    UpscalingQcVerbTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "UpscalingQcVerbTest.moc"
