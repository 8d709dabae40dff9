/*
 * These tests check that upscaling porosity and permeability from a fine to a merged coarse grid
 * keeps the quantities a simulator works with. A fine grid is built or imported, merged in three
 * steps into "coarse", and then upscaled by command text. Pore volumes and active cells are
 * recomputed here from the raw cell values and compared with the properties, the messages and the
 * exported files. The grids are found by name in a shared object library, so the names "fine" and
 * "coarse" tie the helpers together and init() has to clear the library between rows.
 */
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <functional>

#include "CommandLib.h"
#include "DarezerLib.h"
#include "Durvex_upscaling_init.h"
#include "GridVerbs.h"
#include "HostFixture.h"
#include "OpmReference.h"
#include "SGrid.h"
#include "TestGrids.h"

using namespace Durvex;

namespace {

// A false result covers both a refused and a failed command, and the reason is in the recorded
// messages.
bool run(const std::string& text) {
    return Orvane::CommandExecuterAction::execute(text);
}

// The callers use the result without a check, so the named grid has to be made first, usually by
// fixture() and coarsen().
Orvane::SGrid* grid(const std::string& name) {
    return Orvane::DarezerLib::instance()->find_sgrid(name);
}

// The folder can be set through DURVEX_SHARED_DATA. The file itself is not tested here; the test
// that uses it skips when it is absent.
QString emerald() {
    return qEnvironmentVariable("DURVEX_SHARED_DATA", "/work/shared/data") +
           "/emerald/emerald_small.grdecl";
}

// Porosity and net-to-gross of every cell, differing from cell to cell.
void add_rock(Orvane::SGrid* g) {
    // A deck may bring its own PORO. Its values are kept and only gaps and values of 0 or less are
    // filled, so that every cell ends with some pore volume.
    Orvane::GridProperty* poro = g->find_property("PORO");
    if (!poro) poro = g->add_property("PORO", "porosity");
    Orvane::GridProperty* ntg = g->add_property("NTG", "porosity");
    // Inactive cells get values too, which the rule on the pore-volume fraction needs. PORO runs
    // from 0.05 to 0.21 and NTG from 0.3 to 0.8; the periods 17 and 11 share no factor, so a pair
    // of values repeats only after 187 cells.
    for (size_t c = 0; c < g->cell_count(); ++c) {
        if (!poro->has_value(c) || poro->values()[c] <= 0)
            poro->values()[c] = 0.05f + 0.01f * float(c % 17);
        ntg->values()[c] = 0.3f + 0.05f * float(c % 11);
    }
}

// 4 x 4 x 4 cells of 10 x 10 x 1 whose corners rise and fall by up to 0.6 m from pillar to
// pillar, so that merged cells are not the union of their fine cells; a fine cell in five is
// inactive, and so is the whole first column.
Orvane::SGrid* fixture() {
    // The geometry is bent before it is moved into the grid, because `z` refers into `g` and must
    // not be used after the move.
    Orvane::SGridGeometry g = Orvane::SGridGeometry::box(4, 4, 4, 10, 10, 1, 1000);
    std::vector<double>& z = g.zcorn();
    for (int k = 0; k < 4; ++k)
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i)
                for (int c = 0; c < 8; ++c) {
                    // Bits 0, 1 and 2 of the corner number step along I, J and K. Corner 1 of cell
                    // i = 0 and corner 0 of cell i = 1 both give pi = 1, so they shift alike and
                    // neighbouring cells stay joined.
                    const int pi = i + (c & 1), pj = j + ((c >> 1) & 1), pk = k + (c >> 2);
                    // From one level to the next the sine changes by at most 2 sin(0.5), about
                    // 0.96, so a thickness of 1 changes by less than 0.58 and no cell turns inside
                    // out.
                    z[g.zcorn_index(i, j, k, c)] += 0.6 * std::sin(1.3 * pi + 2.1 * pj + pk);
                }
    Orvane::SGrid* fine =
        Orvane::DarezerLib::instance()->add(std::make_unique<Orvane::SGrid>("fine", std::move(g)));
    std::vector<unsigned char> actnum(fine->cell_count(), 1);
    // c % 16 == 0 is the column i = j = 0. Of the 64 cells 13 are multiples of 5 and 4 of 16, with
    // cell 0 in both, so 16 are inactive and 48 active.
    for (size_t c = 0; c < actnum.size(); ++c) actnum[c] = !(c % 5 == 0 || c % 16 == 0);
    fine->set_actnum(actnum);
    add_rock(fine);
    return fine;
}

