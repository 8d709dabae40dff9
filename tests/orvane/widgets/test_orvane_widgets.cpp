/*
 * Tests Orvane's Qt widgets together with the objects they watch: the grid registry, shared
 * values, the current tool and the window shells. Most tests change one side and check that the
 * other follows, some also counting signals to catch a missing or repeated one. Values are
 * reference counted, so a test takes its own reference before handing one to a widget and gives it
 * back at the end. The window tests check what is deleted, and in which order, and the last ones
 * cover the question box and the pixmaps.
 */
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

#include "DarezerLib.h"
#include "DeleteAction.h"
#include "GraphicLib.h"
#include "HostFixture.h"
#include "OQActionAdapter.h"
#include "OQGObjContextSelector.h"
#include "OQGObjSelector.h"
#include "OQMultiComboBox.h"
#include "OQPixmapLib.h"
#include "OQSpinBoxObserver.h"
#include "QtAnswerer.h"
#include "SGrid.h"
#include "SelectTool.h"
#include "TestGrids.h"
#include "ToolSetupAction.h"
#include "Value.h"
#include "XMQShell.h"

using namespace Orvane;

class TestOrvaneWidgets : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test calls this before each test and each data row.
    void init() { Durvex::Test::reset_host(); }

    void multiple_selection_text_is_blank_separated();
    void selector_follows_registry_and_value();
    void context_selector_follows_its_grid();
    void spin_box_and_value_follow_each_other();
    void shell_deletes_dialog_before_content();
    void closing_the_window_deletes_the_shell();
    void adapter_installs_tool_and_ends_pick_mode_when_gone();
    void question_box_escape_data();
    void question_box_escape();
    void pixmaps_exist_data();
    void pixmaps_exist();
};

void TestOrvaneWidgets::multiple_selection_text_is_blank_separated() {
    OQMultiComboBox box(nullptr, true);
    for (const char* n : {"a", "b", "c"}) box.insert_item(n);
    // Inserting at 0 moves the others up to give top, a, b, c, so the indices 1 and 3 selected
    // below are a and c.
    box.insert_item("top", 0);
    box.setSelected(1, true);
    box.setSelected(3, true);
    QCOMPARE(box.currentText(), QString("a c"));
    QCOMPARE(box.selectedTexts(), (QStringList{"a", "c"}));
    OQMultiComboBox single;
    single.insert_item("x");
    single.insert_item("y");
    single.setSelected(1, true);
    QCOMPARE(single.currentText(), QString("y"));
    QVERIFY(!single.isSelected(0));
}

void TestOrvaneWidgets::selector_follows_registry_and_value() {
    auto* value = new StringValue;
    value->ref();
    // One grid exists before the selector is built and the other is made after it, so the count of
    // 2 covers both the first filling and the later update.
    Durvex::Test::make_grid("A", 1, 1, 1);
    OQGObjSelector selector(nullptr, "SGrid");
    selector.build("Grid", value, true, true);
    // Three signals are expected in all: choosing B, the outside change to A, and the removal of
    // A. The refused name "missing" must add none.
    QSignalSpy changed(&selector, &OQGObjSelector::selectionChanged);
    Durvex::Test::make_grid("B", 1, 1, 1);
    QCOMPARE(selector.combo()->count(), 2);
    QVERIFY(selector.currentText().isEmpty());
    QVERIFY(selector.setCurrentText("B"));
    QCOMPARE(value->get(), std::string("B"));
    QCOMPARE(changed.count(), 1);
    QVERIFY(!selector.setCurrentText("missing"));
    value->set("A");  // written elsewhere: the selector follows
    QCOMPARE(selector.currentText(), QString("A"));
    QCOMPARE(changed.count(), 2);
    // Removing the chosen grid must clear the selection, not move it on to B.
    DarezerLib::instance()->remove("A");
    QVERIFY(selector.currentText().isEmpty());
    QCOMPARE(changed.count(), 3);
    value->unref();
}

void TestOrvaneWidgets::context_selector_follows_its_grid() {
    SGrid* a = Durvex::Test::make_grid("A", 1, 1, 2);
    Durvex::Test::add_layer_region(a, "top", 0, 0);
    SGrid* b = Durvex::Test::make_grid("B", 1, 1, 2);
    Durvex::Test::add_layer_region(b, "r1", 0, 0);
    Durvex::Test::add_layer_region(b, "r2", 1, 1);
    auto* context = new StringValue("A");
    auto* chosen = new StringValue;
    context->ref();
    chosen->ref();
    OQGObjContextSelector box;
    box.build("Region", context, "regions_plus", chosen);
    // One entry more than the grid has regions: "everywhere" comes first, then "top". Grid B
    // therefore gives three entries, with r2 at index 2.
    QCOMPARE(box.count(), 2);
    QVERIFY(chosen->get().empty());  // nothing chosen yet
    box.setSelected(0, true);
    // The test sends the signal itself after selecting, and checks the chosen value only then.
    emit box.selectionChanged();
    QCOMPARE(chosen->get(), std::string("everywhere"));
    context->set("B");  // the choice still exists in the new grid's list
    QCOMPARE(box.count(), 3);
    QCOMPARE(chosen->get(), std::string("everywhere"));
    box.setSelected(2, true);
    emit box.selectionChanged();
    QCOMPARE(chosen->get(), std::string("r2"));
    context->unref();
    chosen->unref();
}

