/*
 * Drives the application's main window as a user would: each test creates the window or the sample
 * model, works widgets found by object name, label or type, and checks what came of it. Grids made
 * by commands and dialogs are looked up by name in the DarezerLib registry, and a failed lookup
 * prints the logged messages as the reason. The registry, the log and the current tool of
 * GraphicLib are shared by the whole process, so the host is reset before each test. Several tests
 * also save a picture of the window, of which only the successful saving is checked.
 */
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScatterSeries>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QWizard>
#include <QtTest>

#include "CommandConsole.h"
#include "DarezerLib.h"
#include "DialogCatalogue.h"
#include "GraphicLib.h"
#include "GridSliceView.h"
#include "GridVerbs.h"
#include "HostFixture.h"
#include "LayoutProbe.h"
#include "Logger.h"
#include "MainWindow.h"
#include "MessageWindow.h"
#include "OQFlowUnitCountPage.h"
#include "OQFlowUnitPlotWindow.h"
#include "OQFlowUnitPropertyPanel.h"
#include "OQGObjSelector.h"
#include "OQLayerProfilePage.h"
#include "OQLorenzPage.h"
#include "OQTable.h"
#include "ObjectTree.h"
#include "SGrid.h"
#include "SampleModel.h"
#include "ScriptedAnswerer.h"

using namespace OrvaneApp;

// QtTest finds the tests as private slots and runs them in the order declared here, with
// initTestCase() once before them all and init() before each one. A new test needs its declaration
// here as well as a body, or it is not run.
class TestAppMainWindow : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { Orvane::register_grid_verbs(); }
    void init() { Durvex::Test::reset_host(); }

    void sample_model_has_what_the_dialogs_need();
    void object_list_follows_the_registry();
    void message_window_shows_levels();
    void console_runs_commands();
    void menu_lists_every_dialog();
    void screenshot_shows_objects_and_messages();
    void object_list_shows_whole_details();
    void merge_dialog_from_the_menu_builds_a_grid();
    void upscaling_dialog_records_its_activity();
    void coarsen_then_upscale_properties_with_the_wizard();
    void pick_in_the_view_fills_a_section_row();
    void flow_units_of_the_sample_model_become_a_coarse_grid();
    void plots_choose_five_flow_units_of_the_sample_model();
    void plots_from_the_menu_on_the_selected_grid();
};

// Checks the properties of the sample model that the later tests build on: three stratigraphic
// units, two regions with cells in them, and a property of each class that the upscaling wizard is
// asked for. If this test fails, look here before looking at the dialogs.
void TestAppMainWindow::sample_model_has_what_the_dialogs_need() {
    Orvane::SGrid* grid = build_sample_model();
    QVERIFY(grid);
    QVERIFY(grid->cell_count() >= 1000);
    QVERIFY(grid->sgrid_activity_model());
    QCOMPARE(grid->sgrid_activity_model()->number_of_layers(), 3);
    // The K cells of the units must add up to the K size of the grid, so that no layer is left
    // without a unit or counted twice.
    QCOMPARE(grid->sgrid_activity_model()->total_k_cells(), grid->cells(2));
    QStringList classes;
    for (int p = 0; p < grid->property_count(); ++p)
        classes << QString::fromStdString(grid->property(p)->class_name());
    for (const char* c : {"porosity", "permeability", "indicator"}) QVERIFY(classes.contains(c));
    QCOMPARE(grid->region_count(), 2);
    for (int r = 0; r < grid->region_count(); ++r) QVERIFY(grid->region(r)->size() > 0);
}

