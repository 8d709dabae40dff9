/*
 * Checks that the streamed upscaler gives bit for bit what the list-based one gives. Before each
 * data row, init() builds a fine and a coarse grid with random properties, inactive cells and
 * regions. The row's options become the text of an upscale command, which is parsed into one
 * request, and both computations run on that same request. Their results are then compared for
 * each coarse cell and axis, and enough of them must hold a value for the comparison to mean
 * something.
 */
#include <QTest>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>

#include "CommandParser.h"
#include "DarezerLib.h"
#include "Durvex_upscaling_init.h"
#include "GridCoarseningData.h"
#include "HostFixture.h"
#include "LibraryTests.h"
#include "PropertyUpscaler.h"
#include "SGrid.h"
#include "SGridUpgriddingActivityData.h"
#include "StreamedUpscaler.h"

using namespace Durvex;

namespace {

// The library takes over the grid from the unique_ptr; callers get a plain pointer that they must
// not delete.
Orvane::SGrid* add_grid(const char* name, int ni, int nj, int nk, double dx, double dy, double dz) {
    return Orvane::DarezerLib::instance()->add(std::make_unique<Orvane::SGrid>(
        name, Orvane::SGridGeometry::box(ni, nj, nk, dx, dy, dz, 1000.0)));
}

// Log-normal values with a share of zeros, negatives and no-data values.
void fill(Orvane::GridProperty* p, unsigned seed) {
    // The seed is fixed, so a failing row can be run again on the same values.
    std::mt19937 rng(seed);
    std::lognormal_distribution<double> value(1.0, 1.2);
    // Of the 20 equally likely kinds, 0 gives a zero, 1 a negative value and 2 no data; the other
    // 17 give a positive value.
    std::uniform_int_distribution<int> kind(0, 19);
    for (size_t c = 0; c < p->values().size(); ++c) {
        const int k = kind(rng);
        p->values()[c] = k == 0   ? 0.0f
                         : k == 1 ? -float(value(rng))
                         : k == 2 ? p->no_data_value()
                                  : float(value(rng));
    }
}

// "fine": 9 x 8 x 7 cells, a few inactive; "coarse": 3 x 3 x 3 cells over the same box,
// recorded as its upgridding in uneven groups (3 along I; 3, 3, 2 along J; 3, 3, 1 along K);
// regions "some" on both.
void make_grids() {
    Orvane::SGrid* fine = add_grid("fine", 9, 8, 7, 10.0, 10.0, 1.0);
    Orvane::SGrid* coarse = add_grid("coarse", 3, 3, 3, 30.0, 80.0 / 3, 7.0 / 3);
    auto* groups = new Orvane::GridCoarseningData;
    // Axis, first cell, last cell and group size, with cells counted from 1. Along J, 8 cells in
    // groups of 3 leave a last group of 2.
    groups->add_modification(0, 1, 9, 3);
    groups->add_modification(1, 1, 8, 3);
    groups->add_modification(2, 1, 7, 3);
    // QVERIFY returns from the function it stands in, so this helper has to return void.
    QVERIFY(Orvane::SGridUpgriddingActivityData::create_upgridding_activity(fine, coarse, groups));
    std::vector<unsigned char> active(fine->cell_count(), 1);
    // Switches off cells 5, 28, 51 and so on up to 488, which is 22 of the 504.
    for (size_t c = 5; c < active.size(); c += 23) active[c] = 0;
    fine->set_actnum(active);
    for (const char* name : {"k", "k2", "w"})
        fill(fine->add_property(name, "permeability"), name[1] + 7u);
    for (Orvane::SGrid* g : {fine, coarse}) {
        Orvane::Region* some = g->add_region("some");
        // Leaves out one cell in seven: 3, 10, 17 and so on. The step is not a divisor of the
        // grid's row length, so the gaps shift from row to row.
        for (size_t c = 0; c < g->cell_count(); ++c) some->set(c, c % 7 != 3);
    }
}

// Turns command text into a request, knowing only the verb of the given class. The text must hold
// exactly one command; the size is tested before front() is called, which an empty list would not
// allow. The parser's error text is dropped, so the caller sees only true or false.
bool read(const std::string& cls, const std::string& text, UpscaleRequest& r) {
    Orvane::CommandParser parser([&](const std::string& verb) { return verb == "upscale_" + cls; });
    std::vector<Orvane::Command> commands;
    std::string error;
    return parser.parse(text, commands, error) && commands.size() == 1 &&
           UpscaleRequest::read(commands.front(), cls, r);
}

}  // namespace

class StreamedUpscalerTest : public QObject {
    Q_OBJECT
  private slots:
    // Runs before every data row, so no row sees properties or grids left by another. The host is
    // reset first, because the grids are then added to its library.
    void init() {
        Test::reset_host();
        Durvex_upscaling_init::initialize();
        make_grids();
    }
    void cleanup() { Durvex_upscaling_init::terminate(); }

