/*
 * Checks that a model survives being saved, reopened, undone, redone and replayed from its
 * commands, and that the main window's title, questions, help and object menu follow the model.
 * The yardstick is GridImage: model_image() copies the contents of the grids before an operation,
 * and the copy is compared with one taken afterwards. Grids live in the global DarezerLib, which
 * commands change and init() resets before each test. Opening a project or undoing may replace the
 * grid objects, so tests look grids up by name again instead of keeping pointers. Questions and
 * file requests are answered by a ScriptedAnswerer filled in advance.
 */
#include <QAction>
#include <QDir>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>
#include <cstring>
#include <fstream>

#include "CellLineage.h"
#include "CommandLib.h"
#include "CommandScript.h"
#include "DarezerLib.h"
#include "Durvex_upscaling_init.h"
#include "GridVerbs.h"
#include "HelpBrowser.h"
#include "HostFixture.h"
#include "Logger.h"
#include "MainWindow.h"
#include "ObjectTree.h"
#include "ProjectSession.h"
#include "SGrid.h"
#include "SGridDowngriddingActivityData.h"
#include "SGridGridCoarseningModificationActivityData.h"
#include "SGridUpgriddingActivityData.h"
#include "SampleModel.h"
#include "ScriptedAnswerer.h"
#include "TestGrids.h"
#include "XMHelpManager.h"

using namespace OrvaneApp;
using Orvane::SGrid;

namespace {

// Gives false when the command fails; the reason is then in the logged messages, which some
// callers print.
bool run(const std::string& text) {
    return Orvane::CommandExecuterAction::execute(text);
}

// Null when no grid has the name, which the tests use to check that a grid is gone.
SGrid* grid(const std::string& name) {
    return Orvane::DarezerLib::instance()->find_sgrid(name);
}

// Everything a grid holds, as text and raw bytes, read through the objects' own accessors.
struct GridImage {
    // Readable facts go to the text, so a failed comparison can show them. Numbers that must match
    // to the last bit go to the blobs, since a stream prints six significant digits by default.
    std::string name, text;
    std::vector<std::string> blobs;