// The window is made before the model, so the list can show the grid only by following a change of
// the registry. Removing the grid is likewise done in the registry and not through the list.
void TestAppMainWindow::object_list_follows_the_registry() {
    MainWindow window;
    build_sample_model();
    QCOMPARE(window.objects()->topLevelItemCount(), 1);
    QTreeWidgetItem* grid = window.objects()->topLevelItem(0);
    QCOMPARE(grid->text(0), QString("Reservoir"));
    QStringList sections;
    for (int i = 0; i < grid->childCount(); ++i) sections << grid->child(i)->text(0);
    // The order of the sections counts here, not just their presence.
    QCOMPARE(sections, (QStringList{"Properties", "Regions", "Stratigraphic units"}));
    window.objects()->select_grid("Reservoir");
    QCOMPARE(window.objects()->selected_grid(), QString("Reservoir"));
    Orvane::DarezerLib::instance()->remove("Reservoir");
    QCOMPARE(window.objects()->topLevelItemCount(), 0);
}

void TestAppMainWindow::message_window_shows_levels() {
    MainWindow window;
    // The text checked below holds both the level as a prefix and the argument put in place of %1.
    Orvane::Logger::fatal("Please provide %1\n", "a name");
    const QString text = window.messages()->toPlainText();
    QVERIFY2(text.contains("fatal: Please provide a name"), qPrintable(text));
}

// Runs a command through the line edit and reads its effect from the grid's style, then checks
// that the line is emptied and that the Up key brings the same text back.
void TestAppMainWindow::console_runs_commands() {
    MainWindow window;
    build_sample_model();
    auto* console = window.findChild<CommandConsole*>();
    QVERIFY(console);
    console->line()->setText("orvane on Style Reservoir set attribute low_clip value 0.1");
    QTest::keyClick(console->line(), Qt::Key_Return);
    QCOMPARE(Orvane::DarezerLib::instance()->find("Reservoir")->style()->attribute("low_clip"),
             std::string("0.1"));
    QVERIFY(console->line()->text().isEmpty());
    QTest::keyClick(console->line(), Qt::Key_Up);  // history
    QCOMPARE(console->line()->text(),
             QString("orvane on Style Reservoir set attribute low_clip value 0.1"));
}

void TestAppMainWindow::menu_lists_every_dialog() {
    MainWindow window;
    QMenu* upscaling = nullptr;
    // The action's text keeps the ampersand that marks the shortcut letter, so it is part of the
    // comparison.
    for (QAction* a : window.menuBar()->actions())
        if (a->text() == "&Upscaling") upscaling = a->menu();
    QVERIFY(upscaling);
    QStringList titles;
    for (QAction* a : upscaling->actions()) titles << a->text();
    // The fixed count catches an entry too many, which the title checks below would let pass.
    // Adding a menu entry means raising it.
    QCOMPARE(titles.size(), 8);  // the six dialogs, the flow-unit plots and the QC window
    for (const DialogEntry& e : dialog_catalogue()) QVERIFY(titles.contains(e.title));
    QVERIFY(titles.contains("Upscaling QC..."));
}

void TestAppMainWindow::screenshot_shows_objects_and_messages() {
    MainWindow window;
    build_sample_model();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.objects()->isVisible());
    QVERIFY(window.messages()->isVisible());
    // At the size the user gets, every widget shown lies inside the window.
    for (QWidget* w : window.findChildren<QWidget*>()) {
        // A child that is a window of its own has a geometry unrelated to this window, and a
        // hidden widget need not have been laid out, so both are left out.
        if (w->isWindow() || !w->isVisibleTo(&window)) continue;
        const QRect r = Durvex::Test::rect_in(w, &window);
        QVERIFY2(window.rect().contains(r),
                 qPrintable(QString("%1 \"%2\" at %3,%4 %5x%6 in %7x%8")
                                .arg(w->metaObject()->className(), w->objectName())
                                .arg(r.x())
                                .arg(r.y())
                                .arg(r.width())
                                .arg(r.height())
                                .arg(window.width())
                                .arg(window.height())));
    }
    QVERIFY(window.grab().save("main_window.png"));
}

