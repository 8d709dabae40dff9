/*
 * Tests small helpers of the GUI frame one by one: the library's init counter, the observer that
 * fills a list from a grid, the search for a free name, the separator rows and the message line
 * under Apply. The list tests share one pattern: make a grid, attach an SGridObserver to a
 * multi-choice list, name the grid, then change something and read the list again. The message
 * line tests run a callable that logs and returns success or refusal, then compare what the line
 * shows.
 */
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

#include "DarezerLib.h"
#include "Durvex_gui_init.h"
#include "HostFixture.h"
#include "Logger.h"
#include "OQApplyMessageLine.h"
#include "OQMultiComboBox.h"
#include "SGrid.h"
#include "SGridObserver.h"
#include "TestGrids.h"
#include "add_separator.h"
#include "build_unused_name.h"

using namespace Durvex;

class TestGuiFrame : public QObject {
    Q_OBJECT
  private slots:
    // Runs before each test and before each data row, so grids made in one run do not take names
    // or fill lists in the next.
    void init() { Test::reset_host(); }

    void init_counter_counts_units();
    void refresh_lists_extra_entry_and_names_data();
    void refresh_lists_extra_entry_and_names();
    void refresh_keeps_earlier_choices();
    void single_choice_moves_extra_entry_to_top();
    void unknown_grid_and_deleted_grid_empty_the_list();
    void extra_only_lists_the_extra_entry();
    void free_names_data();
    void free_names();
    void separator_rows();
    void apply_message_line_data();
    void apply_message_line();
    void apply_message_line_clears_and_nests();
};

void TestGuiFrame::init_counter_counts_units() {
    // Each compilation unit of the library and of this test holds one instance.
    QCOMPARE(Durvex_gui_init::count(), DURVEX_GUI_UNIT_COUNT + 1);
    const int before = Durvex_gui_init::count();
    // initialize and terminate must be called in pairs; the count has to return to its earlier
    // value, or later checks of the total would be off.
    Durvex_gui_init::initialize();
    QCOMPARE(Durvex_gui_init::count(), before + 1);
    Durvex_gui_init::terminate();
    QCOMPARE(Durvex_gui_init::count(), before);
}

void TestGuiFrame::refresh_lists_extra_entry_and_names_data() {
    QTest::addColumn<bool>("add_extra");
    QTest::addColumn<bool>("extra_first");
    QTest::addColumn<QStringList>("expected");
    // The regions keep the order in which they were added to the grid; just the extra entry
    // changes its place.
    QTest::newRow("extra first") << true << true << QStringList{"all_regions", "top", "base"};
    QTest::newRow("extra last") << true << false << QStringList{"top", "base", "all_regions"};
    QTest::newRow("no extra") << false << true << QStringList{"top", "base"};
}

void TestGuiFrame::refresh_lists_extra_entry_and_names() {
    QFETCH(bool, add_extra);
    QFETCH(bool, extra_first);
    QFETCH(QStringList, expected);
    Orvane::SGrid* grid = Test::make_grid("G", 2, 2, 2);
    Test::add_layer_region(grid, "top", 0, 0);
    Test::add_layer_region(grid, "base", 1, 1);
    Orvane::OQMultiComboBox list(nullptr, true);
    // The three flags say whether the extra entry is added, whether it comes first, and whether it
    // is the single entry listed.
    SGridObserver observer(&list, "regions", "all_regions", add_extra, extra_first, false);
    // The list is filled when the grid is named here, not by the constructor.
    observer.update_gobj("G");
    QStringList items;
    for (int i = 0; i < list.count(); ++i) items << list.item_text(i);
    QCOMPARE(items, expected);
    // Nothing was chosen before: the first entry is selected.
    QCOMPARE(list.selectedTexts(), QStringList{expected.first()});
}

void TestGuiFrame::refresh_keeps_earlier_choices() {
    Orvane::SGrid* grid = Test::make_grid("G", 2, 2, 3);
    Test::add_layer_region(grid, "r1", 0, 0);
    Test::add_layer_region(grid, "r2", 1, 1);
    Orvane::OQMultiComboBox list(nullptr, true);
    SGridObserver observer(&list, "regions", "all_regions", true, true, false);
    observer.update_gobj("G");
    // Replaces the first entry selected by the initial fill, so all_regions is no longer chosen
    // when the third region arrives.
    list.setSelectedTexts({"r1", "r2"});
    Test::add_layer_region(grid, "r3", 2, 2);
    grid->changed();  // the host tells the observer
    // Four entries: the extra one and three regions.
    QCOMPARE(list.count(), 4);
    // Earlier choices stay; a name not chosen before selects the first entry too.
    QCOMPARE(list.selectedTexts(), (QStringList{"all_regions", "r1", "r2"}));
    // The closed box shows the chosen names in list order, joined by single spaces.
    QCOMPARE(list.currentText(), QString("all_regions r1 r2"));
}