// Merges one direction at a time, fine to fu to mi to coarse, and removes the two grids in between
// at the end. The && chain stops at the first failure, so a later step never runs on a grid that
// was not made. With "0+1+2+3" in each direction 4 x 4 x 4 cells become 2 x 2 x 2.
bool coarsen(const std::string& k, const std::string& i, const std::string& j) {
    return run("orvane sgrid_merge_multiple_sections name fu sgrid fine direction \"vertical\" "
               "sections " +
               k) &&
           run("orvane sgrid_merge_multiple_sections name mi sgrid fu direction \"first axis\" "
               "sections " +
               i) &&
           run("orvane sgrid_merge_multiple_sections name coarse sgrid mi direction \"second "
               "axis\" sections " +
               j) &&
           run("orvane destroy objects fu mi");
}

// The words of `extra` come last. A test that sets the power itself has to pass an empty `method`,
// or the option would stand twice in the command.
std::string porosity(const std::string& extra,
                     const std::string& method = "power 1 weight_using_volume 1") {
    return "orvane on SGrid fine upscale_porosity fine_region_name everywhere fine_porosity "
           "PORO Coarse coarse coarse_region_name everywhere coarse_porosity phi upscaler "
           "\"Power\" " +
           method + " " + extra;
}

// Sum of porosity x net-to-gross x volume over the active cells, every term as a double.
double pore_volume(const Orvane::SGrid& g, const std::string& poro, const std::string& ntg) {
    // The porosity has to exist. With an empty net-to-gross name, or one the grid does not hold,
    // the factor is 1, so the coarse NTG has to be upscaled before this is asked for it.
    const Orvane::GridProperty* p = g.find_property(poro);
    const Orvane::GridProperty* n = ntg.empty() ? nullptr : g.find_property(ntg);
    const auto& geo = g.geometry();
    double sum = 0;
    for (int k = 0; k < geo.nk(); ++k)
        for (int j = 0; j < geo.nj(); ++j)
            for (int i = 0; i < geo.ni(); ++i) {
                const size_t c = geo.cell_index(i, j, k);
                // Inactive cells add nothing on either grid, which is what makes the fine and the
                // coarse sums comparable.
                if (!g.is_active(c) || !p->has_value(c)) continue;
                sum += double(p->values()[c]) * (n ? double(n->values()[c]) : 1.0) *
                       geo.cell_volume(i, j, k);
            }
    return sum;
}

// Adds a property as it stands, without a volume factor, for values that are already volumes per
// cell. The sum is kept in double so that only the rounding of the stored floats remains.
double property_sum(const Orvane::SGrid& g, const std::string& name) {
    const Orvane::GridProperty* p = g.find_property(name);
    double sum = 0;
    for (size_t c = 0; c < g.cell_count(); ++c)
        if (g.is_active(c) && p->has_value(c)) sum += double(p->values()[c]);
    return sum;
}

// The last match counts because a test may run the command more than once. The result is empty
// when no message matches.
std::string last_info_with(const std::string& text) {
    std::string found;
    for (const std::string& m : Test::messages_at(Orvane::MessageLevel::Info))
        if (m.find(text) != std::string::npos) found = m;
    return found;
}

// How far float cell values summing to `total` may stray from it when each is rounded against
// the error of those before: half a unit in the last place of the largest, and rounding.
double float_sum_bound(const Orvane::SGrid& g, const std::string& name, double total) {
    // A float carries 24 significant bits, so rounding x moves it by at most x times 2^-24. For a
    // largest value of 100 that is about 6e-6. The bound does not grow with the number of cells,
    // because the errors are carried on and not piled up.
    const Orvane::GridProperty* p = g.find_property(name);
    double largest = 0;
    for (size_t c = 0; c < g.cell_count(); ++c)
        if (g.is_active(c) && p->has_value(c))
            largest = std::max(largest, std::abs(double(p->values()[c])));
    return std::ldexp(largest, -24) + 1e-12 * total;
}

