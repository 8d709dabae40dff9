#include <tbb/task_arena.h>

#include <QTest>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Cage3d.h"
#include "CellLocator.h"
#include "FaultBlockFinder.h"
#include "GeometryEdits.h"
#include "LibraryTests.h"
#include "SGrid.h"
#include "SGridCellMapper.h"

using namespace Durvex;
using namespace GeometryEdits;

namespace {

// A fine box grid: cell counts, sizes, top and origin.
struct FineBox {
    int ni, nj, nk;
    double dx, dy, dz, top, x0, y0;
};

// The coarse grid moved by half a cell along X, Y and depth.
void offset(Orvane::SGridGeometry& g) {
    for (size_t p = 0; p < g.coord().size(); p += 3) {
        g.coord()[p] += 5.0;
        g.coord()[p + 1] += 5.0;
        g.coord()[p + 2] += 0.5;
    }
    for (double& z : g.zcorn()) z += 0.5;
}

// The mapping of `r` (kept or not) holds exactly the associations computed afresh, in its lists
// and in its runs.
void verify_mapping(const SGridCellMapper::Request& r) {
    std::shared_ptr<const MappedCells> cells;
    std::vector<long> fresh;
    std::string error;
    QVERIFY(SGridCellMapper::mapped(r, cells, error));
    QVERIFY(SGridCellMapper::coarse_of(r, fresh, error));
    const size_t mapped =
        size_t(std::count_if(fresh.begin(), fresh.end(), [](long c) { return c >= 0; }));
    QVERIFY(mapped > 0);
    QCOMPARE(cells->lists().coarse_count(), r.coarse->cell_count());
    QCOMPARE(cells->lists().fine.size(), mapped);
    for (size_t c = 0; c < cells->lists().coarse_count(); ++c)
        for (long f : cells->lists().cells_of(c)) QCOMPARE(fresh[size_t(f)], long(c));
    const MappedRuns& runs = cells->runs();
    size_t in_runs = 0;
    for (size_t job = 0; job < runs.job_count(); ++job)
        for (size_t at = runs.job_runs[job]; at < runs.job_runs[job + 1]; ++at) {
            const MappedRuns::Run& run = runs.runs[at];
            QVERIFY(size_t(run.coarse) >= runs.job_coarse[job] &&
                    size_t(run.coarse) < runs.job_coarse[job + 1]);
            for (int i = run.i_begin; i < run.i_end; ++i, ++in_runs)
                QCOMPARE(fresh[r.fine->cell_index(i, run.j, run.k)], run.coarse);
        }
    QCOMPARE(in_runs, mapped);
}

// The smallest index of the cells of `g` holding the point, by the exact test on every cell.
long holding_cell(const Orvane::SGridGeometry& g, const Orvane::Point3& p) {
    for (int k = 0; k < g.nk(); ++k)
        for (int j = 0; j < g.nj(); ++j)
            for (int i = 0; i < g.ni(); ++i)
                if (Orvane::cell_contains(g, i, j, k, p)) return long(g.cell_index(i, j, k));
    return -1;
}

}  // namespace

Q_DECLARE_METATYPE(GeometryEdit)
Q_DECLARE_METATYPE(FineBox)

