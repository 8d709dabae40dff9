/*
 * Tests the splitting of chosen cells along I, J or K into thinner ones, by running a command line
 * on the grid "g" and inspecting the new grid "m". Functions ending in _data supply the rows for
 * the function of the same name, and init() resets the shared registry before each row. The tests
 * follow the new cell bounds first, then what the children take over from their parent cell, then
 * complete dialog lines and refused input. Expected numbers rest on the sample grid of 4 x 3 x 6
 * cells, 100 long in I, 50 in J and 10 thick from depth 1000.
 */
#include "TestSGridSubdivide.h"

#include <QTest>
#include <cmath>

#include "DarezerLib.h"
#include "GridOpsFixture.h"
#include "SGrid.h"
#include "SGridBuilder.h"

using namespace Orvane;
namespace fx = GridOpsFixture;

namespace {

// Sections are records of four fields: cell, number of extra cells, layering and thickness.
// "0+2+parallel_to_top+3" splits cell 0 into three. The tail is appended as it is and needs a
// leading blank.
std::string subdivide_line(int axis, const std::string& sections, const std::string& tail = {}) {
    static const char* const words[3] = {"first axis", "second axis", "vertical"};
    return std::string("orvane sgrid_subdivide_multiple_sections name m sgrid g direction \"") +
           words[axis] + "\" sections " + sections + tail;
}

// Position of the low side (or, for the last cell, the high side) of each cell along the axis,
// read on the cell of index 1 of the other axes.
QList<double> planes(const SGrid& grid, int axis) {
    QList<double> result;
    const int n = grid.cells(axis);
    // There is one more plane than there are cells, so the last pass stays on the last cell and
    // switches to its high side.
    for (int c = 0; c <= n; ++c) {
        int idx[3] = {1, 1, 1};
        idx[axis] = std::min(c, n - 1);
        // Setting bit number axis of the corner selects the high side along that axis: corner 1
        // for I, 2 for J and 4 for K.
        const int corner = c == n ? (1 << axis) : 0;
        const Point3 p = grid.geometry().corner(idx[0], idx[1], idx[2], corner);
        result.push_back(axis == 0 ? p.x : axis == 1 ? p.y : p.z);
    }
    return result;
}

}  // namespace

void TestSGridSubdivide::init() {
    fx::reset();
}

void TestSGridSubdivide::geometry_data() {
    QTest::addColumn<int>("axis");
    QTest::addColumn<QString>("tail");
    QTest::addColumn<QList<double>>("expected");
    // One extra cell halves layer 1, which runs from 1010 to 1020, at 1015.
    QTest::newRow("K proportional")
        << 2 << "1+1+proportional+1"
        << QList<double>{1000, 1010, 1015, 1020, 1030, 1040, 1050, 1060};
    // Two cells of 3 are laid from the top at 1000, and the third takes the remaining 4.
    QTest::newRow("K parallel to top, the last cell takes the rest")
        << 2 << "0+2+parallel_to_top+3"
        << QList<double>{1000, 1003, 1006, 1010, 1020, 1030, 1040, 1050, 1060};
    // Here the cells of 3 are laid from the base at 1060 upwards, to 1057 and 1054, and the
    // uppermost cell takes the remaining 4.
    QTest::newRow("K parallel to base")
        << 2 << "5+2+parallel_to_base+3"
        << QList<double>{1000, 1010, 1020, 1030, 1040, 1050, 1054, 1057, 1060};
    // The thickness is read as a percentage of the parent cell, so 20 means 2 of its 10.
    QTest::newRow("K percent of the cell")
        << 2 << "0+1+parallel_to_top+20 percent_cell_thickness 1"
        << QList<double>{1000, 1002, 1010, 1020, 1030, 1040, 1050, 1060};
    QTest::newRow("K nearly filled: the last cell takes what remains")
        << 2 << "0+2+parallel_to_top+4.75"
        << QList<double>{1000, 1004.75, 1009.5, 1010, 1020, 1030, 1040, 1050, 1060};
    // The exponent in "4e+00" contains the character that also separates fields, so it must be put
    // together again before the second record is read. The "x" shows that proportional layering
    // does not use its thickness field.
    QTest::newRow("K two records, exponent thickness")
        << 2 << "0+1+parallel_to_top+4e+00+3+1+proportional+x"
        << QList<double>{1000, 1004, 1010, 1020, 1030, 1035, 1040, 1050, 1060};
    QTest::newRow("I proportional")
        << 0 << "1+1+proportional+1" << QList<double>{0, 100, 150, 200, 300, 400};
    // Along I, parallel_to_top starts from the high side: the cell of 30 lies from 70 to 100 and
    // the rest from 0 to 70.
    QTest::newRow("I parallel to I+ stacks from the high side")
        << 0 << "0+1+parallel_to_top+30" << QList<double>{0, 70, 100, 200, 300, 400};
    // Along J, parallel_to_base starts from the low side of row 2, so the first bound is 100 + 20.
    QTest::newRow("J parallel to J- stacks from the low side")
        << 1 << "2+1+parallel_to_base+20" << QList<double>{0, 50, 100, 120, 150};
}