    // Blobs carry no label: their position says what they are. Two images can be compared because
    // both are filled by this one walk, so a new item has to be added here and nowhere else.
    explicit GridImage(const SGrid& g) : name(g.name()) {
        std::ostringstream s;
        s << g.cells(0) << ' ' << g.cells(1) << ' ' << g.cells(2) << " active " << g.actnum().size()
          << '\n';
        // Used for the grid and again for each property. The colours follow as raw bytes.
        const auto style = [&](const Orvane::Style& st) {
            for (const auto& [k, v] : st.attributes()) s << "  " << k << '=' << v << '\n';
            s << "  map " << st.colormap().name() << ' ' << st.colormap().number_of_colors()
              << '\n';
            blob(st.colormap().colors().data(),
                 st.colormap().colors().size() * sizeof(Orvane::ColorRGB));
        };
        style(*g.style());
        for (int p = 0; p < g.property_count(); ++p) {
            const Orvane::GridProperty& prop = *g.property(p);
            s << "property " << prop.name() << ' ' << prop.class_name() << ' '
              << prop.upscaling_mapper() << '\n';
            // A named copy, because blob() needs an address. Comparing bytes also makes a NaN
            // equal to itself, which a float comparison would not.
            const float nd = prop.no_data_value();
            blob(&nd, sizeof nd);
            blob(prop.values().data(), prop.values().size() * sizeof(float));
            style(*prop.style());
        }
        for (int r = 0; r < g.region_count(); ++r) {
            s << "region " << g.region(r)->name() << '\n';
            blob(g.region(r)->cells().data(), g.region(r)->cells().size());
        }
        // A grid may have no activity model; its unit lines are then left out and the zonation
        // below still goes in.
        if (const auto* model = g.sgrid_activity_model())
            for (const Orvane::LayerInfo& l : model->layers()) {
                s << "unit " << l.rock_feature_name() << ' ' << l.nb_k_cells() << ' '
                  << l.layering_style() << ' ' << l.colour() << '\n';
                const double t = l.cell_thickness();
                blob(&t, sizeof t);
            }
        for (const Orvane::LayerInfo& l : g.zonation())
            s << "zone " << l.rock_feature_name() << ' ' << l.nb_k_cells() << ' ' << l.colour()
              << '\n';
        for (const auto* a : g.activities())
            s << "activity " << a->kind() << ' ' << a->name() << ": " << a->description() << '\n';
        const Orvane::GridMapInfo& map = g.map_info();
        s << "map " << map.map_units << ' ' << map.grid_unit.size() << ' ' << map.orientation.size()
          << '\n';
        s << "deck " << g.source_deck() << '\n';
        for (const auto& a : g.cell_lineage().ancestors())
            s << "ancestor " << a.name << ' ' << a.deck << '\n';
        blob(map.map_axes.data(), map.map_axes.size() * sizeof(double));
        blob(g.geometry().coord().data(), g.geometry().coord().size() * sizeof(double));
        blob(g.geometry().zcorn().data(), g.geometry().zcorn().size() * sizeof(double));
        blob(g.actnum().data(), g.actnum().size());
        text = s.str();
    }
    // Copies the bytes, so an image stays valid after its grid has been destroyed or the library
    // cleared.
    void blob(const void* data, size_t bytes) {
        blobs.emplace_back(static_cast<const char*>(data), bytes);
    }
    // Compares name, text and blobs member by member, so the number and order of blobs count too.
    bool operator==(const GridImage&) const = default;
};

// Images come in the library's object order, which the tests index: for the rich model 0 is fine,
// 1 is coarse and 2 is finer. The cast holds as long as the library contains nothing but SGrids.
std::vector<GridImage> model_image() {
    std::vector<GridImage> images;
    for (Orvane::GObj* o : Orvane::DarezerLib::instance()->objects())
        images.emplace_back(*static_cast<SGrid*>(o));
    return images;
}

// A model with every kind of thing a project keeps: a fine grid with units, colours, map
// information, inactive cells, a no-data value and styles; a coarse grid made from it through a
// destroyed intermediate grid (lineage), with upscaled porosity and its quality check; a finer
// grid; activity records of each kind.
void build_rich_model() {
    SGrid* fine =
        Durvex::Test::make_grid("fine", 4, 4, 4,
                                {Orvane::LayerInfo("Top", 2, Orvane::LayerInfo::ParallelToTop, 1.5),
                                 Orvane::LayerInfo("Base", 2)});
    fine->sgrid_activity_model()->layers()[0].set_colour("#ff8000");
    // Follows the colour, so that the zonation passed on already contains it.
    fine->set_zonation(fine->sgrid_activity_model()->layers());
    Durvex::Test::add_linear_property(fine, "phi", "porosity", 0.01, 0.02, 0.003, 0.1);
    Durvex::Test::add_linear_property(fine, "perm", "permeability", 10, 1, 0.5, 5);
    // Cell 5 takes the no-data value in force now, before the next line changes that value to
    // -1.25.
    fine->find_property("perm")->values()[5] = fine->find_property("perm")->no_data_value();
    fine->find_property("perm")->set_no_data_value(-1.25f);
    fine->find_property("perm")->style()->set_attribute("scale_function", "log");
    Durvex::Test::add_layer_region(fine, "upper", 0, 1);
    std::vector<unsigned char> active(fine->cell_count(), 1);
    active[7] = 0;
    fine->set_actnum(active);
    Orvane::GridMapInfo map;
    map.map_units = "METRES";
    // Values such as 0.1 and 100.3 have no exact binary form, so rounding on the way through a
    // file would show in the byte comparison.
    map.map_axes = {0.1, 100.3, 0.1, 0.7, 100.9, 0.7};
    map.grid_unit = {"METRES", "MAP"};
    fine->set_map_info(map);
    fine->set_source_deck("/decks/FINE.DATA");
    fine->style()->set_attribute("low_clip", "0.05");
    // A failing QVERIFY leaves this helper but not the test that called it, which is why the
    // callers ask currentTestFailed() right afterwards.
    QVERIFY(
        run("orvane sgrid_merge_multiple_sections name mid sgrid fine direction \"first axis\" "
            "sections 0+1+2+3"));
    QVERIFY(
        run("orvane sgrid_merge_multiple_sections name coarse sgrid mid direction "
            "\"second axis\" sections 0+1+2+3 copy_properties 0"));
    QVERIFY(run("orvane destroy objects mid"));
    // Runs after mid has gone, so the parametric mapper has to relate coarse to fine through the
    // recorded lineage. The quality check that follows reads phi_up and so needs this result
    // first.
    QVERIFY(
        run("orvane on SGrid fine upscale_porosity fine_porosity phi Coarse coarse "
            "coarse_porosity phi_up mapper \"parametric\" upscaler \"Power\" power 1"));
    QVERIFY2(run("orvane on SGrid fine upscaling_qc coarse coarse fine_property phi "
                 "coarse_property phi_up"),
             Durvex::Test::message_dump().c_str());
    QVERIFY(
        run("orvane sgrid_subdivide_multiple_sections name finer sgrid fine direction "
            "\"vertical\" sections 0+1+proportional+1"));
    // The activity records below are created directly instead of by a command. Both grids of a
    // record must exist by then, so this part stays after the commands that make coarse and finer.
    auto* merged = new Orvane::GridCoarseningData;
    merged->add_modification(0, 1, 4, 2);
    merged->add_modification(1, 1, 4, 2);
    QVERIFY(Orvane::SGridUpgriddingActivityData::create_upgridding_activity(fine, grid("coarse"),
                                                                            merged));
    auto* refinement = new Orvane::GridRefinementData;
    refinement->add_modification(2, 1, 1, 2, 0.25f, Orvane::LayerInfo::ParallelToBase);
    QVERIFY(Orvane::SGridDowngriddingActivityData::create_downgridding_activity(fine, grid("finer"),
                                                                                refinement));
    auto* groups = new Orvane::GridCoarseningData;
    groups->add_modification(2, 1, 4, 2);
    QVERIFY(Orvane::SGridGridCoarseningModificationActivityData::create_coarsening_activity(
        fine, "flow_units", groups));
}

}  // namespace

