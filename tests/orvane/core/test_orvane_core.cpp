/*
 * Runs command text through the parser and executer, then checks what it left behind in the object
 * library, styles, cameras, history and log; smaller checks cover value observers, option parsing,
 * cell naming, axis ticks and colour scales. Much of that state sits in process-wide singletons
 * such as CommandLib, DarezerLib and Logger, so init() resets the host before each test function
 * and each data row. A function ending in _data supplies rows that the function without that
 * ending reads with QFETCH. Tests create the grids they need by name and reach them through the
 * returned pointer or through DarezerLib. main runs this class with two others.
 */
#include <QtTest>

#include "AxisTicks.h"
#include "CameraLib.h"
#include "CellSample.h"
#include "CommandLib.h"
#include "CommandOptions.h"
#include "CommandParser.h"
#include "DarezerLib.h"
#include "FactoryLib.h"
#include "GObjObserver.h"
#include "HostFixture.h"
#include "JobProgressTest.h"
#include "Logger.h"
#include "PercentageJobTracer.h"
#include "PropertyColorScale.h"
#include "PropertyUnit.h"
#include "RunTests.h"
#include "SGrid.h"
#include "Style.h"
#include "TestGrids.h"
#include "TrilinearCellTest.h"
#include "Value.h"

using namespace Orvane;
using Durvex::Test::reset_host;

namespace {

// Counts what a value tells its observers.
struct CountingObserver : ValueObserver {
    // Counts calls for one observer object; value_observers gives each observer its own counter to
    // tell who was told.
    int calls = 0;
    void value_changed(Value*) override { ++calls; }
};

// Records what a grid tells its observers.
struct RecordingGridObserver : GObjObserver {
    int updates = 0, disconnects = 0;
    void update(Component*) override { ++updates; }
    // Counts first, then hands on to the base class, whose part must still run:
    // deleted_grid_disconnects_observers expects one disconnect and a null observed() afterwards.
    void disconnect(Component* c) override {
        ++disconnects;
        GObjObserver::disconnect(c);
    }
};

}  // namespace

// Qt Test finds the private slots through the meta-object. Because Q_OBJECT stands in a .cpp file,
// the generated .moc has to be included at the end of it, or the class's meta-object would be
// undefined at link time.
class TestOrvaneCore : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test calls this before each test function and again before each data row. The tests
    // depend on it: many reuse the grid name "G" although names are unique, and several expect
    // exactly one error in the log or an empty object library.
    void init() { reset_host(); }

    void parser_accepts_data();
    void parser_accepts();
    void parser_refuses_data();
    void parser_refuses();
    void refused_text_changes_nothing();
    void text_ends_at_first_nul();
    void every_text_is_recorded();
    void set_attribute_and_update_style();
    void numeric_attributes_need_numbers_data();
    void numeric_attributes_need_numbers();
    void log_keeps_the_last_messages();
    void command_history_and_titles_stay_bounded();
    void destroy_objects_checks_every_name_first();
    void lookups_by_name_and_type();
    void names_must_be_one_token_data();
    void names_must_be_one_token();
    void grid_sub_object_names();
    void value_observers();
    void deleted_grid_disconnects_observers();
    void logger_placeholders();
    void internal_error_keeps_source_and_line();
    void options_check_keywords_and_forms();
    void factory_paths();
    void activity_layer_index();
    void cells_are_named_by_ijk();
    void round_ticks_data();
    void round_ticks();
    void log_legend_in_decades();
};

