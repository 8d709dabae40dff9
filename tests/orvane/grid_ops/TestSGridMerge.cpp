/*
 * Tests the merging of runs of cells along I, J or K into single cells, mostly by running a
 * command line and inspecting the new grid "m" made from the source "g". Functions ending in _data
 * supply the rows, and the function of the same name fetches them by column name. The registry is
 * shared by the tests, so init() resets it before each row, which lets them reuse the same two
 * grid names. The expected numbers rest on the sample grid of 4 x 3 x 6 cells, 100 long in I, 50
 * in J and 10 thick, with layers 0 to 2 in unit A and 3 to 5 in unit B. The large-grid test calls
 * the merger directly instead.
 */
#include "TestSGridMerge.h"

#include <QTest>

#include "DarezerLib.h"
#include "GridOpsFixture.h"
#include "SGrid.h"
#include "SGridBuilder.h"
#include "SGridMerger.h"

using namespace Orvane;
namespace fx = GridOpsFixture;

namespace {

// Gives the word the command expects for axis 0, 1 or 2 (I, J or K). The index is not checked, so
// another value would read outside the array.
const char* direction_of(int axis) {
    static const char* const words[3] = {"first axis", "second axis", "vertical"};
    return words[axis];
}

// The tail is appended as it is, so a tail that is not empty must begin with a blank. Sections are
// pairs of first and last cell, both included: "0+2+3+4" merges cells 0 to 2 and cells 3 to 4.
std::string merge_line(int axis, const std::string& sections, const std::string& tail = {}) {
    return std::string("orvane sgrid_merge_multiple_sections name m sgrid g direction \"") +
           direction_of(axis) + "\" sections " + sections + tail;
}

// These are node counts, one more than the cells along each axis: the sample of 4 x 3 x 6 cells
// gives {5, 4, 7}.
std::vector<int> cube(const SGrid* g) {
    return {g->cube()->nu(), g->cube()->nv(), g->cube()->nw()};
}

}  // namespace

// Qt Test calls this before every data row, so a grid "m" left by one row cannot make the next one
// fail with a name in use.
void TestSGridMerge::init() {
    fx::reset();
}

void TestSGridMerge::geometry_data() {
    QTest::addColumn<int>("axis");
    QTest::addColumn<QString>("sections");
    QTest::addColumn<QList<int>>("nodes");
    // Positions of the node planes along the axis in the new grid (x, y or depth).
    QTest::addColumn<QList<double>>("planes");
    // Layers 0 to 2 become one cell 30 thick and layers 3 to 4 one of 20. Layer 5 stays, which
    // makes three cells and four nodes.
    QTest::newRow("K: two groups, one layer kept")
        << 2 << "0+2+3+4" << QList<int>{5, 4, 4} << QList<double>{1000, 1030, 1050, 1060};
    // Layers 3 to 5 stay as they are, so the grid has five nodes along K. Only the first three
    // planes are listed, and the test checks no further than the list.
    QTest::newRow("K: whole unit")
        << 2 << "0+2" << QList<int>{5, 4, 5} << QList<double>{1000, 1030, 1040};
    // Column 0 stays 100 wide and columns 1 to 3 become one cell from 100 to 400.
    QTest::newRow("I: inner group")
        << 0 << "1+3" << QList<int>{3, 4, 7} << QList<double>{0, 100, 400};
    QTest::newRow("J: first two rows")
        << 1 << "0+1" << QList<int>{5, 3, 7} << QList<double>{0, 100, 150};
}