// After a grid with a long name and an activity record is made, the pane at its opening width
// still shows each grid's whole size ("SGrid 40 x 30 x 13 = 15600 cells"), scrolled sideways
// rather than cut off.
void TestAppMainWindow::object_list_shows_whole_details() {
    MainWindow window;
    build_sample_model();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* console = window.findChild<CommandConsole*>();
    console->line()->setText(
        "orvane sgrid_merge_multiple_sections name Reservoir_layers_merged_along_K sgrid "
        "Reservoir direction \"vertical\" sections 12+13 model_info 1");
    // Joining layers 12 and 13 takes the 14 layers of the sample model to 13, hence 40 x 30 x 13 =
    // 15600 cells in the list.
    QTest::keyClick(console->line(), Qt::Key_Return);
    QVERIFY2(Orvane::DarezerLib::instance()->find_sgrid("Reservoir_layers_merged_along_K"),
             Durvex::Test::message_dump().c_str());
    // Lets pending events, such as a delayed layout, run before the column is measured.
    QCoreApplication::processEvents();
    ObjectTree* tree = window.objects();
    // This is the full width of the details column, which may reach beyond the visible pane. The
    // text has to fit the column, not the pane.
    const int width = tree->header()->sectionSize(1);
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QString details = tree->topLevelItem(i)->text(1);
        QVERIFY2(tree->fontMetrics().horizontalAdvance(details) <= width,
                 qPrintable(QString("\"%1\" in a column %2 wide").arg(details).arg(width)));
    }
    QVERIFY(Durvex::Test::save_window_image(&window, "main_window_long_names"));
}

namespace {

// A fresh section row holds the axis's last two cells: widen every row to start at cell 1.
void start_rows_at_first_cell(QWidget* dialog) {
    // Only row 0 of each section table is changed, and a table without a widget there is passed
    // over. For the 14 layers of the sample model the row goes from 13-14 to 1-14.
    for (QTableWidget* table : dialog->findChildren<QTableWidget*>("scrollview"))
        if (QWidget* cell = table->cellWidget(0, 0))
            if (auto* box = cell->findChild<QSpinBox*>()) box->setValue(1);
}

}  // namespace

// A user's path: select the grid, open the dialog from the menu, paint the sections, type a
// name, Apply; the new grid is in the object list and the view drew the painted sections.
void TestAppMainWindow::merge_dialog_from_the_menu_builds_a_grid() {
    MainWindow window;
    build_sample_model();
    window.objects()->select_grid("Reservoir");
    window.show();
    QWidget* dialog = window.open_dialog("merge");
    QVERIFY(dialog);
    auto* axis = dialog->findChild<QComboBox*>("axis_box");
    QVERIFY(axis);
    // Setting the index from code does not emit textActivated, which Qt keeps for a choice made by
    // the user. The signal is therefore emitted by hand, so that slots connected to it run too.
    axis->setCurrentIndex(axis->findText("Axis K"));
    emit axis->textActivated("Axis K");
    for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
        if (box->text() == "Show selected sections") box->setChecked(true);
    // Read before the row is widened below, so this is the painting for the row as the dialog
    // first filled it.
    const std::string painted =
        Orvane::DarezerLib::instance()->find("Reservoir")->style()->attribute("*sections");
    QVERIFY2(painted.find(" 3 1 ") != std::string::npos, painted.c_str());
    start_rows_at_first_cell(dialog);
    dialog->findChild<QLineEdit*>("new_name")->setText("Reservoir_merged");
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == "Apply") b->click();
    Orvane::SGrid* merged = Orvane::DarezerLib::instance()->find_sgrid("Reservoir_merged");
    QVERIFY2(merged, Durvex::Test::message_dump().c_str());
    QCOMPARE(merged->cells(2), 7);  // 14 layers merged by two
    // Being in the registry does not prove that the window shows the grid, so the list is searched
    // as well.
    bool listed = false;
    for (int i = 0; i < window.objects()->topLevelItemCount(); ++i)
        listed |= window.objects()->topLevelItem(i)->text(0) == "Reservoir_merged";
    QVERIFY(listed);
    QVERIFY(window.grab().save("main_window_painted_sections.png"));
    dialog->close();
}

