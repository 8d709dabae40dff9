#include "TestResizeChain.h"

#include <QCheckBox>
#include <QTest>
#include <cmath>

#include "DarezerLib.h"
#include "HostFixture.h"
#include "OQMultiComboBox.h"
#include "OQSGDownscaleDialog.h"
#include "OQSGUpscaleDialog.h"
#include "ResizeDriver.h"
#include "SGrid.h"
#include "SGridDowngriddingActivityData.h"
#include "SGridUpgriddingActivityData.h"
#include "SectionDialogDriver.h"
#include "TestGrids.h"

using namespace Durvex;
using namespace Durvex::Test;
using Orvane::LayerInfo;
using Orvane::MessageLevel;

namespace {

double total_volume(const Orvane::SGrid& grid) {
    double volume = 0;
    for (int k = 0; k < grid.cells(2); ++k)
        for (int j = 0; j < grid.cells(1); ++j)
            for (int i = 0; i < grid.cells(0); ++i) volume += grid.geometry().cell_volume(i, j, k);
    return volume;
}

void select_all(OQSGSectionDialog* dialog, const char* list) {
    content(dialog)->findChild<Orvane::OQMultiComboBox*>(list)->setSelectedTexts(
        {QString(list) == "properties" ? "all_properties" : "all_regions"});
}

// Same box, same volume.
void compare_extent(const Orvane::SGrid& a, const Orvane::SGrid& b) {
    Orvane::Point3 lo_a, hi_a, lo_b, hi_b;
    a.geometry().bounds(lo_a, hi_a);
    b.geometry().bounds(lo_b, hi_b);
    QCOMPARE(lo_a.x, lo_b.x);
    QCOMPARE(hi_a.y, hi_b.y);
    QCOMPARE(hi_a.z, hi_b.z);
    QVERIFY(std::abs(total_volume(a) - total_volume(b)) < 1e-6 * total_volume(a));
}

}  // namespace

void TestResizeChain::initTestCase() {
    register_grid_commands();
}

void TestResizeChain::init() {
    reset_host();
}

void TestResizeChain::cleanup() {
    close_all_windows();
    reset_host();
}

void TestResizeChain::coarsen_then_refine_along_several_axes() {
    Orvane::SGrid* fine =
        make_grid("fine", 12, 10, 8, {LayerInfo("upper", 4), LayerInfo("lower", 4)});
    add_linear_property(fine, "poro", "porosity", 0.01, 0.0, 0.001, 0.1);
    add_layer_region(fine, "top_layers", 0, 3);

    // Coarsen: I by 3, J by 4 with a trailing pair, K by 4 inside each unit.
    auto* up = open_upscale("fine");
    set_new_name(up, "coarse");
    content(up)->findChild<QCheckBox*>("copy_properties")->setChecked(true);
    select_all(up, "properties");
    select_all(up, "regions");
    set_merge_rows(up, 0, {{1, 12, 3, 2}});
    set_merge_rows(up, 1, {{1, 10, 4, 0}});
    set_merge_rows(up, 2, {{1, 8, 4, 0}});
    QCOMPARE(plain_cell_counts(up, true), (QStringList{"4", "3", "2", "24"}));
    click(up, "OK");
    flush_deletions();
    QVERIFY2(texts_at(MessageLevel::Error).isEmpty(), message_dump().c_str());

    Orvane::SGrid* coarse = Orvane::DarezerLib::instance()->find_sgrid("coarse");
    QVERIFY(coarse);
    QCOMPARE((QList<int>{coarse->cells(0), coarse->cells(1), coarse->cells(2)}),
             (QList<int>{4, 3, 2}));
    compare_extent(*fine, *coarse);
    // Node planes stay at the group bounds: the second coarse column starts at x = 30, the
    // last row of J spans the trailing pair (y = 80 to 100).
    QCOMPARE(coarse->geometry().corner(1, 0, 0, 0).x - coarse->geometry().corner(0, 0, 0, 0).x,
             30.0);
    QCOMPARE(coarse->geometry().corner(0, 2, 0, 2).y - coarse->geometry().corner(0, 2, 0, 0).y,
             20.0);
    QVERIFY(coarse->find_property("poro"));
    QVERIFY(coarse->find_region("top_layers"));
    QVERIFY(coarse->sgrid_activity_model());
    auto* upgridding =
        dynamic_cast<Orvane::SGridUpgriddingActivityData*>(coarse->activities().at(0));
    QVERIFY(upgridding);
    QCOMPARE(upgridding->source_name(), std::string("fine"));
    QCOMPARE(Orvane::describe_coarsening(upgridding->data()),
             std::string("I 1-12/3, J 1-10/4, K 1-8/4"));

    // Refine the coarse grid back along I, J and K.
    auto* down = open_downscale("coarse");
    set_new_name(down, "refined");
    set_subdivide_rows(down, 0, {{1, 4, 3, "", ""}});
    set_subdivide_rows(down, 1, {{2, 3, 2, "", ""}});
    set_subdivide_rows(down, 2, {{1, 2, 4, "", ""}});
    QCOMPARE(plain_cell_counts(down, true), (QStringList{"12", "5", "8", "480"}));
    click(down, "OK");
    flush_deletions();
    QVERIFY2(texts_at(MessageLevel::Error).isEmpty(), message_dump().c_str());

    Orvane::SGrid* refined = Orvane::DarezerLib::instance()->find_sgrid("refined");
    QVERIFY(refined);
    QCOMPARE((QList<int>{refined->cells(0), refined->cells(1), refined->cells(2)}),
             (QList<int>{12, 5, 8}));
    compare_extent(*coarse, *refined);
    QCOMPARE(refined->geometry().corner(1, 0, 0, 0).x, fine->geometry().corner(1, 0, 0, 0).x);
    QVERIFY(refined->find_property("poro"));
    auto* downgridding =
        dynamic_cast<Orvane::SGridDowngriddingActivityData*>(refined->activities().at(0));
    QVERIFY(downgridding);
    QCOMPARE(downgridding->source_name(), std::string("coarse"));
    QCOMPARE(downgridding->data().get_modifications(1).at(0).amount, 2);
    QCOMPARE(object_names(), (QStringList{"coarse", "fine", "refined"}));
}
