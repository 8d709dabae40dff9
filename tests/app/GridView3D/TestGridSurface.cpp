#include "TestGridSurface.h"

#include <QTest>

#include "DarezerLib.h"
#include "GridSurface.h"
#include "MapAxes.h"
#include "SGrid.h"
#include "SGridBuilder.h"

Q_DECLARE_METATYPE(OrvaneApp::GridSurface::Range)
Q_DECLARE_METATYPE(std::vector<double>)

using OrvaneApp::GridSurface;
using OrvaneApp::MapAxes;
using namespace Orvane;

namespace {

GridSurface::Range range_of(int i0, int i1, int j0, int j1, int k0, int k1) {
    GridSurface::Range r;
    r.lo = {i0, j0, k0};
    r.hi = {i1, j1, k1};
    return r;
}

}  // namespace

void TestGridSurface::init() {
    DarezerLib::instance()->clear();
}

void TestGridSurface::faces_seen_from_outside_data() {
    QTest::addColumn<int>("fault_line");  // along I; 0 for none
    QTest::addColumn<int>("inactive");    // linear index of an inactive cell, -1 for none
    QTest::addColumn<GridSurface::Range>("range");
    QTest::addColumn<bool>("active");
    QTest::addColumn<int>("faces");
    // 4 x 3 x 2 cells: a box shows 2 (3*2 + 4*2 + 4*3) = 52 faces.
    const GridSurface::Range all;
    QTest::newRow("box") << 0 << -1 << all << true << 52;
    // The fault at I line 2 shows both sides of its 3 x 2 cell faces.
    QTest::newRow("fault") << 2 << -1 << all << true << 52 + 2 * 6;
    // A hidden inner cell opens its 6 neighbours' faces... cell (1, 1, 0) is on the top: 5 open.
    QTest::newRow("inactive cell") << 0 << 1 + 4 * 1 << all << true << 52 - 1 + 5;
    QTest::newRow("inactive cell alone") << 0 << 1 + 4 * 1 << all << false << 6;
    // I 1..2, J 1..3, K 1..1: a box of 2 x 3 x 1 cells.
    QTest::newRow("range") << 0 << -1 << range_of(0, 1, 0, 2, 0, 0) << true
                           << 2 * (3 * 1 + 2 * 1 + 2 * 3);
    QTest::newRow("range across the fault")
        << 2 << -1 << range_of(1, 2, 0, 0, 0, 0) << true << 2 * 5 + 2;
    QTest::newRow("empty range") << 0 << -1 << range_of(2, 1, 0, 2, 0, 1) << true << 0;
    QTest::newRow("no inactive cells") << 0 << -1 << all << false << 0;
}

void TestGridSurface::faces_seen_from_outside() {
    QFETCH(int, fault_line);
    QFETCH(int, inactive);
    QFETCH(GridSurface::Range, range);
    QFETCH(bool, active);
    QFETCH(int, faces);
    SGridBuilder builder(4, 3, 2);
    if (fault_line > 0) builder.fault(0, fault_line, 25);
    SGrid* g = builder.add("g");
    if (inactive >= 0) {
        std::vector<unsigned char> actnum(g->cell_count(), 1);
        actnum[size_t(inactive)] = 0;
        g->set_actnum(actnum);
    }
    const GridSurface s(*g, MapAxes(), range,
                        active ? GridSurface::Cells::Active : GridSurface::Cells::Inactive, {});
    QCOMPARE(int(s.face_count()), faces);
    QCOMPARE(s.corners().size(), s.face_count() * 12);
    // Every face belongs to a cell of the set.
    for (std::uint32_t cell : s.face_cells()) QCOMPARE(g->is_active(cell), active);
}