class TestAppProject : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        Orvane::register_grid_verbs();
        register_sample_model_verb();
        // Started once and paired with terminate() in cleanupTestCase(), so the upscaling tests
        // can run in between in any number.
        Durvex::Durvex_upscaling_init::initialize();
    }
    void cleanupTestCase() { Durvex::Durvex_upscaling_init::terminate(); }
    void init() { Durvex::Test::reset_host(); }

    void saved_project_reopens_bit_for_bit();
    void lineage_survives_reopening();
    void unreadable_projects_change_nothing_data();
    void unreadable_projects_change_nothing();
    void saving_replaces_only_a_project();
    void title_and_quit_follow_unsaved_changes();
    void undo_and_redo_an_upscaling_from_the_window();
    void a_change_beyond_the_budget_says_it_cannot_be_undone();
    void saved_commands_replay_to_the_same_model();
    void help_opens_the_dialogs_page_data();
    void help_opens_the_dialogs_page();
    void object_menu_deletes_after_asking_and_renames();
};

void TestAppProject::saved_project_reopens_bit_for_bit() {
    build_rich_model();
    if (QTest::currentTestFailed()) return;
    const std::vector<GridImage> before = model_image();
    // Three grids, as mid was destroyed while the model was built.
    QCOMPARE(before.size(), size_t(3));
    QTemporaryDir dir;
    const std::string path = dir.filePath("study").toStdString();
    QVERIFY2(run("orvane save_project file \"" + path + "\""),
             Durvex::Test::message_dump().c_str());
    // Empties the library, so that the second image can come from nothing but the files.
    Orvane::DarezerLib::instance()->clear();
    QVERIFY2(run("orvane open_project file \"" + path + "\""),
             Durvex::Test::message_dump().c_str());
    const std::vector<GridImage> after = model_image();
    QCOMPARE(after.size(), before.size());
    for (size_t g = 0; g < before.size(); ++g) {
        // Names and texts are compared first because QCOMPARE prints both sides; a difference in
        // the blobs can only name the grid.
        QCOMPARE(after[g].name, before[g].name);
        QCOMPARE(after[g].text, before[g].text);
        QVERIFY2(after[g].blobs == before[g].blobs, before[g].name.c_str());
    }
    // Every kind of record came back, the check with its figures.
    const std::string records = before[1].text;
    for (const char* kind : {"upgridding", "upscaling QC"})
        QVERIFY2(records.find(kind) != std::string::npos, records.c_str());
    QVERIFY(before[0].text.find("coarsening modification") != std::string::npos);
    QVERIFY(before[2].text.find("downgridding") != std::string::npos);
    // The geometry is a standard EGRID that other readers take.
    QVERIFY(QFile::exists(dir.filePath("study/grid1.EGRID")));
}

