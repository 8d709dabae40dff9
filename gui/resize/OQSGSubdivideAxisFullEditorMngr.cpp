/*
 * Builds one axis page for subdividing cells and answers how its typed sizes are to be read. The
 * axis name picks the column headers and the option boxes, since K works with thicknesses and the
 * other axes with widths. Toggling the switch enables or disables the frame, repaints the sections
 * and refreshes the counts, and the downscaling dialog reads the three flags when it builds its
 * commands.
 */
#include "OQSGSubdivideAxisFullEditorMngr.h"

#include <QCheckBox>
#include <QFrame>
#include <QTableWidget>
#include <QVBoxLayout>

#include "AxisTablePanel.h"
#include "Durvex_gui_init.h"

namespace Durvex {

namespace {

// A null box counts as off, which is_vertical() relies on because only the K tab creates the
// isochore box. A partly checked box counts as on.
bool on(const QCheckBox* box) {
    return box && box->checkState() != Qt::Unchecked;
}

}  // namespace

// QObject gets no parent, so the dialog that stores the manager has to delete it.
OQSGSubdivideAxisFullEditorMngr::OQSGSubdivideAxisFullEditorMngr(const QString& axis_name,
                                                                 OQSGSectionDialog* dialog)
    : OQSGAxisEditorMngr(axis_name, dialog),  // the virtual base comes first
      QObject(nullptr),
      OQSGSubdivideAxisEditorMngr(axis_name, dialog) {}

OQSGSubdivideAxisFullEditorMngr::~OQSGSubdivideAxisFullEditorMngr() = default;

bool OQSGSubdivideAxisFullEditorMngr::build_editor_axis(QWidget* parent, QVBoxLayout* layout) {
    const bool vertical = axis_name_ == tr("Axis K");
    const bool lateral = axis_name_ == tr("Axis I") || axis_name_ == tr("Axis J");
    QStringList headers{tr("From cell"), tr("To cell"), tr("Amount")};
    if (lateral)
        headers << tr("Pattern") << tr("Width");
    else if (vertical)
        headers << tr("Stratigraphy") << tr("Thickness");
    else
        headers << ""
                << "";
    // Each branch above adds two headers, so the table has seven columns whatever the axis.
    headers << ""
            << "";
    AxisTablePanel panel(parent, layout, "Enabled/Disabled " + axis_name_,
                         tr("Enabled/Disabled ") + axis_name_ + tr(" as subdivided axis"),
                         tr("Sections to be subdivided"), headers);
    enable_check_ = panel.enable_check;
    sections_frame_ = panel.frame;
    table_ = panel.table;
    build_sections_panel();

    connect(enable_check_, &QCheckBox::toggled, sections_frame_, &QFrame::setEnabled);
    connect(enable_check_, &QCheckBox::toggled, this,
            &OQSGSubdivideAxisFullEditorMngr::paintSections);
    connect(enable_check_, &QCheckBox::toggled, this,
            &OQSGSubdivideAxisFullEditorMngr::updateCells);

    // The option boxes are children of the frame, so switching the axis off disables them together
    // with the table.
    if (vertical) {
        isochore_check_ =
            new QCheckBox(tr("New cell thickness value is given as isochore"), sections_frame_);
        isochore_check_->setToolTip(
            tr("If on, the cell thickness will be computed in reference to Z, else along fiber."));
        panel.frame_layout->addWidget(isochore_check_);
        percent_check_ = new QCheckBox(
            tr("New cell thickness value is given as percent of the original cell thickness"),
            sections_frame_);
        percent_check_->setToolTip(
            tr("If on, the entered thickness represents percents of the original cell "
               "thickness."));
    } else {
        percent_check_ =
            new QCheckBox(tr("New cell width value is given as percent of the original cell width"),
                          sections_frame_);
        percent_check_->setToolTip(
            tr("If on, the entered width represents percents of the original cell width."));
    }
    panel.frame_layout->addWidget(percent_check_);
    // The toggled signal fires only on a change, so the starting state is set by hand.
    sections_frame_->setEnabled(false);
    return true;
}

bool OQSGSubdivideAxisFullEditorMngr::is_enabled() const {
    return on(enable_check_);
}

bool OQSGSubdivideAxisFullEditorMngr::is_vertical() const {
    return on(isochore_check_);
}

bool OQSGSubdivideAxisFullEditorMngr::is_percent() const {
    return on(percent_check_);
}

// The bool is ignored because the dialog asks is_enabled() again when it collects the sections.
// The base call is qualified because this overload hides the base's name.
void OQSGSubdivideAxisFullEditorMngr::paintSections(bool) {
    OQSGAxisEditorMngr::updatePaintedSections();
}

void OQSGSubdivideAxisFullEditorMngr::updateCells(bool) {
    OQSGAxisEditorMngr::updateCells();
}

}  // namespace Durvex
