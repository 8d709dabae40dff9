#include "TrilinearCellTest.h"

#include <QTest>
#include <array>
#include <cmath>

#include "SGridGeometry.h"
#include "TrilinearCell.h"

using Orvane::Point3;
using Corners = std::array<Point3, 8>;

Q_DECLARE_METATYPE(Corners)
Q_DECLARE_METATYPE(Point3)

namespace {

// A unit square column, depth down: top depths t and bottom depths b at the corners
// (di + 2 dj order), vertical pillars.
Corners column(std::array<double, 4> t, std::array<double, 4> b) {
    Corners p;
    for (int c = 0; c < 4; ++c) {
        p[size_t(c)] = {double(c & 1), double(c >> 1), t[size_t(c)]};
        p[size_t(c + 4)] = {double(c & 1), double(c >> 1), b[size_t(c)]};
    }
    return p;
}

// A unit square prism of height h whose base is the top turned by `angle` about the axis.
Corners twisted(double angle, double h) {
    Corners p;
    for (int c = 0; c < 4; ++c) {
        const double x = (c & 1) - 0.5, y = (c >> 1) - 0.5;
        p[size_t(c)] = {x, y, 0};
        p[size_t(c + 4)] = {x * std::cos(angle) - y * std::sin(angle),
                            x * std::sin(angle) + y * std::cos(angle), h};
    }
    return p;
}

}  // namespace

void TrilinearCellTest::volume_and_centre_data() {
    QTest::addColumn<Corners>("corners");
    QTest::addColumn<double>("volume");
    QTest::addColumn<Point3>("centre");
    Corners box;
    for (int c = 0; c < 8; ++c)
        box[size_t(c)] = {10 + 4.0 * (c & 1), 20 + 3.0 * ((c >> 1) & 1), 100 + 2.0 * (c >> 2)};
    QTest::newRow("box") << box << 24.0 << Point3{12, 21.5, 101};
    // An affine image of the unit cube: the volume is the determinant of the edges.
    Corners sheared;
    for (int c = 0; c < 8; ++c) {
        const double u = c & 1, v = (c >> 1) & 1, w = c >> 2;
        sheared[size_t(c)] = {2 * u + 0.5 * v + 0.3 * w, 3 * v + 0.2 * w, 1.5 * w + 0.4 * u};
    }
    QTest::newRow("sheared") << sheared << 8.68 << Point3{1.4, 1.6, 0.95};
    // Thickness h(u, v) bilinear under a flat top: V = mean corner thickness; x = int u h / V.
    QTest::newRow("pinched at one pillar")
        << column({0, 0, 0, 0}, {0, 2, 2, 2}) << 1.5
        << Point3{(2.0 / 6 + 2.0 / 12 + 2.0 / 6) / 1.5, (2.0 / 12 + 2.0 / 6 + 2.0 / 6) / 1.5,
                  // int h^2 / 2 over the square, h = 2 (1 - (1 - u)(1 - v))
                  2.0 * (1 - 2.0 / 4 + 1.0 / 9) / 1.5};
    // A warped top z = d u v over a flat base at H: V = H - d / 4,
    // z = (H^2 / 2 - d^2 / 18) / V, x = y = (H / 2 - d / 6) / V.
    const double H = 2, d = 1.2, V = H - d / 4;
    QTest::newRow("warped top") << column({0, 0, 0, d}, {H, H, H, H}) << V
                                << Point3{(H / 2 - d / 6) / V, (H / 2 - d / 6) / V,
                                          (H * H / 2 - d * d / 18) / V};
    // Turned by theta, each level is the square under (1 - w) I + w R: V = h (2 + cos theta) / 3.
    for (const double deg : {30.0, 90.0, 150.0})
        QTest::addRow("twisted %g degrees", deg)
            << twisted(deg * M_PI / 180, 3.0) << 3.0 * (2 + std::cos(deg * M_PI / 180)) / 3
            << Point3{0, 0, 1.5};
    QTest::newRow("collapsed") << column({5, 5, 6, 6}, {5, 5, 6, 6}) << 0.0
                               << Point3{0.5, 0.5, 5.5};
}

void TrilinearCellTest::volume_and_centre() {
    QFETCH(Corners, corners);
    QFETCH(double, volume);
    QFETCH(Point3, centre);
    const Orvane::TrilinearCell cell(corners);
    QVERIFY2(std::abs(std::abs(cell.signed_volume()) - volume) <= 1e-12 * (1 + volume),
             qPrintable(QString::number(cell.signed_volume(), 'g', 17)));
    const Point3 c = cell.centroid();
    QVERIFY2(
        std::abs(c.x - centre.x) + std::abs(c.y - centre.y) + std::abs(c.z - centre.z) <
            1e-12 * 100,
        qPrintable(
            QString("%1 %2 %3").arg(c.x, 0, 'g', 17).arg(c.y, 0, 'g', 17).arg(c.z, 0, 'g', 17)));
}

void TrilinearCellTest::grid_cells_follow_their_pillars() {
    // One column of two cells on tilted pillars, split at the same fraction of every pillar: the
    // two cells are the column's solid cut at one parameter, so they fill it exactly.
    Orvane::SGridGeometry g(1, 1, 2);
    for (int p = 0; p < 4; ++p) {
        double* c = &g.coord()[size_t(p) * 6];
        const double x = p & 1, y = p >> 1;
        c[0] = x, c[1] = y, c[2] = 0;
        c[3] = x + 1, c[4] = y + 0.5 * x, c[5] = 10;
    }
    double depth[3][4] = {{1, 1, 1.5, 2}, {}, {6, 6.5, 7, 6}};
    for (int c = 0; c < 4; ++c) depth[1][c] = depth[0][c] + 0.4 * (depth[2][c] - depth[0][c]);
    for (int k = 0; k < 2; ++k)
        for (int c = 0; c < 8; ++c) g.zcorn()[g.zcorn_index(0, 0, k, c)] = depth[k + c / 4][c % 4];
    const double v0 = g.cell_volume(0, 0, 0), v1 = g.cell_volume(0, 0, 1);
    Corners top = g.cell_corners(0, 0, 0), bottom = g.cell_corners(0, 0, 1), whole = top;
    for (int c = 4; c < 8; ++c) whole[size_t(c)] = bottom[size_t(c)];
    QVERIFY(std::abs(v0 + v1 - std::abs(Orvane::TrilinearCell(whole).signed_volume())) < 1e-12);
    const Point3 c0 = g.cell_center(0, 0, 0), c1 = g.cell_center(0, 0, 1);
    const Point3 c = Orvane::TrilinearCell(whole).centroid();
    // The column's centre of mass is the volume-weighted mean of its cells'.
    QVERIFY(std::abs((c0.z * v0 + c1.z * v1) / (v0 + v1) - c.z) < 1e-12);
    QVERIFY(std::abs((c0.x * v0 + c1.x * v1) / (v0 + v1) - c.x) < 1e-12);
}
