/*
 * Compares our cell volumes with those that OPM's EGrid reader computes from the same file. A
 * row's function makes a grid named "grid", which is exported as EGRID and read back as "back"; a
 * Python script prints OPM's volumes for that file. The two lists are then compared cell by cell.
 * The test is skipped when OPM or the deck is missing.
 */
#include "TestCellVolumes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <functional>

#include "DarezerLib.h"
#include "GridOpsFixture.h"
#include "OpmReference.h"
#include "SGrid.h"
#include "SGridBuilder.h"

using namespace Orvane;
namespace fx = GridOpsFixture;
using MakeGrid = std::function<bool()>;
// Lets a table row carry the function that builds its grid, so the grid is made when the row runs
// and not when the table is filled.
Q_DECLARE_METATYPE(MakeGrid)

namespace {

// 4 x 3 x 3 cells whose pillars lean and turn and whose corners lie off every plane; one
// column pinches out to nothing at its first corner.
bool distorted_grid() {
    SGrid* g = SGridBuilder(4, 3, 3).cell_size(30, 20, 5).origin(100, 200, 1000).add("grid");
    SGridGeometry& geo = g->geometry();
    std::vector<double>& coord = geo.coord();
    for (int pj = 0; pj <= 3; ++pj)
        for (int pi = 0; pi <= 4; ++pi) {
            // Four cells need five pillars along I, and a pillar has six numbers: x, y, z of its
            // top, then of its base. Pillar (2, 1) is number 7 and starts at 42.
            double* p = &coord[(size_t(pi) + 5 * size_t(pj)) * 6];
            p[3] += 8.0 * pj - 3.0 * pi;  // the base turned against the top
            // The sign changes from one pillar to the next, so neighbours lean opposite ways in y:
            // pi = 1 moves the base by +6, pi = 2 by -12.
            p[4] += 6.0 * pi * (pi % 2 ? 1 : -1);
        }
    std::vector<double>& z = geo.zcorn();
    // Each corner moves by up to 1.7 on its own, so the four corners of a face no longer lie in
    // one plane.
    for (size_t c = 0; c < z.size(); ++c) z[c] += 1.7 * std::sin(0.37 * double(c));
    // Corners 0 and 4 are the top and base at the same pillar. Giving both the column's top depth
    // in every layer leaves no thickness there, while the other three pillars keep theirs.
    for (int k = 0; k < 3; ++k)
        for (int dk = 0; dk < 2; ++dk)
            z[geo.zcorn_index(0, 0, k, 4 * dk)] = z[geo.zcorn_index(0, 0, 0, 0)];
    // Depths must grow down every pillar: keep each layer's corners below the one above.
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 4; ++i)
                for (int c = 0; c < 4; ++c) {
                    // A base and the top under it got different sine offsets and may cross. Going
                    // down from k = 0, each depth is raised to the one above it, so a correction
                    // carries on into deeper layers; the equal depths of the pinched pillar stay
                    // equal.
                    const double top = z[geo.zcorn_index(i, j, k, c)];
                    double& bottom = z[geo.zcorn_index(i, j, k, c + 4)];
                    bottom = std::max(bottom, top);
                    if (k + 1 < 3) {
                        double& next = z[geo.zcorn_index(i, j, k + 1, c)];
                        next = std::max(next, bottom);
                    }
                }
    return true;
}

}  // namespace

void TestCellVolumes::init() {
    fx::reset();
}

void TestCellVolumes::volumes_match_the_simulator_reader_data() {
    QTest::addColumn<MakeGrid>("make");
    QTest::addColumn<QString>("deck");  // a public deck the grid comes from, if any
    QTest::newRow("distorted cells") << MakeGrid(distorted_grid) << QString();
    // The environment variable points to another data folder; without it the default path is used.
    const QString deck = qEnvironmentVariable("DURVEX_SHARED_DATA", "/work/shared/data") +
                         "/emerald/emerald_small.grdecl";
    // The path is captured by value because the function runs after this slot has returned.
    QTest::newRow("emerald") << MakeGrid([deck] {
        return fx::run("orvane import_grdecl name grid file \"" + deck.toStdString() + "\"");
    }) << deck;
}

void TestCellVolumes::volumes_match_the_simulator_reader() {
    if (const QString why = Durvex::Test::OpmReference::missing(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QFETCH(MakeGrid, make);
    QFETCH(QString, deck);
    if (!deck.isEmpty() && !QFile::exists(deck)) QSKIP("the public decks are not here");
    // The commands below look the grid up as "grid", so each row's function has to use that name.
    QVERIFY2(make(), fx::last_error().c_str());
    QTemporaryDir dir;
    const std::string path = dir.filePath("grid.EGRID").toStdString();
    // The reader takes single-precision geometry; the grid read back holds the same corners.
    QVERIFY2(fx::run("orvane on SGrid grid export_egrid file \"" + path + "\" precision single"),
             fx::last_error().c_str());
    QVERIFY2(fx::run("orvane import_egrid name back file \"" + path + "\""),
             fx::last_error().c_str());
    // The script prints one volume per line with repr, which gives enough digits to get the same
    // double back. The empty piece after the last newline is dropped so that the list has one
    // entry per cell.
    const QStringList opm = Durvex::Test::OpmReference::run(
                                "import sys\nfrom opm.io.ecl import EGrid\n"
                                "for v in EGrid(sys.argv[1]).cellvolumes(): print(repr(v))\n",
                                {QString::fromStdString(path)})
                                .split('\n', Qt::SkipEmptyParts);
    // The volumes are taken from "back" and not from "grid", whose corners were not rounded to
    // single precision.
    const SGrid* g = dynamic_cast<SGrid*>(DarezerLib::instance()->find("back"));
    QVERIFY(g);
    const SGridGeometry& geo = g->geometry();
    QCOMPARE(size_t(opm.size()), geo.cell_count());
    // The largest volume is needed before any comparison, as it sets the absolute part of the
    // tolerance. With a largest cell of 3000, a sliver of 0.001 may differ by about 3e-9, where
    // the relative part alone would allow only 1e-12.
    double largest = 0, total = 0;
    for (int k = 0; k < geo.nk(); ++k)
        for (int j = 0; j < geo.nj(); ++j)
            for (int i = 0; i < geo.ni(); ++i)
                largest = std::max(largest, geo.cell_volume(i, j, k));
    for (int k = 0; k < geo.nk(); ++k)
        for (int j = 0; j < geo.nj(); ++j)
            for (int i = 0; i < geo.ni(); ++i) {
                const double ours = geo.cell_volume(i, j, k);
                const double theirs = opm[int(geo.cell_index(i, j, k))].toDouble();
                total += ours;
                // Relative to the cell, and to the largest cell for the sub-metre slivers
                // whose corners cancel.
                QVERIFY2(std::abs(ours - theirs) <= 1e-9 * ours + 1e-12 * largest,
                         qPrintable(QString("cell (%1, %2, %3): %4 against %5")
                                        .arg(i + 1)
                                        .arg(j + 1)
                                        .arg(k + 1)
                                        .arg(ours, 0, 'g', 17)
                                        .arg(theirs, 0, 'g', 17)));
            }
    // Two lists of zeros would agree in every cell, so the sum shows that real volumes were
    // compared.
    QVERIFY(total > 0);
}