void TestSGridMerge::geometry() {
    QFETCH(int, axis);
    QFETCH(QString, sections);
    QFETCH(QList<int>, nodes);
    QFETCH(QList<double>, planes);
    fx::sample("g");
    QVERIFY(fx::run(merge_line(axis, sections.toStdString())));
    const SGrid* m = DarezerLib::instance()->find_sgrid("m");
    QVERIFY(m);
    QCOMPARE(cube(m), std::vector<int>(nodes.begin(), nodes.end()));
    const SGridGeometry& g = m->geometry();
    // One cell lies between two successive planes, so the loop stops one short of the list. The
    // list may be shorter than the grid but not longer.
    for (int c = 0; c + 1 < planes.size(); ++c) {
        // The other two axes are read at index 1, so every row must leave at least two cells along
        // them.
        int idx[3] = {1, 1, 1};
        idx[axis] = c;
        for (int corner = 0; corner < 8; ++corner) {
            // Bit 0 of the corner number selects the high side along I, bit 1 along J and bit 2
            // along K. For axis 2, corners 0 to 3 lie on the top plane of the cell and 4 to 7 on
            // its base.
            const bool high = (corner >> axis) & 1;
            const Point3 p = g.corner(idx[0], idx[1], idx[2], corner);
            const double value = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
            QCOMPARE(value, planes[c + (high ? 1 : 0)]);
        }
    }
    // Volume is conserved by merging.
    double before = 0, after = 0;
    const SGrid* s = DarezerLib::instance()->find_sgrid("g");
    for (int k = 0; k < s->cells(2); ++k)
        for (int j = 0; j < s->cells(1); ++j)
            for (int i = 0; i < s->cells(0); ++i) before += s->geometry().cell_volume(i, j, k);
    for (int k = 0; k < m->cells(2); ++k)
        for (int j = 0; j < m->cells(1); ++j)
            for (int i = 0; i < m->cells(0); ++i) after += g.cell_volume(i, j, k);
    // QCOMPARE on doubles allows a tiny relative difference, which absorbs the rounding from
    // adding the cell volumes in another number and order.
    QCOMPARE(after, before);
}

// The options column starts with the sections, followed by a blank and the rest of the line. An
// empty source_of goes with an empty copied list, so it is never indexed.
void TestSGridMerge::property_values_data() {
    QTest::addColumn<int>("axis");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QList<int>>("source_of");  // per new cell along the axis, the source cell
    QTest::addColumn<QStringList>("copied");
    // Groups 0 to 2 and 3 to 5 keep cells 1 and 5, each named by its index in the source grid.
    QTest::newRow("K kept layers") << 2 << "0+2+3+5 copy_properties 1 property_sections 1+5"
                                   << QList<int>{1, 5} << QStringList{"poro", "facies"};
    // A reference names the place of the kept cell inside its own group; every group of the
    // same reference keeps the cell at that place.
    QTest::newRow("K one reference for two groups: each keeps its own first cell")
        << 2 << "0+1+3+4 copy_properties 1 property_sections 3+3 properties all_properties"
        << QList<int>{0, 2, 3, 5} << QStringList{"poro", "facies"};
    QTest::newRow("K second cell of every group")
        << 2 << "0+2+3+5 copy_properties 1 property_sections 1+1" << QList<int>{1, 4}
        << QStringList{"poro", "facies"};
    // Cell 2 is at the third place of group 0 to 2. Group 3 to 4 has only two places, so it falls
    // back to its last cell, 4.
    QTest::newRow("K a shorter group keeps its last cell")
        << 2 << "0+2+3+4 copy_properties 1 property_sections 2+2" << QList<int>{2, 4, 5}
        << QStringList{"poro", "facies"};
    // Cell 3 is in no group and the nearest group before it is 0 to 1, whose last cell 1 is taken.
    // Columns 2 and 3 were not merged and follow unchanged.
    QTest::newRow("I reference in no group: the group before it, its last cell")
        << 0 << "0+1 copy_properties 1 property_sections 3 properties poro" << QList<int>{1, 2, 3}
        << QStringList{"poro"};
    QTest::newRow("I with one named property")
        << 0 << "1+3 copy_properties 1 property_sections 3 properties facies" << QList<int>{0, 3}
        << QStringList{"facies"};
    QTest::newRow("J, names separated by blanks")
        << 1 << "1+2 copy_properties 1 property_sections 2 properties poro facies copy_style 1"
        << QList<int>{0, 2} << QStringList{"poro", "facies"};
    // The reference -1 switches the copy off even though copy_properties is 1.
    QTest::newRow("-1: no property")
        << 2 << "0+2 copy_properties 1 property_sections -1" << QList<int>{} << QStringList{};
    QTest::newRow("copy_properties 0")
        << 2 << "0+2 copy_properties 0 property_sections 2" << QList<int>{} << QStringList{};
}