// The object column holds type and name joined by one blank, as in "Style G", and is empty for a
// command without "on". A verb may be several words long, so each row also fixes where the verb
// stops and the arguments begin.
void TestOrvaneCore::parser_accepts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("verb");
    QTest::addColumn<QString>("object");
    QTest::addColumn<QStringList>("args");
    QTest::newRow("bare") << "orvane update all cameras"
                          << "update all cameras"
                          << "" << QStringList{};
    QTest::newRow("on object") << "orvane on Style G update"
                               << "update"
                               << "Style G" << QStringList{};
    // Inside double quotes the leading blank is kept and the semicolon does not start a new
    // command. The quotes themselves are not part of the argument.
    QTest::newRow("quoted value with blanks and ;")
        << "orvane on Style G set attribute *sections value \" 3 1 0 0;2\""
        << "set attribute"
        << "Style G" << QStringList{"*sections", "value", " 3 1 0 0;2"};
    // Runs of blanks count as one separator, also at both ends of the text, so no empty arguments
    // appear.
    QTest::newRow("extra blanks") << "  orvane   destroy objects  a   b "
                                  << "destroy objects"
                                  << "" << QStringList{"a", "b"};
}

void TestOrvaneCore::parser_accepts() {
    QFETCH(QString, text);
    QFETCH(QString, verb);
    QFETCH(QString, object);
    QFETCH(QStringList, args);
    // The parser asks this predicate which verbs exist. Here it is backed by CommandLib, so the
    // rows depend on the verbs registered there.
    CommandParser parser([](const std::string& v) { return CommandLib::instance()->has_verb(v); });
    std::vector<Command> commands;
    std::string error;
    QVERIFY2(parser.parse(text.toStdString(), commands, error), error.c_str());
    // QCOMPARE leaves the function when it fails, so commands[0] is not read from an empty vector.
    QCOMPARE(commands.size(), size_t(1));
    QCOMPARE(QString::fromStdString(commands[0].verb), verb);
    const QString on =
        commands[0].object_type.empty()
            ? QString()
            : QString::fromStdString(commands[0].object_type + " " + commands[0].object_name);
    QCOMPARE(on, object);
    QStringList got;
    for (const auto& a : commands[0].args) got << QString::fromStdString(a);
    QCOMPARE(got, args);
}

// The problem column is a fragment that the error text must contain, not the whole message, so
// wording around it can change freely.
void TestOrvaneCore::parser_refuses_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("problem");
    QTest::newRow("unknown verb") << "orvane frobnicate x 1"
                                  << "unknown command";
    QTest::newRow("no orvane") << "update all cameras"
                               << "starts with";
    QTest::newRow("unterminated quote") << "orvane on Style G set attribute a value \"x"
                                        << "unterminated";
    QTest::newRow("quote inside word") << "orvane destroy objects a\"b"
                                       << "double quote";
    QTest::newRow("on without name") << "orvane on Style"
                                     << "\"on\"";
    // The first command is valid alone, yet the text as a whole is refused.
    QTest::newRow("second command bad") << "orvane update all cameras;orvane nothing"
                                        << "unknown";
    // Blank pieces between semicolons are not commands; a text made of nothing else is an error,
    // not a successful run of zero commands.
    QTest::newRow("empty") << "  ;  "
                           << "no command";
}

void TestOrvaneCore::parser_refuses() {
    QFETCH(QString, text);
    QFETCH(QString, problem);
    CommandParser parser([](const std::string& v) { return CommandLib::instance()->has_verb(v); });
    std::vector<Command> commands;
    std::string error;
    QVERIFY(!parser.parse(text.toStdString(), commands, error));
    QVERIFY2(QString::fromStdString(error).contains(problem), error.c_str());
    // A refusal hands back no commands, even when an earlier one in the text parsed well, so a
    // caller cannot run half of a text.
    QVERIFY(commands.empty());
}

void TestOrvaneCore::refused_text_changes_nothing() {
    Durvex::Test::make_grid("G", 2, 2, 2);
    // The counter is compared with its value before the run, so the check does not need it to
    // start at zero.
    const int redraws = CameraLib::instance()->redraw_count();
    // The first command is valid, the second unknown: neither runs.
    QVERIFY(!CommandExecuterAction::execute(std::string(
        "orvane on Style G set attribute k value v;orvane update all cameras;orvane bogus")));
    // find_attribute returns false for a key that was not set, which shows that the first command
    // did not run.
    std::string value;
    QVERIFY(!DarezerLib::instance()->find("G")->style()->find_attribute("k", value));
    QCOMPARE(CameraLib::instance()->redraw_count(), redraws);
    // One refused text gives one error, whatever the number of commands in it.
    QCOMPARE(Durvex::Test::messages_at(MessageLevel::Error).size(), size_t(1));
}

