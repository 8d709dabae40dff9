/*
 * Shows the upscale or downscale window with its "Advanced" area unfolded and checks that it fits
 * the screen and cuts nothing off. The groups are measured inside the scrolling body, and the axis
 * table in front against its own viewport. An image of the window is grabbed at the end and saved
 * on request.
 */
#include "TestResizeWindowImage.h"

#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "HostFixture.h"
#include "OQSGDownscaleDialog.h"
#include "OQSGUpscaleDialog.h"
#include "ResizeDriver.h"
#include "SectionDialogDriver.h"
#include "TestGrids.h"
#include "XMShell.h"

using namespace Durvex;
using namespace Durvex::Test;

void TestResizeWindowImage::init() {
    reset_host();
}

void TestResizeWindowImage::cleanup() {
    close_all_windows();
    reset_host();
}

void TestResizeWindowImage::advanced_area_open_data() {
    QTest::addColumn<bool>("upscale");
    QTest::newRow("upscaling") << true;
    QTest::newRow("downscaling") << false;
}

// Grabs the window with the "Advanced" area open (into $DURVEX_RESIZE_IMAGE_DIR when set) and
// checks that nothing of it is cut off.
void TestResizeWindowImage::advanced_area_open() {
    QFETCH(bool, upscale);
    make_grid("model", 20, 15, 10);
    OQSGSectionDialog* dialog =
        upscale ? static_cast<OQSGSectionDialog*>(open_upscale("model")) : open_downscale("model");
    set_new_name(dialog, "model_new");
    dialog->shell()->show();
    QWidget* window = content(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QAbstractButton* advanced = button(dialog, "Advanced");
    advanced->click();
    // Unfolding changes the size the window asks for; the resize and the pending events have to
    // come before measuring.
    window->adjustSize();
    QCoreApplication::processEvents();

    // The window fits a 1280 x 800 screen; every group is inside the dialog's body, which
    // scrolls where it is taller than the window shows.
    QVERIFY2(window->height() <= 800 - 40, qPrintable(QString::number(window->height())));
    auto* body = window->findChild<QScrollArea*>("body_scroll");
    QVERIFY(body);
    const QRect inside = body->widget()->rect();
    for (QGroupBox* group : window->findChildren<QGroupBox*>()) {
        QVERIFY2(group->isVisible(), qPrintable(group->title()));
        // Maps the group into the body's full widget, not its viewport, so a group that is merely
        // scrolled out of sight still counts as inside.
        const QRect r(group->mapTo(body->widget(), QPoint(0, 0)), group->size());
        QVERIFY2(inside.contains(r), qPrintable(group->title()));
    }
    if (body->widget()->height() > body->viewport()->height())
        QVERIFY(body->verticalScrollBar()->isVisible());
    auto* table = window->findChild<QTabWidget*>("AxisTabWidget")
                      ->currentWidget()
                      ->findChild<QTableWidget*>("scrollview");
    // The header length is the sum of the column widths, so the whole table is visible without
    // scrolling sideways.
    QVERIFY(table->viewport()->width() >= table->horizontalHeader()->length());

    const QPixmap image = window->grab();
    QVERIFY(!image.isNull());
    // Without the variable the image is still grabbed and checked, but nothing is written.
    const QString dir = qEnvironmentVariable("DURVEX_RESIZE_IMAGE_DIR");
    if (!dir.isEmpty())
        QVERIFY(image.save(
            QDir(dir).filePath(upscale ? "upscale_dialog.png" : "downscale_dialog.png")));
}
