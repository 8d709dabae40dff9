/*
 * Checks how model files enter and leave a MainWindow: by opening, by drop, by command, by export
 * dialog and as a program argument. Tests write small decks into one shared temporary folder, act
 * on the window, then read the outcome from the global DarezerLib, the recent-file list and the
 * logged messages. Because that state outlives a window, it is reset before each test, while the
 * files stay on disk until the run ends. Dialogs that would wait for a person are answered by a
 * ScriptedAnswerer, which has to be filled before the call that asks.
 */
#include <QComboBox>
#include <QFile>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTableWidget>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "CommandLib.h"
#include "DarezerLib.h"
#include "ExportGridDialog.h"
#include "FortranRecordWriter.h"
#include "GrdeclReader.h"
#include "GridSliceView.h"
#include "GridVerbs.h"
#include "HostFixture.h"
#include "Logger.h"
#include "MainWindow.h"
#include "ObjectTree.h"
#include "RecentFiles.h"
#include "SGrid.h"
#include "SGridBuilder.h"
#include "ScriptedAnswerer.h"
#include "TestFiles.h"

using namespace OrvaneApp;

namespace {

// Returns the bytes of an EGRID file holding one column of two cells, stacked in depth from 0 to
// 10 and from 10 to 20. The array lengths have to agree with the 1 by 1 by 2 size in GRIDHEAD.
QByteArray egrid() {
    Durvex::Test::FortranRecordWriter w(true, false);
    w.ints("GRIDHEAD", {1, 1, 1, 2});
    // Four pillars, (1 + 1) * (1 + 1), each a top and a bottom point of three coordinates: 24
    // numbers.
    w.reals("COORD", {0, 0, 0, 0, 0, 20, 1, 0, 0, 1, 0, 20, 0, 1, 0, 0, 1, 20, 1, 1, 0, 1, 1, 20});
    // Eight corner depths per cell, 16 in all: four at 0 and four at 10 for the upper cell, then
    // four at 10 and four at 20 for the lower.
    w.reals("ZCORN", {0, 0, 0, 0, 10, 10, 10, 10, 10, 10, 10, 10, 20, 20, 20, 20});
    w.ints("ACTNUM", {1, 1});
    w.header("ENDGRID", 0, "INTE");
    return w.out;
}

// Finds the first direct child whose first column equals the text; deeper levels are not searched.
// A null parent gives null, because the loop tests it before asking for children, so callers check
// the result once.
QTreeWidgetItem* child_named(QTreeWidgetItem* parent, const QString& text) {
    for (int i = 0; parent && i < parent->childCount(); ++i)
        if (parent->child(i)->text(0) == text) return parent->child(i);
    return nullptr;
}

}  // namespace

class TestAppModelFiles : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        // The recent-file list of this run alone: other test programs running at the same time
        // keep theirs in the shared settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
        // Done once for the program, since init() resets the host state but does not register the
        // verbs again.
        Orvane::register_grid_verbs();
    }
    void init() {
        // The tests compare exact grid names, message counts and list entries, which leftovers of
        // the previous test would shift.
        Durvex::Test::reset_host();
        RecentFiles::clear();
    }
    void cleanupTestCase() { RecentFiles::clear(); }

    void opens_grdecl_and_egrid_files_data();
    void opens_grdecl_and_egrid_files();
    void recent_files_keep_the_last_ones();
    void dropped_file_is_imported();
    void export_dialog_proposes_keywords_and_exports();
    void export_dialog_refuses_keywords_a_command_cannot_carry();
    void units_show_their_colours();
    void file_argument_opens_the_model();

  private:
    // Serves the whole run, settings included, so a file written by one test is still there for
    // the next. File names must therefore differ between tests, and "missing.grdecl" and
    // "none.grdecl" must stay unwritten.
    QTemporaryDir dir_;
};

// Pairs a file name with the grid name expected from it: the extension goes and a space becomes an
// underscore, so "my model.grdecl" gives "my_model".
void TestAppModelFiles::opens_grdecl_and_egrid_files_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("grid");
    QTest::newRow("grdecl") << "my model.grdecl"
                            << "my_model";
    QTest::newRow("egrid") << "CASE.EGRID"
                           << "CASE";
    QTest::newRow("lower-case egrid") << "case2.egrid"
                                      << "case2";
}

void TestAppModelFiles::opens_grdecl_and_egrid_files() {
    QFETCH(QString, file);
    QFETCH(QString, grid);
    const QString path = dir_.filePath(file);
    // The extension picks the contents. The comparison is case-sensitive, but neither EGRID row
    // contains "grdecl" in any case, so both get the binary file.
    Durvex::Test::write_file(path,
                             file.contains("grdecl") ? Durvex::Test::two_cell_deck() : egrid());
    MainWindow window;
    QVERIFY2(window.open_file(path), Durvex::Test::message_dump().c_str());
    QCOMPARE(window.objects()->selected_grid(), grid);
    // Index 2 is the vertical axis; both kinds of file hold two layers.
    QCOMPARE(Orvane::DarezerLib::instance()->find_sgrid(grid.toStdString())->cells(2), 2);
    // A second open of the same file makes a second grid.
    QVERIFY(window.open_file(path));
    QCOMPARE(window.objects()->selected_grid(), grid + "_0");
    QVERIFY(!window.open_file(dir_.filePath("missing.grdecl")));
    QVERIFY(!Durvex::Test::messages_at(Orvane::MessageLevel::Error).empty());
}