// Create SGrid for Upscaling from the menu along I and K: the coarse grid and its upgridding
// record show in the object list.
void TestAppMainWindow::upscaling_dialog_records_its_activity() {
    MainWindow window;
    build_sample_model();
    window.objects()->select_grid("Reservoir");
    QWidget* dialog = window.open_dialog("upscale");
    QVERIFY(dialog);
    for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
        if (box->text() == "Enabled/Disabled Axis I" || box->text() == "Enabled/Disabled Axis K")
            box->setChecked(true);
    start_rows_at_first_cell(dialog);
    dialog->findChild<QLineEdit*>("new_name")->setText("Coarse");
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == "Apply") b->click();
    Orvane::SGrid* coarse = Orvane::DarezerLib::instance()->find_sgrid("Coarse");
    QVERIFY2(coarse, Durvex::Test::message_dump().c_str());
    QCOMPARE(coarse->cells(0), 20);
    QCOMPARE(coarse->cells(1), 30);
    QCOMPARE(coarse->cells(2), 7);
    QCOMPARE(coarse->activities().size(), size_t(1));
    QTreeWidgetItem* item = nullptr;
    for (int i = 0; i < window.objects()->topLevelItemCount(); ++i)
        if (window.objects()->topLevelItem(i)->text(0) == "Coarse")
            item = window.objects()->topLevelItem(i);
    QVERIFY(item);
    QTreeWidgetItem* activities = item->child(item->childCount() - 1);
    QCOMPARE(activities->text(0), QString("Activities"));
    QCOMPARE(activities->child(0)->text(1), QString("upgridding"));
    QVERIFY(activities->child(0)->child(0)->text(1).contains("I 1-40/2"));
    // The temporary grid of the chain is gone.
    QCOMPARE(Orvane::DarezerLib::instance()->names().size(), size_t(2));
    dialog->close();
}

namespace {

// Clicks the first button with exactly this text and returns at once, so the button list is not
// used again after a click that may have closed the window.
void click_button(QWidget* window, const QString& text) {
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->text() == text) return b->click();
    // QFAIL records the failure but returns only from this helper, so the calling test goes on to
    // its next line. The same holds for choose() below.
    QFAIL(qPrintable("no button " + text));
}

// Names the new grid in the Flow Unit Analysis and presses Apply; the new grid, if made.
Orvane::SGrid* apply_as(QWidget* dialog, const QString& grid) {
    // The name field is recognised by its tool tip, so rewording that tip would leave the name
    // unset and the lookup below without its grid.
    for (QLineEdit* edit : dialog->findChildren<QLineEdit*>())
        if (edit->toolTip().contains("new grid")) edit->setText(grid);
    dialog->findChild<QPushButton*>("apply_button")->click();
    return Orvane::DarezerLib::instance()->find_sgrid(grid.toStdString());
}

// Chooses `text` in the first combo box of the window that lists it, as a user does.
void choose(QWidget* window, const QString& text) {
    for (QComboBox* box : window->findChildren<QComboBox*>())
        if (box->findText(text) >= 0) {
            // As with the axis box of the merge dialog, the index alone would not emit
            // textActivated.
            box->setCurrentIndex(box->findText(text));
            emit box->textActivated(text);
            return;
        }
    QFAIL(qPrintable("no list offers " + text));
}

}  // namespace