void TestSGridMerge::property_values() {
    QFETCH(int, axis);
    QFETCH(QString, options);
    QFETCH(QList<int>, source_of);
    QFETCH(QStringList, copied);
    SGrid* s = fx::sample("g");
    const std::string text = options.toStdString();
    const size_t blank = text.find(' ');
    // The second part keeps its leading blank, as merge_line needs: "0+2 copy_properties 0" splits
    // into "0+2" and " copy_properties 0".
    QVERIFY(fx::run(merge_line(axis, text.substr(0, blank), text.substr(blank))));
    const SGrid* m = DarezerLib::instance()->find_sgrid("m");
    QVERIFY(m);
    // The exact count also catches a property copied without being asked for, which the loop over
    // the expected names would miss.
    QCOMPARE(m->property_count(), int(copied.size()));
    for (const QString& name : copied) {
        const GridProperty* to = m->find_property(name.toStdString());
        const GridProperty* from = s->find_property(name.toStdString());
        QVERIFY(to);
        QCOMPARE(to->class_name(), from->class_name());
        for (int k = 0; k < m->cells(2); ++k)
            for (int j = 0; j < m->cells(1); ++j)
                for (int i = 0; i < m->cells(0); ++i) {
                    int src[3] = {i, j, k};
                    // Only the merged axis is translated, since the indices along the other two
                    // axes are the same in both grids.
                    src[axis] = source_of[src[axis]];
                    QCOMPARE(to->values()[m->cell_index(i, j, k)],
                             from->values()[s->cell_index(src[0], src[1], src[2])]);
                }
    }
}

// A grid large enough for the gathers to be shared among threads: every corner depth and value
// still comes from the right source cell.
void TestSGridMerge::large_grid_data() {
    // The group sizes divide the dimensions 120, 100 and 90 without remainder, giving 40, 25 and
    // 18 merged cells. No single cell is left over, which the index formulas in the test rely on.
    QTest::addColumn<int>("axis");
    QTest::addColumn<int>("group");
    QTest::newRow("I, groups of 3") << 0 << 3;
    QTest::newRow("J, groups of 4") << 1 << 4;
    QTest::newRow("K, groups of 5") << 2 << 5;
}

void TestSGridMerge::large_grid() {
    QFETCH(int, axis);
    QFETCH(int, group);
    const int dims[3] = {120, 100, 90};
    auto source = SGridBuilder(dims[0], dims[1], dims[2]).cell_size(50, 50, 2).build("big");
    SGridGeometry& sg = source->geometry();
    // Adds 0 to 0.06 to the depths in a cycle of seven, so that corners differ even within one
    // flat layer and a depth taken from the wrong place can show. The shift stays far below the
    // cell thickness of 2.
    for (size_t z = 0; z < sg.zcorn().size(); ++z) sg.zcorn()[z] += double(z % 7) * 0.01;
    GridProperty* p = source->add_property("poro", "porosity");
    // The value is the cell's own index. The 1,080,000 cells stay below 2^24, so a float holds
    // each index exactly and no two cells share a value.
    for (size_t c = 0; c < p->values().size(); ++c) p->values()[c] = float(c);
    SGridMerger::Request r;
    r.axis = axis;
    // Groups are given with both ends included, and each keeps its second cell. For K the first
    // group is 0 to 4 with cell 1 kept, the next 5 to 9 with cell 6.
    for (int f = 0; f + group <= dims[axis]; f += group) {
        r.groups.emplace_back(f, f + group - 1);
        r.kept.push_back(f + 1);
    }
    r.properties = {"poro"};
    const auto merged = SGridMerger::merge(*source, "m", r);
    const SGridGeometry& mg = merged->geometry();
    const GridProperty* to = merged->find_property("poro");
    QVERIFY(to);
    // Mismatches are counted and compared once after the loops, so a failure reports how many
    // values went wrong. The comparison is exact because depths and values must be copied, not
    // recomputed.
    size_t wrong_depths = 0, wrong_values = 0;
    for (int k = 0; k < mg.nk(); ++k)
        for (int j = 0; j < mg.nj(); ++j)
            for (int i = 0; i < mg.ni(); ++i) {
                int src[3] = {i, j, k};
                // Matches the kept cell f + 1 of the request: merged cell 2 in groups of 5 takes
                // its value from source cell 11.
                src[axis] = group * src[axis] + 1;
                wrong_values += to->values()[mg.cell_index(i, j, k)] !=
                                p->values()[sg.cell_index(src[0], src[1], src[2])];
                for (int c = 0; c < 8; ++c) {
                    // For merged layer 2 in groups of 5, the upper corners come from source layer
                    // 10 and the lower ones from layer 14.
                    int from[3] = {i, j, k};
                    // The low side of the group's first cell, the high side of its last.
                    from[axis] = group * from[axis] + ((c >> axis) & 1) * (group - 1);
                    wrong_depths += mg.corner_depth(i, j, k, c) !=
                                    sg.corner_depth(from[0], from[1], from[2], c);
                }
            }
    QCOMPARE(wrong_depths, size_t(0));
    QCOMPARE(wrong_values, size_t(0));
}