using Build = std::function<bool()>;

}  // namespace

// Lets a Build travel through a column of the test data and QFETCH, which store their values in a
// QVariant. The macro has to stand outside the namespaces.
Q_DECLARE_METATYPE(Build)

class PoreVolumeTest : public QObject {
    Q_OBJECT
  private slots:
    // Runs before each data row, so a row has to build its grids anew and finds no messages from
    // earlier ones.
    void init() {
        Test::reset_host();
        Orvane::register_grid_verbs();
        Durvex_upscaling_init::initialize();
    }
    // Undoes the initialize() of init() after each row, whether it passed, failed or was skipped.
    void cleanup() { Durvex_upscaling_init::terminate(); }

    // The coarse model holds the fine pore volume: the preserving porosity times the coarse
    // volume-weighted net-to-gross and volume, to float precision; the pore volume output to
    // double precision; with inactive fine cells inside active coarse ones.
    void coarse_model_keeps_the_pore_volume_data() {
        // The rows carry a function instead of a grid: the table is filled before init() resets
        // the host, so a grid made here would be gone when the row runs.
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("weights");  // NTG, or none
        QTest::addColumn<QString>("deck");
        const Build small = [] { return fixture() && coarsen("0+1+2+3", "0+1+2+3", "0+1+2+3"); };
        QTest::newRow("fixture") << small << "" << QString();
        QTest::newRow("fixture with NTG") << small << "NTG" << QString();
        const Build real = [] {
            if (!run("orvane import_grdecl name fine file \"" + emerald().toStdString() + "\""))
                return false;
            add_rock(grid("fine"));
            const std::string i = "0+1+2+3+4+5+6+7+8+9+10+11+12+13+14+15+16+17+18+19";
            return coarsen("0+5+6+11+12+17", i,
                           i + "+20+21+22+23+24+25+26+27+28+29+30+31+32+33+34+35+36+37+38+39");
        };
        QTest::newRow("emerald with NTG") << real << "NTG" << emerald();
    }
    void coarse_model_keeps_the_pore_volume() {
        QFETCH(Build, build);
        QFETCH(QString, weights);
        QFETCH(QString, deck);
        // Asked before build(), so that a missing deck skips the row and does not fail it.
        if (!deck.isEmpty() && !QFile::exists(deck)) QSKIP("the public decks are not here");
        QVERIFY2(build(), Test::message_dump().c_str());
        const std::string ntg = weights.toStdString();
        const Orvane::SGrid& fine = *grid("fine");
        // The reference for everything below, taken from the fine cells alone and independent of
        // the upscaling.
        const double fine_pv = pore_volume(fine, "PORO", ntg);
        const std::string weighting =
            ntg.empty() ? "" : "weight_using_property 1 weight_property_name " + ntg + " ";
        // Needed before the coarse pore volumes are summed, since they multiply by the NTG of the
        // coarse grid. It is averaged by volume, the weighting that the preserving porosity is
        // matched to.
        if (!ntg.empty())
            QVERIFY2(run("orvane on SGrid fine upscale_porosity fine_region_name everywhere "
                         "fine_porosity NTG Coarse coarse coarse_region_name everywhere "
                         "coarse_porosity NTG upscaler \"Power\" power 1 weight_using_volume 1"),
                     Test::message_dump().c_str());
        // Averaged over the active cells only, porosity gives the inactive volume pores.
        QVERIFY(run(porosity(weighting)));
        const Orvane::SGrid& coarse = *grid("coarse");
        const double mean_pv = pore_volume(coarse, "phi", ntg);
        // The plain mean has to miss by more than 0.1 %. Otherwise the case would not tell the
        // preserving option from the ordinary average.
        QVERIFY2(std::abs(mean_pv - fine_pv) > 1e-3 * fine_pv,
                 qPrintable(QString::number(mean_pv / fine_pv - 1)));

        // Writes the same coarse property phi again, now with the preserving option, and adds the
        // pore volume PV beside it.
        QVERIFY2(run(porosity(weighting + "preserve_pore_volume 1 coarse_pore_volume PV")),
                 Test::message_dump().c_str());
        const double kept_pv = pore_volume(coarse, "phi", ntg);
        // phi and NTG are stored as floats, each rounded by up to about 6e-8 of its value, so the
        // product can only be asked to agree to about 1e-6.
        QVERIFY2(std::abs(kept_pv - fine_pv) <= 1e-6 * fine_pv,
                 qPrintable(QString::number(kept_pv / fine_pv - 1)));
        // Within 1e-9 on a real model; on a few cells, as close as float values can come.
        const double porv = property_sum(coarse, "PV");
        QVERIFY2(std::abs(porv - fine_pv) <=
                     std::max(1e-9 * fine_pv, float_sum_bound(coarse, "PV", fine_pv)),
                 qPrintable(QString::number(porv / fine_pv - 1)));
        // The check above takes the larger of two bounds; on the deck the strict 1e-9 has to hold
        // by itself.
        if (!deck.isEmpty())
            QVERIFY2(std::abs(porv - fine_pv) <= 1e-9 * fine_pv,
                     qPrintable(QString::number(porv / fine_pv - 1)));
        QCOMPARE(QString::fromStdString(coarse.find_property("PV")->class_name()),
                 QString("pore_volume"));
        // The balance is told: the pore volumes agree, the coarse bulk volume holds the
        // inactive fine cells.
        const std::string balance =
            last_info_with("upscale_porosity: pore volume of fine " +
                           QString::number(fine_pv, 'g', 10).toStdString() + ", of coarse ");
        // The search text contains the fine pore volume with 10 digits, so a message with another
        // value gives an empty balance and fails here, before substr() is called with a position
        // that does not exist.
        QVERIFY2(balance.find(" (0.000 %), in PV ") != std::string::npos, balance.c_str());
        // Cut off at the bulk part, so that the 0.000 % of the pore volume is not mistaken for the
        // bulk one. The plus sign says that the coarse volume is the larger.
        const std::string bulk = balance.substr(balance.find("; bulk volume"));
        QVERIFY2(
            bulk.find("(0.000 %)") == std::string::npos && bulk.find("(+") != std::string::npos,
            balance.c_str());
    }