void TestAppProject::lineage_survives_reopening() {
    build_rich_model();
    if (QTest::currentTestFailed()) return;
    const auto planes = Orvane::CellLineage::shared_planes(*grid("fine"), *grid("coarse"));
    const auto sibling = Orvane::CellLineage::shared_planes(*grid("coarse"), *grid("finer"));
    // Without this check two empty results would compare equal below and the test would pass with
    // no lineage at all.
    QVERIFY(planes && sibling);
    QTemporaryDir dir;
    const std::string path = dir.filePath("p").toStdString();
    QVERIFY(run("orvane save_project file \"" + path + "\""));
    Orvane::DarezerLib::instance()->clear();
    // A grid made after the save under an old name is not taken for the saved one.
    Durvex::Test::make_grid("stranger", 2, 2, 2);
    QVERIFY(run("orvane open_project file \"" + path + "\""));
    // Opening replaces the whole model; it does not add to it.
    QVERIFY(!grid("stranger"));
    QCOMPARE(Orvane::CellLineage::shared_planes(*grid("fine"), *grid("coarse")), planes);
    // Through the destroyed grid "mid" and the common ancestor "fine".
    QCOMPARE(Orvane::CellLineage::shared_planes(*grid("coarse"), *grid("finer")), sibling);
    // The parametric mapper pairs the reopened grids' cells.
    QVERIFY2(run("orvane on SGrid fine upscale_porosity fine_porosity phi Coarse coarse "
                 "coarse_porosity again mapper \"parametric\" upscaler \"Power\" power 1"),
             Durvex::Test::message_dump().c_str());
    // The same mapper, upscaler and power must give the same floats cell by cell, which fails if
    // the reopened grids are paired differently.
    QCOMPARE(grid("coarse")->find_property("again")->values(),
             grid("coarse")->find_property("phi_up")->values());
}

// Each row names a file of a properly saved project, the bytes that replace it, and a piece of the
// error expected. The first four spoil the project description at successive stages: syntax,
// format name, version, then the paths of a grid. The last two spoil the data files beside it.
void TestAppProject::unreadable_projects_change_nothing_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("message");
    QTest::newRow("not json") << "project.json" << QByteArray("{ grids: ") << "malformed";
    QTest::newRow("other format") << "project.json"
                                  << QByteArray(R"({"format":"x","version":1,"grids":[]})")
                                  << "not a project";
    QTest::newRow("newer version")
        << "project.json" << QByteArray(R"({"format":"orvane project","version":9,"grids":[]})")
        << "version 9";
    // Well-formed in format and version, so it gets as far as the grid entry, whose path climbs
    // out of the folder with "..".
    QTest::newRow("file outside")
        << "project.json"
        << QByteArray(
               R"({"format":"orvane project","version":1,"grids":[{"egrid":"../x.EGRID","values":"v"}]})")
        << "must lie in the project folder";
    QTest::newRow("values cut short") << "grid1.values" << QByteArray("abc") << "bytes where";
    QTest::newRow("geometry cut short") << "grid1.EGRID" << QByteArray(40, '\0') << "grid1.EGRID";
}

void TestAppProject::unreadable_projects_change_nothing() {
    QFETCH(QString, file);
    QFETCH(QByteArray, contents);
    QFETCH(QString, message);
    Durvex::Test::make_grid("g", 2, 3, 2);
    QTemporaryDir dir;
    const QString path = dir.filePath("p");
    QVERIFY(run("orvane save_project file \"" + path.toStdString() + "\""));
    // Made after the save, so it is missing from the project. It tells an untouched model from one
    // that was reloaded or cleared, which "g" alone could not, being in both.
    Durvex::Test::make_grid("kept", 2, 2, 2);
    QFile f(path + "/" + file);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contents);
    // Closed before the open, so that the new bytes are on disk when the command reads them.
    f.close();
    QVERIFY(!run("orvane open_project file \"" + path.toStdString() + "\""));
    const auto errors = Durvex::Test::messages_at(Orvane::MessageLevel::Error);
    QVERIFY(!errors.empty());
    // Looks at the last error, since the command may log more than one.
    QVERIFY2(errors.back().find(message.toStdString()) != std::string::npos, errors.back().c_str());
    QCOMPARE(Orvane::DarezerLib::instance()->names(), (std::vector<std::string>{"g", "kept"}));
}

