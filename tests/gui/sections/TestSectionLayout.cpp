#include "TestSectionLayout.h"

#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include "HostFixture.h"
#include "LayoutProbe.h"
#include "OQSGSectionMergeDialog.h"
#include "OQSGSectionSubdivideDialog.h"
#include "SectionDialogDriver.h"
#include "TestGrids.h"
#include "XMShell.h"

using namespace Durvex;
using namespace Durvex::Test;

namespace {

// The columns of both tables: which dialog, its axis, and the row's to value and step (merge)
// or amount (subdivide).
void row_columns() {
    QTest::addColumn<bool>("merge");
    QTest::addColumn<QString>("axis");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("third");
}

// The dialog of the current data row on a grid of 2000 x 2 x 12 cells, shown at the size it
// opens with, its first row typed: to value, then step or amount.
OQSGSectionDialog* show_typed() {
    QFETCH(bool, merge);
    QFETCH(QString, axis);
    QFETCH(int, to);
    QFETCH(int, third);
    make_grid("g", 2000, 2, 12);
    OQSGSectionDialog* dialog = merge ? static_cast<OQSGSectionDialog*>(new OQSGSectionMergeDialog)
                                      : new OQSGSectionSubdivideDialog;
    open(dialog, "g");
    choose_axis(dialog, axis);
    dialog->shell()->show();
    if (!QTest::qWaitForWindowExposed(content(dialog))) return nullptr;
    cell_box(dialog, 0, 1)->setValue(to);
    cell_box(dialog, 0, 2)->setValue(third);
    QCoreApplication::processEvents();
    return dialog;
}

QLabel* label_starting(QWidget* window, const QString& start) {
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->text().startsWith(start)) return label;
    return nullptr;
}

}  // namespace

void TestSectionLayout::init() {
    reset_host();
}

void TestSectionLayout::cleanup() {
    close_all_windows();
    reset_host();
}

void TestSectionLayout::header_words_above_their_columns_data() {
    row_columns();
    QTest::newRow("merge, small values") << true << "Axis K" << 6 << 3;
    QTest::newRow("merge, wide values") << true << "Axis I" << 1500 << 1024;
    QTest::newRow("subdivide, axis K") << false << "Axis K" << 6 << 3;
    QTest::newRow("subdivide, wide values") << false << "Axis I" << 1500 << 9999;
}

// Each word of the header label stands above the column it names, and the caption's
// "Property" above the reference column, in the window at the size it opens with.
void TestSectionLayout::header_words_above_their_columns() {
    QFETCH(bool, merge);
    OQSGSectionDialog* dialog = show_typed();
    QVERIFY(dialog);
    QWidget* window = content(dialog);

    QTableWidget* table = section_table(dialog);
    QLabel* header = label_starting(window, "    From cell");
    QVERIFY(header);
    const std::vector<Span> words = label_runs(header, window);
    QCOMPARE(int(words.size()), merge ? 4 : 5);
    for (int c = 0; c < int(words.size()); ++c) {
        const Span column = column_span(table, c, window);
        QVERIFY2(words[size_t(c)].left >= column.left && words[size_t(c)].right <= column.right,
                 qPrintable(QString("word %1 at %2..%3, column at %4..%5")
                                .arg(c)
                                .arg(words[size_t(c)].left)
                                .arg(words[size_t(c)].right)
                                .arg(column.left)
                                .arg(column.right)));
    }
    if (merge) {
        const std::vector<Span> caption =
            label_runs(label_starting(window, "Sections to be merged"), window);
        QCOMPARE(int(caption.size()), 2);
        const Span reference = column_span(table, 3, window);
        QVERIFY(caption[1].left >= reference.left && caption[1].right <= reference.right);
    }
    // The whole row shows without scrolling.
    int used = 0;
    for (int c = 0; c < table->columnCount(); ++c)
        if (!table->isColumnHidden(c)) used += table->columnWidth(c);
    QVERIFY(table->viewport()->width() >= used);
    QVERIFY(save_window_image(
        window, QString("%1_%2").arg(merge ? "merge" : "subdivide").arg(QTest::currentDataTag())));
}

void TestSectionLayout::fields_fit_their_largest_value_data() {
    row_columns();
    QTest::newRow("merge step 20") << true << "Axis I" << 40 << 20;
    QTest::newRow("merge step 128") << true << "Axis I" << 200 << 128;
    QTest::newRow("merge step 1024") << true << "Axis I" << 1500 << 1024;
    QTest::newRow("subdivide axis K") << false << "Axis K" << 6 << 3;
    QTest::newRow("subdivide axis J") << false << "Axis J" << 2 << 300;
}

// Every spin box of the row is as wide as one with its range needs, and the stratigraphy box
// as wide as its longest choice needs, after the row was fitted to the grid and typed.
void TestSectionLayout::fields_fit_their_largest_value() {
    QFETCH(bool, merge);
    OQSGSectionDialog* dialog = show_typed();
    QVERIFY(dialog);

    QTableWidget* table = section_table(dialog);
    for (QSpinBox* box : table->findChildren<QSpinBox*>()) {
        QSpinBox reference;
        reference.setRange(box->minimum(), box->maximum());
        QVERIFY2(box->width() >= reference.sizeHint().width(),
                 qPrintable(QString("%1..%2 in %3 pixels, needs %4")
                                .arg(box->minimum())
                                .arg(box->maximum())
                                .arg(box->width())
                                .arg(reference.sizeHint().width())));
    }
    if (!merge) {
        auto* strati = qobject_cast<QComboBox*>(table->cellWidget(0, 3));
        QVERIFY(strati);
        QComboBox reference;
        reference.setSizeAdjustPolicy(QComboBox::AdjustToContents);
        for (int i = 0; i < strati->count(); ++i) reference.addItem(strati->itemText(i));
        QVERIFY2(strati->width() >= reference.sizeHint().width(),
                 qPrintable(QString("%1 pixels (hint %3, column %4), needs %2")
                                .arg(strati->width())
                                .arg(reference.sizeHint().width())
                                .arg(strati->sizeHint().width())
                                .arg(table->columnWidth(3))));
    }
}