// Opens two files more than the list holds. After m0 to m9 it reads m9 down to m2, with m0 and m1
// pushed out; reopening m5 moves it to the front without a second entry. The eight expected names
// tie this test to a max_files of 8.
void TestAppModelFiles::recent_files_keep_the_last_ones() {
    MainWindow window;
    QStringList paths;
    for (int n = 0; n < RecentFiles::max_files + 2; ++n) {
        paths << dir_.filePath(QString("m%1.grdecl").arg(n));
        Durvex::Test::write_file(paths.back(), Durvex::Test::two_cell_deck());
        QVERIFY(window.open_file(paths.back()));
    }
    QVERIFY(!window.open_file(dir_.filePath("missing.grdecl")));  // a failed open is not kept
    QVERIFY(window.open_file(paths[5]));                          // reopened: first again
    QStringList expected{paths[5], paths[9], paths[8], paths[7],
                         paths[6], paths[4], paths[3], paths[2]};
    QCOMPARE(RecentFiles::files(), expected);
    // The menu lists them, and an entry opens its file.
    QMenu* recent = nullptr;
    for (QMenu* menu : window.menuBar()->findChildren<QMenu*>())
        if (menu->title() == "Open &Recent") recent = menu;
    QVERIFY(recent);
    // An exact count, so the submenu has no separator or extra entry, and action 1 is the second
    // most recent file.
    QCOMPARE(recent->actions().size(), RecentFiles::max_files);
    QCOMPARE(recent->actions()[1]->text(), paths[9]);
    recent->actions()[1]->trigger();
    // The grid m9 is still loaded from the first loop, hence the suffix.
    QCOMPARE(window.objects()->selected_grid(), QString("m9_0"));
}

void TestAppModelFiles::dropped_file_is_imported() {
    const QString path = dir_.filePath("dropped.grdecl");
    Durvex::Test::write_file(path, Durvex::Test::two_cell_deck());
    MainWindow window;
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // Qt delivers a drop only to a widget that accepted the drag on entry, so both events are sent
    // and the first must be accepted. They refer to the mime data by pointer, which has to outlive
    // them.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);
    QVERIFY(Orvane::DarezerLib::instance()->find_sgrid("dropped"));
    // value(0) yields an empty string for an empty list, which fails the comparison instead of
    // stopping the program.
    QCOMPARE(RecentFiles::files().value(0), path);
}

void TestAppModelFiles::export_dialog_proposes_keywords_and_exports() {
    Orvane::SGrid* g = Orvane::SGridBuilder(2, 2, 1).add("coarse");
    for (auto [name, cls] : {std::pair{"PermI", "permeability"},
                             {"PermK", "permeability"},
                             {"porosity", "porosity"},
                             {"trend", "continuous"}}) {
        Orvane::GridProperty* p = g->add_property(name, cls);
        for (size_t c = 0; c < 4; ++c) p->values()[c] = float(c + 1);
    }
    Orvane::Region* r = g->add_region("north");
    // Cells 2 and 3 of four, which the exported keyword must give back as 0, 0, 1, 1.
    r->set(2, true);
    r->set(3, true);
    MainWindow window;
    window.objects()->select_grid("coarse");
    ExportGridDialog* dialog = window.export_grdecl();
    QVERIFY(dialog);
    QTableWidget* t = dialog->table();
    // Four properties and then the region, one row apiece.
    QCOMPARE(t->rowCount(), 5);
    QStringList proposed, checked;
    for (int row = 0; row < t->rowCount(); ++row) {
        proposed << static_cast<QComboBox*>(t->cellWidget(row, ExportGridDialog::KeywordColumn))
                        ->currentText();
        if (t->item(row, ExportGridDialog::WriteColumn)->checkState() == Qt::Checked)
            checked << t->item(row, ExportGridDialog::NameColumn)->text();
    }
    // The proposal follows the class, and for permeability also the name: PermI becomes PERMX,
    // PermK becomes PERMZ. A merely continuous property gets an empty keyword. The region has a
    // proposal but starts unchecked.
    QCOMPARE(proposed, (QStringList{"PERMX", "PERMZ", "PORO", "", "FIPNUM"}));
    QCOMPARE(checked, (QStringList{"PermI", "PermK", "porosity"}));
    QVERIFY(dialog->choose("north", true, "SATNUM"));
    QVERIFY(dialog->choose("PermK", false));
    // Checked rows alone, in table order, as name=KEYWORD joined by plus signs; PermK has dropped
    // out and north carries the keyword chosen above.
    QCOMPARE(dialog->keywords(), QString("PermI=PERMX+porosity=PORO+north=SATNUM"));

    Durvex::Test::ScriptedAnswerer answers;
    const QString out = dir_.filePath("coarse.GRDECL");
    // Queued before accept(), which asks for the file while it runs.
    answers.file_answers.push_back(out.toStdString());
    dialog->accept();
    QCOMPARE(answers.file_requests, (std::vector<std::string>{"coarse.GRDECL"}));
    Orvane::GrdeclReader reader;
    Orvane::GrdeclDeck written;
    QVERIFY2(reader.read_file(out.toStdString(), written), reader.error().text().c_str());
    // The region is written as integers, so two real keywords remain.
    QCOMPARE(written.real_keywords.size(), size_t(2));
    QCOMPARE(written.real_keywords[0].first, std::string("PERMX"));
    QCOMPARE(written.real_keywords[1].first, std::string("PORO"));
    QCOMPARE(*written.int_keyword("SATNUM"), (std::vector<int>{0, 0, 1, 1}));
}