void TestGuiFrame::single_choice_moves_extra_entry_to_top() {
    Orvane::SGrid* grid = Test::make_grid("G", 2, 2, 2);
    Test::add_layer_region(grid, "top", 0, 0);
    Orvane::OQMultiComboBox list(nullptr, true);
    // The extra entry is asked for at the end, so it starts in row 1 below the single region.
    SGridObserver observer(&list, "regions", "all_regions", true, false, false);
    observer.update_gobj("G");
    QCOMPARE(list.item_text(1), QString("all_regions"));
    list.setSelectedTexts({"top"});
    // The same grid is reported again with one region chosen. The refresh now puts all_regions in
    // row 0 despite the flag and must not lose the choice of "top" while rows move.
    observer.update(grid);
    QCOMPARE(list.item_text(0), QString("all_regions"));
    QCOMPARE(list.item_text(1), QString("top"));
    QVERIFY(list.selectedTexts().contains("top"));
}

void TestGuiFrame::unknown_grid_and_deleted_grid_empty_the_list() {
    Orvane::SGrid* grid = Test::make_grid("G", 2, 2, 2);
    Test::add_layer_region(grid, "top", 0, 0);
    Orvane::OQMultiComboBox list(nullptr, true);
    SGridObserver observer(&list, "regions", "all_regions", true, true, false);
    observer.update_gobj("G");
    // The extra entry and one region.
    QCOMPARE(list.count(), 2);
    // A name without a grid clears the list completely, the extra entry included, so nothing can
    // be chosen for a grid that is not there.
    observer.update_gobj("nothing");
    QCOMPARE(list.count(), 0);
    // Fills the list again first, so the empty list after the removal is due to the removal
    // itself.
    observer.update_gobj("G");
    Orvane::DarezerLib::instance()->remove("G");
    QCOMPARE(list.count(), 0);
    // The observer must also let go of the deleted grid, or it would keep a pointer to an object
    // that no longer exists.
    QVERIFY(!observer.observed());
}

void TestGuiFrame::extra_only_lists_the_extra_entry() {
    Orvane::SGrid* grid = Test::make_grid("G", 2, 2, 2);
    // Gives the grid a property that an ordinary refresh would list, so a count of one shows that
    // it was left out.
    Test::add_linear_property(grid, "poro", "porosity", 0, 0, 0, 1);
    Orvane::OQMultiComboBox list(nullptr, true);
    SGridObserver observer(&list, "properties", "all_properties", true, true, true);
    observer.update_gobj("G");
    QCOMPARE(list.count(), 1);
    QCOMPARE(list.currentText(), QString("all_properties"));
}

void TestGuiFrame::free_names_data() {
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("changed");
    // The result is written even when the name was free, so a caller can use it without looking at
    // the returned flag, which just tells whether the name differs from the one asked for.
    QTest::newRow("free") << QStringList{"other"} << "G" << false;
    QTest::newRow("taken") << QStringList{"G"} << "G_0" << true;
    // The counter starts at 0 and goes up until a name is free: G, G_0 and G_1 are taken, so G_2
    // is returned.
    QTest::newRow("counter taken too") << QStringList{"G", "G_0", "G_1"} << "G_2" << true;
}

void TestGuiFrame::free_names() {
    QFETCH(QStringList, taken);
    QFETCH(QString, expected);
    QFETCH(bool, changed);
    // Making a grid is what takes a name; its size of one cell does not matter.
    for (const QString& name : taken) Test::make_grid(name.toStdString(), 1, 1, 1);
    QString result = "untouched";
    QCOMPARE(build_unused_name("G", result), changed);
    QCOMPARE(result, expected);
}

void TestGuiFrame::separator_rows() {
    QWidget parent;
    auto* layout = new QVBoxLayout(&parent);
    add_separator(&parent, layout, true, "Title", "");
    add_separator(&parent, layout, false, "", "");
    // Without a parent widget no row is added, so the layout holds two rows and not three.
    add_separator(nullptr, layout, true, "ignored", "");
    QCOMPARE(layout->count(), 2);
    auto* titled = qobject_cast<QHBoxLayout*>(layout->itemAt(0)->layout());
    QVERIFY(titled);
    QCOMPARE(titled->count(), 2);
    auto* label = qobject_cast<QLabel*>(titled->itemAt(0)->widget());
    QCOMPARE(label->text(), QString("<nobr><font color=\"#004fa3\">Title</font></nobr>"));
    auto* line = qobject_cast<QFrame*>(titled->itemAt(1)->widget());
    QCOMPARE(line->frameShape(), QFrame::HLine);
    // The line takes the spare width, while the title keeps to its own size.
    QCOMPARE(titled->stretch(1), 1);
    // An empty title without a line: an empty row.
    QCOMPARE(layout->itemAt(1)->layout()->count(), 0);
}