class SGridCellMapperTest : public QObject {
    Q_OBJECT
  private slots:
    // Coarse: 4 x 4 x 3 cells of 10 x 10 x 1 from depth 100, reshaped. Fine: 3 x 3 x 2 times
    // finer over the same box and a little beyond it, or cells of half a coarse cell centred on
    // the coarse corners, edges and faces.
    void geometric_mapper_agrees_with_the_locator_data() {
        QTest::addColumn<GeometryEdit>("edit");
        QTest::addColumn<FineBox>("fine_box");
        QTest::addColumn<bool>("masked");
        const FineBox finer{13, 13, 7, 10.0 / 3, 10.0 / 3, 0.5, 100.0, -1.0, -1.0};
        const FineBox on_faces{9, 9, 7, 5.0, 5.0, 0.5, 99.75, -2.5, -2.5};
        const GeometryEdit none = [](Orvane::SGridGeometry&) {};
        QTest::newRow("box aligned")
            << none << FineBox{12, 12, 6, 10.0 / 3, 10.0 / 3, 0.5, 100.0, 0.0, 0.0} << false;
        QTest::newRow("box misaligned") << GeometryEdit(offset) << finer << false;
        QTest::newRow("tilted") << GeometryEdit(tilt) << finer << false;
        QTest::newRow("faulted") << GeometryEdit([](Orvane::SGridGeometry& g) { fault(g, 2, 0.5); })
                                 << finer << false;
        QTest::newRow("tilted and faulted") << GeometryEdit([](Orvane::SGridGeometry& g) {
            tilt(g);
            fault(g, 3, -0.6);
        }) << finer << false;
        QTest::newRow("tilted and faulted, fine cells masked")
            << GeometryEdit([](Orvane::SGridGeometry& g) {
                   tilt(g);
                   fault(g, 1, 1.0);
               })
            << finer << true;
        QTest::newRow("pinched") << GeometryEdit([](Orvane::SGridGeometry& g) { pinch(g, 1); })
                                 << finer << false;
        QTest::newRow("dented") << GeometryEdit(dent) << finer << false;
        QTest::newRow("fine centres on coarse faces") << none << on_faces << false;
        QTest::newRow("fine centres on faulted faces")
            << GeometryEdit([](Orvane::SGridGeometry& g) { fault(g, 2, 1.0); }) << on_faces
            << false;
    }
    // Each fine cell's coarse cell is the locator's answer for its centre (the smallest index
    // when the centre is on shared faces), whatever the order the cells are visited in.
    void geometric_mapper_agrees_with_the_locator() {
        QFETCH(GeometryEdit, edit);
        QFETCH(FineBox, fine_box);
        QFETCH(bool, masked);
        Orvane::SGridGeometry cg = Orvane::SGridGeometry::box(4, 4, 3, 10.0, 10.0, 1.0, 100.0);
        edit(cg);
        const FineBox& b = fine_box;
        const Orvane::SGrid coarse("coarse", cg);
        const Orvane::SGrid fine("fine", Orvane::SGridGeometry::box(b.ni, b.nj, b.nk, b.dx, b.dy,
                                                                    b.dz, b.top, b.x0, b.y0));
        SGridCellMapper::Request r;
        r.fine = &fine;
        r.coarse = &coarse;
        r.mapper = "geometric";
        r.fine_mask.assign(fine.cell_count(), 1);
        if (masked)
            for (size_t f = 0; f < r.fine_mask.size(); f += 3) r.fine_mask[f] = 0;
        r.coarse_mask.assign(coarse.cell_count(), 1);
        std::vector<long> coarse_of;
        std::string error;
        QVERIFY(SGridCellMapper::coarse_of(r, coarse_of, error));

        const CellLocator locator(cg);
        const auto& fg = fine.geometry();
        int found = 0;
        for (int k = 0; k < fg.nk(); ++k)
            for (int j = 0; j < fg.nj(); ++j)
                for (int i = 0; i < fg.ni(); ++i) {
                    const size_t f = fg.cell_index(i, j, k);
                    const long expected =
                        r.fine_mask[f] ? locator.find(fg.cell_center(i, j, k)) : -1;
                    found += expected >= 0;
                    if (coarse_of[f] != expected)
                        QFAIL(qPrintable(QString("fine cell (%1, %2, %3): coarse cell %4, not %5")
                                             .arg(i)
                                             .arg(j)
                                             .arg(k)
                                             .arg(coarse_of[f])
                                             .arg(expected)));
                }
        QVERIFY2(found > int(fine.cell_count()) / 4, qPrintable(QString::number(found)));
    }