// The whole path of a user: coarsen the sample model with Create SGrid for Upscaling, then
// move porosity, permeability (Power and DiagTensor) and facies onto it with the wizard, and
// show the coarse porosity in the view.
void TestAppMainWindow::coarsen_then_upscale_properties_with_the_wizard() {
    MainWindow window;
    build_sample_model();
    window.show();
    window.objects()->select_grid("Reservoir");
    QWidget* upscale = window.open_dialog("upscale");
    for (QCheckBox* box : upscale->findChildren<QCheckBox*>())
        if (box->text() == "Enabled/Disabled Axis I" || box->text() == "Enabled/Disabled Axis J")
            box->setChecked(true);
    start_rows_at_first_cell(upscale);
    upscale->findChild<QLineEdit*>("new_name")->setText("Coarse");
    click_button(upscale, "OK");
    // Deletions queued with deleteLater() wait for the event loop, to which the test does not
    // return here. They are carried out now, so that a dialog queued that way is gone before the
    // wizard opens.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Orvane::SGrid* coarse = Orvane::DarezerLib::instance()->find_sgrid("Coarse");
    QVERIFY2(coarse, Durvex::Test::message_dump().c_str());
    QCOMPARE(coarse->cell_count(), size_t(20 * 15 * 14));

    auto* wizard = qobject_cast<QWizard*>(window.open_dialog("propupscale"));
    QVERIFY(wizard);
    // The first selector holds the grid the properties come from, already set to the one selected
    // in the object list. The second takes the grid that receives them.
    const auto selectors = wizard->findChildren<Orvane::OQGObjSelector*>();
    QCOMPARE(selectors.size(), 2);
    QCOMPARE(selectors[0]->currentText(), QString("Reservoir"));
    QVERIFY(selectors[1]->setCurrentText("Coarse"));
    // Steps to the last page, finishes there, and restarts the wizard so that the next run begins
    // at the first page. One wizard thus serves all four runs.
    const auto apply_on_summary = [&] {
        while (!wizard->currentPage()->isFinalPage()) wizard->next();
        wizard->button(QWizard::FinishButton)->click();
        wizard->restart();
    };
    // Each run names the property class and method to choose and a property that must then exist
    // on the coarse grid. The two permeability runs look for different names, Perm and PermK, so
    // the second cannot pass on the result of the first.
    const struct {
        const char* property_class;
        const char* method;
        const char* coarse_property;
    } runs[] = {{"porosity", "Power", "porosity"},
                {"permeability", "Power", "Perm"},
                {"permeability", "DiagTensor", "PermK"},
                {"indicator", "MostProbable", "facies"}};
    for (const auto& run : runs) {
        choose(wizard, run.property_class);
        choose(wizard, run.method);
        apply_on_summary();
        const Orvane::GridProperty* p = coarse->find_property(run.coarse_property);
        QVERIFY2(p, (std::string(run.method) + ": " + Durvex::Test::message_dump()).c_str());
        // Finding the property is not enough: has_value() adds one for each cell with a value, and
        // the sum must reach all 4200 cells.
        size_t filled = 0;
        for (size_t c = 0; c < coarse->cell_count(); ++c) filled += p->has_value(c);
        QCOMPARE(filled, coarse->cell_count());
    }
    // A run may leave a full property and still have logged a problem, so the log is checked after
    // all the runs.
    QVERIFY(Durvex::Test::messages_at(Orvane::MessageLevel::Error).empty());
    QVERIFY(Durvex::Test::messages_at(Orvane::MessageLevel::Fatal).empty());
    wizard->close();
    window.objects()->select_grid("Coarse");
    window.view()->set_property("porosity");
    QVERIFY(window.grab().save("main_window_coarse_porosity.png"));
}

// A row's pick button, then a click on a cell of the view: the row's "From cell" takes the
// cell's 1-based index along the dialog's axis, and the pick mode ends.
void TestAppMainWindow::pick_in_the_view_fills_a_section_row() {
    MainWindow window;
    build_sample_model();
    window.objects()->select_grid("Reservoir");
    window.show();
    QWidget* dialog = window.open_dialog("merge");
    auto* table = dialog->findChild<QTableWidget*>("scrollview");
    QVERIFY(table);
    // This one widget holds both the spin box with the cell number and the button that starts
    // picking. The button makes a tool current in GraphicLib, and the click in the view is meant
    // for that tool.
    auto* from_cell = table->cellWidget(0, 0);
    from_cell->findChild<QToolButton*>()->click();
    QVERIFY(Orvane::GraphicLib::instance()->current_tool());
    const QRect cell = window.view()->cell_rect(5, 3, 0);  // I = 6 on the first K slice
    QVERIFY(!cell.isEmpty());
    QTest::mouseClick(window.view(), Qt::LeftButton, {}, cell.center());
    // The indices given to cell_rect() count from 0 and those shown to the user from 1: cell (5,
    // 3, 0) is logged as 6 4 1, and the row takes the 6 because the dialog still works along I.
    QCOMPARE(from_cell->findChild<QSpinBox*>()->value(), 6);
    QVERIFY(!Orvane::GraphicLib::instance()->current_tool());
    QVERIFY(Durvex::Test::messages_at(Orvane::MessageLevel::Info)
                .back()
                .find("Selected Cell Section: 6 4 1") != std::string::npos);
    dialog->close();
}