// Callers may build the text in a stream and close it with std::ends, which writes a NUL
// character. What follows the NUL must be neither parsed nor recorded: if it were parsed, the
// unknown verb would make the whole text fail.
void TestOrvaneCore::text_ends_at_first_nul() {
    Durvex::Test::make_grid("G", 2, 2, 2);
    std::ostringstream s;
    s << "orvane on Style G set attribute k value v" << std::ends << "orvane bogus";
    QVERIFY(CommandExecuterAction::execute(s));
    QCOMPARE(DarezerLib::instance()->find("G")->style()->attribute("k"), std::string("v"));
    QCOMPARE(Durvex::Test::commands().back(),
             std::string("orvane on Style G set attribute k value v"));
}

// The record keeps refused texts as well as those that ran, in the order they were given.
void TestOrvaneCore::every_text_is_recorded() {
    CommandExecuterAction::execute(std::string("orvane update all cameras"));
    CommandExecuterAction::execute(std::string("orvane bogus"));
    QCOMPARE(Durvex::Test::commands(),
             (std::vector<std::string>{"orvane update all cameras", "orvane bogus"}));
}

void TestOrvaneCore::set_attribute_and_update_style() {
    Durvex::Test::make_grid("G", 2, 2, 2);
    struct Watcher : StyleObserver {
        int n = 0;
        void style_updated(Style*) override { ++n; }
    } watcher;
    Style* style = DarezerLib::instance()->find("G")->style();
    // The style keeps a pointer to a local object, so the observer has to be taken off again
    // before the function ends.
    style->add_observer(&watcher);
    const int redraws = CameraLib::instance()->redraw_count();
    QVERIFY(CommandExecuterAction::execute(
        std::string("orvane on Style G set attribute *sections value \" 3 1 0 0 2 0 0 3 0 0\";"
                    "orvane on Style G update ;orvane update all cameras")));
    QCOMPARE(style->attribute("*sections"), std::string(" 3 1 0 0 2 0 0 3 0 0"));
    // One set and one update together notify the observer once; the attribute change and the
    // update do not each send a notice.
    QCOMPARE(watcher.n, 1);
    QCOMPARE(CameraLib::instance()->redraw_count(), redraws + 1);
    style->remove_observer(&watcher);
}

// Clips must be finite numbers, so "inf" is refused although number parsers commonly accept it,
// and trailing text as in "0.3x" is refused too. Percentiles must also not exceed 100. Other keys,
// such as scale_function, take free text.
void TestOrvaneCore::numeric_attributes_need_numbers_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("low clip number") << "low_clip"
                                     << "0.1" << true;
    QTest::newRow("high clip exponent") << "high_clip"
                                        << "1e3" << true;
    QTest::newRow("low clip text") << "low_clip"
                                   << "abc" << false;
    QTest::newRow("high clip trailing text") << "high_clip"
                                             << "0.3x" << false;
    QTest::newRow("low clip infinite") << "low_clip"
                                       << "inf" << false;
    QTest::newRow("other attribute text") << "scale_function"
                                          << "log" << true;
    QTest::newRow("percentile clip") << "pclip"
                                     << "2.5" << true;
    QTest::newRow("low percentile text") << "low_pclip"
                                         << "five" << false;
    QTest::newRow("high percentile above 100") << "high_pclip"
                                               << "101" << false;
}