    // The one pass gives the same bits as the lists of fine cells, for the streamed methods with
    // or without weights, regions and fault blocks, the pre-processing rules and both kinds of
    // mapper.
    void sameBitsAsLists_data() {
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QString>("options");
        // These pieces are joined into one command line, so each needs its trailing space to keep
        // the words apart.
        const QString perm =
            "fine_Perm_I k fine_Perm_J k2 fine_Perm_K k coarse_Perm_I a "
            "coarse_Perm_J b coarse_Perm_K c ";
        const QString poro = "fine_porosity k coarse_porosity phi ";
        const QString indicator = "fine_indicator k coarse_indicator facies ";
        const QString everywhere = "fine_region_name everywhere coarse_region_name everywhere ";
        const QString some = "fine_region_name some coarse_region_name some ";
        struct Row {
            const char* name;
            QString cls, options;
        };
        // Each of the ten option sets runs once per mapper, which makes 20 rows; the mapper in the
        // row name keeps the names distinct.
        for (const char* mapper : {"parametric", "geometric"}) {
            const QString m = QString(" mapper \"%1\" ").arg(mapper);
            const Row rows[] = {
                {"arithmetic, dynamic rules", "permeability",
                 perm + everywhere + "upscaler \"Power\" power 1"},
                {"harmonic", "permeability", perm + everywhere + "upscaler \"Power\" power -1"},
                {"geometric", "permeability", perm + some + "upscaler \"Power\" power 0"},
                {"power 0.3, replacements", "permeability",
                 perm + some +
                     "upscaler \"Power\" power 0.3 zero_like_x 1 zero_value 0.01 "
                     "neg_like_x 1 neg_value 0.5 ndv_like_x 1 ndv_value 2"},
                {"min, fault management", "porosity",
                 poro + everywhere + "upscaler \"Min\" do_fault_management 1"},
                {"max of an indicator", "indicator", indicator + some + "upscaler \"Max\""},
                {"sum, static rules", "porosity", poro + everywhere + "upscaler \"Sum\""},
                {"weighted power 2", "porosity",
                 poro + some +
                     "upscaler \"Power\" power 2 weight_using_volume 1 "
                     "weight_using_property 1 weight_property_name w"},
                {"weighted harmonic", "porosity",
                 poro + everywhere +
                     "upscaler \"Power\" power -1 weight_using_property 1 "
                     "weight_property_name w+k2"},
                {"sum weighted by volume, no-data as 0", "porosity",
                 poro + some + "upscaler \"Sum\" weight_using_volume 1 ndv_like_x 1 ndv_value 0"},
            };
            for (const Row& row : rows)
                QTest::addRow("%s, %s", mapper, row.name) << row.cls << row.options + m;
        }
    }
    void sameBitsAsLists() {
        QFETCH(QString, cls);
        QFETCH(QString, options);
        UpscaleRequest r;
        // Going through the command text means that options a row leaves out are set by read(), as
        // for a typed command.
        QVERIFY(read(cls.toStdString(),
                     "orvane on SGrid fine upscale_" + cls.toStdString() + " Coarse coarse " +
                         options.toStdString(),
                     r));
        // A row that the streamed method does not take on fails here instead of reaching the
        // comparison.
        QVERIFY(StreamedUpscaler::applies(r));
        CoarseValues fused, lists;
        std::string error;
        QVERIFY2(StreamedUpscaler::compute(r, fused, error), error.c_str());
        QVERIFY2(PropertyUpscaler::compute_with_lists(r, lists, error), error.c_str());
        QCOMPARE(fused.values.size(), lists.values.size());
        // Both ways must also agree on the problem they report, not just on the values.
        QCOMPARE(fused.problem, lists.problem);
        size_t valued = 0;
        for (size_t c = 0; c < fused.values.size(); ++c)
            for (size_t a = 0; a < 3; ++a) {
                const double x = fused.values[c][a], y = lists.values[c][a];
                // Comparing bytes is stricter than ==: it tells 0.0 from -0.0 and lets no rounding
                // difference through. NaN is the exception, since two NaNs may differ in their
                // bits and still both mean no value.
                QVERIFY2(std::memcmp(&x, &y, sizeof x) == 0 || (std::isnan(x) && std::isnan(y)),
                         qPrintable(QString("cell %1 axis %2: %3 != %4")
                                        .arg(c)
                                        .arg(a)
                                        .arg(x, 0, 'g', 17)
                                        .arg(y, 0, 'g', 17)));
                valued += !std::isnan(x);
            }
        // Two results made of NaN alone would pass the loop above, so this check keeps the test
        // from succeeding on nothing.
        QVERIFY(valued > fused.values.size() / 2);  // most coarse cells got a value
    }
};

int runStreamedUpscalerTest(int argc, char** argv) {
    StreamedUpscalerTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "StreamedUpscalerTest.moc"