void TestAppModelFiles::export_dialog_refuses_keywords_a_command_cannot_carry() {
    Orvane::SGrid* g = Orvane::SGridBuilder(1, 1, 1).add("g");
    g->add_property("PORO", "porosity");
    MainWindow window;
    window.objects()->select_grid("g");
    ExportGridDialog* dialog = window.export_grdecl();
    // choose() takes the keyword with its space; the refusal comes from accept().
    QVERIFY(dialog->choose("PORO", true, "PO RO"));
    Durvex::Test::ScriptedAnswerer answers;
    answers.file_answers.push_back(dir_.filePath("never.GRDECL").toStdString());
    dialog->accept();
    QVERIFY(answers.file_requests.empty());  // refused before the file is asked for
    QCOMPARE(Durvex::Test::messages_at(Orvane::MessageLevel::Fatal).size(), size_t(1));
    QVERIFY(Durvex::Test::commands().empty());
}

void TestAppModelFiles::units_show_their_colours() {
    Durvex::Test::write_file(dir_.filePath("u.grdecl"), Durvex::Test::two_cell_deck());
    // One layer for each unit, matching the two-cell deck. Base has no colour on purpose, to test
    // the case without one.
    Durvex::Test::write_file(dir_.filePath("u.zones"), "'Top' 1 #00ff00\n'Base' 1\n");
    QVERIFY(Orvane::CommandExecuterAction::execute(
        "orvane import_grdecl name u file \"" + dir_.filePath("u.grdecl").toStdString() +
        "\" zonation \"" + dir_.filePath("u.zones").toStdString() + "\""));
    MainWindow window;
    window.objects()->select_grid("u");
    QTreeWidgetItem* units = child_named(window.objects()->topLevelItem(0), "Stratigraphic units");
    QVERIFY(units);
    QCOMPARE(child_named(units, "Top")->data(0, Qt::DecorationRole).value<QColor>(),
             QColor(0, 255, 0));
    // A unit without a colour must leave the role unset, not hold a default colour.
    QVERIFY(!child_named(units, "Base")->data(0, Qt::DecorationRole).isValid());

    GridSliceView* view = window.view();
    view->resize(600, 400);
    view->set_axis(0);  // a cross-section shows both layers
    view->set_property("Stratigraphic units");
    const QImage image = view->grab().toImage();
    const QColor top = image.pixelColor(view->cell_rect(0, 0, 0).center());
    const QColor base = image.pixelColor(view->cell_rect(0, 0, 1).center());
    QCOMPARE(top, QColor(0, 255, 0));
    // The slice still has to tell Base apart: its colour may be neither that of Top nor the grey
    // (200, 200, 200).
    QVERIFY(base != top && base != QColor(200, 200, 200));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The rectangle is asked for again because showing the window can lay the view out at another
    // size than the one set above.
    QTest::mouseMove(view, view->cell_rect(0, 0, 1).center());
    QVERIFY2(view->status_text().endsWith("unit Base"), qPrintable(view->status_text()));
}

void TestAppModelFiles::file_argument_opens_the_model() {
    const QString path = dir_.filePath("arg.grdecl");
    Durvex::Test::write_file(path, Durvex::Test::two_cell_deck());
    // Both runs must exit with 0; a file that cannot be opened shows in the error output alone.
    for (const auto& [file, status] : {std::pair{path, 0}, {dir_.filePath("none.grdecl"), 0}}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // The settings path and test mode set in initTestCase hold for this process and do not
        // reach the child.
        env.insert("XDG_CONFIG_HOME", dir_.filePath("config"));  // its recent files stay here
        p.setProcessEnvironment(env);
        p.start(ORVANE_EXECUTABLE, {file, "--screenshot", dir_.filePath("shot.png")});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), status);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(err.contains("could not open"), file != path);
    }
}

QTEST_MAIN(TestAppModelFiles)
#include "test_app_model_files.moc"