void TestSGridMerge::region_modes_data() {
    QTest::addColumn<QString>("tail");
    QTest::addColumn<QStringList>("in_merged");   // regions holding the merged cell
    QTest::addColumn<QStringList>("out_merged");  // copied regions not holding it
    // Layers 0..3 are merged; layer 0 is 30 thick, the others 10: r holds 1/4 of the cells and
    // 1/2 of the volume, s holds layers 1 and 2, t holds layer 3.
    QTest::newRow("0 any cell") << "region_mode 0 percentile 0" << QStringList{"r", "s", "t"}
                                << QStringList{};
    // The share of cells is 1/4 for r, 1/2 for s and 1/4 for t. Reaching the percentile exactly is
    // enough, so all three hold the merged cell.
    QTest::newRow("1 at 25%") << "region_mode 1 percentile 25" << QStringList{"r", "s", "t"}
                              << QStringList{};
    // Raising the limit to 30% drops r and t at 25%, while s at 50% remains.
    QTest::newRow("1 at 30%") << "region_mode 1 percentile 30" << QStringList{"s"}
                              << QStringList{"r", "t"};
    // By volume r has 30 of 60, exactly 50%, s has 20 of 60 and t 10 of 60.
    QTest::newRow("2 at 50%") << "region_mode 2 percentile 50" << QStringList{"r"}
                              << QStringList{"s", "t"};
    // No region reaches 60% of the volume. The three are still created in the new grid, without
    // the merged cell.
    QTest::newRow("2 at 60%") << "region_mode 2 percentile 60" << QStringList{}
                              << QStringList{"r", "s", "t"};
    QTest::newRow("3 most frequent")
        << "region_mode 3 percentile 0" << QStringList{"s"} << QStringList{"r", "t"};
    // With s not named, r and t have one layer each and the tie is settled in favour of both. The
    // region s is in neither list because it is not copied at all.
    QTest::newRow("3 tie, named regions")
        << "region_mode 3 percentile 0 regions r+t" << QStringList{"r", "t"} << QStringList{};
}