void TestGridSurface::map_axes_place_the_corners_data() {
    QTest::addColumn<std::vector<double>>("axes");
    QTest::addColumn<QStringList>("grid_unit");
    QTest::addColumn<double>("x");  // where grid point (30, 40) lands
    QTest::addColumn<double>("y");
    QTest::newRow("none") << std::vector<double>{} << QStringList{} << 30.0 << 40.0;
    QTest::newRow("shifted") << std::vector<double>{1000, 2001, 1000, 2000, 1001, 2000}
                             << QStringList{} << 1030.0 << 2040.0;
    // Grid x to the north, grid y to the west: (30, 40) -> (1000 - 40, 2000 + 30).
    QTest::newRow("turned a quarter")
        << std::vector<double>{0, 2000, 1000, 2000, 1000, 2500} << QStringList{} << 960.0 << 2030.0;
    // 30 degrees anticlockwise, axes of any length.
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    QTest::newRow("turned 30 degrees") << std::vector<double>{-7 * s, 7 * c, 0, 0, 3 * c, 3 * s}
                                       << QStringList{} << 30 * c - 40 * s << 30 * s + 40 * c;
    QTest::newRow("given in map units") << std::vector<double>{0, 2000, 1000, 2000, 1000, 2500}
                                        << QStringList{"METRES", "MAP"} << 30.0 << 40.0;
    QTest::newRow("degenerate axes")
        << std::vector<double>{5, 5, 5, 5, 6, 5} << QStringList{} << 30.0 << 40.0;
}

void TestGridSurface::map_axes_place_the_corners() {
    QFETCH(std::vector<double>, axes);
    QFETCH(QStringList, grid_unit);
    QFETCH(double, x);
    QFETCH(double, y);
    GridMapInfo info;
    info.map_axes = axes;
    for (const QString& u : grid_unit) info.grid_unit.push_back(u.toStdString());
    const Point3 p = MapAxes(info).to_map({30, 40, 1234});
    QVERIFY2(std::abs(p.x - x) < 1e-9 && std::abs(p.y - y) < 1e-9,
             qPrintable(QString("%1 %2").arg(p.x).arg(p.y)));
    QCOMPARE(p.z, 1234.0);
}

void TestGridSurface::a_ray_meets_the_nearest_cell_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<int>("dx");  // the ray's direction: -1, 0 or 1 along each axis
    QTest::addColumn<int>("dy");
    QTest::addColumn<int>("dz");
    QTest::addColumn<long>("cell");
    // 4 x 3 x 2 cells of 100 x 100 x 10 from 1000 m down (z up: -1000 to -1020).
    QTest::newRow("down onto the top") << 250.0 << 150.0 << 0 << 0 << -1 << long(2 + 4 * 1);
    QTest::newRow("up onto the base") << 250.0 << 150.0 << 0 << 0 << 1 << long(2 + 4 + 12);
    QTest::newRow("from the west") << -500.0 << 250.0 << 1 << 0 << 0 << long(0 + 4 * 2 + 12);
    QTest::newRow("from the north") << 350.0 << 900.0 << 0 << -1 << 0 << long(3 + 4 * 2 + 12);
    QTest::newRow("beside the grid") << 450.0 << 150.0 << 0 << 0 << -1 << -1L;
}

void TestGridSurface::a_ray_meets_the_nearest_cell() {
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(int, dz);
    QFETCH(long, cell);
    SGrid* g = SGridBuilder(4, 3, 2).origin(0, 0, 1000).add("g");
    const GridSurface s(*g, MapAxes(), {}, GridSurface::Cells::Active, {});
    // Horizontal rays run at mid-depth of layer 2, scaled by 2 as drawn exaggerated.
    const double z_scale = 2;
    const double z = dz > 0 ? -5000 : dz < 0 ? 500 : -1015 * z_scale;
    Point3 hit;
    QCOMPARE(s.pick({x, y, z}, {double(dx), double(dy), double(dz)}, z_scale, &hit), cell);
    if (cell >= 0 && dz < 0) QCOMPARE(hit.z, -1000 * z_scale);
}
