/*
 * Builds the window that subdivides cell sections of a grid and turns its state into one
 * sgrid_subdivide_multiple_sections command. The axis manager owns the rows; a change of axis is
 * passed to it first, then to the pick tools, the row limits and the painting. process and
 * updatePaintedSections walk the same cells of each row, converting its 1-based inclusive bounds
 * to 0-based indices. Unlike a merge, a subdivision lists every cell by itself.
 */
#include "OQSGSectionSubdivideDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <sstream>

#include "Durvex_gui_init.h"
#include "Logger.h"
#include "OQGObjSelector.h"
#include "OQSGSectionSubdivideEditor.h"
#include "OQSGSubdivideAxisEditorMngr.h"
#include "OQSGridCellSectionSelectToolAction.h"
#include "PlusList.h"
#include "SGrid.h"
#include "XMHelpManager.h"
#include "XMQShell.h"
#include "framed_group.h"

namespace Durvex {

OQSGSectionSubdivideDialog::OQSGSectionSubdivideDialog() : OQSGSectionDialog(false) {}

// The manager is deleted here, ahead of the child widgets that the base destructor destroys; a
// null manager_, when the window was never built, is harmless to delete.
OQSGSectionSubdivideDialog::~OQSGSectionSubdivideDialog() {
    delete manager_;
}

Orvane::XMShell* OQSGSectionSubdivideDialog::build_shell() {
    return build_window(new QWidget(), tr("Subdivide SGrid Sections"),
                        tr("Create new SGrid by subdividing cell sections of existing SGrid"),
                        "SgridSubdivideSectionShell");
}

bool OQSGSectionSubdivideDialog::build_box(QWidget* parent, QVBoxLayout* layout) {
    QVBoxLayout* frame_layout = nullptr;
    QGroupBox* definition = framed_group(parent, tr("Stratigraphic Grid Definition"), frame_layout);
    QWidget* frame = frame_layout->parentWidget();

    // Passing false leaves "Copy regions" off at the start. The axis box returned here is read
    // again below to give the manager its first axis.
    axis_box_ = build_definition_rows(frame, frame_layout, false);
    // Reacts to a choice made by the user; setting the box from code would not reach the manager.
    connect(axis_box_, &QComboBox::textActivated, this,
            &OQSGSectionSubdivideDialog::on_axis_change);
    isochore_check_ = add_check_row(
        frame, frame_layout, tr("Cell thickness as isochore"),
        tr("If on, the thickness will be computed vertically, else along fiber."), false);
    // The object name lets the check box be found with findChild.
    isochore_check_->setObjectName("isochore");
    layout->addWidget(definition);

    build_graphic_attributes(parent, layout);

    QVBoxLayout* editor_frame_layout = nullptr;
    QGroupBox* editor = framed_group(parent, tr("Section Editor"), editor_frame_layout);
    QWidget* editor_frame = editor_frame_layout->parentWidget();
    // Must come after the axis box exists. The painting and axis updates return early while
    // manager_ is still null.
    manager_ = new OQSGSubdivideAxisEditorMngr(axis_box_->currentText(), this);
    manager_->build_editor_axis(editor_frame, editor_frame_layout);
    layout->addWidget(editor);
    return true;
}

void OQSGSectionSubdivideDialog::on_help() {
    Orvane::XMHelpManager::instance()->show(
        std::string("help:user-doc/sgrid_new.html#OQSGSectionSubdivide") + ";winhelp:" + "Orvane");
}

void OQSGSectionSubdivideDialog::on_axis_change(const QString&) {
    // Has to be first: update_pick_axis asks the manager for the axis. Painting comes last so that
    // it shows the rows after they were fitted to the new axis.
    manager_->set_axis(axis_box_->currentText());
    update_pick_axis();
    update_axis_edt();
    updatePaintedSections();
}

// Hands the manager's current axis to both pick tools of each row, as they hold their own copy
// from construction.
void OQSGSectionSubdivideDialog::update_pick_axis() {
    const int axis = manager_->axis();
    for (long i = 0; i < manager_->number_of_sections(); ++i) {
        OQSGSectionSubdivideEditor* row = manager_->get_sections(i);
        row->pick_from()->set_axis(axis);
        row->pick_to()->set_axis(axis);
    }
}

bool OQSGSectionSubdivideDialog::update_axis_edt() {
    if (!manager_) return false;
    // Done before the grid test, so the manager's axis display is refreshed even when no grid is
    // chosen and the result is false.
    manager_->update_axis();
    if (!sgrid_ || !sgrid_->cube()) return false;
    // The count passed is of nodes along the axis, not of cells.
    manager_->update_manual_frame(node_count(axis_box_->currentText()));
    return true;
}

// Returns false at the first check that fails, before any command is composed; otherwise the
// result is that of make_new_grid.
bool OQSGSectionSubdivideDialog::process() {
    if (grid_selector_->currentText().isEmpty()) {
        Orvane::Logger::fatal(
            tr("Please provide a sgrid to based the computation on\n").toStdString());
        return false;
    }
    if (new_name_edit_->text().isEmpty()) {
        Orvane::Logger::fatal(tr("Please provide a new sgrid name\n").toStdString());
        return false;
    }
    if (!check_name_token()) return false;
    if (!manager_->check_intersections()) return false;
    // The thickness text goes into the section list as typed, so it is checked before the list is
    // built.
    if (!manager_->check_thickness_tokens()) return false;

    PlusList sections;
    for (long i = 0; i < manager_->number_of_sections(); ++i) {
        const OQSGSectionSubdivideEditor* row = manager_->get_sections(i);
        const std::string keyword = row->strati_type().toStdString();
        const std::string thickness = row->thickness().toStdString();
        // Each cell adds four entries in a fixed order: index, amount, keyword, thickness. A row
        // from 3 to 5 with amount 4 adds cells 2, 3 and 4, each followed by 4 and the row's same
        // keyword and thickness, twelve entries in total.
        for (int c = row->from_section() - 1; c <= row->to_section() - 1; ++c) {
            sections.add(c);
            sections.add(row->amount_section());
            sections.add(keyword);
            sections.add(thickness);
        }
    }

    std::ostringstream cmd;
    // The new name and the grid name are written without quotes, so a blank in either would split
    // the argument; check_name_token covers the new name.
    cmd << "orvane sgrid_subdivide_multiple_sections name " << new_name_edit_->text().toStdString()
        << " sgrid " << grid_selector_->currentText().toStdString() << " direction " << '"'
        << manager_->get_axis_direction() << '"' << " sections " << sections.str()
        << " copy_properties " << (copy_properties_check_->isChecked() ? 1 : 0) << " copy_regions "
        << (copy_regions_check_->isChecked() ? 1 : 0) << " copy_style "
        << "1"
        << " vertical_cell_thickness " << (isochore_check_->isChecked() ? 1 : 0) << std::ends;
    return make_new_grid(cmd);
}

void OQSGSectionSubdivideDialog::updatePaintedSections() {
    // Nothing is sent while painting is off or before the rows exist.
    if (!paint_ || !manager_) return;
    const int axis = manager_->axis();
    std::ostringstream entries;
    int count = 0;
    for (long i = 0; i < manager_->number_of_sections(); ++i) {
        const OQSGSectionSubdivideEditor* row = manager_->get_sections(i);
        // One entry per cell, with count advancing alongside c: a row from 3 to 5 on axis 1 writes
        // " 1 1 2 ", " 1 1 3 " and " 1 1 4 " and adds 3. The count must match the entries, as
        // paint_sections receives both.
        for (int c = row->from_section() - 1; c <= row->to_section() - 1; ++c, ++count)
            entries << " " << axis << " 1 " << c << " ";
    }
    paint_sections(axis, entries.str(), count);
}

}  // namespace Durvex
