/*
 * Opens each of the four grid-resizing windows on screen and measures its widgets, or reads the
 * texts that are easy to overlook. The data slots supply a window kind, open_shown() turns it into
 * a dialog that is visible and laid out, and the tests then work on its content widget. Sizes mean
 * something only after pending events have run, so events are processed again after each change
 * and before the next measurement. Where a window has no "Advanced" button, those steps are
 * skipped.
 */
#include "TestResizeLayout.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "HostFixture.h"
#include "LayoutProbe.h"
#include "OQGObjSelector.h"
#include "OQSGDownscaleDialog.h"
#include "OQSGSectionMergeDialog.h"
#include "OQSGSectionSubdivideDialog.h"
#include "OQSGUpscaleDialog.h"
#include "SectionDialogDriver.h"
#include "TestGrids.h"
#include "XMShell.h"

using namespace Durvex;
using namespace Durvex::Test;

namespace {

// Builds the dialog for a kind, selects the grid and only then shows the window, so that it opens
// at the size it needs with that grid. Returns null when the window is not exposed in time, which
// callers must check.
OQSGSectionDialog* open_shown(const QString& kind, const std::string& grid) {
    OQSGSectionDialog* dialog = nullptr;
    if (kind == "merge") dialog = new OQSGSectionMergeDialog;
    if (kind == "subdivide") dialog = new OQSGSectionSubdivideDialog;
    if (kind == "upscale") dialog = new OQSGUpscaleDialog;
    if (kind == "downscale") dialog = new OQSGDownscaleDialog;
    open(dialog, grid);
    dialog->shell()->show();
    if (!QTest::qWaitForWindowExposed(content(dialog))) return nullptr;
    // Lets the pending layout and resize events run, so that callers measure final positions.
    QCoreApplication::processEvents();
    return dialog;
}

// Puts each fault on its own line for use as a failure message.
QString faults_of(QWidget* window) {
    return layout_faults(window).join('\n');
}

}  // namespace

void TestResizeLayout::init() {
    reset_host();
}

void TestResizeLayout::cleanup() {
    close_all_windows();
    reset_host();
}

// The kind selects the dialog in open_shown() and also names the saved images.
// selector_row_stays_put() borrows these rows.
void TestResizeLayout::nothing_crushed_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("upscale") << "upscale";
    QTest::newRow("downscale") << "downscale";
    QTest::newRow("merge") << "merge";
    QTest::newRow("subdivide") << "subdivide";
}

// At the size the window opens with, and with "Advanced" open where it has one, no control
// is crushed, overlaps another or reaches out of its parent, and the section tables' headers
// show their words whole above their columns.
void TestResizeLayout::nothing_crushed() {
    QFETCH(QString, kind);
    make_grid("model", 20, 15, 10);
    OQSGSectionDialog* dialog = open_shown(kind, "model");
    QVERIFY(dialog);
    QWidget* window = content(dialog);
    QVERIFY2(layout_faults(window).isEmpty(), qPrintable(faults_of(window)));
    QVERIFY(save_window_image(window, kind));

    // button() gives null in a window without "Advanced", and the first measurement is then
    // enough.
    if (QAbstractButton* advanced = button(dialog, "Advanced")) {
        advanced->click();
        QCoreApplication::processEvents();
        QVERIFY2(layout_faults(window).isEmpty(), qPrintable("advanced: " + faults_of(window)));
        QVERIFY(save_window_image(window, kind + "_advanced"));
    }
    // In the upscaling window this tick reveals the "Property section to keep" column, so that its
    // long header is measured too.
    if (auto* copy = window->findChild<QCheckBox*>("copy_properties")) copy->setChecked(true);
    QCoreApplication::processEvents();
    // Each axis tab has a table with this object name, so tables on tabs that are not in front are
    // checked as well.
    for (QTableWidget* table : window->findChildren<QTableWidget*>("scrollview")) {
        const QHeaderView* header = table->horizontalHeader();
        if (header->isHidden()) continue;
        for (int c = 0; c < table->columnCount(); ++c) {
            // Hidden columns and columns without an editor in the first row have nothing to line
            // up with their header.
            if (table->isColumnHidden(c) || !table->cellWidget(0, c)) continue;
            const QString word = table->horizontalHeaderItem(c)->text();
            // The column must be at least as wide as its header text drawn in the header's own
            // font, or the word would be cut.
            QVERIFY2(header->sectionSize(c) >= header->fontMetrics().horizontalAdvance(word),
                     qPrintable(word));
            const QWidget* cell = table->cellWidget(0, c);
            // Both positions are relative to the table's viewport, so equality means that the
            // editor starts exactly where its column does.
            QCOMPARE(cell->x(), table->columnViewportPosition(c));
        }
    }
}

void TestResizeLayout::selector_row_stays_put_data() {
    nothing_crushed_data();
}

