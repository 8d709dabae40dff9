/*
 * Checks the flow and storage capacities that LayerCapacities gathers for each layer from a
 * permeability and a porosity property, on a six-cell grid small enough to work out by hand. The
 * table varies the weighting, the region, the active cells or one permeability, and each row
 * compares all layers and the number of rejected cells. A second test covers refused input, which
 * must empty the layers and report an error to the host.
 */
#include <QTest>
#include <cmath>
#include <vector>

#include "GeometryEdits.h"
#include "HostFixture.h"
#include "LayerCapacities.h"
#include "LibraryTests.h"
#include "Region.h"
#include "SGrid.h"
#include "TestGrids.h"

using namespace Durvex;
using Doubles = std::vector<double>;
Q_DECLARE_METATYPE(Doubles)

namespace {

// 2 x 1 x 3 cells of 10 x 10 x 1, cell (1, 0, 0) twice as thick. perm: layer 0 holds 10 and
// 30, layer 1 5 and 5, layer 2 no value; poro: 0.1, 0.3 | 0.2, 0.2 | 0.25, 0.25.
Orvane::SGrid* make_capacity_grid() {
    Orvane::SGrid* grid = Test::make_grid("g", 2, 1, 3);
    // Only the bottom of this cell is lowered, so layer 1 keeps thickness 1 while layer 0 averages
    // (1 + 2) / 2 = 1.5.
    GeometryEdits::double_thickness(grid->geometry(), 1, 0, 0);
    // The order matters: perm gets index 0 and poro index 1, which refusals passes as plain
    // numbers.
    Orvane::GridProperty* perm = grid->add_property("perm", "permeability");
    Orvane::GridProperty* poro = grid->add_property("poro", "porosity");
    // Values run along i first and then layer by layer, two to a layer.
    perm->values() = {10, 30, 5, 5, perm->no_data_value(), perm->no_data_value()};
    poro->values() = {0.1f, 0.3f, 0.2f, 0.2f, 0.25f, 0.25f};
    return grid;
}

}  // namespace

class LayerCapacitiesTest : public QObject {
    Q_OBJECT
  private slots:
    void init() { Test::reset_host(); }

    // Flow then storage capacity of each layer, by hand. Unweighted: layer 0 has mean k 20,
    // mean phi 0.2 and mean thickness 1.5. Weighted by volume (100 and 200): 10 100 + 30 200
    // and 0.1 100 + 0.3 200.
    void capacities_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("weighted");
        QTest::addColumn<Doubles>("flow");
        QTest::addColumn<Doubles>("storage");
        QTest::addColumn<int>("rejected");
        // Flow is 20 x 1.5 and storage 0.2 x 1.5. Layer 2 has porosity but no permeability, so
        // both its capacities are 0, and its cells do not count as rejected.
        QTest::newRow("thickness") << "" << false << Doubles{30, 5, 0} << Doubles{0.3, 0.2, 0} << 0;
        // The volume-weighted sums are not divided by the volume: layer 1 gives 5 x 200 = 1000 and
        // 0.2 x 200 = 40.
        QTest::newRow("volume") << "" << true << Doubles{7000, 1000, 0} << Doubles{70, 40, 0} << 0;
        QTest::newRow("region of layer 0")
            << "region" << false << Doubles{30, 0, 0} << Doubles{0.3, 0, 0} << 0;
        // The mean thickness skips the inactive cell as well: layer 0 keeps k 10, phi 0.1 and
        // thickness 1.
        QTest::newRow("inactive thick cell")
            << "inactive" << false << Doubles{10, 5, 0} << Doubles{0.1, 0.2, 0} << 0;
        // The cell is dropped for both capacities, so its neighbour alone gives 5 and 0.2; counted
        // in, -5 would bring the mean k to 0.
        QTest::newRow("negative permeability left out")
            << "negative" << false << Doubles{30, 5, 0} << Doubles{0.3, 0.2, 0} << 1;
    }

    void capacities() {
        QFETCH(QString, edit);
        QFETCH(bool, weighted);
        QFETCH(Doubles, flow);
        QFETCH(Doubles, storage);
        QFETCH(int, rejected);
        Orvane::SGrid* grid = make_capacity_grid();
        std::string region;
        if (edit == "region") {
            Test::add_layer_region(grid, "top", 0, 0);
            region = "top";
        }
        if (edit == "inactive") grid->set_actnum({1, 0, 1, 1, 1, 1});
        // Index 2 is cell (0, 0, 1), the first of layer 1.
        if (edit == "negative") grid->find_property("perm")->values()[2] = -5;
        LayerCapacities capacities;
        QVERIFY(capacities.gather(grid, grid->property_index("perm"), grid->property_index("poro"),
                                  region, weighted));
        // A layer without valid cells keeps its entry, so the index stays the layer number.
        QCOMPARE(capacities.layers().size(), flow.size());
        for (size_t k = 0; k < flow.size(); ++k) {
            const auto& layer = capacities.layers()[k];
            // The tolerance is relative above 1 and absolute below, since float values such as
            // 0.1f are not exactly 0.1 in double.
            QVERIFY2(std::fabs(layer.flow - flow[k]) < 1e-5 * std::max(1.0, flow[k]),
                     qPrintable(QString("layer %1 flow %2").arg(k).arg(layer.flow)));
            QVERIFY2(std::fabs(layer.storage - storage[k]) < 1e-5 * std::max(1.0, storage[k]),
                     qPrintable(QString("layer %1 storage %2").arg(k).arg(layer.storage)));
        }
        QCOMPARE(int(capacities.rejectedCells()), rejected);
        // Rejected cells are only counted; gather sends the host no message about them.
        QVERIFY(Test::messages().empty());
    }

    void refusals() {
        Orvane::SGrid* grid = make_capacity_grid();
        LayerCapacities capacities;
        // This success fills the layers, so the emptiness checked after the next call comes from
        // the refusal.
        QVERIFY(capacities.gather(grid, 0, 1, "everywhere", false));
        QVERIFY(!capacities.gather(grid, 0, 7, "", false));
        QVERIFY(capacities.layers().empty());
        QVERIFY(!capacities.gather(grid, 0, 1, "nowhere", false));
        QVERIFY(!capacities.gather(nullptr, 0, 1, "", false));
        const auto errors = Test::messages_at(Orvane::MessageLevel::Error);
        // The null grid accounts for the third error; the successful call adds none.
        QCOMPARE(errors.size(), size_t(3));
        QCOMPARE(errors[0], std::string("Lorenz plot: g has no property number 7\n"));
        QCOMPARE(errors[1], std::string("Lorenz plot: g has no region nowhere\n"));
    }
};

int runLayerCapacitiesTest(int argc, char** argv) {
    LayerCapacitiesTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "LayerCapacitiesTest.moc"