void TestOrvaneWidgets::spin_box_and_value_follow_each_other() {
    auto* value = new IntValue(3);
    value->ref();
    QSpinBox box;
    box.setRange(1, 10);
    new OQSpinBoxObserver(&box, value);
    QCOMPARE(box.value(), 3);
    QSignalSpy spy(&box, &QSpinBox::valueChanged);
    value->set(7);  // a pick writes the value: the box shows it and reacts
    QCOMPARE(box.value(), 7);
    QCOMPARE(spy.count(), 1);
    box.setValue(5);
    QCOMPARE(value->get(), 5);
    // QSpinBox cuts 50 down to its maximum of 10, and that result has to travel back into the
    // value, or the two would disagree.
    value->set(50);  // beyond the range: the value follows what the box shows
    QCOMPARE(box.value(), 10);
    QCOMPARE(value->get(), 10);
    value->unref();
}

void TestOrvaneWidgets::shell_deletes_dialog_before_content() {
    auto* content = new QWidget;
    QPointer<QWidget> content_alive(content);
    bool content_alive_when_dialog_deleted = false;
    auto* dialog = new QObject;
    // The flag is set at the moment the dialog is destroyed. Checking after the shell is gone
    // could not tell the order, since both objects are deleted by then.
    connect(dialog, &QObject::destroyed,
            [&] { content_alive_when_dialog_deleted = bool(content_alive); });
    QPointer<QObject> dialog_alive(dialog);
    auto* shell = new XMQShell(content, "TestShell", "Title");
    shell->set_delete_action(new DeleteAction(dialog));
    QCOMPARE(content->windowTitle(), QString("Title"));
    QCOMPARE(XMQShell::find("TestShell"), shell);
    // This one delete must run the delete action, destroy the content and take the name out of
    // what XMQShell::find searches.
    delete shell;
    QVERIFY(content_alive_when_dialog_deleted);
    QVERIFY(!dialog_alive);
    QVERIFY(!content_alive);
    QVERIFY(!XMQShell::find("TestShell"));
}

void TestOrvaneWidgets::closing_the_window_deletes_the_shell() {
    auto* content = new QWidget;
    auto* dialog = new QObject;
    QPointer<QObject> dialog_alive(dialog);
    QPointer<XMQShell> shell = new XMQShell(content, "S", "T");
    shell->set_delete_action(new DeleteAction(dialog));
    shell->show();
    content->close();
    // Closing only schedules the deletion, and no event loop runs in this test, so the pending
    // deletions are carried out by hand before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!shell);
    QVERIFY(!dialog_alive);
}

void TestOrvaneWidgets::adapter_installs_tool_and_ends_pick_mode_when_gone() {
    // Picking does nothing here, as the test is only about which tool is current.
    struct Action : ToolAction {
        void pick() override {}
    };
    auto* button = new QPushButton;
    auto* tool = new SelectTool(new Action);
    new OQActionAdapter(button, new ToolSetupAction(tool), tool);
    button->click();
    QCOMPARE(GraphicLib::instance()->current_tool(), static_cast<Tool*>(tool));
    delete button;  // the adapter goes with the button; its tool is no longer current
    QVERIFY(!GraphicLib::instance()->current_tool());
}

void TestOrvaneWidgets::question_box_escape_data() {
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("escape");
    QTest::addColumn<int>("answer");
    // Both numbers are button positions counted from 0, so No is 1 here and Cancel is 2 in the
    // next row.
    QTest::newRow("two buttons: No") << QStringList{"&Yes", "&No"} << 1 << 1;
    QTest::newRow("three buttons: Cancel") << QStringList{"&Yes", "&No", "&Cancel"} << 2 << 2;
}

// The real box: Escape closes it with the escape answer.
void TestOrvaneWidgets::question_box_escape() {
    QFETCH(QStringList, buttons);
    QFETCH(int, escape);
    QFETCH(int, answer);
    std::vector<std::string> texts;
    for (const QString& b : buttons) texts.push_back(b.toStdString());
    int presses = 0;
    // The box runs its own loop: press Escape from a timer once it shows; a box that ignores
    // Escape is ended after a few presses, so that a failure does not hang.
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] {
        // There is no modal window until the question is shown; such early ticks aren't counted as
        // presses.
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box) return;
        // On the fourth tick the box is closed by force. The count is then 4, so the final check
        // for a single press fails.
        if (++presses > 3) {
            box->done(0);
            return;
        }
        QTest::keyClick(box, Qt::Key_Escape);
    });
    // It must be started before the question, which doesn't return until the box is closed.
    timer.start(10);
    QtAnswerer answerer;
    QCOMPARE(answerer.question("Flow Unit", "Sure?", texts, 0, escape), answer);
    QCOMPARE(presses, 1);
}

void TestOrvaneWidgets::pixmaps_exist_data() {
    QTest::addColumn<QString>("name");
    for (const char* n :
         {"module_reservoir_modeling", "ptr_right", "flow_units", "filesave", "action",
          "not_present", "table_insert_row_above.xpm", "table_merge_rows"})
        QTest::newRow(n) << n;
}

void TestOrvaneWidgets::pixmaps_exist() {
    QFETCH(QString, name);
    // Checks only that a pixmap comes back for each name, with or without the .xpm ending, not
    // which picture it is.
    QVERIFY(!OQPixmapLib::load(name).isNull());
}

// Supplies main with the application object that widgets need. The moc file has to be included
// after it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestOrvaneWidgets)
#include "test_orvane_widgets.moc"
