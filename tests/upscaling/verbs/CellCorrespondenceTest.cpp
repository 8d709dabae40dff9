#include <QTest>
#include <cmath>
#include <map>
#include <memory>

#include "CommandLib.h"
#include "DarezerLib.h"
#include "Durvex_upscaling_init.h"
#include "GridVerbs.h"
#include "HostFixture.h"
#include "SGrid.h"
#include "TestGrids.h"

using namespace Durvex;

namespace {

bool run(const std::string& text) { return Orvane::CommandExecuterAction::execute(text); }

Orvane::SGrid* grid(const std::string& name) {
    return Orvane::DarezerLib::instance()->find_sgrid(name);
}

bool warned(const std::string& text) {
    for (const std::string& m : Test::messages_at(Orvane::MessageLevel::Warning))
        if (m.find(text) != std::string::npos) return true;
    return false;
}

// 4 x 4 x 6 cells of 10 x 10 x 1 whose node planes zigzag by 3 m from one pillar to the next
// along I, with a fault of 5 m throw between J = 2 and J = 3: merging pairs of cells drops the
// pillars where the planes bend, so the merged cells' faces stray by several fine layers from
// the fine cells they were made of. Porosity differs in every cell.
Orvane::SGrid* zigzag_faulted(const std::string& name = "fine") {
    const int ni = 4, nj = 4, nk = 6;
    Orvane::SGridGeometry g = Orvane::SGridGeometry::box(ni, nj, nk, 10, 10, 1, 1000);
    std::vector<double>& z = g.zcorn();
    for (int k = 0; k < nk; ++k)
        for (int j = 0; j < nj; ++j)
            for (int i = 0; i < ni; ++i)
                for (int c = 0; c < 8; ++c) {
                    const int pillar_i = i + (c & 1);
                    z[g.zcorn_index(i, j, k, c)] += (pillar_i % 2 ? 3.0 : 0.0) + (j >= 2 ? 5.0 : 0.0);
                }
    Orvane::SGrid* fine = Orvane::DarezerLib::instance()->add(
        std::make_unique<Orvane::SGrid>(name, std::move(g)));
    Test::add_linear_property(fine, "phi", "porosity", 0.01, 0.002, 0.0003, 0.1);
    return fine;
}

// The README's coarsening: flow units along K, then pairs along I and along J; the
// intermediate grids are destroyed.
bool coarsen(const std::string& fine, const std::string& k_groups, const std::string& i_groups,
             const std::string& j_groups, const std::string& coarse = "coarse") {
    return run("orvane sgrid_merge_multiple_sections name fu sgrid " + fine +
               " direction \"vertical\" sections " + k_groups) &&
           run("orvane sgrid_merge_multiple_sections name mi sgrid fu direction \"first axis\" "
               "sections " + i_groups) &&
           run("orvane sgrid_merge_multiple_sections name " + coarse +
               " sgrid mi direction \"second axis\" sections " + j_groups) &&
           run("orvane destroy objects fu mi");
}

// Fine index -> coarse index along an axis from "first+last+..." groups (0-based); cells in no
// group stay alone.
std::vector<int> groups_to_map(const std::string& groups, int cells) {
    std::vector<int> bounds;
    for (const QString& s : QString::fromStdString(groups).split('+')) bounds.push_back(s.toInt());
    std::vector<int> map(static_cast<size_t>(cells));
    int c = -1;
    for (int f = 0; f < cells; ++f) {
        bool inside = false;
        for (size_t g = 0; g < bounds.size(); g += 2)
            if (f > bounds[g] && f <= bounds[g + 1]) inside = true;
        map[size_t(f)] = inside ? c : ++c;
    }
    return map;
}

// The arithmetic mean and count of a fine property's active values over each coarse index
// block, worked out from the merge's groups alone.
struct BlockMeans {
    std::map<size_t, double> sum;
    std::map<size_t, size_t> count;
};

BlockMeans block_means(const Orvane::SGrid& fine, const std::string& property,
                       const std::string& i_groups, const std::string& j_groups,
                       const std::string& k_groups, const Orvane::SGrid& coarse) {
    const std::vector<int> mi = groups_to_map(i_groups, fine.cells(0)),
                           mj = groups_to_map(j_groups, fine.cells(1)),
                           mk = groups_to_map(k_groups, fine.cells(2));
    const Orvane::GridProperty* p = fine.find_property(property);
    BlockMeans b;
    for (int k = 0; k < fine.cells(2); ++k)
        for (int j = 0; j < fine.cells(1); ++j)
            for (int i = 0; i < fine.cells(0); ++i) {
                const size_t f = fine.cell_index(i, j, k);
                if (!fine.is_active(f) || !p->has_value(f)) continue;
                const size_t c = coarse.cell_index(mi[size_t(i)], mj[size_t(j)], mk[size_t(k)]);
                b.sum[c] += p->values()[f];
                ++b.count[c];
            }
    return b;
}

std::string porosity(const std::string& fine, const std::string& property,
                     const std::string& method, const std::string& mapper) {
    return "orvane on SGrid " + fine + " upscale_porosity fine_region_name everywhere " +
           "fine_porosity " + property + " Coarse coarse coarse_region_name everywhere " +
           "coarse_porosity out" + (mapper.empty() ? "" : " mapper \"" + mapper + "\"") +
           " upscaler \"" + method + "\" power 1 weight_using_volume 0";
}

QString emerald() {
    return qEnvironmentVariable("DURVEX_SHARED_DATA", "/work/shared/data") +
           "/emerald/emerald_small.grdecl";
}

}  // namespace

class CellCorrespondenceTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        Test::reset_host();
        Orvane::register_grid_verbs();
        Durvex_upscaling_init::initialize();
    }
    void cleanup() { Durvex_upscaling_init::terminate(); }

    // Grids made by the merge commands, in any order, map their cells onto the first grid's
    // index blocks, with the mapper named or left to the command.
    void merged_grids_hold_their_index_blocks_data() {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("mapper");
        QTest::newRow("K, I, J, mapper by default") << "KIJ" << "";
        QTest::newRow("K, I, J, parametric") << "KIJ" << "parametric";
        QTest::newRow("I, J, K, parametric") << "IJK" << "parametric";
    }
    void merged_grids_hold_their_index_blocks() {
        QFETCH(QString, order);
        QFETCH(QString, mapper);
        Orvane::SGrid* fine = zigzag_faulted();
        const std::string k = "0+2+3+5", ij = "0+1+2+3";
        if (order == "KIJ") {
            QVERIFY(coarsen("fine", k, ij, ij));
        } else {
            QVERIFY(run("orvane sgrid_merge_multiple_sections name a sgrid fine direction "
                        "\"first axis\" sections " + ij));
            QVERIFY(run("orvane sgrid_merge_multiple_sections name b sgrid a direction "
                        "\"second axis\" sections " + ij));
            QVERIFY(run("orvane sgrid_merge_multiple_sections name coarse sgrid b direction "
                        "\"vertical\" sections " + k));
            QVERIFY(run("orvane destroy objects a b"));
        }
        QVERIFY2(run(porosity("fine", "phi", "Power", mapper.toStdString())),
                 Test::message_dump().c_str());
        const Orvane::SGrid* coarse = grid("coarse");
        const BlockMeans expected = block_means(*fine, "phi", ij, ij, k, *coarse);
        const Orvane::GridProperty* out = coarse->find_property("out");
        QCOMPARE(expected.count.size(), coarse->cell_count());
        for (const auto& [c, sum] : expected.sum)
            QVERIFY2(std::fabs(out->values()[c] - sum / double(expected.count.at(c))) < 1e-6,
                     qPrintable(QString("coarse cell %1").arg(c)));
        QVERIFY2(Test::messages_at(Orvane::MessageLevel::Warning).empty(),
                 Test::message_dump().c_str());
    }

    // Locating cell centres on the same grids loses thin cells across the dropped pillars: the
    // command says how many, where, and which mapper would not.
    void geometric_mapping_says_what_it_left_out() {
        zigzag_faulted();
        QVERIFY(coarsen("fine", "0+2+3+5", "0+1+2+3", "0+1+2+3"));
        QVERIFY(run(porosity("fine", "phi", "Power", "geometric")));
        QVERIFY2(warned("active fine cells of fine fell into no coarse cell of coarse and were "
                        "not used: "),
                 Test::message_dump().c_str());
        QVERIFY(warned("the parametric mapper takes the cells each coarse cell was made from"));
        QVERIFY(warned("(1, 1, "));  // cells named by 1-based I, J, K
    }

    // A grid subdivided from the coarse one maps back onto it; a grid destroyed and made again
    // under its old name is another grid; a fine cell split between coarse cells is refused.
    void lineage_across_subdivide_and_renaming() {
        Test::make_grid("base", 2, 2, 2);
        Test::add_linear_property(grid("base"), "phi", "porosity", 0.1, 0.01, 0.001, 0.2);
        QVERIFY(run("orvane sgrid_subdivide_multiple_sections name split sgrid base direction "
                    "\"vertical\" sections 0+1+proportional+1+1+2+proportional+1 "
                    "copy_properties 1 properties phi"));
        QVERIFY2(grid("split"), Test::message_dump().c_str());
        Orvane::SGrid* base = grid("base");
        base->find_property("phi")->values().assign(base->cell_count(), -1.0f);
        // "split" is the fine grid now: each of its cells lies in one cell of "base".
        QVERIFY2(run("orvane on SGrid split upscale_porosity fine_region_name everywhere "
                     "fine_porosity phi Coarse base coarse_region_name everywhere "
                     "coarse_porosity back upscaler \"Power\" power 1 weight_using_volume 0"),
                 Test::message_dump().c_str());
        const Orvane::GridProperty* back = base->find_property("back");
        for (size_t c = 0; c < base->cell_count(); ++c) {
            const double i = double(c % 2), j = double(c / 2 % 2), k = double(c / 4);
            QVERIFY(std::fabs(back->values()[c] - (0.2 + 0.1 * i + 0.01 * j + 0.001 * k)) < 1e-6);
        }
        // Upscaling "base" onto "split" would need each base cell in one split cell.
        QVERIFY(!run("orvane on SGrid base upscale_porosity fine_region_name everywhere "
                     "fine_porosity phi Coarse split coarse_region_name everywhere "
                     "coarse_porosity p mapper \"parametric\" upscaler \"Power\" power 1"));
        QVERIFY2(Test::message_dump().find("is split into cells") != std::string::npos,
                 Test::message_dump().c_str());
        QVERIFY(!grid("split")->find_property("p"));

        QVERIFY(run("orvane destroy objects base"));
        Test::make_grid("base", 2, 2, 2);
        Test::add_linear_property(grid("base"), "phi", "porosity", 0, 0, 0, 0.3);
        QVERIFY(!run("orvane on SGrid split upscale_porosity fine_region_name everywhere "
                     "fine_porosity phi Coarse base coarse_region_name everywhere "
                     "coarse_porosity back mapper \"parametric\" upscaler \"Power\" power 1"));
        QVERIFY(!grid("base")->find_property("back"));
    }

    // A command that fills no cell fails and changes nothing; one that leaves active cells
    // empty says how many and which.
    void empty_results_data() {
        QTest::addColumn<double>("offset");  // of the coarse grid along X
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("no overlap") << 1000.0 << false;
        QTest::newRow("half overlap") << 20.0 << true;
    }
    void empty_results() {
        QFETCH(double, offset);
        QFETCH(bool, succeeds);
        Test::make_grid("fine", 4, 4, 2);
        Test::add_linear_property(grid("fine"), "phi", "porosity", 0.01, 0.01, 0, 0.1);
        Orvane::DarezerLib::instance()->add(std::make_unique<Orvane::SGrid>(
            "coarse", Orvane::SGridGeometry::box(2, 2, 1, 20, 20, 2, 1000, offset)));
        QVERIFY2(run(porosity("fine", "phi", "Power", "geometric")) == succeeds,
                 Test::message_dump().c_str());
        if (!succeeds) {
            QVERIFY(Test::message_dump().find("no active cell of coarse got a value") !=
                    std::string::npos);
            QVERIFY(!grid("coarse")->find_property("out"));
            return;
        }
        QVERIFY2(warned("2 of 4 active cells of coarse got no value of out: (2, 1, 1), "
                        "(2, 2, 1)"),
                 Test::message_dump().c_str());
        QVERIFY(warned("16 of 32 active fine cells of fine fell into no coarse cell"));
    }
    void empty_region_fails() {
        Test::make_grid("fine", 2, 2, 2);
        Test::add_linear_property(grid("fine"), "phi", "porosity", 0, 0, 0, 0.1);
        Test::make_grid("coarse", 2, 2, 2);
        grid("coarse")->add_region("nothing");
        QVERIFY(!run("orvane on SGrid fine upscale_porosity fine_region_name everywhere "
                     "fine_porosity phi Coarse coarse coarse_region_name nothing "
                     "coarse_porosity out upscaler \"Power\" power 1"));
        QVERIFY(Test::message_dump().find("the coarse region holds no active cell of coarse") !=
                std::string::npos);
        QVERIFY(!grid("coarse")->find_property("out"));
    }

    // The shared faulted, rotated model with a hole, merged into three layer groups and pairs
    // of cells laterally: every active fine cell feeds exactly one coarse cell, and each coarse
    // value is the mean of its index block.
    void emerald_merged_exactly() {
        if (!QFile::exists(emerald())) QSKIP("the shared Emerald model is not here");
        QVERIFY2(run("orvane import_grdecl name fine file \"" + emerald().toStdString() + "\""),
                 Test::message_dump().c_str());
        Orvane::SGrid* fine = grid("fine");
        QCOMPARE(fine->cells(0), 21);
        const std::string k = "0+5+6+11+12+17";
        const std::string i = "0+1+2+3+4+5+6+7+8+9+10+11+12+13+14+15+16+17+18+19";
        const std::string j = i + "+20+21+22+23+24+25+26+27+28+29+30+31+32+33+34+35+36+37+38+39";
        QVERIFY2(coarsen("fine", k, i, j), Test::message_dump().c_str());
        Orvane::GridProperty* one = fine->add_property("one", "porosity");
        one->values().assign(fine->cell_count(), 1.0f);
        size_t active = 0;
        for (size_t f = 0; f < fine->cell_count(); ++f) active += fine->is_active(f);
        QCOMPARE(active, size_t(7157));

        // With fault management on, as the wizard sends it: merged cells across a fault keep
        // the fine cells on both sides.
        QVERIFY2(run(porosity("fine", "PORO", "Power", "") + " do_fault_management 1"),
                 Test::message_dump().c_str());
        QVERIFY(Test::message_dump().find("fault management applies to the geometric mappers") !=
                std::string::npos);
        const Orvane::SGrid* coarse = grid("coarse");
        const BlockMeans expected = block_means(*fine, "PORO", i, j, k, *coarse);
        const Orvane::GridProperty* out = coarse->find_property("out");
        size_t valued = 0;
        for (size_t c = 0; c < coarse->cell_count(); ++c) {
            if (!expected.count.count(c)) continue;
            ++valued;
            QVERIFY2(std::fabs(out->values()[c] - expected.sum.at(c) / double(expected.count.at(c))) <
                         1e-6,
                     qPrintable(QString("coarse cell %1").arg(c)));
        }
        QVERIFY(valued > 0);
        QVERIFY2(Test::messages_at(Orvane::MessageLevel::Warning).empty(),
                 Test::message_dump().c_str());

        QVERIFY(run("orvane on SGrid fine upscale_porosity fine_region_name everywhere "
                    "fine_porosity one Coarse coarse coarse_region_name everywhere "
                    "coarse_porosity used upscaler \"Sum\" power 1 weight_using_volume 0"));
        double used = 0;
        const Orvane::GridProperty* sum = coarse->find_property("used");
        for (size_t c = 0; c < coarse->cell_count(); ++c)
            if (sum->has_value(c)) used += sum->values()[c];
        QCOMPARE(used, double(active));
    }
};

int runCellCorrespondenceTest(int argc, char** argv) {
    CellCorrespondenceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "CellCorrespondenceTest.moc"