    // The pore volume property goes out with the grid and the simulator's reader sees the
    // fine pore volume in it.
    void pore_volume_reaches_the_simulator() {
        // missing() returns the reason why the reader cannot be used, and an empty text when it
        // can.
        if (const QString why = Test::OpmReference::missing(); !why.isEmpty())
            QSKIP(qPrintable(why));
        fixture();
        QVERIFY(coarsen("0+1+2+3", "0+1+2+3", "0+1+2+3"));
        QVERIFY2(run(porosity("preserve_pore_volume 1 coarse_pore_volume PV")),
                 Test::message_dump().c_str());
        QTemporaryDir dir;
        const std::string path = dir.filePath("COARSE.EGRID").toStdString();
        // Renames on the way out: phi is written as PORO and PV as PORV. The properties are read
        // back from COARSE.INIT, next to the grid file named here.
        QVERIFY2(run("orvane on SGrid coarse export_egrid file \"" + path +
                     "\" keywords phi=PORO+PV=PORV"),
                 Test::message_dump().c_str());
        // The script adds the values in double precision and prints them with repr, whose digits
        // read back to exactly the same double.
        const QString total = Test::OpmReference::run(
            "import sys\nimport numpy as np\nfrom opm.io.ecl import EclFile\n"
            "pv = np.asarray(EclFile(sys.argv[1])['PORV'], dtype=np.float64)\n"
            "print(repr(float(pv.sum())))\n",
            {dir.filePath("COARSE.INIT")});
        const double fine_pv = pore_volume(*grid("fine"), "PORO", "");
        // Export must not add an error of its own, so the bound is the one for the stored float
        // values of PV.
        QVERIFY2(std::abs(total.trimmed().toDouble() - fine_pv) <=
                     float_sum_bound(*grid("coarse"), "PV", fine_pv),
                 qPrintable(total + " against " + QString::number(fine_pv, 'g', 17)));
    }