namespace {

// One message to be logged during a run, with its level.
struct Logged {
    Orvane::MessageLevel level;
    std::string text;
};

}  // namespace

// Lets QTest::addColumn and QFETCH carry the vector as a data column. The macro has to stand at
// global scope, outside the unnamed namespace that holds the struct.
Q_DECLARE_METATYPE(std::vector<Logged>)

// What one Apply logged and what it returned; the line shows the warnings and errors of a
// refused Apply in the colour of the gravest, and nothing after one that went through.
void TestGuiFrame::apply_message_line_data() {
    using L = Orvane::MessageLevel;
    QTest::addColumn<std::vector<Logged>>("logged");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QColor>("colour");
    // Red is expected for fatal messages and errors, amber for warnings and violet for internal
    // ones.
    const QColor red(0xc0, 0, 0), amber(0xa0, 0x60, 0), violet(0x80, 0, 0xa0);
    // The message ends with a line break but the shown text does not: trailing breaks are removed,
    // and several messages are joined by one.
    QTest::newRow("fatal refusal") << std::vector<Logged>{{L::Fatal, "Invalid grid name: \"\"\n"}}
                                   << false << "Invalid grid name: \"\"" << red;
    // The order of logging is kept, so the warning comes first although the error decides the
    // colour.
    QTest::newRow("info left out, gravest colours")
        << std::vector<Logged>{{L::Info, "orvane on SGrid g subdivide"},
                               {L::Warning, "3 cells left out"},
                               {L::Error, "Command refused"}}
        << false << "3 cells left out\nCommand refused" << red;
    QTest::newRow("warning only") << std::vector<Logged>{{L::Warning, "careful"}} << false
                                  << "careful" << amber;
    QTest::newRow("internal") << std::vector<Logged>{{L::Internal, "Pointer is nil"}} << false
                              << "Pointer is nil" << violet;
    QTest::newRow("went through with a warning")
        << std::vector<Logged>{{L::Warning, "careful"}} << true << "" << QColor();
    // An invalid QColor means the colour is not compared, as there is no text to colour.
    QTest::newRow("refused without a word") << std::vector<Logged>{} << false << "" << QColor();
}

void TestGuiFrame::apply_message_line() {
    QFETCH(std::vector<Logged>, logged);
    QFETCH(bool, done);
    QFETCH(QString, shown);
    QFETCH(QColor, colour);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* line = new OQApplyMessageLine(&window);
    layout->addWidget(line);
    // The window must be shown, because isVisible is false for a child of a hidden window whatever
    // the line itself does.
    window.show();
    // Logged ahead of the run, so the line must tell the messages of this Apply from those already
    // in the logger.
    Orvane::Logger::error("before the Apply");
    Orvane::Logger* logger = Orvane::Logger::instance();
    // Taken after that first message, so the later difference counts just what the run adds.
    const size_t before = logger->messages().size();
    // run calls the function at once and passes its result through, which is why capturing by
    // reference is fine here.
    const bool result = line->run([&] {
        for (const Logged& m : logged) logger->log(m.level, m.text);
        return done;
    });
    QCOMPARE(result, done);
    // The message window keeps every message as before.
    QCOMPARE(logger->messages().size(), before + logged.size());
    QCOMPARE(line->text(), shown);
    QCOMPARE(line->isVisible(), !shown.isEmpty());
    if (colour.isValid()) QCOMPARE(line->palette().color(QPalette::WindowText), colour);
    // Messages after the Apply are not the line's business.
    Orvane::Logger::fatal("after the Apply");
    QCOMPARE(line->text(), shown);
}

// The next Apply replaces the line, one that goes through clears it; OK running Apply inside
// its own run reports once.
void TestGuiFrame::apply_message_line_clears_and_nests() {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* line = new OQApplyMessageLine(&window);
    layout->addWidget(line);
    window.show();
    // Builds a callable that logs one fatal message and refuses. It keeps just the pointer, so the
    // text must outlive it, as string literals do.
    const auto refuse = [](const char* why) {
        return [why] {
            Orvane::Logger::fatal(why);
            return false;
        };
    };
    // The inner run and the outer one see the same message; the text must be "empty name" once and
    // not repeated on a second line.
    QVERIFY(!line->run([&] { return line->run(refuse("empty name")); }));
    QCOMPARE(line->text(), QString("empty name"));
    QVERIFY(!line->run(refuse("no grid")));
    QCOMPARE(line->text(), QString("no grid"));
    QVERIFY(line->run([] { return true; }));
    // After a success the line is hidden as well as emptied, so it takes no room in the layout.
    QVERIFY(line->isHidden());
    QCOMPARE(line->text(), QString());
}

// Generates main with the application object. The moc file is included after it because a class
// with Q_OBJECT defined in a .cpp file needs its generated code in the same unit.
QTEST_MAIN(TestGuiFrame)
#include "test_gui_frame.moc"