void TestSGridMerge::region_modes() {
    QFETCH(QString, tail);
    QFETCH(QStringList, in_merged);
    QFETCH(QStringList, out_merged);
    SGrid* s = SGridBuilder(2, 2, 5).add("g");
    fx::set_layer_depths(*s, {1000, 1030, 1040, 1050, 1060, 1070});
    // First and last layer of each region, both included, in the order of the names below.
    const int layers_of[3][2] = {{0, 0}, {1, 2}, {3, 3}};
    const char* names[3] = {"r", "s", "t"};
    for (int r = 0; r < 3; ++r) {
        Region* region = s->add_region(names[r]);
        for (size_t c = 0; c < s->cell_count(); ++c) {
            // The grid has 2 x 2 cells in each layer and layers follow one another in the cell
            // index, so c / 4 is the layer: cell 9 is in layer 2.
            const int k = int(c / 4);
            region->set(c, k >= layers_of[r][0] && k <= layers_of[r][1]);
        }
    }
    // Layers 0 to 3 become layer 0 of the new grid, with cell indices 0 to 3, and the old layer 4
    // becomes layer 1.
    QVERIFY(fx::run(merge_line(2, "0+3", " copy_regions 1 " + tail.toStdString())));
    const SGrid* m = DarezerLib::instance()->find_sgrid("m");
    QVERIFY(m);
    for (const QString& name : in_merged) {
        const Region* r = m->find_region(name.toStdString());
        // Cells 0 and 3 are the first and last columns of the merged layer, which shows that the
        // rule is applied per column and not just to the first one.
        QVERIFY2(r && r->contains(0) && r->contains(3), qPrintable(name));
    }
    for (const QString& name : out_merged) {
        const Region* r = m->find_region(name.toStdString());
        QVERIFY2(r && !r->contains(0), qPrintable(name));
    }
    QCOMPARE(m->region_count(), int(in_merged.size() + out_merged.size()));
    // The layer below the group keeps its own membership in every mode.
    if (const Region* t = m->find_region("t")) QVERIFY(!t->contains(m->cell_index(0, 0, 1)));
}

// The source has 4 x 3 x 2 cells. A fault along axis 0 separates columns 0 and 1 from 2 and 3, and
// one along axis 1 separates row 0 from rows 1 and 2.
void TestSGridMerge::fault_blocks_data() {
    QTest::addColumn<int>("fault_axis");
    QTest::addColumn<int>("merge_axis");
    QTest::addColumn<QString>("sections");
    // Per new column (I fastest), the fault block number it is in.
    QTest::addColumn<QList<int>>("blocks");
    QTest::newRow("fault along J line, merge K")
        << 0 << 2 << "0+1" << QList<int>{1, 1, 2, 2, 1, 1, 2, 2, 1, 1, 2, 2};
    // Columns 0 and 1 lie on the same side and become one, so each row of three new columns reads
    // 1, 2, 2.
    QTest::newRow("merge I beside the fault")
        << 0 << 0 << "0+1" << QList<int>{1, 2, 2, 1, 2, 2, 1, 2, 2};
    // The merged cell takes its low side from column 1 and its high side from column 2. It
    // therefore meets its neighbours on both sides, no offset is left and one block covers the
    // grid.
    QTest::newRow("merge I across the fault joins the blocks")
        << 0 << 0 << "1+2" << QList<int>{1, 1, 1, 1, 1, 1, 1, 1, 1};
    // Rows 1 and 2 become one row behind the fault, leaving a row of four columns in block 1 and
    // another in block 2.
    QTest::newRow("fault along I line, merge J")
        << 1 << 1 << "1+2" << QList<int>{1, 1, 1, 1, 2, 2, 2, 2};
}

void TestSGridMerge::fault_blocks() {
    QFETCH(int, fault_axis);
    QFETCH(int, merge_axis);
    QFETCH(QString, sections);
    QFETCH(QList<int>, blocks);
    SGrid* s = SGridBuilder(4, 3, 2).fault(fault_axis, fault_axis == 0 ? 2 : 1, 5).add("g");
    s->add_region("fault_block_1");  // replaced by the new grid's own block
    QVERIFY(fx::run(merge_line(merge_axis, sections.toStdString(),
                               " copy_fb_regions 1 copy_regions 1 regions all_regions")));
    const SGrid* m = DarezerLib::instance()->find_sgrid("m");
    QVERIFY(m);
    // Blocks are numbered from 1 without gaps, so the highest number is also their count.
    const int block_count = *std::max_element(blocks.begin(), blocks.end());
    // The old region has the name of a new block and all regions are copied, so a leftover copy
    // beside the new block would raise this count.
    QCOMPARE(m->region_count(), block_count);
    const int ni = m->cells(0);
    for (int b = 1; b <= block_count; ++b) {
        const Region* r = m->find_region("fault_block_" + std::to_string(b));
        QVERIFY(r);
        for (int col = 0; col < blocks.size(); ++col)
            for (int k = 0; k < m->cells(2); ++k)
                QCOMPARE(r->contains(m->cell_index(col % ni, col / ni, k)), blocks[col] == b);
    }
}

