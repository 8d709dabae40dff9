/*
 * Runs the upscaling commands as text and compares the coarse properties with values worked out by
 * hand on small grids. A test fills a fine grid with layers, constants or patterns, adds a coarse
 * grid over the same box, adapts the command text and passes it to run(). Results come back
 * through value() and close(), refusals and warnings through the host's messages. The grids live
 * in the shared DarezerLib and the commands refer to them by name, so init resets the host before
 * each row. Tests adapt commands by searching for exact wording, which makes the helpers' text
 * part of the tests.
 */
#include <QTest>
#include <cmath>
#include <memory>

#include "ColormapLib.h"
#include "CommandLib.h"
#include "DarezerLib.h"
#include "Durvex_upscaling_init.h"
#include "GridCoarseningData.h"
#include "HostFixture.h"
#include "PropertyColorScale.h"
#include "SGrid.h"
#include "SGridUpgriddingActivityData.h"
#include "TestGrids.h"

using namespace Durvex;

namespace {

// The fine grid "fine": 4 x 4 x 4 cells of 10 x 10 x 1; the coarse grid "coarse": 2 x 2 x 2
// cells of 20 x 20 x 2 over the same box.
Orvane::SGrid* make_coarse(const std::string& name = "coarse") {
    // The library takes the grid over through the unique_ptr. The raw pointer it returns is for
    // filling and checking the grid; a test must not delete it.
    auto grid = std::make_unique<Orvane::SGrid>(
        name, Orvane::SGridGeometry::box(2, 2, 2, 20.0, 20.0, 2.0, 1000.0));
    return Orvane::DarezerLib::instance()->add(std::move(grid));
}

// Records that the 4 fine cells along each of the three axes became 2 coarse ones. The parametric
// mapper depends on this record and is refused without it, as a row of refusals() shows. QVERIFY
// returns from this helper alone, so after a failure here the calling test is marked as failed but
// goes on.
void record_upgridding(Orvane::SGrid* fine, Orvane::SGrid* coarse) {
    auto* data = new Orvane::GridCoarseningData;
    for (int a = 0; a < 3; ++a) data->add_modification(a, 1, 4, 2);
    QVERIFY(Orvane::SGridUpgriddingActivityData::create_upgridding_activity(fine, coarse, data));
}

// False means that the command was refused or failed; the reason is then in the host's messages,
// which is why callers print Test::message_dump() with the check.
bool run(const std::string& text) {
    return Orvane::CommandExecuterAction::execute(text);
}

// Spells out the options with their defaults so that a test can swap one by search and replace.
// The order counts where a text occurs twice: the first "everywhere" is the fine region, the
// second the coarse one. The extra text goes in right after the boundary and must begin with a
// blank. Changing the wording, or even the blanks between options, breaks the tests that search
// for it.
std::string permeability_command(const std::string& method, const std::string& mapper,
                                 const std::string& extra = {}) {
    return "orvane on SGrid fine upscale_permeability  fine_region_name everywhere fine_Perm_I k "
           "fine_Perm_J k fine_Perm_K k Coarse coarse coarse_region_name everywhere "
           "coarse_Perm_I PermI coarse_Perm_J PermJ coarse_Perm_K PermK mapper \"" +
           mapper + "\" upscaler \"" + method +
           "\" power 1 n_I 3 n_J 3 n_K 3 manual_sampling 0 zero_like_x 0 neg_like_x 0 "
           "ndv_like_x 0 boundary Confined" +
           extra + " create_region_if_problems 0 do_fault_management 1";
}

// Unlike the permeability helper it writes no power, sampling or "_like_x" options, so a row that
// needs one passes it in the extra text, with a leading blank.
std::string porosity_command(const std::string& method, const std::string& extra) {
    return "orvane on SGrid fine upscale_porosity  fine_region_name everywhere fine_porosity phi "
           "Coarse coarse coarse_region_name everywhere coarse_porosity porosity mapper "
           "\"geometric\" upscaler \"" +
           method + "\"" + extra;
}

// A missing property gives NaN instead of a null access. NaN fails any check through close(), so
// callers need not test for the property first.
float value(Orvane::SGrid* grid, const std::string& property, int i, int j, int k) {
    const Orvane::GridProperty* p = grid->find_property(property);
    return p ? p->values()[grid->cell_index(i, j, k)] : std::nanf("");
}

// The tolerance is relative above 1 and absolute below: for an expected 250 it is 250 x 1e-6 =
// 0.00025, for 0.55 it is 1e-6 itself. A NaN in the first argument makes the comparison false.
bool close(double a, double b, double tol = 1e-6) {
    return std::fabs(a - b) <= tol * std::max(1.0, std::fabs(b));
}

}  // namespace

