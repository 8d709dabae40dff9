/*
 * Opens the flow unit dialog in a real shell window, shows it and examines what is laid out and
 * painted. One test fills a table with two property blocks and one ratio block, then checks its
 * colours and that the panels line up with it; the other opens and folds the advanced part and
 * checks window size, layout and background pixels. Both wait for the window to be exposed and
 * process pending events before they measure.
 */
#include "TestFlowUnitWindowImage.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QRegion>
#include <QSpinBox>
#include <QTest>

#include "FlowUnitFixture.h"
#include "HostFixture.h"
#include "LayoutProbe.h"
#include "OQFlowUnitDialog.h"
#include "OQFlowUnitPropertyPanel.h"
#include "OQFlowUnitRatioPanel.h"
#include "OQFlowUnitWidget.h"
#include "OQGObjContextSelector.h"
#include "OQTable.h"
#include "SGrid.h"
#include "XMShell.h"

using namespace Durvex;
using namespace Durvex::Test;

namespace {
// Set by open_dialog in each test and closed in cleanup, so the window is closed even when a
// failed check ends the test early.
OpenDialog g_open;

// Without the environment variable the window is still grabbed and checked for a picture, but
// nothing is written. A failing QVERIFY here leaves just this function: the test is marked as
// failed, yet its caller goes on.
void save(QWidget* window, const QString& name) {
    const QString dir = qEnvironmentVariable("DURVEX_FLOWUNIT_IMAGE_DIR");
    const QPixmap image = window->grab();
    QVERIFY(!image.isNull());
    if (!dir.isEmpty()) QVERIFY(image.save(QDir(dir).filePath(name)));
}
}  // namespace

void TestFlowUnitWindowImage::init() {
    reset_host();
}

// The dialog is closed before the host is reset, while the grids it shows still exist.
void TestFlowUnitWindowImage::cleanup() {
    close_dialog(g_open);
    reset_host();
}

void TestFlowUnitWindowImage::colouredTableAfterUpdate() {
    Orvane::SGrid* grid = make_units_grid("model", {3, 2, 4});
    grid->find_property("perm")->style()->set_attribute("scale_function", "log");
    g_open = open_dialog({{"sgrid", "model"}, {"for_sgrid", "model_fu"}});
    OQFlowUnitWidget* w = g_open.widget;
    QWidget* window = g_open.shell->widget();
    window->resize(1600, 860);
    g_open.shell->show();
    w->propertySpinBox()->setValue(2);
    w->ratioSpinBox()->setValue(1);
    OQFlowUnitPropertyPanel* second = w->getPropertyPanel(1);
    // Setting the index does not emit textActivated, so the signal follows by hand, as if the user
    // had picked the entry.
    second->propertySelector()->setCurrentIndex(second->propertySelector()->find_item("perm"));
    emit second->propertySelector()->textActivated("perm");
    OQFlowUnitRatioPanel* ratio = w->getRatioPanel(0);
    ratio->overPropertySelector()->setCurrentIndex(
        ratio->overPropertySelector()->find_item("perm"));
    emit ratio->overPropertySelector()->textActivated("perm");
    // Nine numbers for the 3 + 2 + 4 layers of the grid.
    set_units(w, {1, 1, 2, 3, 3, 4, 4, 4, 5});
    // click() does nothing on a disabled button, so this also relies on the ratio panel still
    // needing an update after the units are set.
    w->updateButton()->click();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCoreApplication::processEvents();

    // Every block is filled, and its mean and difference columns are coloured.
    const QColor white(255, 255, 255);
    // Three blocks of four give columns 1 to 12; row 4 is the middle of the nine layers.
    for (int c = 1; c <= 12; ++c) QVERIFY(!w->table()->cellText(4, c).isEmpty());
    // Counts non-white cells in the mean columns of both property blocks (1, 2, 5, 6) and in the
    // ratio's difference column, 9 + 2 = 11. That is 45 cells at nine layers; some may be white,
    // for instance where a value lies outside the clips.
    int coloured = 0;
    for (int r = 0; r < w->numKLayers(); ++r)
        for (int c : {1, 2, 5, 6, 11})
            if (w->getCellColor(r, c) != white) ++coloured;
    QVERIFY(coloured > 20);
    // The panels stand over their blocks.
    for (int b = 0; b < 3; ++b) {
        const OQFlowUnitPanel* panel = w->getPanelFromIndexNumber(b + 1);
        // Both positions are mapped to window coordinates, since the panels and the table's
        // viewport have different parents. A difference of up to three pixels is accepted for
        // frames and margins.
        const int x = w->table()->viewport()->mapTo(window, QPoint(0, 0)).x() +
                      w->table()->columnViewportPosition(1 + 4 * b);
        QVERIFY2(std::abs(panel->mapTo(window, QPoint(0, 0)).x() - x) <= 3,
                 qPrintable(QString("panel %1 at %2, block at %3")
                                .arg(b + 1)
                                .arg(panel->mapTo(window, QPoint(0, 0)).x())
                                .arg(x)));
    }
    save(window, "flowunit_window.png");

    g_open.dialog->advancedButton()->toggle();
    QCoreApplication::processEvents();
    save(window, "flowunit_window_advanced.png");
}