void TestOrvaneCore::numeric_attributes_need_numbers() {
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(bool, accepted);
    Durvex::Test::make_grid("G", 1, 1, 1);
    Style* style = DarezerLib::instance()->find("G")->style();
    // Setting the attribute directly skips the number check, which belongs to the command: "old"
    // is stored even under low_clip. It marks the previous value that a refused command has to
    // leave in place.
    style->set_attribute(key.toStdString(), "old");
    QCOMPARE(CommandExecuterAction::execute("orvane on Style G set attribute " + key.toStdString() +
                                            " value " + value.toStdString()),
             accepted);
    QCOMPARE(QString::fromStdString(style->attribute(key.toStdString())), accepted ? value : "old");
    const std::vector<std::string> errors = Durvex::Test::messages_at(MessageLevel::Error);
    // The single error must name the key and quote the bad value. For low_clip and "abc" it starts
    // with "set attribute: low_clip needs a " and contains "abc".
    if (!accepted)
        QVERIFY2(errors.size() == 1 &&
                     errors[0].starts_with("set attribute: " + key.toStdString() + " needs a ") &&
                     errors[0].find(value.toStdString()) != std::string::npos,
                 Durvex::Test::message_dump().c_str());
}

// A long session keeps a bounded log and says how much of it went.
void TestOrvaneCore::log_keeps_the_last_messages() {
    const size_t extra = 7;
    // Messages are numbered from 0, so after seven too many the numbers 0 to 6 are gone and the
    // oldest one kept is "message 7".
    for (size_t n = 0; n < Logger::max_kept + extra; ++n) Logger::info("message %1\n", n);
    const auto& kept = Logger::instance()->messages();
    QCOMPARE(kept.size(), Logger::max_kept);
    QCOMPARE(Logger::instance()->dropped(), extra);
    QCOMPARE(kept.front().text, "message " + std::to_string(extra) + "\n");
    QCOMPARE(kept.back().text, "message " + std::to_string(Logger::max_kept + extra - 1) + "\n");
    // Clearing also resets the dropped count, so the count refers to messages since the last
    // clear.
    Logger::instance()->clear();
    QCOMPARE(Logger::instance()->dropped(), size_t(0));
}

// So do the commands run and the progress titles: the newest stay, and none is lost without
// being counted.
void TestOrvaneCore::command_history_and_titles_stay_bounded() {
    CommandExecuter* executer = CommandLib::instance()->cmd_executer();
    // Three times the limit forces old entries out, whatever slack the trimming has.
    const size_t runs = 3 * CommandExecuter::max_kept;
    for (size_t n = 0; n < runs; ++n) {
        // An unknown verb is recorded but changes no objects, which makes it a cheap way to fill
        // the history. The tracer below ends with each pass of the loop, while its title stays in
        // the static list.
        executer->run_cmd("orvane no_such_verb_" + std::to_string(n));
        PercentageJobTracer job("job " + std::to_string(n), 1);
    }
    Logger::instance()->clear();
    const std::vector<std::string>& history = executer->history();
    QVERIFY(history.size() >= CommandExecuter::max_kept);
    // The history may exceed the limit by a quarter, which leaves room to trim in batches instead
    // of on each run.
    QVERIFY(history.size() <= CommandExecuter::max_kept * 5 / 4);
    QCOMPARE(history.size() + executer->dropped(), runs);
    QCOMPARE(history.back(), "orvane no_such_verb_" + std::to_string(runs - 1));
    // The number of the oldest entry equals the dropped count. If the limit were 100, there would
    // be 300 runs; with 110 entries kept, 190 were dropped, the front would be number 190 and the
    // back number 299.
    QCOMPARE(history.front(), "orvane no_such_verb_" + std::to_string(executer->dropped()));
    const std::vector<std::string>& titles = PercentageJobTracer::titles();
    QVERIFY(titles.size() <= PercentageJobTracer::max_titles * 5 / 4);
    QCOMPARE(titles.size() + PercentageJobTracer::titles_dropped(), runs);
    QCOMPARE(titles.back(), "job " + std::to_string(runs - 1));
    // Both lists outlive this test, so they are emptied here, and emptying them must also reset
    // their dropped counts.
    executer->clear_history();
    PercentageJobTracer::clear_titles();
    QCOMPARE(executer->dropped() + PercentageJobTracer::titles_dropped(), size_t(0));
}