// Qt Test pairs the slots by name: a slot ending in _data fills the table, and the slot without
// that ending runs once per row, reading the columns with QFETCH. init and cleanup surround each
// of these runs, so the upscaling module is started and stopped per row and each test builds its
// own grids.
class UpscaleVerbsTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        Test::reset_host();
        Durvex_upscaling_init::initialize();
    }
    void cleanup() { Durvex_upscaling_init::terminate(); }

    // An upscaled property shows its values on the fine property's colour scale: the fine clips
    // where set, else the fine range (1 to 7 over the layers), with its scale function and
    // colour map, so that one value has one colour on both grids.
    void upscaledPropertyTakesTheFineColourScale_data() {
        QTest::addColumn<QString>("attributes");  // key=value, blank-separated
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::newRow("no clips, linear") << "" << 1.0 << 7.0;
        QTest::newRow("log scale") << "scale_function=log" << 1.0 << 7.0;
        // Both clips lie outside the values 1 to 7, so neither 0.5 nor 20 could come from the
        // range of the data.
        QTest::newRow("clips") << "low_clip=0.5 high_clip=20 scale_function=log" << 0.5 << 20.0;
        // The fine grid holds 16 cells each of 1, 3, 5 and 7, so the 50 percent point lies midway
        // between 3 and 5. Low and high then coincide at 4, an empty range that must carry over to
        // the coarse grid as well.
        QTest::newRow("percentile clips") << "pclip=50" << 4.0 << 4.0;
    }
    void upscaledPropertyTakesTheFineColourScale() {
        QFETCH(QString, attributes);
        QFETCH(double, low);
        QFETCH(double, high);
        Orvane::SGrid* fine = Test::make_grid("fine", 4, 4, 4);
        // The last four arguments are the slopes along i, j and k and the constant: 2 k + 1 gives
        // 1, 3, 5 and 7 from the top layer down.
        Test::add_linear_property(fine, "k", "permeability", 0, 0, 2, 1);
        Orvane::Style* style = fine->find_property("k")->style();
        // The row without attributes gives an empty list, so the style keeps its defaults.
        for (const QString& pair : attributes.split(' ', Qt::SkipEmptyParts))
            style->set_attribute(pair.section('=', 0, 0).toStdString(),
                                 pair.section('=', 1).toStdString());
        // The style must be complete before the command runs, since the upscaled properties take
        // their scale from the fine property at that point.
        style->set_colormap(*Orvane::ColormapLib::instance()->find("flag"));
        Orvane::SGrid* coarse = make_coarse();
        record_upgridding(fine, coarse);
        QVERIFY2(run(permeability_command("DiagTensor", "geometric")),
                 Test::message_dump().c_str());
        // The fine scale is checked against the row first, so a failure here points at the fine
        // property and not at the transfer to the coarse one.
        const Orvane::PropertyColorScale fine_scale(*fine->find_property("k"));
        QCOMPARE(fine_scale.low(), low);
        QCOMPARE(fine_scale.high(), high);
        // PermI holds just 2 and 6, as layeredMedium() shows, so a scale drawn from its own values
        // would run from 2 to 6. Finding 1 to 7 proves that the fine range was used.
        for (const char* name : {"PermI", "PermJ", "PermK"}) {
            const Orvane::GridProperty* p = coarse->find_property(name);
            QVERIFY(p);
            const Orvane::PropertyColorScale scale(*p);
            QCOMPARE(scale.low(), low);
            QCOMPARE(scale.high(), high);
            QCOMPARE(scale.scale_function(), fine_scale.scale_function());
            QCOMPARE(p->style()->colormap().name(), std::string("flag"));
            // Compares colours as well as limits: with 64 colours, a value must fall on the same
            // index on both scales. None of the three values depends on what the coarse cells
            // hold.
            for (double v : {1.0, 2.5, 6.0}) QCOMPARE(scale.index(v, 64), fine_scale.index(v, 64));
        }
    }

    // Layers of permeability 1, 3, 5, 7 from the top: each coarse cell holds two of them, so
    // along the layers the answer is the arithmetic mean (2 and 6) and across them the harmonic
    // one (1.5 and 35 / 6), for every directional and flow-based method and both mappers. Open
    // sides impose a linear pressure across the layers, which lets flow in through the sides:
    // across the layers the result then lies between the harmonic and the arithmetic mean.
    void layeredMedium_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("mapper");
        QTest::addColumn<QString>("extra");
        // Nine methods by two mappers give 18 rows, named for instance "EFMixed parametric". The
        // three rows after the loop each add one option that changes the solver or the sides.
        for (const char* m :
             {"ArithmeticHarmonic", "HarmonicArithmetic", "CardwellParson", "SymCardwellParson",
              "DiagTensor", "EFConform", "EFMixed", "DFPressureSolver", "MixedPressureSolver"})
            for (const char* mapper : {"geometric", "parametric"})
                QTest::newRow((std::string(m) + " " + mapper).c_str()) << m << mapper << "";
        // The command text has no "exact" option, so this one is appended without removing
        // anything, and the layered answer must stay the same.
        QTest::newRow("direct solve") << "DFPressureSolver"
                                      << "geometric"
                                      << " exact 1";
        QTest::newRow("unconfined") << "MixedPressureSolver"
                                    << "geometric"
                                    << " boundary Unconfined";
        QTest::newRow("k-confined") << "EFMixed"
                                    << "parametric"
                                    << " boundary KConfined";
    }
    void layeredMedium() {
        QFETCH(QString, method);
        QFETCH(QString, mapper);
        QFETCH(QString, extra);
        // The search is case-sensitive: "nconfined" is found in "Unconfined" but not in
        // "KConfined", which therefore needs its own test. The plain "Confined" default matches
        // neither.
        const bool open_sides = extra.contains("nconfined") || extra.contains("KConfined");
        Orvane::SGrid* fine = Test::make_grid("fine", 4, 4, 4);
        Test::add_linear_property(fine, "k", "permeability", 0, 0, 2, 1);
        Orvane::SGrid* coarse = make_coarse();
        // Needed by the parametric rows; the geometric ones run with the record in place too.
        record_upgridding(fine, coarse);
        std::string cmd = permeability_command(method.toStdString(), mapper.toStdString());
        if (!extra.isEmpty()) {
            // A later option replaces the default written by the helper.
            const std::string e = extra.toStdString();
            // The key is the word between the leading blank and the next one: in " boundary
            // Unconfined" the second blank is at position 9, so substr(1, 8) gives "boundary".
            const std::string key = e.substr(1, e.find(' ', 1) - 1);
            const size_t at = cmd.find(" " + key + " ");
            // The search for the closing blank starts at the first letter of the old value, so "
            // boundary Confined" goes as a whole and the blank before the next option stays.
            // Without this the command would name the option twice.
            if (at != std::string::npos) cmd.erase(at, cmd.find(' ', at + key.size() + 2) - at);
            cmd += e;
        }
        QVERIFY2(run(cmd), Test::message_dump().c_str());
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j) {
                // The top coarse layer holds 1 and 3: (1 + 3) / 2 = 2 along the layers and 2 / (1
                // + 1/3) = 1.5 across. The lower one holds 5 and 7: 6 along and 2 / (1/5 + 1/7) =
                // 35/6, about 5.83, across.
                QVERIFY(close(value(coarse, "PermI", i, j, 0), 2.0));
                QVERIFY(close(value(coarse, "PermJ", i, j, 0), 2.0));
                QVERIFY(close(value(coarse, "PermI", i, j, 1), 6.0));
                const double k0 = value(coarse, "PermK", i, j, 0);
                const double k1 = value(coarse, "PermK", i, j, 1);
                // The limits are strict, so a solver that ignored the open sides and returned the
                // plain harmonic mean would fail here.
                if (open_sides) {
                    QVERIFY(k0 > 1.5 && k0 < 2.0);
                    QVERIFY(k1 > 35.0 / 6 && k1 < 6.0);
                } else {
                    QVERIFY2(close(k0, 1.5), qPrintable(QString::number(k0)));
                    QVERIFY(close(k1, 35.0 / 6));
                }
            }
        QCOMPARE(coarse->find_property("PermK")->class_name(), std::string("permeability"));
    }

    // A checkerboard of 1 and 4 in every coarse cell: the bounds are the harmonic mean 1.6 of a
    // line and the arithmetic mean 2.5 of a slab; CardwellParson writes their midpoint and
    // SymCardwellParson their geometric mean 2, the known effective value of a checkerboard.
    void checkerboard_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<double>("expected");
        QTest::newRow("ArithmeticHarmonic") << "ArithmeticHarmonic" << 1.6;
        QTest::newRow("HarmonicArithmetic") << "HarmonicArithmetic" << 2.5;
        QTest::newRow("CardwellParson") << "CardwellParson" << 2.05;
        QTest::newRow("SymCardwellParson") << "SymCardwellParson" << 2.0;
    }
    void checkerboard() {
        QFETCH(QString, method);
        QFETCH(double, expected);
        Orvane::SGrid* fine = Test::make_grid("fine", 4, 4, 4);
        Orvane::GridProperty* k = fine->add_property("k", "permeability");
        for (int kk = 0; kk < 4; ++kk)
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i)
                    k->values()[fine->cell_index(i, j, kk)] = (i + kk) % 2 ? 4.0f : 1.0f;
        Orvane::SGrid* coarse = make_coarse();
        QVERIFY(run(permeability_command(method.toStdString(), "geometric")));
        QVERIFY2(close(value(coarse, "PermI", 0, 0, 0), expected),
                 qPrintable(QString::number(value(coarse, "PermI", 0, 0, 0))));
        QVERIFY(close(value(coarse, "PermK", 1, 1, 1), expected));
    }

    // Ten layers alternating 1 and 1000 in one coarse cell of 2 x 2 x 10 fine cells. Without
    // sampling words the block is its fine cells; with a cap of 3 sub-cells each averages the
    // layers it covers. Either way a layered block gives the arithmetic mean along I and J and
    // the harmonic mean along K. The report says when the lattice had fewer cells.
    void layersBeyondTheSampling_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("sampling");
        QTest::addColumn<QString>("report");
        // With manual_sampling 0 the numbers are upper limits per axis: 2 fine cells stay 2 under
        // a limit of 3, while the 10 layers are cut to 3.
        const QString capped =
            "upscale_permeability: 1 coarse cell was resampled onto fewer cells than it holds; "
            "the largest reduction: 2 x 2 x 10 fine cells onto 2 x 2 x 3";
        for (const char* m : {"DiagTensor", "ArithmeticHarmonic", "EFMixed"}) {
            QTest::newRow((std::string(m) + ", no sampling").c_str()) << m << ""
                                                                      << "";
            QTest::newRow((std::string(m) + ", at most 3").c_str())
                << m << " n_I 3 n_J 3 n_K 3 manual_sampling 0" << capped;
        }
        // A limit of 10 along K just holds the ten layers, so nothing is reduced and no report may
        // appear.
        QTest::newRow("DiagTensor, at most 10") << "DiagTensor"
                                                << " n_I 3 n_J 3 n_K 10 manual_sampling 0"
                                                << "";
        QTest::newRow("DiagTensor, fixed 3")
            << "DiagTensor"
            << " n_I 3 n_J 3 n_K 3 manual_sampling 1"
            << "upscale_permeability: 1 coarse cell was resampled onto fewer cells than it "
               "holds; the largest reduction: 2 x 2 x 10 fine cells onto 3 x 3 x 3";
    }
    void layersBeyondTheSampling() {
        QFETCH(QString, method);
        QFETCH(QString, sampling);
        QFETCH(QString, report);
        Orvane::SGrid* fine = Test::make_grid("fine", 2, 2, 10);
        Orvane::GridProperty* k = fine->add_property("k", "permeability");
        // A layer has 2 x 2 = 4 cells and cells are numbered layer by layer, so c / 4 is the
        // layer: even layers get 1, odd ones 1000.
        for (size_t c = 0; c < fine->cell_count(); ++c) k->values()[c] = c / 4 % 2 ? 1000.0f : 1.0f;
        Orvane::SGrid* coarse = Orvane::DarezerLib::instance()->add(std::make_unique<Orvane::SGrid>(
            "coarse", Orvane::SGridGeometry::box(1, 1, 1, 20.0, 20.0, 10.0, 1000.0)));
        std::string cmd = permeability_command(method.toStdString(), "geometric");
        // The searched text is 36 characters long and must match the helper's wording exactly; if
        // it were not found, replace would throw std::out_of_range. An empty sampling text removes
        // the four options altogether.
        cmd.replace(cmd.find(" n_I 3 n_J 3 n_K 3 manual_sampling 0"), 36, sampling.toStdString());
        QVERIFY2(run(cmd), Test::message_dump().c_str());
        // Five layers of each value: (5 + 5000) / 10 = 500.5 along the layers and 10 / (5 +
        // 0.005), about 1.998, across. The two differ by a factor of about 250, so sampling that
        // skipped layers or mixed the means would show up clearly.
        const double arithmetic = 500.5, harmonic = 10 / (5 + 5 / 1000.0);
        QVERIFY2(close(value(coarse, "PermI", 0, 0, 0), arithmetic),
                 qPrintable(QString::number(value(coarse, "PermI", 0, 0, 0))));
        QVERIFY(close(value(coarse, "PermJ", 0, 0, 0), arithmetic));
        // Open sides (EFMixed) let flow in through the sides: the result lies above the harmonic
        // mean, the same on the fine cells and on sub-cells.
        if (method != "EFMixed")
            QVERIFY2(close(value(coarse, "PermK", 0, 0, 0), harmonic),
                     qPrintable(QString::number(value(coarse, "PermK", 0, 0, 0))));
        std::vector<std::string> infos = Test::messages_at(Orvane::MessageLevel::Info);
        const std::string head = "upscale_permeability: 1 coarse cell was resampled";
        // rfind with position 0 tests whether the text begins with the given head, so other info
        // messages of the command do not disturb the count.
        std::erase_if(infos, [&](const std::string& m) { return m.rfind(head, 0) != 0; });
        QCOMPARE(infos.size(), size_t(report.isEmpty() ? 0 : 1));
        // The trimming drops the line end of the message, which the expected text does not have.
        if (!infos.empty()) QCOMPARE(QString::fromStdString(infos.front()).trimmed(), report);
    }

    // The fine region leaves out the middle one of three layers: it is closed to flow, so the
    // two others carry the flow along I and J and no value crosses it along K.
    void closedLayer() {
        Orvane::SGrid* fine = Test::make_grid("fine", 2, 2, 3);
        // All slopes are 0, so each of the three layers holds 6.
        Test::add_linear_property(fine, "k", "permeability", 0, 0, 0, 6);
        Test::add_layer_region(fine, "top", 0, 0);
        Test::add_layer_region(fine, "base", 2, 2);
        Orvane::SGrid* coarse = Orvane::DarezerLib::instance()->add(std::make_unique<Orvane::SGrid>(
            "coarse", Orvane::SGridGeometry::box(1, 1, 1, 20.0, 20.0, 3.0, 1000.0)));
        std::string cmd = permeability_command("DiagTensor", "geometric");
        // Replaces the first "everywhere", the fine region; the coarse region stays whole. The
        // plus sign joins the two regions, leaving layer 1 out.
        cmd.replace(cmd.find("everywhere"), 10, "top+base");
        QVERIFY2(run(cmd), Test::message_dump().c_str());
        // The closed layer counts as thickness without flow: (6 + 0 + 6) / 3 = 4. Averaging just
        // the two open layers would give 6.
        QVERIFY2(close(value(coarse, "PermI", 0, 0, 0), 4.0),
                 qPrintable(QString::number(value(coarse, "PermI", 0, 0, 0))));
        QVERIFY(close(value(coarse, "PermJ", 0, 0, 0), 4.0));
        // The closed layer spans the whole block, so no path leads from top to base. The cell must
        // then be left without a value, not set to 0, and the warning names it counting from 1.
        QVERIFY(!coarse->find_property("PermK")->has_value(0));
        QVERIFY2(Test::message_dump().find("warning: upscale_permeability: 1 of 1 active cells of "
                                           "coarse got no value of PermK: (1, 1, 1)") !=
                     std::string::npos,
                 Test::message_dump().c_str());
    }

    // A constant field gives the constant for every method, Power writing a single property.
    void constantField() {
        Orvane::SGrid* fine = Test::make_grid("fine", 4, 4, 4);
        Test::add_linear_property(fine, "k", "permeability", 0, 0, 0, 250);
        Orvane::SGrid* coarse = make_coarse();
        for (const char* m : {"Power", "DiagTensor", "ArithmeticHarmonic", "SymCardwellParson",
                              "MixedPressureSolver"}) {
            std::string cmd = permeability_command(m, "geometric");
            // Power gives one value for the three directions, so the three output names are made
            // the same. The other methods need three different names, and a row of refusals()
            // checks that.
            if (std::string(m) == "Power")
                for (const char* axis : {"PermI", "PermJ", "PermK"})
                    cmd.replace(cmd.find(axis), 5, "Perm");
            QVERIFY2(run(cmd), m);
        }
        QVERIFY(close(value(coarse, "Perm", 1, 0, 1), 250));
        QVERIFY(close(value(coarse, "PermJ", 0, 1, 0), 250));
        // The Power run leaves Perm, the four others share PermI, PermJ and PermK. A repeated run
        // must replace these instead of adding copies, so four properties remain.
        QCOMPARE(coarse->property_count(), 4);
    }

    // Porosity i + 0.1 k on the fine grid: a coarse cell averages i in {2i', 2i'+1} and k in
    // {2k', 2k'+1}.
    void porosity_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<double>("cell000");
        QTest::addColumn<double>("cell101");
        // Cell (0, 0, 0) averages i to 0.5 and k to 0.5: 0.5 + 0.1 x 0.5 = 0.55. Cell (1, 0, 1)
        // has means of 2.5 for both: 2.5 + 0.25 = 2.75.
        QTest::newRow("arithmetic") << "Power"
                                    << " power 1" << 0.55 << 2.75;
        // The largest i and k in the cell decide: 1 + 0.1 x 1 = 1.1 and 3 + 0.1 x 3 = 3.3.
        QTest::newRow("max") << "Max"
                             << "" << 1.1 << 3.3;
        // Eight fine cells per coarse cell, so the sum is eight times the mean: 4.4 and 22.
        QTest::newRow("sum") << "Sum"
                             << "" << 8 * 0.55 << 8 * 2.75;
        // Volume weighting on equal cells changes nothing.
        QTest::newRow("weighted") << "Power"
                                  << " power 1 weight_using_volume 1" << 0.55 << 2.75;
        // Weight w = k + 1: layers weigh 1, 2 (top) and 3, 4 (bottom).
        QTest::newRow("weight property") << "Power"
                                         << " weight_using_property 1 weight_property_name w"
                                         << (0.5 + 2 * 0.6) / 3 << (3 * 2.7 + 4 * 2.8) / 7;
    }
    void porosity() {
        QFETCH(QString, method);
        QFETCH(QString, extra);
        QFETCH(double, cell000);
        QFETCH(double, cell101);
        Orvane::SGrid* fine = Test::make_grid("fine", 4, 4, 4);
        Test::add_linear_property(fine, "phi", "porosity", 1, 0, 0.1, 0);
        // The weights are present in each row, but the command reads them just where the row asks
        // for weight_using_property.
        Test::add_linear_property(fine, "w", "porosity", 0, 0, 1, 1);
        Orvane::SGrid* coarse = make_coarse();
        QVERIFY2(run(porosity_command(method.toStdString(), extra.toStdString())),
                 Test::message_dump().c_str());
        QVERIFY2(close(value(coarse, "porosity", 0, 0, 0), cell000, 1e-5),
                 qPrintable(QString::number(value(coarse, "porosity", 0, 0, 0))));
        QVERIFY(close(value(coarse, "porosity", 1, 0, 1), cell101, 1e-5));
        QCOMPARE(coarse->find_property("porosity")->class_name(), std::string("porosity"));
    }

    // The fine region holds the top two layers: the lower coarse layer gets no value and, when
    // asked, the problem region.
    void regionsAndProblems() {
        Orvane::SGrid* fine = Test::make_grid("fine", 4, 4, 4);
        Test::add_linear_property(fine, "phi", "porosity", 0, 0, 0, 0.2);
        Test::add_layer_region(fine, "top", 0, 1);
        Test::add_layer_region(fine, "other", 3, 3);
        Orvane::SGrid* coarse = make_coarse();
        std::string cmd = porosity_command("Power", " create_region_if_problems 1");
        // Layer 2 belongs to neither region, so the lower coarse layer, made of fine layers 2 and
        // 3, has half of its cells to draw on.
        cmd.replace(cmd.find("everywhere"), 10, "top+other");
        QVERIFY2(run(cmd), Test::message_dump().c_str());
        QVERIFY(close(value(coarse, "porosity", 0, 0, 0), 0.2));
        QVERIFY(close(value(coarse, "porosity", 0, 0, 1), 0.2));  // from layer 3 only
        // Without layer 3, nothing feeds the lower layer.
        cmd.replace(cmd.find("top+other"), 9, "top");
        // This second run writes over the porosity of the first. The lower layer held 0.2 until
        // now, so finding no value there also shows that old values are not kept.
        QVERIFY(run(cmd));
        const Orvane::GridProperty* p = coarse->find_property("porosity");
        QVERIFY(!p->has_value(coarse->cell_index(1, 1, 1)));
        const Orvane::Region* problems = coarse->find_region("porosity_problems");
        QVERIFY(problems);
        // The lower layer of the 2 x 2 x 2 grid has four cells, and these alone are problems. The
        // region is named after the property, with "_problems" added.
        QCOMPARE(problems->size(), size_t(4));
        QVERIFY(problems->contains(coarse->cell_index(0, 0, 1)));
    }

    // No-data, zero and negative cells: a given value replaces them; otherwise porosity ignores
    // them, and permeability fills no-data with the neighbours' mean and zeros with epsilon.
    // Negative values are reported with what was done with them: at info level when the command
    // names their replacement, as a warning otherwise.
    void preprocessing_data() {
        // The words in cls steer the test: "perm" picks permeability over porosity, "ndv", "neg"
        // or "zero" says what the changed cell holds, and "zero" or "harmonic" selects power -1.
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<double>("expected");
        QTest::addColumn<QString>("said");  // "level: text", empty for no word on negatives
        // Coarse cell (0, 0, 0) of the constant 2 field, with fine cell (0, 0, 0) changed.
        QTest::newRow("porosity ndv ignored") << "ndv"
                                              << "" << 2.0 << "";
        // Seven cells of 2 and the replacement 10 give (14 + 10) / 8 = 3.
        QTest::newRow("porosity ndv replaced") << "ndv"
                                               << " ndv_like_x 1 ndv_value 10" << 3.0 << "";
        QTest::newRow("porosity negative replaced")
            << "neg"
            << " neg_like_x 1 neg_value 10" << 3.0
            << "info: upscale_porosity: negative values of phi in 1 cell: (1, 1, 1): replaced "
               "by 10";
        // An arithmetic mean can take the -2 as it is: (14 - 2) / 8 = 1.5. The user is warned,
        // since no option asked for that.
        QTest::newRow("porosity negative kept by arithmetic")
            << "neg"
            << "" << (14 - 2.0) / 8
            << "warning: upscale_porosity: phi holds negative values in 1 cell: (1, 1, 1): "
               "averaged as they are";
        QTest::newRow("porosity negative left out by harmonic")
            << "neg harmonic"
            << "" << 2.0
            << "warning: upscale_porosity: phi holds negative values in 1 cell: (1, 1, 1): left "
               "out";
        QTest::newRow("porosity zero ignored by harmonic") << "zero harmonic"
                                                           << "" << 2.0 << "";
        // With the zero taken as 1, the harmonic mean is 8 / (7/2 + 1/1) = 8 / 4.5, about 1.78.
        QTest::newRow("porosity zero replaced") << "zero harmonic"
                                                << " zero_like_x 1 zero_value 1" << 8 / 4.5 << "";
        QTest::newRow("permeability ndv from neighbours") << "perm ndv"
                                                          << "" << 2.0 << "";
        // Epsilon is 1e-6, whose inverse 1e6 dominates the harmonic sum: 8 / (3.5 + 1e6), about
        // 8e-6. One nearly closed cell thus nearly closes the block. Leaving the cell out would
        // give 2 instead.
        QTest::newRow("permeability zero to epsilon") << "perm zero"
                                                      << "" << 8 / (7 / 2.0 + 1e6) << "";
        QTest::newRow("permeability negative to epsilon")
            << "perm neg harmonic"
            << "" << 8 / (7 / 2.0 + 1e6)
            << "warning: upscale_permeability: k holds negative values in 1 cell: (1, 1, 1): "
               "taken as 1e-06 (neg_like_x 1 and neg_value set another value)";
    }
    void preprocessing() {
        QFETCH(QString, cls);
        QFETCH(QString, extra);
        QFETCH(double, expected);
        QFETCH(QString, said);
        Orvane::SGrid* fine = Test::make_grid("fine", 4, 4, 4);
        const bool perm = cls.startsWith("perm");
        Test::add_linear_property(fine, perm ? "k" : "phi", perm ? "permeability" : "porosity", 0,
                                  0, 0, 2);
        Orvane::GridProperty* p = fine->property(0);
        float& v = p->values()[0];
        // Changes the first cell alone, after the field was filled with 2. The messages count
        // cells from 1, so they call it (1, 1, 1).
        v = cls.contains("ndv") ? p->no_data_value() : cls.contains("neg") ? -2.0f : 0.0f;
        Orvane::SGrid* coarse = make_coarse();
        const bool harmonic = cls.contains("zero") || cls.contains("harmonic");
        std::string cmd;
        if (perm) {
            // Power is used for permeability too, since a single mean of eight cells can be worked
            // out by hand; it needs one output name for all three directions.
            cmd = permeability_command("Power", "geometric", "");
            for (const char* axis : {"PermI", "PermJ", "PermK"})
                cmd.replace(cmd.find(axis), 5, "Perm");
            if (harmonic) cmd.replace(cmd.find("power 1"), 7, "power -1");
        } else {
            cmd = porosity_command("Power", harmonic ? " power -1" : " power 1");
        }
        // A later "_like_x" replaces the one the helper wrote.
        for (const char* key : {"ndv_like_x", "neg_like_x", "zero_like_x"})
            if (extra.contains(key) && cmd.find(std::string(key) + " 0") != std::string::npos)
                cmd.erase(cmd.find(std::string(key) + " 0"), std::string(key).size() + 2);
        cmd += extra.toStdString();
        QVERIFY2(run(cmd), Test::message_dump().c_str());
        const double got = value(coarse, perm ? "Perm" : "porosity", 0, 0, 0);
        QVERIFY2(close(got, expected, 1e-5), qPrintable(QString::number(got, 'g', 10)));
        const std::string dump = Test::message_dump();
        // An empty text is a check of its own: the messages must then not mention negative values
        // at all.
        if (said.isEmpty())
            QVERIFY2(dump.find("negative values") == std::string::npos, dump.c_str());
        else
            QVERIFY2(dump.find(said.toStdString()) != std::string::npos, dump.c_str());
    }

    // Facies codes 1, 3, 5, 7 by layer, with two 2 in the second layer: the most frequent code.
    void indicator() {
        Orvane::SGrid* fine = Test::make_grid("fine", 4, 4, 4);
        Test::add_linear_property(fine, "facies", "indicator", 0, 0, 2, 1);
        // Both changed cells lie in coarse cell (0, 0, 0). An average there would be (4 x 1 + 2 x
        // 2 + 2 x 3) / 8 = 1.75, which is no code at all, so the test tells counting from
        // averaging.
        for (int i = 0; i < 2; ++i) fine->property(0)->values()[fine->cell_index(i, 0, 1)] = 2;
        Orvane::SGrid* coarse = make_coarse();
        QVERIFY2(run("orvane on SGrid fine upscale_indicator  fine_region_name everywhere "
                     "fine_indicator facies Coarse coarse coarse_region_name everywhere "
                     "coarse_indicator facies mapper \"geometric\" upscaler \"MostProbable\" "
                     "zero_like_x 0 neg_like_x 0 ndv_like_x 0 create_region_if_problems 0 "
                     "do_fault_management 1"),
                 Test::message_dump().c_str());
        QCOMPARE(value(coarse, "facies", 0, 0, 0), 1.0f);  // four 1, two 2, two 3
        // With equal counts the smaller code wins, which keeps the result independent of the order
        // in which cells are visited.
        QCOMPARE(value(coarse, "facies", 1, 1, 1), 5.0f);  // four 5, four 7: the smaller
        QCOMPARE(coarse->find_property("facies")->class_name(), std::string("indicator"));
    }

    // Fine 2 x 2 x 4 layers valued k in units of 2 + 2 layers; the coarse column of 1 x 1 x 2
    // cells in units of 1 + 1 layers has its layer boundary moved down to depth 1003, so the
    // centre of fine layer 2 (unit 2) lies in coarse layer 0 (unit 1).
    void mapperCellSets_data() {
        QTest::addColumn<QString>("mapper");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("bottom");
        // The fine centres lie at 1000.5, 1001.5, 1002.5 and 1003.5. Above 1003 fall layers 0, 1
        // and 2 with mean 1, below it layer 3 alone.
        QTest::newRow("geometric") << "geometric" << 1.0 << 3.0;
        // Units decide and depth does not: layers 0 and 1 belong to A, mean 0.5, layers 2 and 3 to
        // B, mean 2.5.
        QTest::newRow("stratigraphic") << "stratigraphic" << 0.5 << 2.5;
        // A fine cell must satisfy both rules. Layer 2 lies in the upper coarse cell by depth but
        // belongs to B, so neither cell takes it: the means are 0.5 and 3.
        QTest::newRow("k-constrained geometric") << "k-constrained geometric" << 0.5 << 3.0;
        // A mapper given with a leading path must act as the one named after the slash.
        QTest::newRow("path name") << "MetaSGridCellMapper/stratigraphic" << 0.5 << 2.5;
    }
    void mapperCellSets() {
        QFETCH(QString, mapper);
        QFETCH(double, top);
        QFETCH(double, bottom);
        Orvane::SGrid* fine = Test::make_grid("fine", 2, 2, 4, {{"A", 2}, {"B", 2}});
        Test::add_linear_property(fine, "phi", "porosity", 0, 0, 1, 0);
        auto grid = std::make_unique<Orvane::SGrid>(
            "coarse", Orvane::SGridGeometry::box(1, 1, 2, 20.0, 20.0, 2.0, 1000.0));
        // Corners 4 to 7 are the bottom of the upper cell and corners 0 to 3 the top of the lower
        // one. Both are moved to the same depth, so the cells still meet without gap or overlap.
        for (int c = 0; c < 4; ++c) {
            grid->geometry().zcorn()[grid->geometry().zcorn_index(0, 0, 0, c + 4)] = 1003;
            grid->geometry().zcorn()[grid->geometry().zcorn_index(0, 0, 1, c)] = 1003;
        }
        // The units carry the same names A and B as on the fine grid, one coarse layer each.
        // Without such a model the stratigraphic mapper is refused.
        grid->set_activity_model(std::make_unique<Orvane::SGridActivityModel>(
            std::vector<Orvane::LayerInfo>{{"A", 1}, {"B", 1}}));
        Orvane::SGrid* coarse = Orvane::DarezerLib::instance()->add(std::move(grid));
        std::string cmd = porosity_command("Power", " power 1");
        // The quotes belong to the 11 characters replaced, as a mapper name may contain blanks.
        cmd.replace(cmd.find("\"geometric\""), 11, "\"" + mapper.toStdString() + "\"");
        QVERIFY2(run(cmd), Test::message_dump().c_str());
        QVERIFY(close(value(coarse, "porosity", 0, 0, 0), top));
        QVERIFY(close(value(coarse, "porosity", 0, 0, 1), bottom));
    }

    // An existing coarse property of the name is replaced only by one of its own class.
    void coarse_property_keeps_its_class_data() {
        QTest::addColumn<QString>("existing_class");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("message");
        QTest::newRow("permeability named porosity") << "permeability" << false
                                                     << "upscale_porosity: the coarse property "
                                                        "\"porosity\" holds permeability values, "
                                                        "not porosity; choose another name\n";
        // Replacing a property of the same class is allowed, but the message has to say that an
        // earlier one was replaced.
        QTest::newRow("porosity replaced") << "porosity" << true
                                           << "upscale_porosity: porosity on coarse (8 cells); "
                                              "replaces the earlier porosity\n";
    }
    void coarse_property_keeps_its_class() {
        QFETCH(QString, existing_class);
        QFETCH(bool, accepted);
        QFETCH(QString, message);
        Orvane::SGrid* fine = Test::make_grid("fine", 4, 4, 4);
        Test::add_linear_property(fine, "phi", "porosity", 0, 0, 0, 0.25);
        Orvane::SGrid* coarse = make_coarse();
        // The earlier property holds 7 and the fine field is 0.25 throughout, so the value found
        // at the end tells which of the two survived.
        Test::add_linear_property(coarse, "porosity", existing_class.toStdString(), 0, 0, 0, 7);
        QCOMPARE(run(porosity_command("Power", " power 1")), accepted);
        // The whole text of the last message is compared, line end included.
        QCOMPARE(QString::fromStdString(Test::messages().back().text), message);
        QCOMPARE(QString::fromStdString(coarse->find_property("porosity")->class_name()),
                 accepted ? QString("porosity") : existing_class);
        QCOMPARE(value(coarse, "porosity", 1, 1, 1), accepted ? 0.25f : 7.0f);
    }

    // Each refusal names the problem and leaves the coarse grid as it was.
    void refusals_data() {
        // Each row swaps one piece of a valid command: "from" must occur in it, "to" takes its
        // place, and "named" is a word that the messages must contain so that the user can find
        // the mistake.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("named");
        QTest::newRow("unknown mapper") << "\"geometric\""
                                        << "\"nearest\""
                                        << "nearest";
        QTest::newRow("unknown method") << "\"ArithmeticHarmonic\""
                                        << "\"Kriging\""
                                        << "Kriging";
        // Sum is a valid method for porosity, so this shows that methods are looked up per
        // property class.
        QTest::newRow("method of another class") << "\"ArithmeticHarmonic\""
                                                 << "\"Sum\""
                                                 << "Sum";
        QTest::newRow("missing property") << "fine_Perm_J k"
                                          << "fine_Perm_J kj"
                                          << "kj";
        QTest::newRow("missing coarse grid") << "Coarse coarse"
                                             << "Coarse nothere"
                                             << "nothere";
        QTest::newRow("missing region") << "fine_region_name everywhere"
                                        << "fine_region_name r1+r2"
                                        << "r1";
        QTest::newRow("bad sampling") << "n_J 3"
                                      << "n_J 0"
                                      << "n_J";
        QTest::newRow("bad boundary") << "boundary Confined"
                                      << "boundary Open"
                                      << "Open";
        QTest::newRow("zero value not positive") << "zero_like_x 0"
                                                 << "zero_like_x 1 zero_value 0"
                                                 << "zero_value";
        QTest::newRow("no-data value refused") << "ndv_like_x 0"
                                               << "ndv_like_x 1 ndv_value -1"
                                               << "ndv_value";
        QTest::newRow("unknown option") << "power 1"
                                        << "power 1 colour red"
                                        << "colour";
        // This test makes the grids without record_upgridding(), so the mapper has nothing to work
        // from.
        QTest::newRow("parametric without record") << "\"geometric\""
                                                   << "\"parametric\""
                                                   << "upgridding record";
        QTest::newRow("stratigraphic without model") << "\"geometric\""
                                                     << "\"stratigraphic\""
                                                     << "stratigraphic model";
        QTest::newRow("coarse name not one token") << "coarse_Perm_K PermK"
                                                   << "coarse_Perm_K \"Perm K\""
                                                   << "coarse_Perm_K";
        // A power mean ends with the exponent 1 / power, here 1e300, which leaves no usable
        // result.
        QTest::newRow("power too close to 0") << "\"ArithmeticHarmonic\" power 1"
                                              << "\"Power\" power 1e-300"
                                              << "too close to 0";
        // 1e999 is beyond the range of a double, whose largest value is about 1.8e308.
        QTest::newRow("power not a finite number") << "\"ArithmeticHarmonic\" power 1"
                                                   << "\"Power\" power 1e999"
                                                   << "power";
        QTest::newRow("same output twice") << "coarse_Perm_K PermK"
                                           << "coarse_Perm_K PermI"
                                           << "three different";
    }
    void refusals() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, named);
        Orvane::SGrid* fine = Test::make_grid("fine", 4, 4, 4);
        Test::add_linear_property(fine, "k", "permeability", 0, 0, 2, 1);
        Orvane::SGrid* coarse = make_coarse();
        // PermI is one of the command's outputs and holds 7 beforehand, so a refused command that
        // had already begun to write would give itself away.
        Test::add_linear_property(coarse, "PermI", "permeability", 0, 0, 0, 7);
        std::string cmd = permeability_command("ArithmeticHarmonic", "geometric");
        const size_t at = cmd.find(from.toStdString());
        // Guards the table against changes in the helper: without it, a row whose text no longer
        // occurs could not be told from a wrong refusal.
        QVERIFY(at != std::string::npos);
        cmd.replace(at, size_t(from.size()), to.toStdString());
        QVERIFY(!run(cmd));
        QVERIFY2(Test::message_dump().find(named.toStdString()) != std::string::npos,
                 Test::message_dump().c_str());
        // Still one property, its old value and no region: the command must check its arguments
        // before it touches the coarse grid.
        QCOMPARE(coarse->property_count(), 1);
        QCOMPARE(value(coarse, "PermI", 0, 0, 0), 7.0f);
        QCOMPARE(coarse->region_count(), 0);
    }
};

// Returns the result of qExec, which is 0 when no test failed, so a caller can combine it with the
// results of other test classes.
int runUpscaleVerbsTest(int argc, char** argv) {
    UpscaleVerbsTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "UpscaleVerbsTest.moc"