// First a folder that is not a project: the save must fail and the file in it stay. Then an
// earlier project, which the second save may replace.
void TestAppProject::saving_replaces_only_a_project() {
    Durvex::Test::make_grid("a", 2, 2, 2);
    QTemporaryDir dir;
    const QString other = dir.filePath("notes");
    QVERIFY(QDir().mkdir(other));
    QFile note(other + "/keep.txt");
    QVERIFY(note.open(QIODevice::WriteOnly));
    note.close();
    QVERIFY(!run("orvane save_project file \"" + other.toStdString() + "\""));
    QVERIFY(QFile::exists(other + "/keep.txt"));
    // An older project is replaced as a whole, and nothing is left beside it.
    const QString path = dir.filePath("p");
    QVERIFY(run("orvane save_project file \"" + path.toStdString() + "\""));
    Durvex::Test::make_grid("b", 3, 2, 2);
    QVERIFY(run("orvane destroy objects a"));
    QVERIFY(run("orvane save_project file \"" + path.toStdString() + "\""));
    // An exact list: b is the one grid left and is saved as grid1, with no further grid files from
    // the first save.
    QCOMPARE(QDir(path).entryList(QDir::Files, QDir::Name),
             (QStringList{"grid1.EGRID", "grid1.values", "project.json"}));
    // Hidden entries are listed too, so a temporary or backup folder left beside the project would
    // be found.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"notes", "p"}));
    QVERIFY(run("orvane open_project file \"" + path.toStdString() + "\""));
    QCOMPARE(Orvane::DarezerLib::instance()->names(), (std::vector<std::string>{"b"}));
}

void TestAppProject::title_and_quit_follow_unsaved_changes() {
    MainWindow window;
    // Has to exist before close() is called, as its answers stand in for the question box.
    Durvex::Test::ScriptedAnswerer answers;
    window.show();
    QVERIFY(window.windowTitle().startsWith("untitled"));
    QVERIFY(!window.isWindowModified());
    QVERIFY(run("orvane sample_model"));
    // The session otherwise takes in a command's changes when the window next handles events;
    // flush() does so at once, and the modified mark follows.
    window.session()->flush();
    QVERIFY(window.isWindowModified());

    // Cancel keeps the window; Save asks for the folder and saves.
    answers.button_answers = {2};
    QVERIFY(!window.close());
    QCOMPARE(answers.questions.size(), size_t(1));
    QVERIFY(QString::fromStdString(answers.questions[0].text).contains("untitled"));
    QTemporaryDir dir;
    answers.button_answers = {0};
    // The model is still untitled, so Save goes on to ask for a folder.
    answers.file_answers = {dir.filePath("work").toStdString()};
    QVERIFY(window.close());
    QVERIFY(QFile::exists(dir.filePath("work/project.json")));
    // windowTitle() returns the text with its [*] placeholder; Qt puts a star there on screen only
    // while the window is marked modified.
    QCOMPARE(window.windowTitle(), QString("work[*] - Orvane - Durvex upscaling"));
    QVERIFY(!window.isWindowModified());

    // Saved and unchanged: no question.
    window.show();
    // Dropped so that an empty list after closing proves that nothing was asked this time.
    answers.questions.clear();
    QVERIFY(window.close());
    QVERIFY(answers.questions.empty());
}