void TestOrvaneCore::destroy_objects_checks_every_name_first() {
    Durvex::Test::make_grid("A", 1, 1, 1);
    Durvex::Test::make_grid("B", 1, 1, 1);
    // A exists and comes first, but the missing second name must stop the command before A is
    // destroyed.
    QVERIFY(!CommandExecuterAction::execute(std::string("orvane destroy objects A missing")));
    QVERIFY(DarezerLib::instance()->exists("A"));
    QVERIFY(CommandExecuterAction::execute(std::string("orvane destroy objects A B")));
    QVERIFY(DarezerLib::instance()->names().empty());
}

void TestOrvaneCore::lookups_by_name_and_type() {
    SGrid* grid = Durvex::Test::make_grid("G", 2, 3, 4);
    QCOMPARE(DarezerLib::instance()->find("G"), static_cast<GObj*>(grid));
    QCOMPARE(DarezerLib::instance()->find("G", "SGrid"), static_cast<GObj*>(grid));
    // A name that exists under another type is treated like an unknown name: the result is null.
    QVERIFY(!DarezerLib::instance()->find("G", "Surface"));
    QVERIFY(!DarezerLib::instance()->find("H"));
    QCOMPARE(DarezerLib::instance()->find_sgrid("G"), grid);
    // The cube counts nodes, one more than the cells along each axis: 2 cells give nu = 3 and 4
    // cells give nw = 5.
    QCOMPARE(grid->cube()->nu(), 3);
    QCOMPARE(grid->cube()->nw(), 5);
    QVERIFY(!Durvex::Test::make_grid("G", 1, 1, 1));  // names are unique
    QCOMPARE(DarezerLib::instance()->names().size(), size_t(1));
}

// Blanks, semicolons and double quotes have a meaning in command text, so a name containing one
// could not be written there as a plain word.
void TestOrvaneCore::names_must_be_one_token_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("blank") << "a b";
    QTest::newRow("semicolon") << "a;b";
    QTest::newRow("quote") << "a\"b";
    QTest::newRow("tab") << "a\tb";
    QTest::newRow("empty") << "";
}

void TestOrvaneCore::names_must_be_one_token() {
    QFETCH(QString, name);
    QVERIFY(!Durvex::Test::make_grid(name.toStdString(), 1, 1, 1));
    QVERIFY(DarezerLib::instance()->names().empty());
    QCOMPARE(Durvex::Test::messages_at(MessageLevel::Error).size(), size_t(1));
}

void TestOrvaneCore::grid_sub_object_names() {
    SGrid* grid = Durvex::Test::make_grid("G", 2, 2, 2);
    Durvex::Test::add_linear_property(grid, "poro", "porosity", 0, 0, 1, 0);
    Durvex::Test::add_layer_region(grid, "top", 0, 0);
    QCOMPARE(grid->names("properties"), std::vector<std::string>{"poro"});
    QCOMPARE(grid->names("regions"), std::vector<std::string>{"top"});
    // The "regions_plus" list puts the built-in "everywhere" ahead of the grid's own regions; the
    // plain "regions" list leaves it out.
    QCOMPARE(grid->names("regions_plus"), (std::vector<std::string>{"everywhere", "top"}));
    QVERIFY(!grid->add_property("poro", "porosity"));
    QVERIFY(!grid->add_region("top"));
    // The region is one layer of the 2 x 2 x 2 grid, hence 4 cells.
    QCOMPARE(grid->find_region("top")->size(), size_t(4));
}

void TestOrvaneCore::value_observers() {
    auto* value = new IntValue(1);
    // The value is reference counted: the test takes a reference here and gives it back with
    // unref() at the end, and does not delete the value itself.
    value->ref();
    CountingObserver a, b;
    value->add_observer(&a);
    value->add_observer(&b);
    value->set(1);  // unchanged: nobody is told
    value->set(2);
    value->remove_observer(&b);
    value->set(3);
    // a hears the changes to 2 and 3; b was removed between them and hears just the first.
    QCOMPARE(a.calls, 2);
    QCOMPARE(b.calls, 1);
    value->remove_observer(&a);
    value->unref();
}