    // Two unrelated grids with relief and faults (a fine grid of 27 x 23 x 14 cells across a
    // coarse one of 6 x 5 x 4 with slanted pillars, each with its own hills): each fine cell goes
    // to the coarse cell holding its centre, found by testing every coarse cell; with fault
    // management, only when the centre of that coarse cell lies in a fine cell of the fine cell's
    // fault block.
    void geometric_mapper_on_faulted_relief_data() {
        QTest::addColumn<bool>("fault_management");
        QTest::newRow("geometric") << false;
        QTest::newRow("geometric, fault management") << true;
    }
    void geometric_mapper_on_faulted_relief() {
        QFETCH(bool, fault_management);
        Orvane::SGridGeometry cg = Orvane::SGridGeometry::box(6, 5, 4, 10.0, 10.0, 2.0, 100.0);
        tilt(cg);
        relief(cg, 3.0, 0.0);
        fault(cg, 3, 1.3);
        Orvane::SGridGeometry fg =
            Orvane::SGridGeometry::box(27, 23, 14, 2.5, 2.5, 0.7, 99.0, -2.0, -3.0);
        relief(fg, 2.0, 0.8);
        fault(fg, 11, -0.9);
        const Orvane::SGrid coarse("coarse", cg), fine("fine", fg);
        SGridCellMapper::Request r;
        r.fine = &fine;
        r.coarse = &coarse;
        r.mapper = "geometric";
        r.fault_management = fault_management;
        r.fine_mask.assign(fine.cell_count(), 1);
        r.coarse_mask.assign(coarse.cell_count(), 1);
        std::vector<long> coarse_of;
        std::string error;
        QVERIFY(SGridCellMapper::coarse_of(r, coarse_of, error));
        // The same on one thread, where one sweep meets every row.
        std::vector<long> one_thread;
        bool mapped = false;
        tbb::task_arena(1).execute(
            [&] { mapped = SGridCellMapper::coarse_of(r, one_thread, error); });
        QVERIFY(mapped);
        QVERIFY(one_thread == coarse_of);

        const Orvane::FaultBlockFinder blocks(fg);
        QCOMPARE(blocks.block_count(), 2);
        auto block_of = [&](long cell) {
            return blocks.block(int(cell % fg.ni()), int(cell / fg.ni() % fg.nj()));
        };
        int found = 0, dropped = 0;
        for (int k = 0; k < fg.nk(); ++k)
            for (int j = 0; j < fg.nj(); ++j)
                for (int i = 0; i < fg.ni(); ++i) {
                    const long f = long(fg.cell_index(i, j, k));
                    long expected = holding_cell(cg, fg.cell_center(i, j, k));
                    if (fault_management && expected >= 0) {
                        const long ci = expected % cg.ni(), cj = expected / cg.ni() % cg.nj(),
                                   ck = expected / (cg.ni() * cg.nj());
                        const long centre_in = holding_cell(fg, cg.cell_center(ci, cj, ck));
                        if (centre_in >= 0 && block_of(centre_in) != block_of(f)) {
                            expected = -1;
                            ++dropped;
                        }
                    }
                    found += expected >= 0;
                    if (coarse_of[size_t(f)] != expected)
                        QFAIL(qPrintable(QString("fine cell (%1, %2, %3): coarse cell %4, not %5")
                                             .arg(i + 1)
                                             .arg(j + 1)
                                             .arg(k + 1)
                                             .arg(coarse_of[size_t(f)])
                                             .arg(expected)));
                }
        QVERIFY2(found > int(fine.cell_count()) / 3, qPrintable(QString::number(found)));
        QCOMPARE(dropped > 0, fault_management);
    }

    // The geometric mapping is kept between requests: it must follow every change of the
    // geometries and masks it was made from.
    void kept_mapping_follows_changes_data() {
        QTest::addColumn<int>("change");
        QTest::newRow("nothing changed") << 0;
        QTest::newRow("fine geometry") << 1;
        QTest::newRow("coarse geometry") << 2;
        QTest::newRow("fine mask") << 3;
        QTest::newRow("coarse mask") << 4;
    }
    void kept_mapping_follows_changes() {
        QFETCH(int, change);
        Orvane::SGrid coarse("coarse", Orvane::SGridGeometry::box(4, 4, 3, 10.0, 10.0, 1.0, 100.0));
        Orvane::SGrid fine("fine",
                           Orvane::SGridGeometry::box(12, 12, 6, 10.0 / 3, 10.0 / 3, 0.5, 100.0));
        SGridCellMapper::Request r;
        r.fine = &fine;
        r.coarse = &coarse;
        r.mapper = "geometric";
        r.fine_mask.assign(fine.cell_count(), 1);
        r.coarse_mask.assign(coarse.cell_count(), 1);
        verify_mapping(r);
        if (QTest::currentTestFailed()) return;
        if (change == 1) fault(fine.geometry(), 6, 0.5);
        if (change == 2) offset(coarse.geometry());
        if (change == 3)
            for (size_t f = 0; f < r.fine_mask.size(); f += 3) r.fine_mask[f] = 0;
        if (change == 4)
            for (size_t c = 0; c < r.coarse_mask.size(); c += 5) r.coarse_mask[c] = 0;
        verify_mapping(r);
    }
};

int runSGridCellMapperTest(int argc, char** argv) {
    SGridCellMapperTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "SGridCellMapperTest.moc"
