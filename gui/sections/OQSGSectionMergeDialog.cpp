/*
 * Builds the window that merges cell sections of a grid and turns its state into one
 * sgrid_merge_multiple_sections command. build_box creates the widgets and then the axis manager,
 * whose rows hold the sections. A change of axis passes through that manager to the pick tools,
 * the row limits and the painting. process and updatePaintedSections both take their cells from
 * merge_groups, so the painted groups are the ones the command names.
 */
#include "OQSGSectionMergeDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <sstream>

#include "Durvex_gui_init.h"
#include "Logger.h"
#include "OQDoubleLineEdit.h"
#include "OQGObjSelector.h"
#include "OQSGMergeAxisEditorMngr.h"
#include "OQSGSectionMergeEditor.h"
#include "OQSGridCellSectionSelectToolAction.h"
#include "PlusList.h"
#include "RegionModes.h"
#include "SGrid.h"
#include "XMHelpManager.h"
#include "XMQShell.h"
#include "framed_group.h"

namespace Durvex {

OQSGSectionMergeDialog::OQSGSectionMergeDialog() : OQSGSectionDialog(false) {}

// Runs before the base destructor destroys the child widgets, so the manager goes while its table
// still exists. If the window was never built, manager_ is null and the delete does nothing.
OQSGSectionMergeDialog::~OQSGSectionMergeDialog() {
    delete manager_;
}

Orvane::XMShell* OQSGSectionMergeDialog::build_shell() {
    return build_window(new QWidget(), tr("Merge SGrid Sections"),
                        tr("Create new SGrid by merging cell sections of existing SGrid"),
                        "SgridMergeSectionShell");
}

bool OQSGSectionMergeDialog::build_box(QWidget* parent, QVBoxLayout* layout) {
    QVBoxLayout* frame_layout = nullptr;
    QGroupBox* definition = framed_group(parent, tr("Stratigraphic Grid Definition"), frame_layout);
    QWidget* frame = frame_layout->parentWidget();

    // Creates copy_regions_check_ as well as the axis box, so it must come before the two
    // connections below.
    axis_box_ = build_definition_rows(frame, frame_layout, true);
    // textActivated fires on a user's choice, not on a change made by code; the first axis
    // therefore reaches the manager through its constructor.
    connect(axis_box_, &QComboBox::textActivated, this, &OQSGSectionMergeDialog::on_axis_change);
    connect(copy_regions_check_, &QCheckBox::toggled, this, &OQSGSectionMergeDialog::set_region);

    region_mode_frame_ =
        build_region_modes(frame, 3, region_mode_group_, number_percentile_, volume_percentile_);
    connect(region_mode_group_, &QButtonGroup::idReleased, this,
            &OQSGSectionMergeDialog::set_region_mode);
    region_mode_group_->button(1)->setChecked(true);
    // setChecked does not emit idReleased, so the slot is called by hand to bring the two
    // percentile fields in line with mode 1.
    set_region_mode(1);
    frame_layout->addWidget(region_mode_frame_);
    layout->addWidget(definition);

    build_graphic_attributes(parent, layout);

    QVBoxLayout* editor_frame_layout = nullptr;
    QGroupBox* editor = framed_group(parent, tr("Section Editor"), editor_frame_layout);
    QWidget* editor_frame = editor_frame_layout->parentWidget();
    // Reads the axis box, so it must follow the definition rows. Until here manager_ is null,
    // which update_axis_edt and updatePaintedSections test for.
    manager_ = new OQSGMergeAxisEditorMngr(axis_box_->currentText(), this);
    manager_->build_editor_axis(editor_frame, editor_frame_layout);
    layout->addWidget(editor);
    return true;
}

void OQSGSectionMergeDialog::on_help() {
    Orvane::XMHelpManager::instance()->show(
        std::string("help:user-doc/sgrid_new.html#OQSGSectionMerge") + ";winhelp:" + "Orvane");
}

void OQSGSectionMergeDialog::set_region(bool on) {
    // The check box is connected before the frame is built, so a toggle may find no frame yet.
    if (region_mode_frame_) region_mode_frame_->setEnabled(on);
}

// Leaves at most one percentile field editable: the first for mode 1, the second for mode 2,
// neither for another id.
void OQSGSectionMergeDialog::set_region_mode(int id) {
    number_percentile_->setEnabled(id == 1);
    volume_percentile_->setEnabled(id == 2);
}

// The order matters: the pick tools take their axis from the manager, and the painting reads rows
// that the new axis length may just have moved.
void OQSGSectionMergeDialog::on_axis_change(const QString&) {
    manager_->set_axis(axis_box_->currentText());
    update_pick_axis();
    update_axis_edt();
    updatePaintedSections();
}

// Each pick tool keeps the axis it was given when its row was made, so existing rows must be told
// of a new one.
void OQSGSectionMergeDialog::update_pick_axis() {
    const int axis = manager_->axis();
    for (long i = 0; i < manager_->number_of_sections(); ++i) {
        OQSGSectionMergeEditor* row = manager_->get_sections(i);
        row->pick_from()->set_axis(axis);
        row->pick_to()->set_axis(axis);
        row->pick_prop()->set_axis(axis);
    }
}

bool OQSGSectionMergeDialog::update_axis_edt() {
    if (!sgrid_ || !sgrid_->cube() || !manager_) return false;
    manager_->update_manual_frame(node_count(axis_box_->currentText()));
    return true;
}

bool OQSGSectionMergeDialog::process() {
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
    const bool copy_regions = copy_regions_check_->isChecked();
    const int mode = region_mode_group_->checkedId();
    double percentile = 0;
    // The percentile is read and checked just when regions are copied; otherwise a bad value in
    // the disabled fields does not block the command.
    if (copy_regions &&
        !region_mode_percentile(mode, number_percentile_, volume_percentile_, percentile))
        return false;

    PlusList sections, property_sections;
    for (long i = 0; i < manager_->number_of_sections(); ++i) {
        const OQSGSectionMergeEditor* row = manager_->get_sections(i);
        // The two lists run in parallel: two cells in sections and one reference in
        // property_sections per group. Groups are already 0-based, while the reference is 1-based
        // and loses one. Groups (0,1) and (2,3) with reference 2 give 0, 1, 2, 3 and 1, 1.
        for (const auto& [first, last] : manager_->merge_groups(*row)) {
            sections.add(first);
            sections.add(last);
            property_sections.add(row->ref_section() - 1);
        }
    }

    std::ostringstream cmd;
    cmd << "orvane sgrid_merge_multiple_sections name " << new_name_edit_->text().toStdString()
        << " sgrid " << grid_selector_->currentText().toStdString() << " direction " << '"'
        << manager_->get_axis_direction() << '"' << " sections " << sections.str()
        << " copy_properties " << (copy_properties_check_->isChecked() ? 1 : 0)
        << " property_sections " << property_sections.str() << " copy_regions "
        << (copy_regions ? 1 : 0);
    if (copy_regions) cmd << " region_mode " << mode << " percentile " << percentile;
    // std::ends puts a null character into the stream, so a new argument must be written before
    // it.
    cmd << " copy_style "
        << "1" << std::ends;
    return make_new_grid(cmd);
}

void OQSGSectionMergeDialog::updatePaintedSections() {
    if (!paint_ || !manager_) return;
    const int axis = manager_->axis();
    std::ostringstream entries;
    int count = 0;
    for (long i = 0; i < manager_->number_of_sections(); ++i)
        for (const auto& [first, last] : manager_->merge_groups(*manager_->get_sections(i))) {
            // Writes the two end cells of the group, hence two entries: on axis 2, group (4,7)
            // gives " 2 1 4 2 1 7". Cells 5 and 6 are not painted.
            entries << " " << axis << " 1 " << first << " " << axis << " 1 " << last;
            count += 2;
        }
    paint_sections(axis, entries.str(), count);
}

}  // namespace Durvex