// The Flow Unit Analysis on the sample model: one porosity panel, Update, five flow units
// by the closest means, Apply: the new grid has one layer per flow unit and its record.
void TestAppMainWindow::flow_units_of_the_sample_model_become_a_coarse_grid() {
    MainWindow window;
    // Has to be in place before the dialog asks anything. It also records the questions, which
    // lets the test check when one was asked.
    Durvex::Test::ScriptedAnswerer answers;  // in place of the window's real question boxes
    build_sample_model();
    window.objects()->select_grid("Reservoir");
    QWidget* dialog = window.open_dialog("flowunit");
    QVERIFY(dialog);
    dialog->findChild<QSpinBox*>("numPropSpinBox")->setValue(1);
    click_button(dialog, "Update");
    QVERIFY(answers.questions.empty());
    auto* panel = dialog->findChild<Durvex::OQFlowUnitPropertyPanel*>();
    QVERIFY(panel);
    // The number of flow units wanted goes in first, because the button clicked next groups the
    // layers by it.
    panel->findChild<QLineEdit*>("guessLineEdit")->setText("5");
    panel->findChild<QPushButton*>("mergePushButton")->click();
    auto* table = dialog->findChild<Durvex::OQTable*>();
    QStringList units;
    for (int row = 0; row < table->rowCount(); ++row) units << table->item(row, 0)->text();
    // The table has one row per K layer, with the flow unit in column 0. With five units over 14
    // layers, the last row has to read 5.
    QCOMPARE(units.size(), 14);
    QCOMPARE(units.last(), QString("5"));
    // Grouping first asks whether to reset the flow units; the default answer resets them.
    QCOMPARE(answers.questions.size(), size_t(1));
    QCOMPARE(answers.questions[0].caption, std::string("Flow Unit"));
    Orvane::SGrid* coarse = apply_as(dialog, "Reservoir_fu");
    QVERIFY2(coarse, Durvex::Test::message_dump().c_str());
    // One coarse layer per flow unit gives 5, while the three stratigraphic units checked below
    // are a separate count and stay as they were.
    QCOMPARE(coarse->cells(2), 5);
    QCOMPARE(coarse->activities().size(), size_t(1));
    QCOMPARE(coarse->sgrid_activity_model()->number_of_layers(), 3);  // units kept
    dialog->close();
}

// Generates main(), and the include after it brings in the moc output, which a Q_OBJECT class
// declared in a .cpp file needs. The test bodies further down are still members of the class
// declared above, so they run like the others.
QTEST_MAIN(TestAppMainWindow)
#include "test_app_main_window.moc"
namespace {
// Adds up the points of the series with this object name, giving 0 when there is none. The cast is
// unchecked, so the name must belong to an XY series such as a line or scatter series.
int point_count(QChartView* view, const QString& series) {
    int n = 0;
    for (QAbstractSeries* s : view->chart()->series())
        if (s->objectName() == series) n += int(static_cast<QXYSeries*>(s)->count());
    return n;
}
}  // namespace