void TestOrvaneCore::deleted_grid_disconnects_observers() {
    SGrid* grid = Durvex::Test::make_grid("G", 1, 1, 1);
    RecordingGridObserver observer;
    observer.connect(grid);
    grid->changed();
    QCOMPARE(observer.updates, 1);
    // Removal destroys the grid, so the grid pointer must not be used from here on; the remaining
    // checks look at the observer alone.
    DarezerLib::instance()->remove("G");
    QCOMPARE(observer.disconnects, 1);
    QVERIFY(!observer.observed());
}

void TestOrvaneCore::logger_placeholders() {
    QCOMPARE(Logger::fill("Section Editor %1 from %2 to %3\n", 1, 4, 8),
             std::string("Section Editor 1 from 4 to 8\n"));
    // Placeholders are matched by number, not by their order in the text.
    QCOMPARE(Logger::fill("%2-%1", "a", "b"), std::string("b-a"));
    // A percent sign that no digit follows is ordinary text.
    QCOMPARE(Logger::fill("%1%", 50), std::string("50%"));
    QCOMPARE(Logger::fill("%1 %10", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10), std::string("1 10"));
    QCOMPARE(Logger::fill("%3", 1), std::string("%3"));  // no such argument: left as written
    // fatal() records the message and returns; the process goes on, so callers have to stop their
    // own work.
    Logger::fatal("Please provide %1\n", "a name");
    QCOMPARE(Durvex::Test::messages_at(MessageLevel::Fatal),
             std::vector<std::string>{"Please provide a name\n"});
}

void TestOrvaneCore::internal_error_keeps_source_and_line() {
    // The source name and line are the ones passed in, not the place of this call, and they are
    // stored beside the text instead of being mixed into it.
    Orvane_assert_internal_error("xmsgresize", 624, "Pointer is nil: %1\n", "gridSelector_");
    const Message& m = Durvex::Test::messages().back();
    QCOMPARE(int(m.level), int(MessageLevel::Internal));
    QCOMPARE(m.text, std::string("Pointer is nil: gridSelector_\n"));
    QCOMPARE(m.source, std::string("xmsgresize"));
    QCOMPARE(m.line, 624);
}

// Checking happens in two stages: parse() looks at keywords and at whether each has a value, while
// the typed getters look at the form of the value. A caller therefore has to test the result of
// both.
void TestOrvaneCore::options_check_keywords_and_forms() {
    CommandOptions options("verb", {"name", "count", "flag", "list"});
    // In a list the plus sign separates numbers and a minus sign belongs to its number, so
    // "0+2+-1" reads as 0, 2 and -1.
    QVERIFY(options.parse({"name", "G", "count", "3", "flag", "1", "list", "0+2+-1"}));
    int count = 0;
    bool flag = false;
    std::vector<int> list;
    QVERIFY(options.get_int("count", count, 0));
    QVERIFY(options.get_bool("flag", flag, false));
    QVERIFY(options.get_int_list("list", list));
    QCOMPARE(count, 3);
    QVERIFY(flag);
    QCOMPARE(list, (std::vector<int>{0, 2, -1}));

    CommandOptions unknown("verb", {"name"});
    QVERIFY(!unknown.parse({"other", "x"}));
    // A keyword at the end without a value is refused.
    CommandOptions dangling("verb", {"name"});
    QVERIFY(!dangling.parse({"name"}));
    CommandOptions bad("verb", {"count", "flag"});
    // parse() accepts these values because both keywords are known; the getters then refuse "3x"
    // as an integer and "2" as a flag.
    QVERIFY(bad.parse({"count", "3x", "flag", "2"}));
    QVERIFY(!bad.get_int("count", count, 0));
    QVERIFY(!bad.get_bool("flag", flag, false));
}