void TestSGridSubdivide::geometry() {
    QFETCH(int, axis);
    QFETCH(QString, tail);
    QFETCH(QList<double>, expected);
    fx::sample("g");
    QVERIFY2(fx::run(subdivide_line(axis, tail.toStdString())), fx::last_error().c_str());
    const SGrid* m = DarezerLib::instance()->find_sgrid("m");
    QVERIFY(m);
    // The list has one entry per node plane, so its size must match the node count. This check
    // also keeps the loop below inside both lists.
    QCOMPARE(m->cube()->nodes[axis], int(expected.size()));
    const QList<double> got = planes(*m, axis);
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY2(std::abs(got[i] - expected[i]) < 1e-9, qPrintable(QString::number(i)));
    // Subdividing keeps the total volume.
    double before = 0, after = 0;
    const SGrid* s = DarezerLib::instance()->find_sgrid("g");
    // Turns the cell index back into I, J and K for the sample of 4 x 3 cells per layer: cell 17
    // is column 1, row 1, layer 1. Another sample size would need other divisors.
    for (size_t c = 0; c < s->cell_count(); ++c)
        before += s->geometry().cell_volume(int(c % 4), int(c / 4 % 3), int(c / 12));
    for (int k = 0; k < m->cells(2); ++k)
        for (int j = 0; j < m->cells(1); ++j)
            for (int i = 0; i < m->cells(0); ++i) after += m->geometry().cell_volume(i, j, k);
    QVERIFY(std::abs(after - before) < 1e-6 * before);
}

void TestSGridSubdivide::thickness_along_pillar_or_vertical_data() {
    QTest::addColumn<QString>("tail");
    QTest::addColumn<double>("depth");  // of the first new bound in the cell at depth 1000-1010
    // Pillars lean 45 degrees: 3 along Z is 3 * sqrt(2) along the pillar.
    QTest::newRow("along the pillar")
        << QString("0+1+parallel_to_top+%1").arg(3 * std::sqrt(2.0), 0, 'g', 17) << 1003.0;
    QTest::newRow("vertical") << "0+1+parallel_to_top+3 vertical_cell_thickness 1" << 1003.0;
    // A length of 3 measured along a pillar at 45 degrees goes down by only 3 / sqrt(2), about
    // 2.12.
    QTest::newRow("vertical thickness read along the pillar")
        << "0+1+parallel_to_top+3 vertical_cell_thickness 0" << 1000 + 3 / std::sqrt(2.0);
}