// On the sample model: one porosity panel, Update, Plots...: three plots; a double-click on 5
// in the units curve gives five flow units in the table, and Apply builds that grid.
void TestAppMainWindow::plots_choose_five_flow_units_of_the_sample_model() {
    MainWindow window;
    Durvex::Test::ScriptedAnswerer answers;
    build_sample_model();
    window.objects()->select_grid("Reservoir");
    QWidget* dialog = window.open_dialog("flowunit");
    QVERIFY(dialog);
    dialog->findChild<QSpinBox*>("numPropSpinBox")->setValue(1);
    click_button(dialog, "Update");
    click_button(dialog, "Plots...");
    auto* plots = dialog->findChild<Durvex::OQFlowUnitPlotWindow*>();
    QVERIFY(plots);
    QVERIFY(plots->isVisible());
    // The profile has a point for each of the 14 layers, and the Lorenz curve has one more than
    // there are layers.
    QCOMPARE(point_count(plots->profilePage()->views().at(0), "layer_points"), 14);
    QCOMPARE(point_count(plots->lorenzPage()->view(), "lorenz_curve"), 15);
    QCOMPARE(plots->lorenzPage()->permeabilityCombo()->currentText(), QString("PermX"));
    QCOMPARE(plots->lorenzPage()->porosityCombo()->currentText(), QString("Porosity"));
    QVERIFY(plots->lorenzPage()->curve().coefficient > 0);
    // The curve runs from 3 to 14 flow units, one point for each count, which makes 12.
    QCOMPARE(point_count(plots->countPage()->view(), "objective_points"), 14 - 3 + 1);

    // The page must be the current tab and on the screen before positions are taken from its
    // chart, since they depend on the size the chart was laid out with.
    plots->tabs()->setCurrentWidget(plots->countPage());
    QVERIFY(QTest::qWaitForWindowExposed(plots));
    QChartView* view = plots->countPage()->view();
    QAbstractSeries* points = nullptr;
    for (QAbstractSeries* s : view->chart()->series())
        if (s->objectName() == "objective_points") points = s;
    // The first point stands for 3 units, so 5 units are at index 5 - 3 = 2. The x value is
    // checked next, so that a shifted start shows up here and not as a click on the wrong point.
    const QPointF five = static_cast<QXYSeries*>(points)->at(5 - 3);
    QCOMPARE(five.x(), 5.0);
    // Goes from the point's values to a position in the chart, then to the scene, then to the
    // view. The click is sent to the viewport, because that is the widget in which a graphics view
    // receives its mouse events.
    const QPoint at =
        view->mapFromScene(view->chart()->mapToScene(view->chart()->mapToPosition(five, points)));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    auto* table = dialog->findChild<Durvex::OQTable*>();
    QCOMPARE(table->item(table->rowCount() - 1, 0)->text(), QString("5"));
    // Choosing the count in the plot asks nothing, unlike the grouping button of the panel, which
    // asks whether to reset the flow units.
    QVERIFY(answers.questions.empty());

    Orvane::SGrid* coarse = apply_as(dialog, "Reservoir_fu");
    QVERIFY2(coarse, Durvex::Test::message_dump().c_str());
    QCOMPARE(coarse->cells(2), 5);
    dialog->close();
}

// Opens the plots without going through the Flow Unit Analysis first. The grid comes from the
// selection in the object list, as the window title shows.
void TestAppMainWindow::plots_from_the_menu_on_the_selected_grid() {
    MainWindow window;
    build_sample_model();
    window.objects()->select_grid("Reservoir");
    QWidget* plots = window.open_dialog("flowplots");
    QVERIFY(plots);
    auto* plot_window = qobject_cast<Durvex::OQFlowUnitPlotWindow*>(plots);
    QVERIFY(plot_window);
    QCOMPARE(plot_window->windowTitle(), QString("Flow Unit Plots: Reservoir"));
    QCOMPARE(plot_window->profilePage()->views().size(), size_t(1));
    // The plot window has a parent widget even when opened this way, and it is the parent that is
    // closed at the end.
    QVERIFY(plot_window->parentWidget());
    plot_window->parentWidget()->close();
}
