/*
 * Builds the downscaling dialog and, on Apply, turns the rows of its axis tabs into subdivide
 * commands. The rows live in three managers that build_axis_tabs creates inside build_box. While
 * the user edits, updateCells works out the resulting cell counts and updatePaintedSections sends
 * the affected cells for display; both read the same rows that process() later sends. process()
 * runs the enabled axes in I, J, K order, each command reading the grid made by the one before,
 * then cleans up the intermediate grids and records the rows on the final one.
 */
#include "OQSGDownscaleDialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>
#include <sstream>

#include "AxisTabs.h"
#include "CommandLib.h"
#include "DarezerLib.h"
#include "Durvex_gui_init.h"
#include "GridRefinementData.h"
#include "Logger.h"
#include "OQGObjSelector.h"
#include "OQMultiComboBox.h"
#include "OQSGSectionSubdivideEditor.h"
#include "OQSGSubdivideAxisFullEditorMngr.h"
#include "OQSGUpscaleDialog.h"
#include "PlusList.h"
#include "ResizeDialogParts.h"
#include "SGrid.h"
#include "SGridDowngriddingActivityData.h"
#include "XMHelpManager.h"
#include "XMQShell.h"

namespace Durvex {

OQSGDownscaleDialog::OQSGDownscaleDialog() : OQSGSectionDialog(false) {}

// build_axis_tabs creates the managers without a Qt parent, so they are deleted here. Entries stay
// null if build_box never ran, and deleting null does nothing.
OQSGDownscaleDialog::~OQSGDownscaleDialog() {
    for (OQSGSubdivideAxisFullEditorMngr* manager : managers_) delete manager;
}

Orvane::XMShell* OQSGDownscaleDialog::build_shell() {
    return build_window(
        new_resize_window(), tr("Create SGrid for Downscaling"),
        tr("Create new SGrid for downscaling\nby subdividing cells of existing SGrid"),
        "SgridDownscaleShell");
}

bool OQSGDownscaleDialog::build_box(QWidget* parent, QVBoxLayout* layout) {
    QVBoxLayout* definition_layout = nullptr;
    auto* definition = framed_group(parent, tr("Stratigraphic Grid Definition"), definition_layout);
    // framed_group hands back the layout through its last argument; the widget that layout sits on
    // becomes the parent of the rows.
    QWidget* frame = definition_layout->parentWidget();
    build_name_row(frame, definition_layout);
    // The name is proposed when the grid changes, never rewritten while the user types.
    proposes_names_ = true;
    definition_layout->addLayout(
        cell_count_row(frame, tr("New number of cells:"), "new_cells", new_cells_));
    definition_layout->addWidget(build_selector(frame));
    definition_layout->addLayout(
        cell_count_row(frame, tr("Number of cells:"), "cells", current_cells_));
    layout->addWidget(definition);

    QVBoxLayout* editor_layout = nullptr;
    auto* editor = framed_group(parent, tr("Section Editor"), editor_layout);
    QWidget* editor_frame = editor_layout->parentWidget();
    build_axis_tabs(editor_frame, editor_layout, this, managers_);
    copy_properties_check_ = new QCheckBox(tr("Copy properties"), editor_frame);
    copy_properties_check_->setObjectName("copy_properties");
    copy_properties_check_->setToolTip(
        tr("Properties will be copied, but not upscaled, to the new Grid."));
    copy_properties_check_->setChecked(true);
    connect(copy_properties_check_, &QCheckBox::toggled, this,
            &OQSGDownscaleDialog::set_properties);
    editor_layout->addLayout(name_list_row(
        editor_frame, copy_properties_check_, tr("Select properties that will be copied"),
        "properties", "all_properties", properties_list_, properties_observer_));
    layout->addWidget(editor);

    build_extension(parent, layout);
    add_widget_to_extension(build_copy_attributes(parent));
    build_graphic_attributes(parent, layout);
    // The extension takes the widget that holds show_sections_check_, so that box has to exist by
    // now; keep this after build_graphic_attributes.
    add_widget_to_extension(show_sections_check_->parentWidget());
    add_widget_to_extension(build_attributes_group(parent, model_info_check_));

    // These calls bring the finished widgets in line with the current grid and must stay after the
    // building above: update_axis_edt() passes over managers that are still null, so an earlier
    // call would leave the tabs without their axis.
    update_axis_edt();
    // The box was checked before its toggled signal was connected, so the handler has not run yet
    // and is called by hand with the same value.
    set_properties(true);
    on_sgrid_name_changed();
    parent->resize(700, 730);
    return true;
}

// Sets the members that process() later reads for the fault block and region options. Both boxes
// start checked, so a run left at its defaults asks for both.
QGroupBox* OQSGDownscaleDialog::build_copy_attributes(QWidget* parent) {
    QVBoxLayout* copy_layout = nullptr;
    auto* group = framed_group(parent, tr("Copy Attributes"), copy_layout);
    QWidget* frame = copy_layout->parentWidget();
    fault_block_check_ =
        add_check_row(frame, copy_layout, tr("Create fault block regions"),
                      tr("toggle on if you want to create fault block regions"), true);
    fault_block_check_->setObjectName("fault_blocks");
    copy_regions_check_ = add_check_row(frame, copy_layout, tr("Copy regions"),
                                        tr("Regions will be copied to the new Grid. However model "
                                           "regions, faultblocks and layers are always "
                                           "preserved."),
                                        true);
    copy_regions_check_->setObjectName("copy_regions");
    connect(copy_regions_check_, &QCheckBox::toggled, this, &OQSGDownscaleDialog::set_region);
    copy_layout->addLayout(name_list_row(frame, copy_regions_check_,
                                         tr("Select regions that will be copied"), "regions",
                                         "all_regions", regions_list_, regions_observer_));
    return group;
}

void OQSGDownscaleDialog::on_help() {
    Orvane::XMHelpManager::instance()->show(
        "help:?context=ReservoirProduction&topic=dox_SGridDownscaleDialog");
}

// Hands each manager the cube's axis of the same index, so managers_ must stay in I, J, K order.
// Returns false, with nothing updated, while there is no grid or the grid has no cube.
bool OQSGDownscaleDialog::update_axis_edt() {
    if (!sgrid_ || !sgrid_->cube()) return false;
    for (int a = 0; a < 3; ++a)
        if (managers_[a]) managers_[a]->update_manual_frame((*sgrid_->cube())[a]);
    if (managers_[2]) managers_[2]->update_axis();
    return true;
}

// Computes the new counts from the rows alone, without touching the grid. With no grid chosen it
// returns early and leaves the old figures; a switched-off axis keeps its current count.
void OQSGDownscaleDialog::updateCells() {
    if (!grid_selector_ || grid_selector_->currentText().isEmpty() || !sgrid_) return;
    long current[3], fresh[3];
    grid_cells(*sgrid_, current);
    for (int a = 0; a < 3; ++a) {
        fresh[a] = current[a];
        const OQSGSubdivideAxisFullEditorMngr* manager = managers_[a];
        if (!manager || !manager->is_enabled()) continue;
        for (long i = 0; i < manager->number_of_sections(); ++i) {
            const OQSGSectionSubdivideEditor* row = manager->get_sections(i);
            // amount_section() is the number of cells each source cell gains, not the number of
            // pieces it ends in. Cells 3 to 5 with amount 2 add 2 * (5 - 3 + 1) = 6, so three
            // cells become nine.
            fresh[a] += long(row->amount_section()) * (row->to_section() - row->from_section() + 1);
        }
    }
    show_cell_counts(current_cells_, current[0], current[1], current[2]);
    show_cell_counts(new_cells_, fresh[0], fresh[1], fresh[2]);
}

void OQSGDownscaleDialog::updatePaintedSections() {
    if (!paint_) return;
    if (!grid_selector_ || grid_selector_->currentText().isEmpty() || !sgrid_) {
        Orvane::Logger::warning(
            tr("Please provide a sgrid for painting the sections on\n").toStdString());
        return;
    }
    // The entries are collected apart from the final value because their total has to be written
    // in front of them.
    std::ostringstream entries;
    int count = 0;
    for (const OQSGSubdivideAxisFullEditorMngr* manager : managers_) {
        if (!manager) return;
        const int axis = manager->axis();
        // A switched-off axis still contributes one entry, with zeros, and that entry is part of
        // the total.
        if (!manager->is_enabled()) {
            entries << " " << axis << " 0 0";
            ++count;
            continue;
        }
        for (long i = 0; i < manager->number_of_sections(); ++i) {
            const OQSGSectionSubdivideEditor* row = manager->get_sections(i);
            // Rows number cells from 1, the entries from 0. On K (axis 3) cells 3 to 5 give 3 1 2,
            // 3 1 3 and 3 1 4, and count rises by three along with c.
            for (int c = row->from_section() - 1; c <= row->to_section() - 1; ++c, ++count)
                entries << " " << axis << " 1 " << c << " ";
        }
    }
    std::ostringstream value;
    value << '"' << count << entries.str() << '"' << ";";
    send_sections_attribute(value.str());
}

// Returns true only once the last grid exists and its activity is registered. The managers are
// used without a null check, so build_box must have run.
bool OQSGDownscaleDialog::process() {
    if (!check()) return false;
    int enabled = 0;
    for (const OQSGSubdivideAxisFullEditorMngr* manager : managers_)
        if (manager->is_enabled()) ++enabled;
    if (enabled == 0) {
        Orvane::Logger::fatal(tr("Please specify at least one axis!\n").toStdString());
        return false;
    }
    // Every thickness goes bare into a command: refuse before anything is sent.
    for (const OQSGSubdivideAxisFullEditorMngr* manager : managers_)
        if (manager->is_enabled() && !manager->check_thickness_tokens()) return false;

    const QString name = new_name_edit_->text();
    const Orvane::List<QString> names =
        chain_names(grid_selector_->currentText(), name, "_down", enabled);

    // The same options go into each command of the chain: whatever a temporary grid did not
    // receive could not be copied on from it.
    std::ostringstream options;
    options << " copy_properties " << (copy_properties_check_->isChecked() ? 1 : 0)
            << " properties " << properties_list_->currentText().toStdString()
            << " copy_fb_regions " << (fault_block_check_->isChecked() ? 1 : 0) << " copy_regions "
            << (copy_regions_check_->isChecked() ? 1 : 0);
    if (copy_regions_check_->isChecked())
        options << " regions " << regions_list_->currentText().toStdString();
    options << " copy_style "
            << "1";

    size_t k = 0, done = 0;
    for (OQSGSubdivideAxisFullEditorMngr* manager : managers_) {
        if (!manager->is_enabled()) continue;
        ++k;
        // This check runs inside the chain, so earlier axes may already have made grids; those go
        // through clean() before the method gives up.
        if (!manager->check_intersections()) {
            OQSGUpscaleDialog::clean(made_names(names, done));
            return false;
        }
        PlusList sections;
        for (long i = 0; i < manager->number_of_sections(); ++i) {
            const OQSGSectionSubdivideEditor* row = manager->get_sections(i);
            const std::string layering = row->strati_type().toStdString();
            const std::string thickness = row->thickness().toStdString();
            // A section is spelled out cell by cell, four values each: index from 0, amount,
            // layering, thickness. Cells 3 to 5 with amount 2 give the indices 2, 3 and 4, each
            // followed by 2 and the row's layering and thickness.
            for (int c = row->from_section() - 1; c <= row->to_section() - 1; ++c) {
                sections.add(c);
                sections.add(row->amount_section());
                sections.add(layering);
                sections.add(thickness);
            }
        }
        const bool vertical = manager->axis() == 3 && manager->is_vertical();
        std::ostringstream cmd;
        cmd << "orvane sgrid_subdivide_multiple_sections name " << names[k].toStdString()
            << " sgrid " << names[k - 1].toStdString() << " direction " << '"'
            << manager->get_axis_direction() << '"' << " sections " << sections.str() << " "
            << options.str() << " vertical_cell_thickness " << (vertical ? 1 : 0)
            << " percent_cell_thickness " << (manager->is_percent() ? 1 : 0) << " model_info "
            << (model_info_check_->isChecked() ? 1 : 0) << std::ends;
        // A refused command ends the chain: what follows would build on nothing.
        if (!Orvane::CommandExecuterAction::execute(cmd)) break;
        ++done;
    }
    // Reached after a full chain and after a break alike, so temporary grids are cleaned up in
    // both cases.
    OQSGUpscaleDialog::clean(made_names(names, done));

    // The name was free at check(): a grid of that name now is the one the chain made.
    Orvane::SGrid* grid = done == size_t(enabled)
                              ? Orvane::DarezerLib::instance()->find_sgrid(name.toStdString())
                              : nullptr;
    // grid is null when the chain broke off, and the short circuit then keeps it out of the
    // registration.
    if (!grid || !register_downgridding_activity(grid)) {
        Orvane::Logger::error(tr("Could not create Downgridding activity\n").toStdString());
        return false;
    }
    setNewGridName(name);
    return true;
}

// Records each section whole, with axis index 0 to 2 and cell numbers from 1, unlike the commands,
// which list single cells from 0.
bool OQSGDownscaleDialog::register_downgridding_activity(Orvane::SGrid* grid) {
    auto* data = new Orvane::GridRefinementData();
    for (int a = 0; a < 3; ++a) {
        const OQSGSubdivideAxisFullEditorMngr* manager = managers_[a];
        if (!manager->is_enabled()) continue;
        for (long i = 0; i < manager->number_of_sections(); ++i) {
            const OQSGSectionSubdivideEditor* row = manager->get_sections(i);
            // The record holds the pieces per source cell, hence the + 1: amount 2 adds two cells
            // to the one already there and is stored as 3.
            data->add_modification(a, row->from_section(), row->to_section(),
                                   row->amount_section() + 1, row->thickness_value(),
                                   row->strati_type_info());
        }
    }
    return Orvane::SGridDowngriddingActivityData::create_downgridding_activity(sgrid_, grid,
                                                                               data) != nullptr;
}

}  // namespace Durvex