void TestSGridSubdivide::thickness_along_pillar_or_vertical() {
    QFETCH(QString, tail);
    QFETCH(double, depth);
    SGrid* s = SGridBuilder(2, 2, 2).add("g");
    std::vector<double>& coord = s->geometry().coord();
    // A pillar takes six numbers, x, y and z of its top followed by those of its bottom. Moving
    // the bottom x by the height of the pillar makes it lean 45 degrees and leaves the depths as
    // they were.
    for (size_t p = 0; p < coord.size(); p += 6)
        coord[p + 3] = coord[p] + (coord[p + 5] - coord[p + 2]);
    QVERIFY2(fx::run(subdivide_line(2, tail.toStdString())), fx::last_error().c_str());
    const SGrid* m = DarezerLib::instance()->find_sgrid("m");
    QVERIFY(m);
    // Corner 0 of the second new cell lies on the bound between the two children, and its corner 4
    // lies on the old base of the parent, which must not move.
    QVERIFY(std::abs(m->geometry().corner_depth(0, 0, 1, 0) - depth) < 1e-9);
    QCOMPARE(m->geometry().corner_depth(0, 0, 1, 4), 1010.0);
}

void TestSGridSubdivide::children_inherit_values_regions_and_units_data() {
    QTest::addColumn<int>("axis");
    QTest::addColumn<QString>("tail");
    QTest::addColumn<QList<int>>("parent");  // per new cell along the axis
    QTest::addColumn<QList<int>>("units");
    // Layer 2 becomes three cells and layer 4 two, so the six layers grow to nine. Unit A then has
    // 5 layers and B has 4.
    QTest::newRow("K") << 2 << "2+2+proportional+1+4+1+proportional+1"
                       << QList<int>{0, 1, 2, 2, 2, 3, 4, 4, 5} << QList<int>{5, 4};
    QTest::newRow("I") << 0 << "0+1+proportional+1" << QList<int>{0, 0, 1, 2, 3}
                       << QList<int>{3, 3};
    // Three extra cells give four children of row 2. Splitting along J leaves the three layers of
    // each unit alone.
    QTest::newRow("J") << 1 << "2+3+proportional+1" << QList<int>{0, 1, 2, 2, 2, 2}
                       << QList<int>{3, 3};
}

void TestSGridSubdivide::children_inherit_values_regions_and_units() {
    QFETCH(int, axis);
    QFETCH(QString, tail);
    QFETCH(QList<int>, parent);
    QFETCH(QList<int>, units);
    SGrid* s = fx::sample("g");
    // The region names are joined by a plus sign here, while the dialog lines separate names by
    // blanks.
    QVERIFY(fx::run(subdivide_line(axis, tail.toStdString(),
                                   " copy_properties 1 copy_regions 1 regions upper+west")));
    const SGrid* m = DarezerLib::instance()->find_sgrid("m");
    QVERIFY(m);
    QCOMPARE(m->cells(axis), int(parent.size()));
    QCOMPARE(m->property_count(), 2);
    QCOMPARE(m->region_count(), 2);
    for (int k = 0; k < m->cells(2); ++k)
        for (int j = 0; j < m->cells(1); ++j)
            for (int i = 0; i < m->cells(0); ++i) {
                int src[3] = {i, j, k};
                // Only the split axis is translated. Children of the same parent get the same
                // source index and must therefore agree in value and in both regions.
                src[axis] = parent[src[axis]];
                const size_t from = s->cell_index(src[0], src[1], src[2]),
                             to = m->cell_index(i, j, k);
                QCOMPARE(m->find_property("poro")->values()[to],
                         s->find_property("poro")->values()[from]);
                QCOMPARE(m->find_region("upper")->contains(to),
                         s->find_region("upper")->contains(from));
                QCOMPARE(m->find_region("west")->contains(to),
                         s->find_region("west")->contains(from));
            }
    const SGridActivityModel* model = m->sgrid_activity_model();
    QVERIFY(model);
    QCOMPARE(model->layer(0)->nb_k_cells(), units[0]);
    QCOMPARE(model->layer(1)->nb_k_cells(), units[1]);
}

