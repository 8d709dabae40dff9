/*
 * These tests drive the flow_unit_analysis command, which groups the layers of a grid into flow
 * units by their porosity. A test builds a small layered grid, sends a command text through the
 * executer and reads the outcome from the host's recorded messages, commands and objects.
 * Groupings travel as a sections text of 0-based first and last layers, compared with values
 * worked by hand and with FlowUnitStatsManager called directly. Snapshots of object names before
 * and after a command show whether it left anything behind. The host and its object library are
 * shared state, so they are reset before each test row.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "CommandLib.h"
#include "DarezerLib.h"
#include "Durvex_upscaling_init.h"
#include "FlowUnitStatsManager.h"
#include "GridVerbs.h"
#include "HostFixture.h"
#include "SGrid.h"
#include "SGridUpgriddingActivityData.h"
#include "ScriptedProgress.h"
#include "TestFiles.h"
#include "TestGrids.h"
#include "VerbTests.h"

using namespace Durvex;

namespace {

// "fine": 2 x 2 cells per layer, stratigraphic units of `sizes` layers, the porosity "phi" one
// value per layer and the property "two" 2 everywhere.
Orvane::SGrid* layered(const QList<int>& sizes, const QList<double>& values) {
    // The layer count comes from `values` and the units from `sizes`, so the sizes are expected to
    // add up to the number of values: {3, 2, 4} goes with nine values and gives U1, U2 and U3.
    std::vector<Orvane::LayerInfo> units;
    for (int s : sizes) units.push_back({"U" + std::to_string(units.size() + 1), s});
    Orvane::SGrid* grid = Test::make_grid("fine", 2, 2, int(values.size()), units);
    Test::add_linear_property(grid, "two", "porosity", 0, 0, 0, 2);
    Orvane::GridProperty* phi = grid->add_property("phi", "porosity");
    // Cell indices run through one layer before the next, so with 2 x 2 cells c / 4 is the layer:
    // cells 0 to 3 take values[0], cells 4 to 7 take values[1].
    for (size_t c = 0; c < grid->cell_count(); ++c) phi->values()[c] = float(values[int(c / 4)]);
    return grid;
}

// False tells only that the command failed. The reason stands in the recorded messages, which is
// why many callers pass message_dump() to their check.
bool run(const std::string& text) {
    return Orvane::CommandExecuterAction::execute(text);
}

// The sections text the command printed, or "?" when it printed none.
std::string printed_sections() {
    for (const std::string& m : Test::messages_at(Orvane::MessageLevel::Info)) {
        // The wanted text starts 11 characters after `at`, the length of ": sections ", and the
        // count drops one more character, the line feed ending the message. From ": sections 0+1"
        // and a line feed this leaves "0+1".
        const size_t at = m.find(": sections ");
        // rfind from position 0 is a starts-with test. The lines about single flow units carry the
        // same prefix, so the prefix alone would not pick out the right message.
        if (m.rfind("flow_unit_analysis:", 0) == 0 && at != std::string::npos)
            return m.substr(at + 11, m.size() - at - 12);
    }
    // An empty text already stands for a grouping that merges no layers, so a missing message
    // needs a value of its own.
    return "?";
}

// The sections of a per-layer numbering, written out here apart from the library.
std::string sections_of(const std::vector<int>& units) {
    // Only neighbouring layers with equal numbers form a run, so a number that comes back further
    // down starts a new run. Numbers 1 1 2 3 3 give "0+1+3+4".
    std::string text;
    for (size_t k = 0; k < units.size();) {
        size_t end = k;
        while (end + 1 < units.size() && units[end + 1] == units[k]) ++end;
        // A run of a single layer has nothing to merge and is left out, so gaps between the pairs
        // are layers that stay as they are.
        if (end > k)
            text += (text.empty() ? "" : "+") + std::to_string(k) + "+" + std::to_string(end);
        // Going on behind the run keeps the pairs in rising order and free of overlap, and makes
        // the loop advance by at least one layer.
        k = end + 1;
    }
    return text;
}

// What the Flow Unit Analysis window computes for the same settings: the statistics with every
// layer its own unit, then the manager's grouping.
std::string window_sections(Orvane::SGrid* grid, const std::string& property,
                            const std::string& over, const std::string& region, bool weighted,
                            GuessMethod criterion, float value) {
    // Unit numbers start at 1, so four layers give 1 2 3 4 and the statistics are made per layer
    // before any grouping.
    Orvane::List<int> layers;
    for (int k = 0; k < grid->cells(2); ++k) layers.push_back(k + 1);
    FlowUnitStatsManager manager;
    // The settings repeat those of kBase: method "Power" with power 1.0. Index -1 stands for no
    // divisor property. The words returned on failure match no sections text, so the comparing
    // test fails and shows which step gave up.
    if (!manager.execute(grid, layers, grid->property_index(property), region, "Power", weighted,
                         1.0, over.empty() ? -1 : grid->property_index(over)))
        return "not computed";
    // The manager groups from the statistics that execute() left in it, so this call has to come
    // second and on the same manager.
    Orvane::List<int> units;
    if (!manager.compute_units_from_threshold(value, criterion, units)) return "not grouped";
    return sections_of(units);
}

// Everything a refused command could have changed.
std::vector<std::string> model_state() {
    // Names are recorded, not values, and the order counts too, because the vectors are compared
    // element by element.
    std::vector<std::string> state = Orvane::DarezerLib::instance()->names();
    for (Orvane::SGrid* g : {Orvane::DarezerLib::instance()->find_sgrid("fine")})
        if (g) {
            // The prefixes keep a property, a region and an activity of the same name apart in the
            // flat list.
            for (const std::string& p : g->names("properties")) state.push_back("property " + p);
            for (const std::string& r : g->names("regions")) state.push_back("region " + r);
            for (const auto* a : g->activities()) state.push_back("activity " + a->name());
        }
    return state;
}

// The text ends in a space so that the tests can append the criterion directly. Several tests also
// search and replace words in it ("phi", "power 1", "region everywhere "), so a change of wording
// here has to be followed there.
const std::string kBase =
    "orvane on SGrid fine flow_unit_analysis property phi method \"Power\" "
    "power 1 region everywhere weight_using_volume 1 ";

}  // namespace

// Each test leans on init() for an empty host and on the message and command records starting from
// nothing, since the tests count both exactly.
class FlowUnitAnalysisVerbTest : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test calls this before every test function and again before every data row, so no row
    // sees the grids or messages of the one before.
    void init() {
        Test::reset_host();
        Durvex_upscaling_init::initialize();
        Orvane::register_grid_verbs();
    }
    // Runs after each row, also after a failed or skipped one, and so pairs with the initialize()
    // of init().
    void cleanup() { Durvex_upscaling_init::terminate(); }

    // Units of 3, 2 and 4 layers with the porosity .1 .1 .3 | .3 .3 | .2 .2 .22 .22 (and units
    // of 2 + 2 layers with .1 .3 | .3 .3, where the closest layers lie across a unit boundary):
    // the groups worked out by hand, equal to the window's grouping; nothing is made.
    void groupsAsTheWindow_data() {
        // The test body reads the criterion from the second word and its value from the fourth, so
        // each row has to begin with "criterion N number X" or "criterion N threshold X". Further
        // options may only follow.
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("warning");
        const QList<int> three{3, 2, 4};
        const QList<double> v{.1, .1, .3, .3, .3, .2, .2, .22, .22};
        // As many flow units as stratigraphic ones: each unit stays whole, even U1 with its .1 and
        // .3.
        QTest::newRow("3 units") << three << v << "criterion 0 number 3"
                                 << "0+2+3+4+5+8"
                                 << "";
        // U1 spans .1 to .3 and U3 only .2 to .22, so the fourth unit comes from cutting U1
        // between layers 1 and 2. Layer 2 is then alone and missing from the sections.
        QTest::newRow("4 units split the widest") << three << v << "criterion 0 number 4"
                                                  << "0+1+3+4+5+8"
                                                  << "";
        // After U1 the next largest step is the one from .2 to .22 in U3, so the fifth unit cuts
        // between layers 6 and 7.
        QTest::newRow("5 units") << three << v << "criterion 0 number 5"
                                 << "0+1+3+4+5+6+7+8"
                                 << "";
        // Flow units do not cross stratigraphic boundaries, so three is the smallest count
        // possible here. The command still succeeds and warns about the difference.
        QTest::newRow("1 unit raised to one per stratigraphic unit")
            << three << v << "criterion 0 number 1"
            << "0+2+3+4+5+8"
            << "3 flow units made, not the 1 asked for: each of the 3 stratigraphic units";
        // The .02 between the layers of U3 lies below 0.05 and leaves it whole, while the .2
        // within U1 does not.
        QTest::newRow("deviation from mean") << three << v << "criterion 1 threshold 0.05"
                                             << "0+1+3+4+5+8"
                                             << "";
        QTest::newRow("deviation from mean %") << three << v << "criterion 2 threshold 5"
                                               << "0+1+3+4+5+6+7+8"
                                               << "";
        // The step in U3 is .02 on .2, about 10 %, and passes under 15 %. The step in U1 is .2 on
        // .1 and is cut.
        QTest::newRow("maximum difference %") << three << v << "criterion 3 threshold 15"
                                              << "0+1+3+4+5+8"
                                              << "";
        // Only layers 0 and 1 lie below 0.15. The others stay single, even neighbours with equal
        // porosity such as 3 and 4.
        QTest::newRow("maximum threshold") << three << v << "criterion 4 threshold 0.15"
                                           << "0+1"
                                           << "";
        // Dividing by the constant 2 turns .1 into .05 and .2 into .1, so half the threshold of
        // the row above has to give the same groups.
        QTest::newRow("ratio over a constant 2")
            << three << v << "criterion 4 threshold 0.075 over_property two"
            << "0+1"
            << "";
        // Layers 2, 3 and 4 all hold .3, but layer 2 belongs to U1 and may not join the other two.
        QTest::newRow("minimum threshold stops at the unit boundary")
            << three << v << "criterion 5 threshold 0.25"
            << "3+4"
            << "";
        // Layers 1 and 2 are equal yet lie in different units, so the two groups pair .1 with .3
        // instead.
        QTest::newRow("2 units across the closest layers")
            << QList<int>{2, 2} << QList<double>{.1, .3, .3, .3} << "criterion 0 number 2"
            << "0+1+2+3"
            << "";
        // Layers 1 to 3 reach 0.2, and the boundary between 1 and 2 leaves only 2 and 3 to merge.
        QTest::newRow("minimum threshold across the closest layers")
            << QList<int>{2, 2} << QList<double>{.1, .3, .3, .3} << "criterion 5 threshold 0.2"
            << "2+3"
            << "";
        // Region top covers layers 0 and 1. The two layers without values are still grouped by
        // their unit, and the warning names them 1-based as K 3 and 4.
        QTest::newRow("region without the lower unit")
            << QList<int>{2, 2} << QList<double>{.1, .3, .3, .3}
            << "criterion 0 number 2 region top"
            << "0+1+2+3"
            << "2 of the 4 layers of fine hold no value of phi in top (K 3, 4)";
    }
    void groupsAsTheWindow() {
        QFETCH(QList<int>, sizes);
        QFETCH(QList<double>, values);
        QFETCH(QString, words);
        QFETCH(QString, expected);
        QFETCH(QString, warning);
        Orvane::SGrid* grid = layered(sizes, values);
        // Made for every row, also where it is not used, and before the snapshot, so that it does
        // not count as a change by the command.
        Test::add_layer_region(grid, "top", 0, 1);
        std::string command = kBase + words.toStdString();
        // A later region word replaces the one of the base command.
        if (words.contains("region")) command.erase(command.find("region everywhere "), 18);
        // Taken with the grid complete, so a difference later can only come from the command or
        // from the comparison run.
        const std::vector<std::string> before = model_state();
        QVERIFY2(run(command), Test::message_dump().c_str());
        QCOMPARE(QString::fromStdString(printed_sections()), expected);

        // Word 1 is the criterion and word 3 its number or threshold. indexOf gives -1 for an
        // option that is absent, which selects no divisor and the region everywhere below.
        const QStringList w = words.split(' ');
        const auto criterion = GuessMethod(w[1].toInt());
        const int over = int(w.indexOf("over_property"));
        const int region = int(w.indexOf("region"));
        QCOMPARE(QString::fromStdString(
                     window_sections(grid, "phi", over < 0 ? "" : w[over + 1].toStdString(),
                                     region < 0 ? "everywhere" : w[region + 1].toStdString(), true,
                                     criterion, w[3].toFloat())),
                 expected);

        const auto warnings = Test::messages_at(Orvane::MessageLevel::Warning);
        QCOMPARE(warnings.size(), size_t(warning.isEmpty() ? 0 : 1));
        if (!warning.isEmpty())
            QVERIFY2(warnings[0].find(warning.toStdString()) != std::string::npos,
                     warnings[0].c_str());
        QCOMPARE(model_state(), before);
        // One recorded command is the verb itself; a second one would mean that a merge had been
        // sent although no name was given.
        QCOMPARE(Test::commands().size(), size_t(1));
    }

    // One line per flow unit: its layers (1-based), stratigraphic unit and mean.
    void summary() {
        // Asking for four units cuts U1, which gives both a group of layers and a single layer to
        // check the wording of.
        layered({3, 2, 4}, {.1, .1, .3, .3, .3, .2, .2, .22, .22});
        QVERIFY(run(kBase + "criterion 0 number 4"));
        std::vector<std::string> lines;
        for (const std::string& m : Test::messages_at(Orvane::MessageLevel::Info))
            if (m.find(": flow unit ") != std::string::npos) lines.push_back(m);
        QCOMPARE(lines.size(), size_t(4));
        QCOMPARE(QString::fromStdString(lines[0]),
                 QString("flow_unit_analysis: flow unit 1: K 1-2 (2 layers, U1), mean 0.1\n"));
        QCOMPARE(QString::fromStdString(lines[1]),
                 QString("flow_unit_analysis: flow unit 2: K 3 (1 layer, U1), mean 0.3\n"));
        // The mean of .2 .2 .22 .22 is 0.21.
        QCOMPARE(QString::fromStdString(lines[3]),
                 QString("flow_unit_analysis: flow unit 4: K 6-9 (4 layers, U3), mean 0.21\n"));
    }

    // SPE9 in its three zones of 5 layers, porosity one value per layer: the groups equal the
    // window's, never cross a zone, and the maximum threshold keeps the runs of layers below it.
    void groupsOnSpe9_data() {
        QTest::addColumn<QString>("words");
        QTest::newRow("7 units") << "criterion 0 number 7";
        QTest::newRow("maximum difference %") << "criterion 3 threshold 20";
        QTest::newRow("maximum threshold") << "criterion 4 threshold 0.125";
    }
    void groupsOnSpe9() {
        QFETCH(QString, words);
        const QString data = qEnvironmentVariable("DURVEX_SHARED_DATA", "/work/shared/data");
        // The deck is looked up below DURVEX_SHARED_DATA or the default folder, and the rows are
        // skipped where it is absent.
        if (!QFile::exists(data + "/spe9/SPE9_CP.DATA")) QSKIP("the public decks are not here");
        QTemporaryDir dir;
        Test::write_file(dir.filePath("spe9.zones"), "'Upper' 1-5\n'Middle' 6-10\n'Lower' 11-15\n");
        QVERIFY2(run("orvane import_grdecl name fine file \"" +
                     (data + "/spe9/SPE9_CP.DATA").toStdString() + "\" zonation \"" +
                     dir.filePath("spe9.zones").toStdString() + "\""),
                 Test::message_dump().c_str());
        Orvane::SGrid* grid = Orvane::DarezerLib::instance()->find_sgrid("fine");
        std::string command = kBase + words.toStdString();
        // The deck brings its porosity as PORO. Only the first "phi" is replaced, the one after
        // the word property.
        command.replace(command.find("phi"), 3, "PORO");
        QVERIFY2(run(command), Test::message_dump().c_str());
        const std::string sections = printed_sections();
        const QStringList w = words.split(' ');
        const auto criterion = GuessMethod(w[1].toInt());
        QCOMPARE(sections,
                 window_sections(grid, "PORO", "", "everywhere", true, criterion, w[3].toFloat()));
        // An empty text splits into a single empty piece, so the loop below would pass without
        // checking a group.
        QVERIFY(!sections.empty());
        const QStringList bounds = QString::fromStdString(sections).split('+');
        // The bounds come in pairs of first and last layer. Dividing by 5 gives the zone: 5 and 9
        // both give 1, while a group from 4 to 5 would give 0 and 1 and fail.
        for (int g = 0; g + 1 < bounds.size(); g += 2)
            QVERIFY2(bounds[g].toInt() / 5 == bounds[g + 1].toInt() / 5, sections.c_str());
        if (criterion == GuessMethod::MaximumThreshold) {
            std::vector<int> units;
            const Orvane::GridProperty* poro = grid->find_property("PORO");
            // Porosity is constant within a layer, so column (0, 0) is enough. A layer keeps the
            // number of the one above only when both lie below 0.125 and it does not open a zone:
            // low, low, high gives 1 1 2.
            for (int k = 0; k < 15; ++k) {
                const bool low = poro->values()[grid->cell_index(0, 0, k)] < 0.125f;
                const bool joins = k > 0 && k % 5 != 0 && low &&
                                   poro->values()[grid->cell_index(0, 0, k - 1)] < 0.125f;
                units.push_back(units.empty() ? 1 : units.back() + (joins ? 0 : 1));
            }
            QCOMPARE(sections, sections_of(units));
        }
    }

    // With a name: the vertical merge sent through the executer with model_info 1, the grid
    // made from it with one layer per flow unit, and the upgridding record of the window.
    void buildsTheFlowUnitGrid() {
        layered({3, 2, 4}, {.1, .1, .3, .3, .3, .2, .2, .22, .22});
        QVERIFY2(run(kBase + "criterion 0 number 4 name units"), Test::message_dump().c_str());
        // The verb is the first recorded command and the merge it sends is the second.
        QCOMPARE(Test::commands().size(), size_t(2));
        QCOMPARE(QString::fromStdString(Test::commands()[1]),
                 QString("orvane sgrid_merge_multiple_sections name units sgrid fine direction "
                         "\"vertical\" sections 0+1+3+4+5+8 copy_properties 0 property_sections "
                         "-1 copy_fb_regions 1 copy_regions 0 copy_style 1 model_info 1"));
        Orvane::SGrid* units = Orvane::DarezerLib::instance()->find_sgrid("units");
        QVERIFY(units);
        // Four flow units become four layers, while the three stratigraphic units remain above
        // them.
        QCOMPARE(units->cells(2), 4);
        QCOMPARE(units->sgrid_activity_model()->number_of_layers(), 3);
        const Orvane::SGridUpgriddingActivityData* record = nullptr;
        for (const auto* a : units->activities())
            if (auto* up = dynamic_cast<const Orvane::SGridUpgriddingActivityData*>(a)) record = up;
        QVERIFY(record);
        QCOMPARE(record->source_name(), std::string("fine"));
        using M = Orvane::GridCoarseningData::Modification;
        // Each entry holds the first and last fine layer, 1-based, and how many layers they span:
        // 6 to 9 are 4. Layer 3 stays single and has no entry, just as it is missing from the
        // sections.
        QCOMPARE(record->data().get_modifications(2),
                 (std::vector<M>{{1, 2, 2}, {4, 5, 2}, {6, 9, 4}}));
        QVERIFY(record->data().get_modifications(0).empty());
        QVERIFY(record->data().get_modifications(1).empty());
    }

    // Each refusal names its option or object; nothing is computed, sent or made.
    void refusals_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("named");
        // Each row edits its own QString copy, because replace() changes the string it is called
        // on.
        const QString base = QString::fromStdString(kBase);
        QTest::newRow("not on a grid")
            << QString(base).replace("on SGrid fine ", "") + "criterion 0 number 3"
            << "on SGrid NAME";
        QTest::newRow("grid without stratigraphic units")
            << QString(base).replace("SGrid fine", "SGrid plain") + "criterion 0 number 3"
            << "plain has no stratigraphic units";
        QTest::newRow("missing property")
            << QString(base).replace("phi", "psi") + "criterion 0 number 3"
            << "no property \"psi\"";
        QTest::newRow("same property twice") << base + "criterion 0 number 3 over_property phi"
                                             << "the same property phi";
        QTest::newRow("missing region")
            << QString(base).replace("everywhere", "deep") + "criterion 0 number 3"
            << "no region \"deep\"";
        QTest::newRow("unknown method")
            << QString(base).replace("Power", "Kriging") + "criterion 0 number 3"
            << "\"Kriging\" is not a method";
        QTest::newRow("power out of range")
            << QString(base).replace("power 1", "power 1.5") + "criterion 0 number 3"
            << "\"power\" must lie in [-1, 1]";
        QTest::newRow("weight not 0 or 1")
            << QString(base).replace("weight_using_volume 1", "weight_using_volume 2") +
                   "criterion 0 number 3"
            << "weight_using_volume";
        QTest::newRow("missing criterion") << base + "number 3"
                                           << "\"criterion\" is missing";
        QTest::newRow("unknown criterion") << base + "criterion 6 threshold 1"
                                           << "\"criterion\" must be 0 to 5";
        // Nine units would leave each of the nine layers alone, so the count has to stay below the
        // number of layers.
        QTest::newRow("as many units as layers") << base + "criterion 0 number 9"
                                                 << "less than the 9 layers";
        QTest::newRow("no unit") << base + "criterion 0 number 0"
                                 << "\"number\" must be at least 1";
        QTest::newRow("number not an integer") << base + "criterion 0 number 2.5"
                                               << "\"number\" needs an integer";
        QTest::newRow("threshold for a number") << base + "criterion 0 threshold 3"
                                                << "takes \"number\", not \"threshold\"";
        QTest::newRow("number for a threshold") << base + "criterion 4 number 3"
                                                << "takes \"threshold\", not \"number\"";
        QTest::newRow("missing threshold") << base + "criterion 2"
                                           << "\"threshold\" is missing";
        QTest::newRow("name taken") << base + "criterion 0 number 3 name plain"
                                    << "\"plain\" of \"name\" is already used";
        QTest::newRow("name not one word") << base + "criterion 0 number 3 name \"a b\""
                                           << "of \"name\"";
        QTest::newRow("unknown option") << base + "criterion 0 number 3 colour red"
                                        << "unknown option \"colour\"";
        // No porosity reaches 10, so each layer stays single and there is no section to build a
        // grid from.
        QTest::newRow("nothing to merge") << base + "criterion 5 threshold 10 name units"
                                          << "nothing to merge into units";
    }
    void refusals() {
        QFETCH(QString, command);
        QFETCH(QString, named);
        layered({3, 2, 4}, {.1, .1, .3, .3, .3, .2, .2, .22, .22});
        // The second grid has no stratigraphic units and also occupies the name "plain"; one row
        // needs the first, another the second.
        Test::make_grid("plain", 2, 2, 9);
        const std::vector<std::string> before = model_state();
        QVERIFY(!run(command.toStdString()));
        const auto errors = Test::messages_at(Orvane::MessageLevel::Error);
        QVERIFY2(!errors.empty() && errors.back().find(named.toStdString()) != std::string::npos,
                 Test::message_dump().c_str());
        QVERIFY(errors.back().rfind("flow_unit_analysis: ", 0) == 0);
        QCOMPARE(model_state(), before);
        // The refused command is recorded itself, so a count of one shows that no merge followed
        // it.
        QCOMPARE(Test::commands().size(), size_t(1));
    }

    // A merge cancelled half way leaves neither a grid nor a record, and says so.
    void cancelledMergeLeavesNothing() {
        layered({3, 2, 4}, {.1, .1, .3, .3, .3, .2, .2, .22, .22});
        const std::vector<std::string> before = model_state();
        // Has to exist before the command runs and outlive it, since it steers the progress of the
        // merge.
        Test::ScriptedProgress progress(1);
        QVERIFY(!Test::run_on_one_thread(
            [] { return run(kBase + "criterion 0 number 4 name units"); }));
        // Shows that the failure came from the cancelling; with the two commands below it rules
        // out a refusal before the merge was sent.
        QVERIFY(progress.cancelled());
        QCOMPARE(Test::commands().size(), size_t(2));
        QCOMPARE(model_state(), before);
        QCOMPARE(QString::fromStdString(Test::messages_at(Orvane::MessageLevel::Error).back()),
                 QString("flow_unit_analysis: the flow-unit grid units was not made; nothing "
                         "was changed\n"));
    }
};

// Returns the number of failed tests, 0 when all pass, for the caller to use as a result.
int runFlowUnitAnalysisVerbTest(int argc, char** argv) {
    FlowUnitAnalysisVerbTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "FlowUnitAnalysisVerbTest.moc"