    // Which coarse cells stay active: by default those the merge made active; with a rule,
    // those whose active fine cells hold the fraction of their bulk or pore volume.
    void coarse_activity_follows_the_rule_data() {
        // The basis and fraction repeat in plain form what the words ask for, so that the test can
        // work out the rule without reading the command.
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("basis");  // "", "bulk", "pore"
        QTest::addColumn<double>("fraction");
        QTest::newRow("default keeps the merge's") << ""
                                                   << "" << 0.0;
        QTest::newRow("bulk, any active cell") << "coarse_activity bulk_volume"
                                               << "bulk" << 0.0;
        QTest::newRow("bulk, 80 %") << "coarse_activity bulk_volume active_fraction 0.8"
                                    << "bulk" << 0.8;
        QTest::newRow("pore, 80 %") << "coarse_activity pore_volume active_fraction 0.8"
                                    << "pore" << 0.8;
        QTest::newRow("bulk, everything") << "coarse_activity bulk_volume active_fraction 1"
                                          << "bulk" << 1.0;
    }
    void coarse_activity_follows_the_rule() {
        QFETCH(QString, words);
        QFETCH(QString, basis);
        QFETCH(double, fraction);
        const Orvane::SGrid& fine = *fixture();
        QVERIFY(coarsen("0+1+2+3", "0+1+2+3", "0+1+2+3"));
        Orvane::SGrid& coarse = *grid("coarse");
        // A copy, since the command may change the active cells of the same grid.
        const std::vector<unsigned char> merged = coarse.actnum();
        QVERIFY2(run(porosity(words.toStdString() + " coarse_pore_volume PV")),
                 Test::message_dump().c_str());
        // Cells the rule makes inactive are not reported as left without a value.
        QVERIFY2(Test::messages_at(Orvane::MessageLevel::Warning).empty(),
                 Test::message_dump().c_str());
        // The fractions from the 2 x 2 x 2 index blocks.
        const auto& geo = fine.geometry();
        const Orvane::GridProperty* poro = fine.find_property("PORO");
        size_t changed = 0;
        for (size_t c = 0; c < coarse.cell_count(); ++c) {
            // Splits the coarse index of the 2 x 2 x 2 grid. Cell 6 is ci 0, cj 1, ck 1 and takes
            // the fine cells i 0-1, j 2-3 and k 2-3.
            const int ci = int(c % 2), cj = int(c / 2 % 2), ck = int(c / 4);
            double held = 0, whole = 0;
            bool any = false;
            for (int k = 2 * ck; k < 2 * ck + 2; ++k)
                for (int j = 2 * cj; j < 2 * cj + 2; ++j)
                    for (int i = 2 * ci; i < 2 * ci + 2; ++i) {
                        const size_t f = geo.cell_index(i, j, k);
                        // Inactive fine cells count in `whole` but not in `held`, so the share is
                        // that of the full block. NTG plays no part in the pore basis.
                        const double v = geo.cell_volume(i, j, k) *
                                         (basis == "pore" ? double(poro->values()[f]) : 1.0);
                        whole += v;
                        if (fine.is_active(f)) held += v, any = true;
                    }
            // `any` is needed for a fraction of 0, where an empty block would pass with 0 >= 0.
            // The factor just below 1 keeps rounding from deciding a block that sits exactly on
            // the limit, such as a full one at fraction 1.
            const bool expected =
                basis.isEmpty() ? bool(merged[c]) : any && held >= fraction * whole * (1 - 1e-12);
            QVERIFY2(coarse.is_active(c) == expected, qPrintable(QString("coarse cell %1").arg(c)));
            changed += coarse.is_active(c) != bool(merged[c]);
        }
        // A fraction of 0 asks for one active fine cell, which is what the merge goes by, so
        // nothing may change.
        if (basis.isEmpty() || fraction == 0) QCOMPARE(changed, size_t(0));
        // Makes sure the rule really switches cells off. In coarse cell 0 the fine cells 0, 5, 16
        // and 20 are inactive, four of eight, so the merge keeps it and an 80 % rule does not.
        if (fraction >= 0.8) QVERIFY(changed > 0);
    }