void TestSGridSubdivide::fault_blocks() {
    SGridBuilder(4, 2, 2).fault(0, 2, 5).add("g");
    // Column 1 becomes two cells and column 2 three, so the cells on both sides of the fault are
    // split: 4 + 1 + 2 gives the 7 columns checked below.
    QVERIFY(
        fx::run(subdivide_line(0, "1+1+proportional+1+2+2+proportional+1", " copy_fb_regions 1")));
    const SGrid* m = DarezerLib::instance()->find_sgrid("m");
    QVERIFY(m);
    QCOMPARE(m->cells(0), 7);
    QCOMPARE(m->region_count(), 2);
    // Old columns 0 and 1 became new columns 0 to 2; the fault stays at the old pillar line 2.
    for (int i = 0; i < 7; ++i) {
        const size_t cell = m->cell_index(i, 1, 1);
        QCOMPARE(m->find_region("fault_block_1")->contains(cell), i < 3);
        QCOMPARE(m->find_region("fault_block_2")->contains(cell), i >= 3);
    }
}

// These are complete lines as the dialogs write them, with their blanks, option order and empty
// lists.
void TestSGridSubdivide::dialog_lines_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QList<int>>("nodes");
    QTest::addColumn<int>("properties");
    // The records name cells 2, 3 and 0, so they need not be in order. They add 1 + 1 + 2 cells to
    // the four columns, which gives eight cells and nine nodes. Without a list of names, both
    // properties are copied.
    QTest::newRow("subdivide dialog")
        << "orvane sgrid_subdivide_multiple_sections name m sgrid g direction \"first axis\" "
           "sections 2+1+proportional+1+3+1+proportional+1+0+2+parallel_to_top+0.5 copy_properties "
           "1 "
           "copy_regions 0 copy_style 1 vertical_cell_thickness 0"
        << QList<int>{9, 4, 7} << 2;
    QTest::newRow("downscaling dialog, two blanks, blank-separated lists")
        << "orvane sgrid_subdivide_multiple_sections name m sgrid g direction \"vertical\" "
           "sections "
           "1+2+proportional+0.5+2+2+proportional+0.5  copy_properties 1 properties poro facies "
           "copy_fb_regions 1 copy_regions 1 regions all_regions copy_style 1 "
           "vertical_cell_thickness 1 "
           "percent_cell_thickness 0 model_info 1"
        << QList<int>{5, 4, 11} << 2;
    // The empty "properties" list means no property, even with copy_properties at 1. That differs
    // from leaving the option out, which copies both.
    QTest::newRow("downscaling dialog, no property selected")
        << "orvane sgrid_subdivide_multiple_sections name m sgrid g direction \"second axis\" "
           "sections "
           "0+1+parallel_to_top+10  copy_properties 1 properties  copy_fb_regions 0 copy_regions 0 "
           "copy_style 1 vertical_cell_thickness 0 percent_cell_thickness 1 model_info 0"
        << QList<int>{5, 5, 7} << 0;
}

void TestSGridSubdivide::dialog_lines() {
    QFETCH(QString, line);
    QFETCH(QList<int>, nodes);
    QFETCH(int, properties);
    fx::sample("g");
    QVERIFY2(fx::run(line.toStdString()), fx::last_error().c_str());
    const SGrid* m = DarezerLib::instance()->find_sgrid("m");
    QVERIFY(m);
    QCOMPARE(QList<int>({m->cube()->nu(), m->cube()->nv(), m->cube()->nw()}), nodes);
    QCOMPARE(m->property_count(), properties);
}

