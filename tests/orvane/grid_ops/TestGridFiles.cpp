/*
 * Runs the GRDECL and EGRID import and export commands and the layering command as text lines,
 * then checks the grids, files and errors they leave. Tests get a grid from SGridBuilder, the
 * fixture or an import, pass a line to fx::run, and look the result up in DarezerLib or read the
 * file back. Cases that could hang, need a process limit or cut their own input short run in a
 * forked child, whose exit status carries the verdict. init resets the fixture before each test
 * and row, but files in dir_ stay, so tests overwrite or remove the names they reuse.
 */
#include "TestGridFiles.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <csignal>

#include "DarezerLib.h"
#include "GridOpsFixture.h"
#include "PercentageJobTracer.h"
#include "ProgressListener.h"
#include "SGrid.h"
#include "SGridBuilder.h"

using namespace Orvane;
namespace fx = GridOpsFixture;

namespace {

// Opening for writing empties an existing file, so the text replaces whatever an earlier test left
// under that name.
void write(const std::string& path, const char* text) {
    QFile f(QString::fromStdString(path));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// A file that cannot be opened gives an empty array, just like an empty file, so compare with
// non-empty text when the file has to exist.
QByteArray contents(const std::string& path) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The names are compared before the loop, so index p stands for the same property in both grids
// and cannot run past the end of b. A mismatch returns from this helper and marks the test failed,
// but the caller goes on with its next line.
void compare_grids(const SGrid& a, const SGrid& b) {
    QCOMPARE(a.geometry().coord(), b.geometry().coord());
    QCOMPARE(a.geometry().zcorn(), b.geometry().zcorn());
    QCOMPARE(a.actnum(), b.actnum());
    QCOMPARE(a.names("properties"), b.names("properties"));
    for (int p = 0; p < a.property_count(); ++p) {
        QCOMPARE(a.property(p)->class_name(), b.property(p)->class_name());
        QCOMPARE(a.property(p)->values(), b.property(p)->values());
    }
}

}  // namespace

void TestGridFiles::init() {
    fx::reset();
}

void TestGridFiles::round_trip() {
    SGrid* g = SGridBuilder(3, 2, 4)
                   .cell_size(50, 60, 2.5)
                   .fault(0, 1, 3.25)
                   .unit("Upper", 1)
                   .unit("Lower", 3)
                   .add("g");
    // 3 x 2 x 4 gives 24 cells. Switching off cell 5 alone makes compare_grids fail if the
    // activity is lost or shifted on the way through the file.
    std::vector<unsigned char> actnum(g->cell_count(), 1);
    actnum[5] = 0;
    g->set_actnum(actnum);
    GridProperty* poro = g->add_property("PORO", "porosity");
    GridProperty* perm = g->add_property("PERMX", "permeability");
    GridProperty* satnum = g->add_property("SATNUM", "indicator");
    GridProperty* other = g->add_property("poro_smoothed", "porosity");
    for (size_t c = 0; c < g->cell_count(); ++c) {
        poro->values()[c] = 0.1f + 0.01f * float(c);
        // Cell 3 holds the no-data value, which has to survive the trip through text. The others
        // hold 100 / (c + 1): cell 2 gets 100 / 3, which has no finite decimal form, so the file
        // must carry enough digits to give the same float back.
        perm->values()[c] = c == 3 ? perm->no_data_value() : 100.0f / float(c + 1);
        satnum->values()[c] = float(c % 3 + 1);
        other->values()[c] = 1;
    }
    QVERIFY2(fx::run("orvane on SGrid g export_grdecl file \"" + path("g.GRDECL") +
                     "\" zonation \"" + path("g.zon") + "\""),
             fx::last_error().c_str());
    // The export drops poro_smoothed with a warning, and a warning must not show up as an error
    // here.
    QVERIFY(fx::last_error().empty());
    // Units become ranges counted from 1 with both ends included: Upper has 1 layer and gives 1 -
    // 1, Lower has 3 and gives 2 - 4.
    QCOMPARE(contents(path("g.zon")), QByteArray("'Upper' 1 - 1\n'Lower' 2 - 4\n"));
    QVERIFY2(fx::run("orvane import_grdecl name h file \"" + path("g.GRDECL") + "\" zonation \"" +
                     path("g.zon") + "\""),
             fx::last_error().c_str());
    const SGrid* h = DarezerLib::instance()->find_sgrid("h");
    QVERIFY(h);
    g->remove_property("poro_smoothed");  // not a cell keyword: left out with a warning
    compare_grids(*g, *h);
    // The GRDECL text does not hold the units; they come back through the zonation file. layer()
    // counts from 0, so layer(1) is Lower.
    QCOMPARE(h->sgrid_activity_model()->number_of_layers(), 2);
    QCOMPARE(h->sgrid_activity_model()->layer(1)->rock_feature_name(), std::string("Lower"));
    QCOMPARE(h->sgrid_activity_model()->layer(1)->nb_k_cells(), 3);
    // Import, export, import again gives the same grid and the same text.
    QVERIFY(fx::run("orvane on SGrid h export_grdecl file \"" + path("h.GRDECL") + "\""));
    QVERIFY(fx::run("orvane import_grdecl name h2 file \"" + path("h.GRDECL") + "\""));
    compare_grids(*h, *DarezerLib::instance()->find_sgrid("h2"));
    QCOMPARE(contents(path("h.GRDECL")), contents(path("g.GRDECL")));
}

void TestGridFiles::real_deck_merges_and_round_trips() {
    // An unset or empty variable falls back to the fixed folder.
    const QByteArray data = qgetenv("DURVEX_SHARED_DATA");
    const std::string folder =
        (data.isEmpty() ? std::string("/work/shared/data") : data.toStdString()) + "/spe10model1/";
    // Without the deck the test is skipped, not failed, so the suite can pass on a machine that
    // lacks the data.
    if (!QFile::exists(QString::fromStdString(folder + "SPE10MODEL1.GRDECL")))
        QSKIP("the public decks are not here");
    // The grid and its permeabilities, read in place.
    const std::string deck = path("spe10.inc");
    // The quotes are needed because a bare slash ends a record in this format, and the paths are
    // full of slashes.
    write(deck, ("INCLUDE\n'" + folder + "SPE10MODEL1.GRDECL' /\nINCLUDE\n'" + folder +
                 "PERM_SPE10MODEL1.INC' /\n")
                    .c_str());
    QVERIFY2(fx::run("orvane import_grdecl name spe10 file \"" + deck + "\""),
             fx::last_error().c_str());
    const SGrid* g = DarezerLib::instance()->find_sgrid("spe10");
    QCOMPARE(g->cells(0), 100);
    QCOMPARE(g->cells(2), 20);
    QVERIFY(g->find_property("PERMX"));
    QCOMPARE(g->find_property("PERMX")->class_name(), std::string("permeability"));
    QVERIFY(fx::run("orvane on SGrid spe10 export_grdecl file \"" + path("spe10.GRDECL") + "\""));
    QCOMPARE(g->property_count(), 3);
    QVERIFY(fx::run("orvane import_grdecl name back file \"" + path("spe10.GRDECL") + "\""));
    compare_grids(*g, *DarezerLib::instance()->find_sgrid("back"));
    // The section numbers are read in pairs of first and last layer, 0 to 9 and 10 to 19, so 20
    // layers become 2. property_sections names the fine layer that each new layer copies its
    // values from, here 4 and 14, which is why coarse layer 1 is compared with fine layer 14
    // below.
    QVERIFY2(
        fx::run(
            "orvane sgrid_merge_multiple_sections name coarse sgrid spe10 direction \"vertical\" "
            "sections 0+9+10+19 copy_properties 1 property_sections 4+14 copy_fb_regions 1"),
        fx::last_error().c_str());
    const SGrid* coarse = DarezerLib::instance()->find_sgrid("coarse");
    QCOMPARE(coarse->cells(2), 2);
    QCOMPARE(coarse->find_property("PERMX")->values()[coarse->cell_index(7, 0, 1)],
             g->find_property("PERMX")->values()[g->cell_index(7, 0, 14)]);
    QCOMPARE(coarse->region_count(), 1);
}

void TestGridFiles::import_refusals_leave_the_model_unchanged_data() {
    QTest::addColumn<QString>("deck");
    QTest::addColumn<QString>("zonation");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("problem");
    // A valid 1 x 1 x 2 deck, so a row that uses it has to fail through its other columns. COORD
    // has 4 pillars of 6 numbers, 24 in all. ZCORN has 8 depths for each cell, 16 in all: 4 at 0,
    // 8 at the shared depth 5 and 4 at 10.
    const QString good =
        "SPECGRID\n1 1 2 1 F /\nCOORD\n0 0 0 0 0 10 1 0 0 1 0 10 0 1 0 0 1 10 1 1 0 1 1 10 /\n"
        "ZCORN\n4*0 8*5 4*10 /\nPORO\n0.1 0.2 /\n";
    // A null deck, unlike an empty one, tells the test to write no file and to name one that does
    // not exist. A null zonation leaves that option out.
    QTest::newRow("missing file") << QString() << QString() << ""
                                  << "nosuch.GRDECL";
    QTest::newRow("malformed deck names file and line") << "SPECGRID\n1 1 2 1 F /\nCOORD\n0 0 x /\n"
                                                        << QString() << ""
                                                        << "deck.GRDECL:3";
    QTest::newRow("no ZCORN") << "SPECGRID\n1 1 2 1 F /\nCOORD\n24*0 /\n"
                              << QString() << ""
                              << "no ZCORN";
    // The zonation describes layer 1 of a grid with 2 layers. The error has to name the zonation
    // file, not the deck.
    QTest::newRow("zonation too short") << good << "'A' 1 - 1\n"
                                        << ""
                                        << "zon.txt";
    QTest::newRow("malformed zonation") << good << "'A' one\n"
                                        << ""
                                        << "zon.txt:1";
    QTest::newRow("name in use") << good << QString() << "name g"
                                 << "already exists";
    QTest::newRow("bad flag") << good << QString() << "units 2"
                              << "0 or 1";
}

void TestGridFiles::import_refusals_leave_the_model_unchanged() {
    QFETCH(QString, deck);
    QFETCH(QString, zonation);
    QFETCH(QString, options);
    QFETCH(QString, problem);
    // Gives the "name in use" row a grid to clash with.
    fx::sample("g");
    // Options that start with "name" take the place of the default name h; others follow it, so
    // "units 2" becomes "name h units 2".
    std::string line =
        "orvane import_grdecl " +
        (options.startsWith("name") ? options.toStdString() : "name h " + options.toStdString());
    if (deck.isNull()) {
        line += " file \"" + path("nosuch.GRDECL") + "\"";
    } else {
        write(path("deck.GRDECL"), deck.toUtf8().constData());
        line += " file \"" + path("deck.GRDECL") + "\"";
    }
    if (!zonation.isNull()) {
        write(path("zon.txt"), zonation.toUtf8().constData());
        line += " zonation \"" + path("zon.txt") + "\"";
    }
    // Taken after g is registered and before the command runs, so the last check catches a
    // leftover h as well as a lost g.
    const std::vector<std::string> names = fx::registry_names();
    QVERIFY(!fx::run(line));
    QVERIFY2(QString::fromStdString(fx::last_error()).contains(problem), fx::last_error().c_str());
    QCOMPARE(fx::registry_names(), names);
}

void TestGridFiles::export_refusals() {
    SGridBuilder(2, 2, 2).add("g");
    QVERIFY(!fx::run("orvane on SGrid nosuch export_grdecl file \"" + path("x") + "\""));
    QVERIFY(QString::fromStdString(fx::last_error()).contains("no SGrid named nosuch"));
    QVERIFY(!fx::run("orvane on SGrid g export_grdecl file \"" + path("no/such/dir/x") + "\""));
    // This grid was built without units, so its zonation cannot be written. The last check, that x
    // does not exist, shows that the grid file is not left behind on its own.
    QVERIFY(!fx::run("orvane on SGrid g export_grdecl file \"" + path("x") + "\" zonation \"" +
                     path("z") + "\""));
    QVERIFY(QString::fromStdString(fx::last_error()).contains("has no stratigraphic units"));
    QVERIFY(!QFile::exists(QString::fromStdString(path("x"))));
}

void TestGridFiles::failed_export_keeps_the_old_files_data() {
    QTest::addColumn<QString>("grid_file");
    QTest::addColumn<QString>("zonation_file");
    QTest::addColumn<QString>("problem");
    QTest::newRow("grid file is a folder") << "folder"
                                           << "old.zon"
                                           << "folder: cannot replace the file: Is a directory";
    // The grid file could be replaced here, so this row shows that a bad zonation target holds
    // back both files.
    QTest::newRow("zonation file is a folder: neither is written")
        << "old.GRDECL"
        << "folder"
        << "folder: cannot replace the file: Is a directory";
    QTest::newRow("folder missing") << "no/such/x.GRDECL"
                                    << "old.zon"
                                    << "cannot create a file in";
    // The two names differ as text but lead to the same file, so comparing the strings alone would
    // miss the clash.
    QTest::newRow("one file for both") << "old.GRDECL"
                                       << "./old.GRDECL"
                                       << "would both be written to";
}

// A failed export leaves every file as it was, with no temporary beside it, and says why.
void TestGridFiles::failed_export_keeps_the_old_files() {
    QFETCH(QString, grid_file);
    QFETCH(QString, zonation_file);
    QFETCH(QString, problem);
    // The unit covers both layers, so the zonation can be written and the refusal has to come from
    // the file names.
    SGridBuilder(2, 2, 2).unit("A", 2).add("g");
    write(path("old.GRDECL"), "good grid\n");
    write(path("old.zon"), "good zonation\n");
    QVERIFY(QDir(dir_.path()).mkpath("folder"));
    // Hidden entries are included because the temporaries looked for in these tests have names
    // that start with a dot. The list is taken after the folder is made, so a difference at the
    // end comes from the command.
    const QStringList before = QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden);
    const QString line = "orvane on SGrid g export_grdecl file \"" + dir_.filePath(grid_file) +
                         "\" zonation \"" + dir_.filePath(zonation_file) + "\"";
    QVERIFY(!fx::run(line.toStdString()));
    QVERIFY2(QString::fromStdString(fx::last_error()).contains(problem), fx::last_error().c_str());
    QCOMPARE(contents(path("old.GRDECL")), QByteArray("good grid\n"));
    QCOMPARE(contents(path("old.zon")), QByteArray("good zonation\n"));
    QCOMPARE(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden), before);
}