void TestOrvaneCore::factory_paths() {
    QCOMPARE(PathName::basename("Domain/porosity/Power"), std::string("Power"));
    QCOMPARE(NamingService::path("Domain", "porosity"), std::string("Domain/porosity"));
}

// Layers are stacked by thickness: k from 0 to 9 falls in A and 10 to 19 in B. The index 20 lies
// just past the end and gives -1, which callers must check before using it as a layer.
void TestOrvaneCore::activity_layer_index() {
    SGridActivityModel model({LayerInfo("A", 10), LayerInfo("B", 10)});
    QCOMPARE(model.layer_index(9), 0);
    QCOMPARE(model.layer_index(10), 1);
    QCOMPARE(model.layer_index(20), -1);
    QCOMPARE(model.first_k(1), 10);
}

void TestOrvaneCore::cells_are_named_by_ijk() {
    // A 3 x 2 x 4 grid: index 0 is the first cell, 17 the last cell of layer 3.
    QCOMPARE(QString::fromStdString(cell_ijk(3, 2, 0)), QString("(1, 1, 1)"));
    // The first index runs fastest: 17 = 2 + 3 * 1 + 6 * 2, which is (2, 1, 2) counted from 0 and
    // (3, 2, 3) counted from 1.
    QCOMPARE(QString::fromStdString(cell_ijk(3, 2, 17)), QString("(3, 2, 3)"));
    // The constructor argument limits how many cells are remembered, not how many are counted.
    CellSample few, many(2);
    QCOMPARE(QString::fromStdString(few.describe(3, 2)), QString("0 cells"));
    few.add(4);
    QCOMPARE(QString::fromStdString(few.describe(3, 2)), QString("1 cell: (2, 2, 1)"));
    for (size_t c : {1, 6, 23}) many.add(c);
    CellSample more(2);
    more.add(5);
    // Appending adds the counts, 3 + 1 = 4, but the two remembered places are already taken by
    // cells 1 and 6. Cells 23 and 5 therefore appear only in the total and behind the dots.
    many.append(more);
    QCOMPARE(many.count(), size_t(4));
    QCOMPARE(QString::fromStdString(many.describe(3, 2)),
             QString("4 cells, the first (2, 1, 1), (1, 1, 2), ..."));
    QCOMPARE(QString::fromStdString(few.where(3, 2)), QString("(2, 2, 1)"));
}

// Linear ticks step by 1, 2 or 5 times a power of ten from a multiple of the step at or below the
// data to one at or above it; log ticks are the decades, over the data rounded out to 1, 2 or 5
// times a power of ten (never a decade below it).
void TestOrvaneCore::round_ticks_data() {
    QTest::addColumn<bool>("log");
    QTest::addColumn<double>("lo");
    QTest::addColumn<double>("hi");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<QList<double>>("values");
    // The step is 0.05: 0.053 goes down to 1 step and 0.287, at 5.74 steps, goes up to 6, giving
    // 0.05 to 0.3.
    QTest::newRow("porosity") << false << 0.053 << 0.287 << 0.05 << 0.3
                              << QList<double>{0.05, 0.1, 0.15, 0.2, 0.25, 0.3};
    QTest::newRow("large") << false << 123.0 << 987.0 << 0.0 << 1000.0
                           << QList<double>{0, 200, 400, 600, 800, 1000};
    QTest::newRow("negative") << false << -3.2 << 1.1 << -4.0 << 2.0
                              << QList<double>{-4, -3, -2, -1, 0, 1, 2};
    // As a double, 0.12f is slightly below 0.12, so plain rounding down to a multiple of 0.01
    // would begin the axis at 0.11. The round-off of float data has to be absorbed.
    QTest::newRow("single precision") << false << double(0.12f) << double(0.16f) << 0.12 << 0.16
                                      << QList<double>{0.12, 0.13, 0.14, 0.15, 0.16};
    // Equal ends leave no range to derive a step from, so the axis is widened evenly around the
    // value, here by 0.6 each way.
    QTest::newRow("constant") << false << 5.0 << 5.0 << 4.4 << 5.6
                              << QList<double>{4.4, 4.6, 4.8, 5.0, 5.2, 5.4, 5.6};
    // The ends round out to 0.2 and 5000, but ticks stand only at powers of ten inside them; 0.1
    // and 10000 fall outside.
    QTest::newRow("decades") << true << 0.37 << 2400.0 << 0.2 << 5000.0
                             << QList<double>{1, 10, 100, 1000};
    QTest::newRow("within a decade")
        << true << 120.0 << 480.0 << 100.0 << 500.0 << QList<double>{100};
}

