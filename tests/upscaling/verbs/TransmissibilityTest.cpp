/*
 * Checks transmissibilities and face multipliers on small layered grids whose flow can be worked
 * out by hand. Fine and coarse grids are built in memory, given properties layer by layer, and
 * passed by name to upscaling_qc or upscale_transmissibility. Results are read back from the
 * coarse grid, either as TRANX, TRANY and TRANZ properties or as the flow in the activity that
 * upscaling_qc records. Where the coarse grid really merges fine cells, the upgridding has to be
 * recorded before the commands run, because the parametric mapper relies on it.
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
#include "UpscalingQcActivityData.h"
#include "VerbTests.h"

using namespace Durvex;

namespace {

using Doubles = std::vector<double>;

// Records the coarse grid as made from the fine one, with the number of fine cells per coarse cell
// along each axis: 8 layers over 4 gives 2. The division is an integer one, so fine counts must be
// multiples of coarse ones. QVERIFY returns only from this helper; a failure here is reported but
// the calling test goes on.
void record_upgridding(Orvane::SGrid* fine, Orvane::SGrid* coarse) {
    auto* data = new Orvane::GridCoarseningData;
    for (int a = 0; a < 3; ++a)
        data->add_modification(a, 1, fine->cells(a), fine->cells(a) / coarse->cells(a));
    QVERIFY(Orvane::SGridUpgriddingActivityData::create_upgridding_activity(fine, coarse, data));
}

bool run(const std::string& text) {
    return Orvane::CommandExecuterAction::execute(text);
}

// Starts with a space so that it can be appended to a command as it is.
const std::string kFinePerm = " fine_Perm_I k fine_Perm_J k fine_Perm_K k";

// Looks up the check of one property of the grid named "fine". Null means no such record, or a
// record without a flow. The pointer leads into the record kept by the coarse grid, so it must not
// be used once that record is replaced.
const UpscalingQcReport::Flow* flow_of(const Orvane::SGrid* coarse, const std::string& property) {
    auto* record = dynamic_cast<const UpscalingQcActivityData*>(
        coarse->find_activity(UpscalingQcActivityData::record_name("fine", property)));
    return record && record->report().flow ? &*record->report().flow : nullptr;
}

// The second argument is the reference and must not be 0.
double relative(double a, double b) {
    return std::fabs(a - b) / std::fabs(b);
}

}  // namespace

Q_DECLARE_METATYPE(Doubles)

class TransmissibilityTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        Test::reset_host();
        Durvex_upscaling_init::initialize();
    }
    void cleanup() { Durvex_upscaling_init::terminate(); }

    // Four layers of 1, 2, 3, 4 m of 100 mD; a multiplier on one face between layers. Along K
    // each column is a series of resistances h / k, the face's own (h_a / 2k + h_b / 2k) divided
    // by the multiplier: the whole-model K flow is the thickness over their sum, whether the
    // multiplier sits on the upper cell (MULTZ) or the lower one (MULTZ-). Along I the faces
    // carry no K multiplier and the flow stays 100.
    void barrierInTheWholeModelFlow_data() {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<int>("layer");  // the layer holding the multiplier
        QTest::addColumn<double>("value");
        // -1 when the multiplier lies on the outer boundary of the model, where it joins no two
        // layers and must change nothing.
        QTest::addColumn<int>("face");  // the face's upper layer
        QTest::newRow("none") << "MULTZ" << 1 << 1.0 << 1;
        QTest::newRow("MULTZ 0.01") << "MULTZ" << 1 << 0.01 << 1;
        // The same face as in the row above, reached from the cell below it: both rows must give
        // the same flow.
        QTest::newRow("MULTZ- 0.01") << "MULTZ-" << 2 << 0.01 << 1;
        QTest::newRow("MULTZ 0.001 bottom face ignored") << "MULTZ" << 3 << 0.001 << -1;
        QTest::newRow("MULTZ- top face ignored") << "MULTZ-" << 0 << 0.001 << -1;
        QTest::newRow("sealed") << "MULTZ" << 2 << 0.0 << 2;
    }
    void barrierInTheWholeModelFlow() {
        QFETCH(QString, keyword);
        QFETCH(int, layer);
        QFETCH(double, value);
        QFETCH(int, face);
        // Thicknesses of 1, 2, 3 and 4 m, top layer first. Both grids have the same cells, so any
        // difference between their flows comes from the multiplier.
        const Doubles depths{1000, 1001, 1003, 1006, 1010};
        Orvane::SGrid* fine = Test::make_layered_grid("fine", 2, 2, 10, depths);
        Orvane::SGrid* coarse = Test::make_layered_grid("coarse", 2, 2, 10, depths);
        Test::set_layer_values(fine, "k", "permeability", {100, 100, 100, 100});
        Test::set_layer_values(coarse, "K", "permeability", {100, 100, 100, 100});
        Doubles mult(4, 1.0);
        mult[size_t(layer)] = value;
        Test::set_layer_values(fine, keyword.toStdString(), "", mult);
        QVERIFY2(run("orvane on SGrid fine upscaling_qc coarse coarse fine_property k "
                     "coarse_property K"),
                 Test::message_dump().c_str());
        const UpscalingQcReport::Flow* f = flow_of(coarse, "k");
        QVERIFY(f);
        const double h[4] = {1, 2, 3, 4};
        double resistance = 0;
        for (int l = 0; l < 4; ++l) resistance += h[l] / 100;
        // The face's own resistance is already in the sum, so only the excess is added. For 0.01
        // on face 1, link is (2 + 3) / 200 = 0.025, the excess 2.5 - 0.025 = 2.475, the total
        // 2.575 and the flow 10 / 2.575, about 3.88. A zero multiplier makes the resistance
        // infinite and the expected flow 0.
        if (face >= 0) {
            const double link = (h[face] + h[face + 1]) / 200;
            resistance += value > 0 ? link / value - link : INFINITY;
        }
        const double expected = 10 / resistance;
        // An absolute tolerance, scaled by the flow of 100 without barrier, because the sealed
        // case expects 0 and a relative error would divide by it.
        QVERIFY2(std::fabs(f->fine[2] - expected) <= 1e-5 * 100,
                 qPrintable(QString("%1 instead of %2").arg(f->fine[2]).arg(expected)));
        QVERIFY(relative(f->fine[0], 100) < 1e-6);
        QVERIFY(relative(f->coarse[2], 100) < 1e-6);  // the coarse grid has no multiplier
    }

    // On a coarse grid that is the fine grid, each pair of cells is one two-point connection:
    // the upscaled transmissibility is A / (h_a / 2k_a + h_b / 2k_b) times the face multiplier,
    // and the last cell of a line has none.
    void singleCellPairsAreTheTwoPointConnection() {
        const Doubles depths{1000, 1001, 1003, 1006};
        Orvane::SGrid* fine = Test::make_layered_grid("fine", 3, 2, 10, depths);
        Test::make_layered_grid("coarse", 3, 2, 10, depths);
        Test::set_layer_values(fine, "k", "permeability", {10, 40, 90});
        Test::set_layer_values(fine, "MULTZ", "", {0.5, 1, 1});
        Test::set_layer_values(fine, "MULTX", "", {1, 1, 0.25});
        QVERIFY2(run("orvane on SGrid fine upscale_transmissibility coarse coarse" + kFinePerm),
                 Test::message_dump().c_str());
        const Orvane::SGrid* coarse = Orvane::DarezerLib::instance()->find_sgrid("coarse");
        const Orvane::GridProperty* tz = coarse->find_property("TRANZ");
        const Orvane::GridProperty* tx = coarse->find_property("TRANX");
        QVERIFY(tz && tx && coarse->find_property("TRANY"));
        QCOMPARE(tz->class_name(), std::string("transmissibility"));
        // Cells are numbered along I, then J, then K: 3 x 2 cells make a layer, so index 6 is the
        // first cell of the second layer.
        const size_t layer = 6;
        // Faces of 10 x 10 and half thicknesses of 0.5, 1 and 1.5 m: z01 is 50 / 0.075, about 667,
        // with MULTZ 0.5 included, and z12 is 100 / 0.0417, about 2400.
        const double z01 = 0.5 * 100 / (0.5 / 10 + 1.0 / 40), z12 = 100 / (1.0 / 40 + 1.5 / 90);
        QVERIFY(relative(tz->values()[0], z01) < 1e-5);
        QVERIFY(relative(tz->values()[layer], z12) < 1e-5);
        // The bottom layer has no cell below it; its value is left unset rather than 0.
        QVERIFY(!tz->has_value(2 * layer));
        // Along I: faces of 10 x h between centres 10 apart; MULTX 0.25 in the bottom layer.
        QVERIFY(relative(tx->values()[0], 10 * 1 * 10 / 10.0) < 1e-5);
        // The middle cell of the first row in the bottom layer, 3 m thick with 90 mD: 0.25 x 10 x
        // 3 x 90 / 10 = 67.5.
        QVERIFY(relative(tx->values()[2 * layer + 1], 0.25 * 10 * 3 * 90 / 10.0) < 1e-5);
        QVERIFY(!tx->has_value(2));
    }

    // Eight layers of different permeability with two barriers, one on the face between coarse
    // layers 3 and 4 and one inside coarse layer 2, merged two by two along every axis. The
    // harmonic coarse permeability misses the barriers; the coarse cells joined by their upscaled
    // transmissibilities flow as the fine model does along I, J and K.
    void coarseFlowKeepsTheBarriers_data() {
        QTest::addColumn<int>("border");
        QTest::newRow("no border") << 0;
        QTest::newRow("border 1") << 1;
    }
    void coarseFlowKeepsTheBarriers() {
        QFETCH(int, border);
        const Doubles fine_depths{1000, 1001, 1003, 1004, 1006, 1007, 1009, 1010, 1012};
        Orvane::SGrid* fine = Test::make_layered_grid("fine", 4, 4, 10, fine_depths);
        Orvane::SGrid* coarse =
            Test::make_layered_grid("coarse", 2, 2, 20, {1000, 1003, 1006, 1009, 1012});
        const Doubles k{50, 200, 80, 120, 300, 60, 150, 90};
        Test::set_layer_values(fine, "k", "permeability", k);
        // 0.002 is on the face between fine layers 2 and 3, counted from 0, which merge into one
        // coarse cell; 0.001 is on the face between 5 and 6, which is also a coarse face.
        Test::set_layer_values(fine, "MULTZ", "", {1, 1, 0.002, 1, 1, 0.001, 1, 1});
        Doubles along, across;
        // Each pair of layers gives a thickness-weighted arithmetic mean for flow along the layers
        // and a harmonic one across them. The first pair, 1 m of 50 and 2 m of 200, gives 450 / 3
        // = 150 along and 3 / 0.03 = 100 across.
        for (size_t l = 0; l < 8; l += 2) {
            const double h0 = fine_depths[l + 1] - fine_depths[l];
            const double h1 = fine_depths[l + 2] - fine_depths[l + 1];
            along.push_back((h0 * k[l] + h1 * k[l + 1]) / (h0 + h1));
            across.push_back((h0 + h1) / (h0 / k[l] + h1 / k[l + 1]));
        }
        Test::set_layer_values(coarse, "KI", "permeability", along);
        Test::set_layer_values(coarse, "KJ", "permeability", along);
        Test::set_layer_values(coarse, "KK", "permeability", across);
        record_upgridding(fine, coarse);
        QVERIFY2(run("orvane on SGrid fine upscale_transmissibility coarse coarse border " +
                     std::to_string(border) + kFinePerm),
                 Test::message_dump().c_str());
        const std::string qc =
            "orvane on SGrid fine upscaling_qc coarse coarse" + kFinePerm +
            " coarse_Perm_I KI coarse_Perm_J KJ coarse_Perm_K KK mapper parametric";
        QVERIFY2(run(qc), Test::message_dump().c_str());
        // Copied by value, as the second check below is recorded under the same name.
        const UpscalingQcReport::Flow permeability = *flow_of(coarse, "k");
        QVERIFY2(run(qc + " coarse_Tran_I TRANX coarse_Tran_J TRANY coarse_Tran_K TRANZ"),
                 Test::message_dump().c_str());
        const UpscalingQcReport::Flow* tran = flow_of(coarse, "k");
        QVERIFY(tran && tran->coarse_transmissibility);
        // Makes sure that the case is a hard one. By the series sum, the fine K flow is about
        // 0.44, while the harmonic permeabilities alone give about 96; without such a gap, the
        // agreement below would prove little.
        QVERIFY(relative(permeability.coarse[2], permeability.fine[2]) > 0.5);
        for (size_t a = 0; a < 3; ++a)
            QVERIFY2(relative(tran->coarse[a], tran->fine[a]) < 0.03,
                     qPrintable(QString("axis %1: %2 against %3")
                                    .arg(a)
                                    .arg(tran->coarse[a])
                                    .arg(tran->fine[a])));
    }

    void refusals_data() {
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("message");
        // The grid "other" has no upgridding recorded, unlike "coarse".
        QTest::newRow("unrelated grids") << " coarse other" + QString::fromStdString(kFinePerm)
                                         << "parametric mapper needs to know";
        QTest::newRow("negative border")
            << " coarse coarse border -1" + QString::fromStdString(kFinePerm)
            << "\"border\" must be 0 or more";
        QTest::newRow("same name twice")
            << " coarse coarse coarse_Tran_J TRANX" + QString::fromStdString(kFinePerm)
            << "TRANX is given twice";
        // KI already exists on the coarse grid as a permeability, and must not be overwritten by a
        // result of another class.
        QTest::newRow("name of another class")
            << " coarse coarse coarse_Tran_I KI" + QString::fromStdString(kFinePerm)
            << "which a transmissibility does not replace";
        QTest::newRow("missing permeability") << " coarse coarse fine_Perm_I k fine_Perm_J k"
                                              << "fine_Perm_K";
    }
    void refusals() {
        QFETCH(QString, options);
        QFETCH(QString, message);
        Orvane::SGrid* fine = Test::make_layered_grid("fine", 4, 4, 10, {1000, 1001, 1002});
        Orvane::SGrid* coarse = Test::make_layered_grid("coarse", 2, 2, 20, {1000, 1002});
        Test::make_layered_grid("other", 3, 3, 10, {1000, 1002});
        Test::set_layer_values(fine, "k", "permeability", {1, 2});
        Test::set_layer_values(coarse, "KI", "permeability", {1});
        record_upgridding(fine, coarse);
        // Counted after KI is set and compared after the command, so a refusal that had already
        // added some of its results would fail the test.
        const size_t properties = size_t(coarse->property_count());
        QVERIFY(!run("orvane on SGrid fine upscale_transmissibility" + options.toStdString()));
        QVERIFY2(Test::message_dump().find(message.toStdString()) != std::string::npos,
                 Test::message_dump().c_str());
        QCOMPARE(size_t(coarse->property_count()), properties);
    }
};

int runTransmissibilityTest(int argc, char** argv) {
    TransmissibilityTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TransmissibilityTest.moc"