// The lines are complete commands as the dialogs write them, including uneven blanks and empty
// lists, so the parser must accept them unchanged.
void TestSGridMerge::units_and_dialog_lines_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QList<int>>("unit_layers");
    QTest::addColumn<QList<int>>("nodes");
    // Merging layers 0 and 1 leaves two layers in unit A and three in B, five in all and six
    // nodes.
    QTest::newRow("merge dialog, region mode 1")
        << "orvane sgrid_merge_multiple_sections name m sgrid g direction \"vertical\" sections "
           "0+1 copy_properties 1 property_sections 0 copy_regions 1 region_mode 1 percentile 50 "
           "copy_style 1"
        << QList<int>{2, 3} << QList<int>{5, 4, 6};
    // Unit A keeps the merged layer and layer 2, while B shrinks to one layer. The double blank
    // and the line end must not be read as empty values.
    QTest::newRow("flow-unit dialog, two blanks and a line end")
        << "orvane sgrid_merge_multiple_sections name m sgrid g direction \"vertical\" sections "
           "0+1+3+5 copy_properties 0 property_sections -1  copy_fb_regions 1 copy_regions 1 "
           "regions all_regions region_mode 1 percentile 50 copy_style 1 model_info 0\n"
        << QList<int>{2, 1} << QList<int>{5, 4, 4};
    QTest::newRow("upscaling dialog along I, blank-separated lists, model_info")
        << "orvane sgrid_merge_multiple_sections name m sgrid g direction \"first axis\" sections "
           "0+1+2+3 copy_properties 1 property_sections 1+2 properties poro facies "
           "copy_fb_regions 1 copy_regions 1 regions upper west region_mode 2 percentile 12.5 "
           "copy_style 1 model_info 1"
        << QList<int>{3, 3} << QList<int>{3, 4, 7};
    // Both "properties" and "regions" are followed directly by the next option, which must be read
    // as an empty list and not as a missing value.
    QTest::newRow("upscaling dialog, nothing selected in the lists")
        << "orvane sgrid_merge_multiple_sections name m sgrid g direction \"second axis\" sections "
           "0+2 copy_properties 1 property_sections 1 properties  copy_fb_regions 0 copy_regions 1 "
           "regions  region_mode 3 percentile 0 copy_style 1 model_info 0"
        << QList<int>{3, 3} << QList<int>{5, 2, 7};
}

void TestSGridMerge::units_and_dialog_lines() {
    QFETCH(QString, line);
    QFETCH(QList<int>, unit_layers);
    QFETCH(QList<int>, nodes);
    fx::sample("g");
    QVERIFY2(fx::run(line.toStdString()), fx::last_error().c_str());
    const SGrid* m = DarezerLib::instance()->find_sgrid("m");
    QVERIFY(m);
    QCOMPARE(cube(m), std::vector<int>(nodes.begin(), nodes.end()));
    const SGridActivityModel* model = m->sgrid_activity_model();
    QVERIFY(model);
    QCOMPARE(model->number_of_layers(), 2);
    QCOMPARE(model->layer(0)->rock_feature_name(), std::string("A"));
    QCOMPARE(model->layer(0)->nb_k_cells(), unit_layers[0]);
    QCOMPARE(model->layer(1)->nb_k_cells(), unit_layers[1]);
    // The nominal cell thickness keeps each unit 30 thick.
    QCOMPARE(model->layer(0)->cell_thickness() * unit_layers[0], 30.0);
}