void TestOrvaneCore::round_ticks() {
    QFETCH(bool, log);
    QFETCH(double, lo);
    QFETCH(double, hi);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(QList<double>, values);
    // The 6 is a wanted number of ticks, not an exact one: the linear rows expect between 5 and 7.
    const AxisTicks t = log ? AxisTicks::decades(lo, hi) : AxisTicks::linear(lo, hi, 6);
    // The tolerance is relative for large values and absolute below 1, since a purely relative one
    // would demand exact equality at a tick of 0.
    const auto near = [](double a, double b) {
        return std::fabs(a - b) <= 1e-12 * std::max(1.0, std::fabs(b));
    };
    QVERIFY2(near(t.low, low) && near(t.high, high),
             qPrintable(QString("%1 to %2").arg(t.low, 0, 'g', 17).arg(t.high, 0, 'g', 17)));
    // The counts must agree first, because the loop uses the same index in both lists.
    QCOMPARE(int(t.values.size()), int(values.size()));
    for (size_t i = 0; i < t.values.size(); ++i)
        QVERIFY2(near(t.values[i], values[int(i)]),
                 qPrintable(QString("%1 for %2").arg(t.values[i], 0, 'g', 17).arg(values[int(i)])));
}

// A log colour scale from 1 to 10000 samples its bar in log: half-way is 100, not 5000; its
// legend labels both clips and the decades between them; permeability is in mD.
void TestOrvaneCore::log_legend_in_decades() {
    SGrid* g = Durvex::Test::make_grid("g", 2, 2, 2);
    Durvex::Test::add_linear_property(g, "k", "permeability", 0, 0, 0, 50);
    GridProperty* k = g->find_property("k");
    k->style()->set_attribute("low_clip", "1");
    k->style()->set_attribute("high_clip", "10000");
    k->style()->set_attribute("scale_function", "log");
    const PropertyColorScale scale(*k);
    QVERIFY(std::fabs(scale.value_at(0.5) - 100) < 1e-9);
    // fraction_of is the inverse of value_at: log10(1000) = 3 out of the 4 decades between the
    // clips gives 0.75.
    QVERIFY(std::fabs(scale.fraction_of(1000) - 0.75) < 1e-12);
    const std::vector<double> labels = scale.legend_values(6);
    QCOMPARE(int(labels.size()), 5);
    for (size_t i = 0; i < labels.size(); ++i)
        QVERIFY(std::fabs(labels[i] / std::pow(10.0, double(i)) - 1) < 1e-12);
    QCOMPARE(property_title(*k), std::string("k (mD)"));
    // A "unit" attribute in the property's style takes the place of the default unit in the title.
    k->style()->set_attribute("unit", "darcy");
    QCOMPARE(property_title(*k), std::string("k (darcy)"));
    k->style()->set_attribute("scale_function", "linear");
    // With the linear function the half-way value is the plain mean of the clips, (1 + 10000) / 2
    // = 5000.5.
    QCOMPARE(PropertyColorScale(*k).value_at(0.5), 5000.5);
}

// A test class runs only if it is listed in this call; adding its header and source is not enough.
// The application object is a QCoreApplication, so tests here cannot create widgets.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return Durvex::Test::run_tests<TestOrvaneCore, JobProgressTest, TrilinearCellTest>(argc, argv);
}
#include "test_orvane_core.moc"