// A write that fails half-way (here the file-size limit of a child process) keeps the old
// file whole and gives the system's reason.
void TestGridFiles::export_beyond_the_file_size_limit_keeps_the_old_file() {
    SGridBuilder(10, 10, 10).add("g");
    write(path("old.GRDECL"), "good grid\n");
    const std::string line = "orvane on SGrid g export_grdecl file \"" + path("old.GRDECL") + "\"";
    // An ordinary process cannot raise a hard limit again once it is lowered. The child takes the
    // limit, and the parent stays free to run the same export in full afterwards.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // SIGXFSZ would kill the child by default. When it is ignored, the write fails with EFBIG
        // instead, whose system text is the "File too large" looked for below.
        std::signal(SIGXFSZ, SIG_IGN);
        // The soft and hard limits are both 64 bytes, far less than the text of 1000 cells, so the
        // write fails after it has begun.
        struct rlimit limit = {64, 64};
        // Status 3 tells a limit that could not be set from status 1, an export that did not fail
        // as expected.
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
        const bool refused = !fx::run(line);
        const bool reason =
            fx::last_error().find("cannot write the file: File too large") != std::string::npos;
        // _exit runs no destructors or exit handlers, so the child does not delete dir_, which the
        // parent still needs.
        _exit(refused && reason ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(contents(path("old.GRDECL")), QByteArray("good grid\n"));
    QCOMPARE(QDir(dir_.path()).entryList({".*tmp*"}, QDir::Files | QDir::Hidden), QStringList{});
    // Without the limit the same export replaces it.
    QVERIFY2(fx::run(line), fx::last_error().c_str());
    QVERIFY(contents(path("old.GRDECL")).startsWith("SPECGRID"));
}

namespace {

// Shortens a file to nothing at the first progress report of the command reading it, as another
// program rewriting it would.
class Shortener : public ProgressListener {
  public:
    explicit Shortener(std::string path) : path_(std::move(path)) {}
    void progress_started(const std::string&, int) override {}
    bool progress_advanced(int, const std::string&) override {
        // After one successful cut the file is left alone. A failed truncate keeps done_ false,
        // and the next report tries again.
        if (!done_ && ::truncate(path_.c_str(), 0) == 0) done_ = true;
        return true;
    }
    void progress_finished() override {}
    // Lets the test prove that the cut took place during the import; without it, an import that
    // reported no progress would pass as well.
    bool done_ = false;

  private:
    std::string path_;
};

// Runs `work` in a child process, which ends it after `seconds`; its exit status, or 128 + the
// signal that ended it.
template <class Work>
int in_child(int seconds, Work work) {
    // The child works on its own copy of memory, so grids, listeners and errors that `work`
    // changes are not seen by the parent, while changes to files are. Checks on the first kind
    // therefore belong inside `work`.
    const pid_t child = fork();
    if (child == 0) {
        // SIGALRM ends a process that does not handle it. On Linux it is signal 14, so a child
        // that hangs gives 128 + 14 = 142 and not a stuck test run.
        alarm(unsigned(seconds));
        _exit(work() ? 0 : 1);
    }
    int status = 0;
    // A failed fork or wait gives -1, which cannot be taken for an exit status, as those run from
    // 0 to 255.
    if (child < 0 || waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

// A deck shortened by another program while it is read costs at most this import, never the
// session: the reader works on its own copy of the text.
void TestGridFiles::deck_shortened_while_read() {
    SGridBuilder(6, 5, 4).add("g");
    QVERIFY(fx::run("orvane on SGrid g export_grdecl file \"" + path("deck.GRDECL") + "\""));
    const int status = in_child(30, [&] {
        Shortener shortener(path("deck.GRDECL"));
        // Set in the child alone, so the parent's tracer gets no pointer to this local object.
        PercentageJobTracer::set_listener(&shortener);
        const bool ok = fx::run("orvane import_grdecl name h file \"" + path("deck.GRDECL") + "\"");
        const SGrid* h = DarezerLib::instance()->find_sgrid("h");
        // The deck was written from 6 x 5 x 4 = 120 cells, so the full count shows that the import
        // did not lose the text that was cut.
        return shortener.done_ && ok && h && h->cell_count() == 120;
    });
    QCOMPARE(status, 0);
}

void TestGridFiles::special_files_are_refused_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("fifo");
    QTest::newRow("GRDECL deck") << "import_grdecl name h file \"%1/fifo\""
                                 << "fifo: cannot read the file";
    QTest::newRow("EGRID grid") << "import_egrid name h file \"%1/fifo\""
                                << "fifo: cannot read the file: not a regular file";
    // G.EGRID is a good file in this row and the next, so the refusal has to come from the FIFO
    // given as the second file.
    QTest::newRow("INIT") << "import_egrid name h file \"%1/G.EGRID\" init \"%1/fifo\""
                          << "fifo: cannot read the file: not a regular file";
    QTest::newRow("zonation") << "import_egrid name h file \"%1/G.EGRID\" zonation \"%1/fifo\""
                              << "fifo: cannot read the file: not a regular file";
}

// A FIFO (or a device) named as a file would block the reader for ever: refused at once.
void TestGridFiles::special_files_are_refused() {
    QFETCH(QString, command);
    QFETCH(QString, fifo);
    SGridBuilder(2, 2, 2).add("g");
    // The INIT and zonation rows need this grid file; the other rows do not read it.
    QVERIFY(fx::run("orvane on SGrid g export_egrid file \"" + path("G.EGRID") + "\""));
    QVERIFY(mkfifo(path("fifo").c_str(), 0600) == 0);
    const std::string line = "orvane " + command.arg(dir_.path()).toStdString();
    // Opening a FIFO for reading waits until some process opens it for writing, and none does
    // here. The time limit turns such a wait into a failed status.
    const int status = in_child(20, [&] {
        // The error and the registry are read inside the child, because the parent's copies do not
        // change.
        return !fx::run(line) && QString::fromStdString(fx::last_error()).contains(fifo) &&
               !DarezerLib::instance()->exists("h");
    });
    // Removed before the comparison, which returns on failure: dir_ outlives the row, and mkfifo
    // fails when the name is already there.
    QFile::remove(QString::fromStdString(path("fifo")));
    QCOMPARE(status, 0);
}

void TestGridFiles::export_through_a_symbolic_link_data() {
    QTest::addColumn<QString>("verb");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("GRDECL") << "export_grdecl" << QByteArray("SPECGRID");
    // The length is given because the text starts with null bytes, where a plain conversion would
    // stop: 4 bytes and 8 letters make 12. The literal is split because the F of FILEHEAD would
    // otherwise be read as one more hex digit of \x10.
    QTest::newRow("EGRID") << "export_egrid"
                           << QByteArray(
                                  "\0\0\0\x10"
                                  "FILEHEAD",
                                  12);
}

// A file that is a symbolic link stays one: the file it leads to is replaced, in its own folder,
// with no temporary left in either.
void TestGridFiles::export_through_a_symbolic_link() {
    QFETCH(QString, verb);
    QFETCH(QByteArray, start);
    SGridBuilder(2, 2, 2).add("g");
    QVERIFY(QDir(dir_.path()).mkpath("real"));
    write(path("real/model.out"), "old\n");
    // The link from the row before is still in dir_, and QFile::link does not replace an existing
    // name.
    QFile::remove(dir_.filePath("link.out"));
    // The link holds a relative path, which the system resolves from the folder of the link, not
    // from the working folder.
    QVERIFY(QFile::link("real/model.out", dir_.filePath("link.out")));
    QVERIFY2(
        fx::run("orvane on SGrid g " + verb.toStdString() + " file \"" + path("link.out") + "\""),
        fx::last_error().c_str());
    QVERIFY(QFileInfo(dir_.filePath("link.out")).isSymLink());
    // The first bytes are shown in hex on failure, since the EGRID ones cannot be printed as text.
    QVERIFY2(contents(path("real/model.out")).startsWith(start),
             contents(path("real/model.out")).left(16).toHex().constData());
    // The empty name stands for dir_ itself, where the link is; "real" is where its target is.
    for (const char* folder : {"", "real"})
        QCOMPARE(QDir(dir_.filePath(folder)).entryList({".*tmp*"}, QDir::Files | QDir::Hidden),
                 QStringList{});
}

void TestGridFiles::export_to_a_missing_folder_starts_no_work_data() {
    QTest::addColumn<QString>("options");
    QTest::newRow("GRDECL") << "export_grdecl file \"%1/no/such/g.GRDECL\"";
    // The grid file has a folder that exists, so the empty listing at the end shows that the
    // zonation's folder is checked before the grid file is put in place.
    QTest::newRow("zonation of a GRDECL")
        << "export_grdecl file \"%1/g.GRDECL\" zonation \"%1/no/such/g.zon\"";
    QTest::newRow("EGRID") << "export_egrid file \"%1/no/such/G.EGRID\"";
    QTest::newRow("INIT of an EGRID") << "export_egrid file \"%1/G.EGRID\" init \"%1/no/G.INIT\"";
}

// An export that cannot be written is refused before the grid is formatted: no progress report
// starts, and nothing is written.
void TestGridFiles::export_to_a_missing_folder_starts_no_work() {
    QFETCH(QString, options);
    // The unit is there for the zonation row, which would otherwise be refused for having no
    // units.
    SGridBuilder(2, 2, 2).unit("A", 2).add("g");
    // Cleared so that titles from earlier commands do not count in the check for zero below.
    PercentageJobTracer::clear_titles();
    // A folder of its own, because dir_ may hold files from earlier tests and the listing has to
    // be empty.
    const QTemporaryDir dir;
    QVERIFY(!fx::run("orvane on SGrid g " + options.arg(dir.path()).toStdString()));
    QVERIFY2(QString::fromStdString(fx::last_error()).contains("cannot create a file in"),
             fx::last_error().c_str());
    QVERIFY2(QString::fromStdString(fx::last_error()).contains("No such file or directory"),
             fx::last_error().c_str());
    QCOMPARE(PercentageJobTracer::titles().size(), size_t(0));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

void TestGridFiles::fill_layering_data() {
    QTest::addColumn<QString>("zonation");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("layers");
    // With no zonation, one unit named after the grid, g_unit, takes all 4 layers.
    QTest::newRow("one unit") << QString() << "orvane on SGrid g sgrid_fill_layering_info"
                              << QStringList{"g_unit"} << QList<int>{4};
    // Mixes the two ways to give a zone: Top as the range 1 - 1, Rest as a count of 3 layers,
    // together the 4 of the grid. The line has no "on" and ends in a blank and a line break, which
    // must be accepted too.
    QTest::newRow("zones, as the flow-unit dialog writes it")
        << "'Top' 1 - 1\n'Rest' 3\n"
        << "orvane SGrid g sgrid_fill_layering_info \n"
        << QStringList{"Top", "Rest"} << QList<int>{1, 3};
}

void TestGridFiles::fill_layering() {
    QFETCH(QString, zonation);
    QFETCH(QString, line);
    QFETCH(QStringList, names);
    QFETCH(QList<int>, layers);
    SGridBuilder(2, 2, 4).cell_size(10, 10, 2).add("src");
    // "units 0" keeps the import from building units, so the command under test has to do it. The
    // check for no activity model after the import confirms this.
    std::string import = "orvane import_grdecl name g units 0 file \"" + path("g.GRDECL") + "\"";
    QVERIFY(fx::run("orvane on SGrid src export_grdecl file \"" + path("g.GRDECL") + "\""));
    if (!zonation.isNull()) {
        write(path("z.txt"), zonation.toUtf8().constData());
        import += " zonation \"" + path("z.txt") + "\"";
    }
    QVERIFY2(fx::run(import), fx::last_error().c_str());
    SGrid* g = DarezerLib::instance()->find_sgrid("g");
    QVERIFY(!g->sgrid_activity_model());
    QVERIFY2(fx::run(line.toStdString()), fx::last_error().c_str());
    const SGridActivityModel* model = g->sgrid_activity_model();
    QVERIFY(model);
    QCOMPARE(model->number_of_layers(), int(names.size()));
    for (int u = 0; u < names.size(); ++u) {
        QCOMPARE(QString::fromStdString(model->layer(u)->rock_feature_name()), names[u]);
        QCOMPARE(model->layer(u)->nb_k_cells(), layers[u]);
        // The source cells are 2 thick, and that value must reach each unit whatever its number of
        // layers.
        QCOMPARE(model->layer(u)->cell_thickness(), 2.0);
    }
}

void TestGridFiles::fill_layering_refusals_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("problem");
    QTest::newRow("already has units") << "orvane on SGrid units sgrid_fill_layering_info"
                                       << "already has stratigraphic units";
    QTest::newRow("zonation does not cover the layers")
        << "orvane on SGrid zoned sgrid_fill_layering_info"
        << "covers 2 of its 4 layers";
    QTest::newRow("no grid") << "orvane SGrid nosuch sgrid_fill_layering_info"
                             << "no SGrid named nosuch";
    QTest::newRow("not on a grid") << "orvane sgrid_fill_layering_info"
                                   << "needs \"on SGrid NAME\"";
    // The zonation of this grid is too short as well, yet the error has to be about the option.
    QTest::newRow("an option") << "orvane on SGrid zoned sgrid_fill_layering_info units 1"
                               << "unknown option";
}

void TestGridFiles::fill_layering_refusals() {
    QFETCH(QString, line);
    QFETCH(QString, problem);
    // Both grids are built for each row, so the checks at the end can show that neither was
    // changed, whichever one the line names.
    SGridBuilder(2, 2, 4).unit("U", 4).add("units");
    // The zonation covers 2 of 4 layers. Setting it does not create an activity model, so the grid
    // still counts as having no units.
    SGridBuilder(2, 2, 4).add("zoned")->set_zonation({LayerInfo("Z", 2)});
    QVERIFY(!fx::run(line.toStdString()));
    QVERIFY2(QString::fromStdString(fx::last_error()).contains(problem), fx::last_error().c_str());
    QVERIFY(!DarezerLib::instance()->find_sgrid("zoned")->sgrid_activity_model());
    QCOMPARE(
        DarezerLib::instance()->find_sgrid("units")->sgrid_activity_model()->layer(0)->nb_k_cells(),
        4);
}