// At the size it opens with and with "Advanced" open, nothing of the window is crushed or
// overlaps; opening "Advanced" grows the window rather than the table's rows, and the region
// modes stand under their title without a frame.
void TestFlowUnitWindowImage::advancedGrowsTheWindow() {
    make_units_grid("model", {3, 2, 4});
    g_open = open_dialog({{"sgrid", "model"}, {"for_sgrid", "model_fu"}});
    QWidget* window = g_open.shell->widget();
    g_open.shell->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCoreApplication::processEvents();
    QStringList faults = layout_faults(window);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    QVERIFY(save_window_image(window, "flowunit"));
    // Heights are taken before the advanced part opens; the growth and the final return to size
    // are measured against them.
    const int table_height = g_open.widget->table()->height();
    const int window_height = window->height();

    g_open.dialog->advancedButton()->toggle();
    // Lets the layout changes caused by the button take effect; heights read before that would be
    // the old ones.
    QCoreApplication::processEvents();
    faults = layout_faults(window);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    QVERIFY(save_window_image(window, "flowunit_advanced"));
    // The window grows up to what a 1280 x 800 screen holds below the title bar; beyond that
    // the table gives up rows, keeping half of its height.
    const int room = 800 - 40;
    QVERIFY2(
        window->height() > window_height && window->height() <= room,
        qPrintable(QString("window %1 high, was %2").arg(window->height()).arg(window_height)));
    QVERIFY2(g_open.widget->table()->height() >= table_height / 2,
             qPrintable(QString("table %1 high, was %2")
                            .arg(g_open.widget->table()->height())
                            .arg(table_height)));

    // Every pixel of the region modes that no child covers is the window's background.
    QRadioButton* first = nullptr;
    // The region modes' container is found through the parent of a radio button with a known text.
    for (QRadioButton* radio : window->findChildren<QRadioButton*>())
        if (radio->text() == "All original cells") first = radio;
    QVERIFY(first);
    QWidget* modes = first->parentWidget();
    const QImage image = modes->grab().toImage();
    const QRgb background = modes->palette().color(QPalette::Window).rgb();
    QRegion covered;
    // A child's geometry is given in its parent's coordinates, the same ones the grabbed image
    // uses. Hidden children are left out, as they paint nothing and would mask pixels that have to
    // be checked.
    for (QWidget* child : modes->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible()) covered += child->geometry();
    // A frame would be painted between or around the children, so one pixel of another colour
    // outside them is enough to fail.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!covered.contains(QPoint(x, y)) && image.pixel(x, y) != background)
                QFAIL(qPrintable(QString("frame pixel at %1, %2").arg(x).arg(y)));

    // Folding it again restores the size it had.
    g_open.dialog->advancedButton()->toggle();
    QCoreApplication::processEvents();
    QCOMPARE(window->height(), window_height);
}