void TestAppProject::undo_and_redo_an_upscaling_from_the_window() {
    MainWindow window;
    Durvex::Test::ScriptedAnswerer answers;
    QVERIFY(run("orvane sample_model"));
    // Makes the sample model the unmodified starting point, so loading it is not a step that undo
    // could take back.
    window.session()->start_afresh();
    const std::vector<GridImage> start = model_image();
    // One action of the user (here two commands before the window's events) is one step.
    QVERIFY(
        run("orvane sgrid_merge_multiple_sections name Coarse sgrid Reservoir direction "
            "\"first axis\" sections 0+1+2+3"));
    QVERIFY(
        run("orvane on SGrid Reservoir upscale_porosity fine_porosity Porosity Coarse Coarse "
            "coarse_porosity Porosity upscaler \"Power\" power 1"));
    // Lets the session record both commands as one step. Handling events between the two commands
    // would split them.
    QCoreApplication::processEvents();
    const std::vector<GridImage> done = model_image();
    QCOMPARE(done.size(), size_t(2));
    const QList<QAction*> edit = window.findChildren<QAction*>();
    QAction* undo = nullptr;
    QAction* memory = nullptr;
    // Found by the start of the text, because the rest changes with the step and the memory in
    // use.
    for (QAction* a : edit) {
        if (a->text().startsWith("&Undo")) undo = a;
        if (a->text().startsWith("Undo memory")) memory = a;
    }
    QVERIFY(undo && memory);
    QCOMPARE(undo->text(), QString("&Undo sgrid_merge_multiple_sections, upscale_porosity"));
    QCOMPARE(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    QVERIFY(memory->text().contains(" MiB"));
    undo->trigger();
    // One undo takes back the merged grid and the upscaled property together.
    QVERIFY(model_image() == start);
    // The model is again at its starting point, so the modified mark has to go as well.
    QVERIFY(!window.isWindowModified());
    QVERIFY(window.session()->redo());
    QVERIFY(model_image() == done);
    QVERIFY(window.isWindowModified());
    QVERIFY(!window.session()->history().can_redo());
}

void TestAppProject::a_change_beyond_the_budget_says_it_cannot_be_undone() {
    // A budget of 1000 is too small for the state that holds the sample model, which forces the
    // refusal below.
    Orvane::ModelHistory history(1000);
    // Takes the present, empty model as the state that later changes start from.
    history.reset();
    QVERIFY(run("orvane sample_model"));
    // The refusal is reported twice: false for the caller and a warning that begins with the
    // step's name for the user.
    QVERIFY(!history.record("sample_model"));
    QVERIFY(!history.can_undo());
    const auto warnings = Durvex::Test::messages_at(Orvane::MessageLevel::Warning);
    QVERIFY(!warnings.empty());
    QVERIFY2(warnings.back().starts_with("sample_model cannot be undone"), warnings.back().c_str());
    // Within the budget, the oldest states go first.
    history.set_budget(uint64_t(1) << 30);
    QVERIFY(run("orvane destroy objects Reservoir"));
    QVERIFY(history.record("destroy"));
    // Brings Reservoir back, so the model after the refused step did become the base for the next
    // one. The second undo fails because nothing older was kept.
    QVERIFY(history.undo());
    QVERIFY(grid("Reservoir"));
    QVERIFY(!history.undo());
}

void TestAppProject::saved_commands_replay_to_the_same_model() {
    // Created before the first command, as the window's script collects the commands that run from
    // here on.
    MainWindow window;
    Durvex::Test::ScriptedAnswerer answers;
    QVERIFY(run("orvane sample_model"));
    QVERIFY(
        run("orvane sgrid_merge_multiple_sections name Coarse sgrid Reservoir direction "
            "\"vertical\" sections 0+3+4+9+10+13"));
    // Fails on purpose: it must be missing from the saved script, which would otherwise stop or
    // differ on replay.
    QVERIFY(!run("orvane destroy objects Nothing"));
    QVERIFY(
        run("orvane on SGrid Reservoir upscale_permeability fine_Perm_I PermX fine_Perm_J "
            "PermX fine_Perm_K PermZ Coarse Coarse coarse_Perm_I KI coarse_Perm_J KJ "
            "coarse_Perm_K KK upscaler \"DiagTensor\""));
    // The commands show in the message window, the failed one as failed.
    const auto infos = Durvex::Test::messages_at(Orvane::MessageLevel::Info);
    QVERIFY(std::count_if(infos.begin(), infos.end(), [](const std::string& m) {
                return m.starts_with("Command: orvane sgrid_merge");
            }) == 1);
    // Four commands ran and one failed: the sample model, the merge and the upscaling remain.
    QCOMPARE(window.script()->succeeded().size(), 3);
    QTemporaryDir dir;
    answers.file_answers = {dir.filePath("session.orvane").toStdString()};
    QVERIFY(window.script()->save_as());
    // Taken now, because opening the replayed project below replaces this model.
    const std::vector<GridImage> session = model_image();

    QFile script(dir.filePath("session.orvane"));
    QVERIFY(script.open(QIODevice::Append));
    // The replay runs in another process, whose model would be lost at its end. This added last
    // command leaves the result where the test can open it.
    script.write(
        ("orvane save_project file \"" + dir.filePath("replayed").toStdString() + "\"\n").c_str());
    script.close();
    QProcess p;
    p.start(ORVANE_EXECUTABLE, {"--batch", dir.filePath("session.orvane")});
    QVERIFY(p.waitForFinished(120000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    QVERIFY(run("orvane open_project file \"" + dir.filePath("replayed").toStdString() + "\""));
    // Compares raw bytes, so the replay has to reproduce the upscaled values exactly, not just
    // closely.
    QVERIFY(model_image() == session);
}

// Covers both forms of topic: a context with a topic name, and a page path with an anchor and a
// window name after the semicolon.
void TestAppProject::help_opens_the_dialogs_page_data() {
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("anchor");
    QTest::newRow("upscale") << "help:?context=ReservoirProduction&topic=dox_SGridUpscaleDialog"
                             << "Create SGrid for Upscaling"
                             << "";
    // The topic's own anchor, OQSGSectionMerge, is not carried over; the page opens at its top,
    // hence the empty anchor.
    QTest::newRow("merge") << "help:user-doc/sgrid_new.html#OQSGSectionMerge;winhelp:Orvane"
                           << "Merge SGrid Sections"
                           << "";
    QTest::newRow("wizard page")
        << "help:?context=ReservoirProduction&topic=dox_SGridUpscalePropPreprocessing"
        << "SGrid Upscale Property"
        << "preprocessing";
    // An unknown topic leads to the start page of the guide instead of to no page.
    QTest::newRow("unknown") << "help:?topic=nothing"
                             << "Orvane User Guide"
                             << "";
}

void TestAppProject::help_opens_the_dialogs_page() {
    QFETCH(QString, topic);
    QFETCH(QString, title);
    QFETCH(QString, anchor);
    MainWindow window;
    // Goes through the shared help manager as a dialog would. The window comes first, since the
    // page is expected in its browser.
    Orvane::XMHelpManager::instance()->show(topic.toStdString());
    QVERIFY(window.help()->isVisible());
    QTextBrowser* browser = window.help()->browser();
    QCOMPARE(browser->documentTitle(), title);
    QCOMPARE(browser->source().fragment(), anchor);
    // The address keeps its fragment even if the page has no such place, so the anchor is also
    // looked for in the page itself.
    if (!anchor.isEmpty()) QVERIFY(browser->toHtml().contains("name=\"" + anchor + "\""));
}

void TestAppProject::object_menu_deletes_after_asking_and_renames() {
    MainWindow window;
    Durvex::Test::ScriptedAnswerer answers;
    QVERIFY(run("orvane sample_model"));
    ObjectTree* tree = window.objects();
    tree->select_grid("Reservoir");
    QMenu* menu = tree->context_menu(tree->visualItemRect(tree->topLevelItem(0)).center());
    QStringList texts;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) texts << a->text();
    // The order matters beyond the texts: the deletion below picks its action by position.
    QCOMPARE(texts, (QStringList{"&Show", "&Rename", "&Delete...", "&Export as GRDECL...",
                                 "Upscaling &QC..."}));
    // Renaming in place runs the command; a name in use is refused and the old one comes back.
    Durvex::Test::make_grid("Other", 2, 2, 2);
    // Changing the text of the item stands for an edit in place. The name Other is taken, so the
    // item must return to the name its grid still has.
    tree->topLevelItem(0)->setText(0, "Other");
    QVERIFY(grid("Reservoir"));
    QCOMPARE(tree->topLevelItem(0)->text(0), QString("Reservoir"));
    tree->select_grid("Reservoir");
    tree->currentItem()->setText(0, "Field");
    QVERIFY(grid("Field") && !grid("Reservoir"));
    // Delete asks; Cancel keeps the grid.
    tree->select_grid("Field");
    // Used up in order: the first Delete gets 1, which is Cancel here, and the second gets 0,
    // which confirms.
    answers.button_answers = {1, 0};
    // Built anew after the renaming, for the row that is current now.
    menu = tree->context_menu(tree->visualItemRect(tree->currentItem()).center());
    // Index 2 is "&Delete...". Unlike the list of texts above, actions() counts separators, so one
    // placed before this entry would shift it.
    menu->actions()[2]->trigger();
    QVERIFY(grid("Field"));
    QVERIFY(QString::fromStdString(answers.questions.back().text).contains("Field"));
    menu->actions()[2]->trigger();
    QVERIFY(!grid("Field"));
}

QTEST_MAIN(TestAppProject)
#include "test_app_project.moc"