    // Horizontal permeability weighted by NTG: two layers in parallel along I and J, in series
    // along K. The coarse k x NTG along I is the fine cells' mean k x NTG, which is what a
    // simulator's horizontal transmissibility multiplies; K ignores NTG.
    void net_to_gross_weights_horizontal_permeability_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QList<double>>("k");    // per layer
        QTest::addColumn<QList<double>>("ntg");  // per layer
        QTest::addColumn<double>("expected_h");  // coarse k along I and J
        QTest::addColumn<double>("expected_v");
        QTest::newRow("DiagTensor, one layer half net")
            << "DiagTensor" << QList<double>{100, 100} << QList<double>{1, 0.5} << 100.0 << 100.0;
        // (0.2 100 + 300) / 2 = 160 over NTG 0.6; K harmonic 150.
        QTest::newRow("DiagTensor") << "DiagTensor" << QList<double>{100, 300}
                                    << QList<double>{0.2, 1} << 160 / 0.6 << 150.0;
        // The horizontal value is the same as for DiagTensor, but power 1 also takes the
        // arithmetic mean along K: (100 + 300) / 2 = 200.
        QTest::newRow("Power 1") << "Power" << QList<double>{100, 300} << QList<double>{0.2, 1}
                                 << 160 / 0.6 << 200.0;
    }
    void net_to_gross_weights_horizontal_permeability() {
        QFETCH(QString, method);
        QFETCH(QList<double>, k);
        QFETCH(QList<double>, ntg);
        QFETCH(double, expected_h);
        QFETCH(double, expected_v);
        // One column of two layers merged into a single cell, so value 0 is the whole coarse
        // answer. The expected numbers count both layers as equally thick.
        Orvane::SGrid* fine = Test::make_grid("fine", 1, 1, 2);
        Orvane::GridProperty* perm = fine->add_property("K", "permeability");
        Orvane::GridProperty* net = fine->add_property("NTG", "porosity");
        for (size_t c = 0; c < 2; ++c) {
            perm->values()[c] = float(k[int(c)]);
            net->values()[c] = float(ntg[int(c)]);
        }
        QVERIFY(
            run("orvane sgrid_merge_multiple_sections name coarse sgrid fine direction "
                "\"vertical\" sections 0+1"));
        // The fine property K serves all three directions, so a difference between KI, KJ and KK
        // comes only from the averaging and the NTG weight.
        QVERIFY2(run("orvane on SGrid fine upscale_permeability fine_region_name everywhere "
                     "fine_Perm_I K fine_Perm_J K fine_Perm_K K Coarse coarse "
                     "coarse_region_name everywhere coarse_Perm_I KI coarse_Perm_J KJ "
                     "coarse_Perm_K KK upscaler \"" +
                     method.toStdString() + "\" power 1 net_to_gross NTG"),
                 Test::message_dump().c_str());
        const Orvane::SGrid& coarse = *grid("coarse");
        // Both horizontal directions share one expected value; 1e-4 leaves room for float storage.
        for (const char* name : {"KI", "KJ"})
            QVERIFY2(
                std::abs(coarse.find_property(name)->values()[0] - expected_h) < 1e-4 * expected_h,
                qPrintable(
                    QString("%1 %2").arg(name).arg(coarse.find_property(name)->values()[0])));
        QVERIFY2(std::abs(coarse.find_property("KK")->values()[0] - expected_v) < 1e-4 * expected_v,
                 qPrintable(QString::number(coarse.find_property("KK")->values()[0])));
        // The fine property itself is left as it was.
        QCOMPARE(double(fine->find_property("K")->values()[0]), k[0]);
    }

    // A coarse cell thinner than the fine cell it takes gets more pore volume than bulk
    // volume: written as computed, with a warning naming it.
    void porosity_above_one_is_reported() {
        Orvane::SGrid* fine = Test::make_grid("fine", 1, 1, 1);
        fine->add_property("PORO", "porosity")->values()[0] = 0.8f;
        // Made directly and not by a merge, with half the thickness of the fine cell. Its pore
        // volume must stay that of the fine one, so the porosity doubles from 0.8 to 1.6.
        Orvane::DarezerLib::instance()->add(std::make_unique<Orvane::SGrid>(
            "coarse", Orvane::SGridGeometry::box(1, 1, 1, 10, 10, 0.5, 1000)));
        QVERIFY2(run(porosity("mapper \"parametric\" preserve_pore_volume 1")),
                 Test::message_dump().c_str());
        QCOMPARE(grid("coarse")->find_property("phi")->values()[0], 1.6f);
        const std::vector<std::string> warnings = Test::messages_at(Orvane::MessageLevel::Warning);
        // Exactly one warning, and the command still succeeds: a value above 1 is reported, not
        // cut back.
        QCOMPARE(warnings.size(), size_t(1));
        QCOMPARE(QString::fromStdString(warnings[0]),
                 QString("upscale_porosity: coarse has a porosity above 1 in 1 cell: (1, 1, 1)\n"));
    }

    // Rows whose words contain "power" give the whole averaging method themselves; the others are
    // joined to the default method by the test body. A new row has to keep to this.
    void refusals_data() {
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("error");
        QTest::newRow("preserving with another power")
            << "preserve_pore_volume 1 power 2 weight_using_volume 1"
            << "preserve_pore_volume 1 needs upscaler \"Power\" power 1 weight_using_volume 1";
        QTest::newRow("preserving unweighted")
            << "preserve_pore_volume 1 power 1"
            << "preserve_pore_volume 1 needs upscaler \"Power\" power 1 weight_using_volume 1";
        QTest::newRow("preserving with replaced zeros")
            << "preserve_pore_volume 1 zero_like_x 1 zero_value 0.1"
            << "takes the fine porosity as it is";
        QTest::newRow("pore volume under the porosity's name")
            << "coarse_pore_volume phi"
            << "needs another name than the porosity";
        // The property "taken" is added by the test body with the class indicator, so the name
        // exists but holds another kind of value.
        QTest::newRow("pore volume over a property of another class")
            << "coarse_pore_volume taken"
            << "holds indicator values, not pore_volume";
        QTest::newRow("unknown rule") << "coarse_activity most"
                                      << "unknown coarse_activity";
        QTest::newRow("fraction above 1") << "coarse_activity bulk_volume active_fraction 1.5"
                                          << "a number from 0 to 1";
        QTest::newRow("fraction without a rule")
            << "active_fraction 0.5"
            << "needs coarse_activity bulk_volume or pore_volume";
    }
    void refusals() {
        QFETCH(QString, words);
        QFETCH(QString, error);
        fixture();
        QVERIFY(coarsen("0+1+2+3", "0+1+2+3", "0+1+2+3"));
        Orvane::SGrid& coarse = *grid("coarse");
        coarse.add_property("taken", "indicator");
        // Copied before the command, to show afterwards that a refusal left the active cells
        // alone.
        const std::vector<unsigned char> actnum = coarse.actnum();
        const std::string w = words.toStdString();
        // The default method already contains power 1, so it is dropped when the row brings its
        // own power and no option is given twice.
        const std::string text =
            w.find("power") != std::string::npos ? porosity(w, "") : porosity(w);
        QVERIFY(!run(text));
        const std::vector<std::string> errors = Test::messages_at(Orvane::MessageLevel::Error);
        QVERIFY(!errors.empty());
        QVERIFY2(errors.back().find(error.toStdString()) != std::string::npos,
                 errors.back().c_str());
        // The command has to refuse before it writes: neither the porosity nor a changed set of
        // active cells may remain.
        QVERIFY(!coarse.find_property("phi"));
        QVERIFY(coarse.actnum() == actnum);
    }
};

// Returns the number of failed tests, so 0 means that none failed.
int runPoreVolumeTest(int argc, char** argv) {
    PoreVolumeTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PoreVolumeTest.moc"