// The problem column holds a fragment that must occur in the error message. Rows that quote a
// section record also fix its number, counted from 1, and the cell it names.
void TestSGridSubdivide::refusals_leave_the_model_unchanged_data() {
    QTest::addColumn<QString>("tail");
    QTest::addColumn<QString>("problem");
    const QString base = "name m sgrid g direction \"vertical\" sections ";
    QTest::newRow("outside") << base + "6+1+proportional+1"
                             << "outside the 6 cells along K";
    QTest::newRow("twice") << base + "1+1+proportional+1+1+2+proportional+1"
                           << "listed twice";
    QTest::newRow("layering") << base + "1+1+sideways+1"
                              << "unknown layering";
    QTest::newRow("thickness not a number") << base + "1+1+parallel_to_top+thick"
                                            << "number as thickness";
    QTest::newRow("thickness zero") << base + "1+1+parallel_to_base+0"
                                    << "positive thickness";
    // Cells that thin would have the depth of their neighbours (1060 at most) to the bit: four
    // steps of a double there are 1060 x 2^-50 = 9.41e-13.
    QTest::newRow("thickness 1e-300") << base + "1+1+parallel_to_top+1e-300"
                                      << "the cell 1 needs a thickness above 9.41469e-13";
    QTest::newRow("thickness 1e-300 %")
        << base + "1+1+parallel_to_base+1e-300 percent_cell_thickness 1"
        << "thinner cells would have no extent at the grid's precision";
    // The value is a valid double, so it passes as a number and is refused only against the size
    // of the cell.
    QTest::newRow("thickness 1e308") << base + "1+1+parallel_to_top+1e308"
                                     << "section record 1 (cell 1): 1 cells of thickness 1e+308 do "
                                        "not fit in the cell, 10 at its largest";
    // Two cells of 8 need 16, while the layer is 10 thick.
    QTest::newRow("thicker than the cell")
        << base + "0+2+parallel_to_top+8"
        << "section record 1 (cell 0): 2 cells of thickness 8 do not fit";
    // Two cells of 5 fill the layer exactly and would leave the last cell with no thickness, so
    // equality is refused too. The first record is valid and the message must point to the second.
    QTest::newRow("thickness fills the cell")
        << base + "0+1+proportional+1+2+2+parallel_to_base+5"
        << "section record 2 (cell 2): 2 cells of thickness 5 do not fit";
    // The four cells of fixed size alone would take 240% of the parent cell.
    QTest::newRow("five cells of 60 %")
        << base + "1+4+parallel_to_top+60 percent_cell_thickness 1"
        << "section record 1 (cell 1): 4 cells of 60 % leave no room for the last cell";
    // The limit is the extent along the chosen axis: the column is 100 wide, although the layers
    // are only 10 thick.
    QTest::newRow("widths along I")
        << "name m sgrid g direction \"first axis\" sections 3+2+parallel_to_base+50"
        << "section record 1 (cell 3): 2 cells of thickness 50 do not fit in the cell, 100 at its "
           "largest";
    QTest::newRow("negative extra") << base + "1+-1+proportional+1"
                                    << "extra cells";
    QTest::newRow("too many extra") << base + "1+100000+proportional+1"
                                    << "extra cells";
    QTest::newRow("short record") << base + "1+1+proportional"
                                  << "records of cell";
    QTest::newRow("cell not an integer") << base + "a+1+proportional+1"
                                         << "integer cell";
    QTest::newRow("unknown property")
        << base + "1+1+proportional+1 copy_properties 1 properties nosuch"
        << "nosuch";
    QTest::newRow("unknown region") << base + "1+1+proportional+1 copy_regions 1 regions nosuch"
                                    << "nosuch";
    QTest::newRow("no grid")
        << "name m sgrid nosuch direction \"vertical\" sections 1+1+proportional+1"
        << "no SGrid named nosuch";
    QTest::newRow("name in use")
        << "name g sgrid g direction \"vertical\" sections 1+1+proportional+1"
        << "already exists";
    // The merge command accepts region_mode, but it is not an option of this one.
    QTest::newRow("unknown option") << base + "1+1+proportional+1 region_mode 1"
                                    << "unknown option";
}

void TestSGridSubdivide::refusals_leave_the_model_unchanged() {
    QFETCH(QString, tail);
    QFETCH(QString, problem);
    SGrid* s = fx::sample("g");
    // Copies taken before the command, since s points to the live grid. Comparing the names
    // afterwards also shows that no grid "m" was registered.
    const std::vector<std::string> names = fx::registry_names();
    const std::vector<double> zcorn = s->geometry().zcorn();
    QVERIFY(!fx::run("orvane sgrid_subdivide_multiple_sections " + tail.toStdString()));
    QVERIFY2(QString::fromStdString(fx::last_error()).contains(problem), fx::last_error().c_str());
    QCOMPARE(fx::registry_names(), names);
    QCOMPARE(s->geometry().zcorn(), zcorn);
    // Unit A must still count its three layers, so the refused command has not touched the
    // layering of the source either.
    QCOMPARE(s->sgrid_activity_model()->layer(0)->nb_k_cells(), 3);
}