// The problem column holds a fragment that must occur in the error message, so the rest of the
// wording may change without breaking the row.
void TestSGridMerge::refusals_leave_the_model_unchanged_data() {
    QTest::addColumn<QString>("tail");
    QTest::addColumn<QString>("problem");
    const QString base = "name m sgrid g direction \"vertical\" sections ";
    QTest::newRow("no grid") << "name m sgrid nosuch direction \"vertical\" sections 0+1"
                             << "no SGrid named nosuch";
    QTest::newRow("name in use") << "name g sgrid g direction \"vertical\" sections 0+1"
                                 << "already exists";
    QTest::newRow("bad name") << "name \"m x\" sgrid g direction \"vertical\" sections 0+1"
                              << "contains a blank";
    QTest::newRow("bad direction") << "name m sgrid g direction \"diagonal\" sections 0+1"
                                   << "\"direction\" must be";
    QTest::newRow("no sections") << "name m sgrid g direction \"vertical\""
                                 << "\"sections\" is missing";
    QTest::newRow("odd sections") << base + "0+1+2"
                                  << "pairs";
    // Valid cells along K are 0 to 5, so a last cell of 6 is one too many.
    QTest::newRow("outside the grid") << base + "4+6"
                                      << "outside the 6 cells along K";
    QTest::newRow("reversed") << base + "3+1"
                              << "ends before it starts";
    // Both ends belong to a group, so 0 to 2 and 2 to 3 share layer 2.
    QTest::newRow("overlap") << base + "0+2+2+3"
                             << "overlaps";
    QTest::newRow("malformed sections") << base + "0+x"
                                        << "integers joined";
    // Unit A ends at layer 2 and B begins at layer 3, so a merged cell would belong to both.
    QTest::newRow("spans two units") << base + "2+3"
                                     << "spans the stratigraphic units A and B";
    // Two groups need two references, one for each, and a single one is not reused for the second.
    QTest::newRow("property sections count")
        << base + "0+1+3+4 copy_properties 1 property_sections 1"
        << "1 property sections";
    QTest::newRow("property section outside") << base + "0+1 copy_properties 1 property_sections 9"
                                              << "property section 9";
    // A reference outside the groups falls back to the group before it. Cell 0 lies before group 1
    // to 2, so there is none to fall back to.
    QTest::newRow("property section before every group")
        << base + "1+2 copy_properties 1 property_sections 0"
        << "property section 0 lies before every merged section";
    // One known name in the list does not save the command: the unknown one refuses the whole
    // merge.
    QTest::newRow("unknown property")
        << base + "0+1 copy_properties 1 property_sections 1 properties poro nosuch"
        << "nosuch";
    QTest::newRow("unknown region") << base + "0+1 copy_regions 1 regions nosuch"
                                    << "nosuch";
    QTest::newRow("region mode") << base + "0+1 copy_regions 1 region_mode 4"
                                 << "region_mode";
    QTest::newRow("percentile") << base + "0+1 copy_regions 1 region_mode 1 percentile 150"
                                << "percentile";
    QTest::newRow("flag not 0 or 1") << base + "0+1 copy_style yes"
                                     << "0 or 1";
    QTest::newRow("unknown option") << base + "0+1 colour red"
                                    << "unknown option";
    QTest::newRow("repeated option") << base + "0+1 copy_style 1 copy_style 0"
                                     << "twice";
}

void TestSGridMerge::refusals_leave_the_model_unchanged() {
    QFETCH(QString, tail);
    QFETCH(QString, problem);
    SGrid* s = fx::sample("g");
    // The names, values and depths are copied before the command runs, because s still points to
    // the live grid and would show any change on both sides of the comparison.
    const std::vector<std::string> names = fx::registry_names();
    const std::vector<float> poro = s->find_property("poro")->values();
    const std::vector<double> zcorn = s->geometry().zcorn();
    QVERIFY(!fx::run("orvane sgrid_merge_multiple_sections " + tail.toStdString()));
    QVERIFY2(QString::fromStdString(fx::last_error()).contains(problem), fx::last_error().c_str());
    // Equal name lists also show that no unfinished grid "m" was left in the registry.
    QCOMPARE(fx::registry_names(), names);
    QCOMPARE(s->find_property("poro")->values(), poro);
    QCOMPARE(s->geometry().zcorn(), zcorn);
    QCOMPARE(s->property_count(), 2);
    QCOMPARE(s->region_count(), 2);
}