// The grid list keeps one width with no grid, with a grid and with "Advanced" open, the pick
// button stays beside it, and the "Name" label stands a little apart from its field.
void TestResizeLayout::selector_row_stays_put() {
    QFETCH(QString, kind);
    // A combo box that sizes itself to its contents would grow with this name and push the pick
    // button aside.
    make_grid("a_grid_with_a_rather_long_name", 20, 15, 10);
    make_grid("g", 4, 3, 2);
    // Opened without a grid, to get the reference measurement that the later ones have to equal.
    OQSGSectionDialog* dialog = open_shown(kind, "");
    QVERIFY(dialog);
    QWidget* window = content(dialog);
    auto* selector = window->findChild<Orvane::OQGObjSelector*>();
    QVERIFY(selector);
    auto* pick = selector->findChild<QToolButton*>();
    QVERIFY(pick);
    // Gives the width of the list and the distance to the pick button, both in window coordinates.
    // QRect::right() is the last pixel inside, so two widgets that touch have a distance of 1, not
    // 0.
    const auto measure = [&] {
        QCoreApplication::processEvents();
        const QRect list = rect_in(selector->combo(), window);
        return std::pair{list.width(), rect_in(pick, window).left() - list.right()};
    };
    const auto empty = measure();
    QVERIFY2(empty.second <= 8, qPrintable(QString("pick button %1 px away").arg(empty.second)));
    selector->setCurrentText("g");
    QCOMPARE(measure(), empty);
    selector->setCurrentText("a_grid_with_a_rather_long_name");
    QCOMPARE(measure(), empty);
    if (QAbstractButton* advanced = button(dialog, "Advanced")) {
        advanced->click();
        QCOMPARE(measure(), empty);
    }

    QLabel* name = nullptr;
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->text() == "Name") name = label;
    QVERIFY(name);
    auto* edit = window->findChild<QLineEdit*>("new_name");
    // The label may be wider than its text, so the gap is measured from where the text ends: the
    // label's left edge plus the width of the word. This holds for text aligned to the left.
    const int text_end =
        rect_in(name, window).left() + name->fontMetrics().horizontalAdvance(name->text());
    QVERIFY2(rect_in(edit, window).left() - text_end >= 4,
             qPrintable(QString("%1 px").arg(rect_in(edit, window).left() - text_end)));
}

// Makes 32 rows, eight texts for each of four windows. The two arrays are read with the same
// index, so their entries must stay in the same order.
void TestResizeLayout::hidden_texts_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("text");
    const std::pair<const char*, const char*> windows[] = {
        {"merge", "Merge SGrid Sections"},
        {"subdivide", "Subdivide SGrid Sections"},
        {"upscale", "Create SGrid for Upscaling"},
        {"downscale", "Create SGrid for Downscaling"},
    };
    const char* descriptions[] = {
        "Create new SGrid by merging cell sections of existing SGrid",
        "Create new SGrid by subdividing cell sections of existing SGrid",
        "Create new SGrid for upscaling\nby merging cells of existing SGrid",
        "Create new SGrid for downscaling\nby subdividing cells of existing SGrid",
    };
    for (int i = 0; i < 4; ++i) {
        const QString kind = windows[i].first;
        // Row names join the kind and the text, as in "merge OK tip", so a failure tells which
        // window and which text it concerns.
        const auto row = [&kind](const char* what, const QString& text) {
            QTest::addRow("%s %s", qPrintable(kind), what) << kind << what << text;
        };
        row("title", windows[i].second);
        row("description", descriptions[i]);
        row("OK tip", "Apply (close window)");
        row("Apply tip", "Apply (leave window open)");
        row("Cancel tip", "Cancel (close window)");
        row("Help tip", "Launch help");
        row("selector title", "Based on Stratigraphic Grid");
        row("selector tip", "Select the stratigraphic grid you want to work on.");
    }
}

// The texts a user only sees on the title bar, in the header or in a tool tip.
void TestResizeLayout::hidden_texts() {
    // The "what" column decides where the text is read. When no branch matches or no visible label
    // carries the text, "shown" stays empty and the final comparison fails.
    QFETCH(QString, kind);
    QFETCH(QString, what);
    QFETCH(QString, text);
    make_grid("g", 4, 3, 2);
    OQSGSectionDialog* dialog = open_shown(kind, "g");
    QVERIFY(dialog);
    QWidget* window = content(dialog);
    auto* selector = window->findChild<Orvane::OQGObjSelector*>();
    QString shown;
    if (what == "title") shown = window->windowTitle();
    if (what == "description")
        for (QLabel* label : window->findChildren<QLabel*>())
            if (label->text() == text && label->isVisible()) shown = text;
    if (QStringList{"OK tip", "Apply tip", "Cancel tip", "Help tip"}.contains(what)) {
        // The first word of the row's "what" is the button's caption: "OK tip" gives "OK".
        QAbstractButton* b = button(dialog, what.section(' ', 0, 0));
        QVERIFY(b);
        shown = b->toolTip();
    }
    if (what == "selector title") shown = selector->label()->text();
    if (what == "selector tip") shown = selector->toolTip();
    QCOMPARE(shown, text);
}
