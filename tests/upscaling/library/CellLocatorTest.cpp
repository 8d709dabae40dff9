/*
 * Checks that CellLocator finds the same cell as a plain scan of the whole grid, on boxes that are
 * tilted, faulted, pinched, dented or warped. Each row supplies an edit that reshapes a fresh box;
 * the test then spreads points over it, takes brute_force as the reference and compares two
 * locators with it, one built with planes and one without. find() must reach the answer unaided,
 * find_near() from several starting cells. Points outside the grid are compared too, with -1 as
 * the answer.
 */
#include <QTest>
#include <random>
#include <vector>

#include "Cage3d.h"
#include "CellLocator.h"
#include "GeometryEdits.h"
#include "LibraryTests.h"
#include "SGridGeometry.h"

using namespace Durvex;
using namespace GeometryEdits;
Q_DECLARE_METATYPE(GeometryEdit)

namespace {

// The smallest index of the cells holding the point, by the exact test on every cell.
long brute_force(const Orvane::SGridGeometry& g, const Orvane::Point3& p) {
    for (int k = 0; k < g.nk(); ++k)
        for (int j = 0; j < g.nj(); ++j)
            for (int i = 0; i < g.ni(); ++i)
                if (Orvane::cell_contains(g, i, j, k, p)) return long(g.cell_index(i, j, k));
    return -1;
}

}  // namespace

class CellLocatorTest : public QObject {
    Q_OBJECT
  private slots:
    // 4 x 4 x 3 cells of 10 x 10 x 1, reshaped.
    void same_cell_as_every_cell_tested_data() {
        QTest::addColumn<GeometryEdit>("edit");
        // The unchanged box is the baseline. The explicit GeometryEdit matters in each row: a
        // table cell must have exactly the column's type, and a bare lambda or function doesn't.
        QTest::newRow("box") << GeometryEdit([](Orvane::SGridGeometry&) {});
        QTest::newRow("tilted") << GeometryEdit(tilt);
        QTest::newRow("faulted") << GeometryEdit(
            [](Orvane::SGridGeometry& g) { fault(g, 2, 0.5); });
        QTest::newRow("faulted by a layer")
            << GeometryEdit([](Orvane::SGridGeometry& g) { fault(g, 1, 1.0); });
        QTest::newRow("tilted and faulted") << GeometryEdit([](Orvane::SGridGeometry& g) {
            tilt(g);
            fault(g, 3, -0.6);
        });
        QTest::newRow("pinched") << GeometryEdit([](Orvane::SGridGeometry& g) { pinch(g, 1); });
        QTest::newRow("dented") << GeometryEdit(dent);
        // Warped faces: no cell is convex.
        QTest::newRow("relief") << GeometryEdit(
            [](Orvane::SGridGeometry& g) { relief(g, 3.0, 0.4); });
        QTest::newRow("relief, faulted and dented") << GeometryEdit([](Orvane::SGridGeometry& g) {
            relief(g, 2.0, 1.1);
            fault(g, 2, 0.7);
            dent(g);
        });
    }
    // Points: the centres of the cells of the grid cut 3 x 3 x 4 times (on the coarse cells'
    // inner faces too), every corner, face and edge midpoint (on shared faces), and random
    // points over the bounding box and a little beyond it.
    void same_cell_as_every_cell_tested() {
        QFETCH(GeometryEdit, edit);
        Orvane::SGridGeometry g = Orvane::SGridGeometry::box(4, 4, 3, 10.0, 10.0, 1.0, 100.0);
        edit(g);
        std::vector<Orvane::Point3> points;
        for (int k = 0; k < g.nk(); ++k)
            for (int j = 0; j < g.nj(); ++j)
                for (int i = 0; i < g.ni(); ++i) {
                    Orvane::Point3 c[8];
                    for (int n = 0; n < 8; ++n) c[n] = g.corner(i, j, k, n);
                    for (int a = 0; a <= 6; ++a)
                        for (int b = 0; b <= 6; ++b)
                            for (int d = 0; d <= 8; ++d) {
                                const double t[3] = {a / 6.0, b / 6.0, d / 8.0};
                                Orvane::Point3 p;
                                for (int n = 0; n < 8; ++n) {
                                    // Trilinear weight of corner n: bit x of n chooses t[x] or 1 -
                                    // t[x], so corner 5 (bits 0 and 2) weighs t[0] * (1 - t[1]) *
                                    // t[2]. The eight weights add up to 1, and the points follow
                                    // the corners of a deformed cell.
                                    double w = 1;
                                    for (int x = 0; x < 3; ++x) w *= (n >> x) & 1 ? t[x] : 1 - t[x];
                                    p = p + c[n] * w;
                                }
                                points.push_back(p);
                            }
                }
        Orvane::Point3 lo, hi;
        g.bounds(lo, hi);
        // The fixed seed gives the same points on every run with a given standard library.
        std::mt19937 rng(5);
        // Reaches 5% of the box's extent beyond each side, so that some points may lie in no cell.
        std::uniform_real_distribution<double> u(-0.05, 1.05);
        for (int n = 0; n < 3000; ++n)
            points.push_back({lo.x + u(rng) * (hi.x - lo.x), lo.y + u(rng) * (hi.y - lo.y),
                              lo.z + u(rng) * (hi.z - lo.z)});

        const CellLocator plain(g), with_planes(g, true);
        // One object serves all find_near calls of the row, so anything a call leaves in it meets
        // the next point, whose answer must not change.
        CellLocator::Recent recent;
        // Wraps the starting cells into the grid: after cell 47 comes 0, and point 100 starts from
        // cell 4. For a point outside, the first hint is -1 itself, so find_near must cope with
        // that as well.
        const long cells = long(g.cell_count());
        int found = 0;
        for (size_t n = 0; n < points.size(); ++n) {
            const Orvane::Point3& p = points[n];
            const long expected = brute_force(g, p);
            found += expected >= 0;
            // Starting from the answer, from the cell after it or from anywhere changes nothing.
            for (const long hint : {expected, (expected + 1) % cells, long(n) % cells})
                if (with_planes.find_near(hint, p, recent) != expected)
                    QFAIL(qPrintable(QString("(%1, %2, %3) from cell %4: %5, not %6")
                                         .arg(p.x)
                                         .arg(p.y)
                                         .arg(p.z)
                                         .arg(hint)
                                         .arg(with_planes.find_near(hint, p, recent))
                                         .arg(expected)));
            if (plain.find(p) != expected || with_planes.find(p) != expected)
                QFAIL(qPrintable(QString("(%1, %2, %3): %4 and %5, not %6")
                                     .arg(p.x)
                                     .arg(p.y)
                                     .arg(p.z)
                                     .arg(plain.find(p))
                                     .arg(with_planes.find(p))
                                     .arg(expected)));
        }
        // Guards against a hollow pass: if most points fell outside, agreeing on -1 would prove
        // little. Of 24168 points, more than 12084 must lie in a cell.
        QVERIFY(found > int(points.size()) / 2);
    }
};

int runCellLocatorTest(int argc, char** argv) {
    CellLocatorTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "CellLocatorTest.moc"
