/*
 * Builds the upscaling dialog and, on Apply, turns the rows of its axis tabs into merge commands.
 * Three managers hold the rows and split them into groups of cells; updatePaintedSections and
 * process() both use those groups, so the display matches what is merged, while updateCells
 * reaches the same counts by arithmetic. process() validates the input first, then runs one
 * command per enabled axis, each on the grid made by the one before, cleans up the intermediate
 * grids and records the coarsening on the final one.
 */
#include "OQSGUpscaleDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>
#include <sstream>

#include "AxisTabs.h"
#include "CommandLib.h"
#include "DarezerLib.h"
#include "Durvex_gui_init.h"
#include "GridCoarseningData.h"
#include "Logger.h"
#include "OQDoubleLineEdit.h"
#include "OQGObjSelector.h"
#include "OQMultiComboBox.h"
#include "OQSGMergeAxisFullEditorMngr.h"
#include "OQSGSectionMergeEditor.h"
#include "PlusList.h"
#include "RegionModes.h"
#include "ResizeDialogParts.h"
#include "SGrid.h"
#include "SGridUpgriddingActivityData.h"
#include "XMHelpManager.h"
#include "XMQShell.h"

namespace Durvex {

OQSGUpscaleDialog::OQSGUpscaleDialog() : OQSGSectionDialog(false) {}

// The managers have no Qt parent, so they are deleted here; entries that build_box never filled
// are null and deleting them does nothing.
OQSGUpscaleDialog::~OQSGUpscaleDialog() {
    for (OQSGMergeAxisFullEditorMngr* manager : managers_) delete manager;
}

Orvane::XMShell* OQSGUpscaleDialog::build_shell() {
    return build_window(new_resize_window(), tr("Create SGrid for Upscaling"),
                        tr("Create new SGrid for upscaling\nby merging cells of existing SGrid"),
                        "SgridUpscaleShell");
}

bool OQSGUpscaleDialog::build_box(QWidget* parent, QVBoxLayout* layout) {
    QVBoxLayout* definition_layout = nullptr;
    auto* definition = framed_group(parent, tr("Stratigraphic Grid Definition"), definition_layout);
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

    auto* editor = new QGroupBox(tr("Section Editor"), parent);
    auto* editor_layout = new QVBoxLayout(editor);
    build_axis_tabs(editor, editor_layout, this, managers_);
    layout->addWidget(editor);

    build_extension(parent, layout);
    add_widget_to_extension(build_copy_attributes(parent));
    build_graphic_attributes(parent, layout);
    // Uses the widget that holds show_sections_check_, so it has to follow
    // build_graphic_attributes.
    add_widget_to_extension(show_sections_check_->parentWidget());
    add_widget_to_extension(build_attributes_group(parent, model_info_check_));

    // The grid's axes can reach the managers only now that build_axis_tabs has filled managers_;
    // before that update_axis_edt() would skip them.
    update_axis_edt();
    // Matches the copy box, which starts unchecked. No toggled signal has fired yet, so without
    // this call the property column would start out visible.
    set_properties(false);
    on_sgrid_name_changed();
    parent->resize(500, 600);
    return true;
}

// Sets the members that process() reads for the copy options. Here properties start switched off,
// while fault block regions and regions start switched on.
QGroupBox* OQSGUpscaleDialog::build_copy_attributes(QWidget* parent) {
    QVBoxLayout* copy_layout = nullptr;
    auto* group = framed_group(parent, tr("Copy Attributes"), copy_layout);
    QWidget* frame = copy_layout->parentWidget();

    copy_properties_check_ = add_check_row(
        frame, copy_layout, tr("Copy properties"),
        tr("Properties will be copied, but not upscaled, to the new Grid. Not recommanded"), false);
    copy_properties_check_->setObjectName("copy_properties");
    connect(copy_properties_check_, &QCheckBox::toggled, this, &OQSGUpscaleDialog::set_properties);
    copy_layout->addLayout(name_list_row(frame, copy_properties_check_,
                                         tr("Select properties that will be copied"), "properties",
                                         "all_properties", properties_list_, properties_observer_));

    fault_block_check_ =
        add_check_row(frame, copy_layout, tr("Create fault block regions"),
                      tr("toggle on if you want to create fault block regions"), true);
    fault_block_check_->setObjectName("fault_blocks");

    copy_regions_check_ = add_check_row(frame, copy_layout, tr("Copy regions"),
                                        tr("Regions will be copied to the new Grid. However model "
                                           "regions and layers are always preserved."),
                                        true);
    copy_regions_check_->setObjectName("copy_regions");
    connect(copy_regions_check_, &QCheckBox::toggled, this, &OQSGUpscaleDialog::set_region);
    copy_layout->addLayout(name_list_row(frame, copy_regions_check_,
                                         tr("Select regions that will be copied"), "regions",
                                         "all_regions", regions_list_, regions_observer_));

    region_mode_frame_ =
        build_region_modes(frame, 4, region_mode_group_, number_percentile_, volume_percentile_);
    // idReleased reports clicks by the user and is not emitted by setChecked(), so the default
    // mode below needs its own call to set_region_mode().
    connect(region_mode_group_, &QButtonGroup::idReleased, this,
            &OQSGUpscaleDialog::set_region_mode);
    region_mode_group_->button(1)->setChecked(true);
    set_region_mode(1);
    copy_layout->addWidget(region_mode_frame_);
    return group;
}

void OQSGUpscaleDialog::on_help() {
    Orvane::XMHelpManager::instance()->show(
        "help:?context=ReservoirProduction&topic=dox_SGridUpscaleDialog");
}

// Manager and cube axis share an index, so managers_ must stay in I, J, K order. Returns false,
// changing nothing, without a grid or its cube.
bool OQSGUpscaleDialog::update_axis_edt() {
    if (!sgrid_ || !sgrid_->cube()) return false;
    for (int a = 0; a < 3; ++a)
        if (managers_[a]) managers_[a]->update_manual_frame((*sgrid_->cube())[a]);
    return true;
}

// Column 3 is "Property section to keep", which matters only when properties are copied, so it is
// shown and hidden with that choice. The base handler still has to run for the rest.
void OQSGUpscaleDialog::set_properties(bool on) {
    for (OQSGMergeAxisFullEditorMngr* manager : managers_)
        if (manager) manager->table()->setColumnHidden(3, !on);
    OQSGSectionDialog::set_properties(on);
}

// The region modes apply only to copied regions, so they follow the box. Their frame is null until
// build_copy_attributes has made it, hence the test.
void OQSGUpscaleDialog::set_region(bool on) {
    if (region_mode_frame_) region_mode_frame_->setEnabled(on);
    OQSGSectionDialog::set_region(on);
}

// Mode 1 opens the number percentile and mode 2 the volume percentile; any other id leaves both
// disabled.
void OQSGUpscaleDialog::set_region_mode(int id) {
    number_percentile_->setEnabled(id == 1);
    volume_percentile_->setEnabled(id == 2);
}

// Works out the counts from the rows alone, without asking for the groups. With no grid chosen it
// returns early and the old figures stay.
void OQSGUpscaleDialog::updateCells() {
    if (!grid_selector_ || grid_selector_->currentText().isEmpty() || !sgrid_) return;
    long current[3], fresh[3];
    grid_cells(*sgrid_, current);
    for (int a = 0; a < 3; ++a) {
        fresh[a] = current[a];
        const OQSGMergeAxisFullEditorMngr* manager = managers_[a];
        // Nothing merges along an axis of one cell (Apply refuses it).
        if (!manager || !manager->is_enabled() || current[a] < 2) continue;
        for (long i = 0; i < manager->number_of_sections(); ++i) {
            const OQSGSectionMergeEditor* row = manager->get_sections(i);
            const long length = row->to_section() - row->from_section() + 1;
            const long step = row->jump();
            // Takes the section's cells out and puts back one per group, rounding up because the
            // cells left over also form a cell. Cells 1 to 8 with step 3 give -8 + (8 + 2) / 3 =
            // -5, so eight cells become three. The division needs a step of at least 1.
            fresh[a] += -length + (length + step - 1) / step;
        }
    }
    show_cell_counts(current_cells_, current[0], current[1], current[2]);
    show_cell_counts(new_cells_, fresh[0], fresh[1], fresh[2]);
}

// Does nothing while painting is off. Otherwise it sends a quoted string that starts with the
// number of entries, which is why the entries are gathered separately first.
void OQSGUpscaleDialog::updatePaintedSections() {
    if (!paint_) return;
    if (!grid_selector_ || grid_selector_->currentText().isEmpty() || !sgrid_) {
        Orvane::Logger::warning(
            tr("Please provide a sgrid for painting the sections on\n").toStdString());
        return;
    }
    std::ostringstream entries;
    int count = 0;
    for (const OQSGMergeAxisFullEditorMngr* manager : managers_) {
        if (!manager) return;
        const int axis = manager->axis();
        // A switched-off axis still adds one entry, with zeros, and is counted.
        if (!manager->is_enabled()) {
            entries << " " << axis << " 0 0";
            ++count;
            continue;
        }
        for (long i = 0; i < manager->number_of_sections(); ++i)
            for (const auto& [first, last] : manager->merge_groups(*manager->get_sections(i))) {
                // Only the two ends of a group are sent, as two entries, so count grows by 2. On K
                // (axis 3) the group (0, 2) gives 3 1 0 and 3 1 2.
                entries << " " << axis << " 1 " << first << " " << axis << " 1 " << last;
                count += 2;
            }
    }
    std::ostringstream value;
    value << '"' << count << entries.str() << '"' << ";";
    send_sections_attribute(value.str());
}

// Returns true only once the final grid exists and its activity is registered. The managers are
// used without a null check, so build_box must have run.
bool OQSGUpscaleDialog::process() {
    if (!check()) return false;
    int enabled = 0;
    for (OQSGMergeAxisFullEditorMngr* manager : managers_) {
        if (!manager->is_enabled()) continue;
        // Each enabled axis is checked before the first command goes out, so a refusal here leaves
        // no grid to clean up.
        if (!manager->check_intersections()) return false;
        ++enabled;
    }
    if (enabled == 0) {
        Orvane::Logger::fatal(tr("Please specify at least one axis!\n").toStdString());
        return false;
    }

    const QString name = new_name_edit_->text();
    const Orvane::List<QString> names =
        chain_names(grid_selector_->currentText(), name, "_up", enabled);

    std::ostringstream options;
    options << " copy_fb_regions " << (fault_block_check_->isChecked() ? 1 : 0) << " copy_regions "
            << (copy_regions_check_->isChecked() ? 1 : 0);
    // Regions, mode and percentile are written only when regions are copied. A refused percentile
    // ends the run here, still before any command is sent.
    if (copy_regions_check_->isChecked()) {
        const int mode = region_mode_group_->checkedId();
        double percentile = 0;
        if (!region_mode_percentile(mode, number_percentile_, volume_percentile_, percentile))
            return false;
        options << " regions " << regions_list_->currentText().toStdString() << " region_mode "
                << mode << " percentile " << percentile;
    }
    options << " copy_style "
            << "1"
            << " model_info " << (model_info_check_->isChecked() ? 1 : 0);

    // k picks the target name and k - 1 the source, and done counts the commands that succeeded.
    // With J and K enabled, names[1] is made from names[0], then names[2] from names[1].
    size_t k = 0, done = 0;
    for (const OQSGMergeAxisFullEditorMngr* manager : managers_) {
        if (!manager->is_enabled()) continue;
        ++k;
        PlusList sections, property_sections;
        for (long i = 0; i < manager->number_of_sections(); ++i) {
            const OQSGSectionMergeEditor* row = manager->get_sections(i);
            // The two lists run in step: a pair of cells from 0 for each group, and one property
            // section for the same group. Cells 1 to 8 with step 3 and property section 2 give 0,
            // 2, 3, 5, 6, 7 and, beside them, 1, 1, 1.
            for (const auto& [first, last] : manager->merge_groups(*row)) {
                sections.add(first);
                sections.add(last);
                property_sections.add(row->ref_section() - 1);
            }
        }
        std::ostringstream cmd;
        // property_sections is sent even when copy_properties is 0. std::ends closes the command
        // text with a null character.
        cmd << "orvane sgrid_merge_multiple_sections name " << names[k].toStdString() << " sgrid "
            << names[k - 1].toStdString() << " direction " << '"' << manager->get_axis_direction()
            << '"' << " sections " << sections.str() << " copy_properties "
            << (copy_properties_check_->isChecked() ? 1 : 0) << " property_sections "
            << property_sections.str() << " properties "
            << properties_list_->currentText().toStdString() << options.str() << std::ends;
        // A refused command ends the chain: what follows would build on nothing.
        if (!Orvane::CommandExecuterAction::execute(cmd)) break;
        ++done;
    }
    // Reached after a full chain and after a break alike, so temporary grids are cleaned up either
    // way.
    clean(made_names(names, done));

    // The name was free at check(): a grid of that name now is the one the chain made.
    Orvane::SGrid* grid = done == size_t(enabled)
                              ? Orvane::DarezerLib::instance()->find_sgrid(name.toStdString())
                              : nullptr;
    // A broken chain leaves grid null, and the short circuit then skips the registration.
    if (!grid || !register_upgridding_activity(grid)) {
        Orvane::Logger::error(tr("Could not create Upgridding activity\n").toStdString());
        return false;
    }
    setNewGridName(name);
    return true;
}

// Stores each row as typed, with cells from 1 and the step, not the groups made from it: cells 1
// to 8 with step 3 are recorded as 1, 8, 3 under axis index 0 to 2.
bool OQSGUpscaleDialog::register_upgridding_activity(Orvane::SGrid* grid) {
    auto* data = new Orvane::GridCoarseningData();
    for (int a = 0; a < 3; ++a) {
        const OQSGMergeAxisFullEditorMngr* manager = managers_[a];
        if (!manager->is_enabled()) continue;
        for (long i = 0; i < manager->number_of_sections(); ++i) {
            const OQSGSectionMergeEditor* row = manager->get_sections(i);
            data->add_modification(a, row->from_section(), row->to_section(), row->jump());
        }
    }
    return Orvane::SGridUpgriddingActivityData::create_upgridding_activity(sgrid_, grid, data) !=
           nullptr;
}

// Destroys the grids between the first and last name of the list, which are the source and the end
// of the chain. The downscaling dialog calls it too, so a change here affects both.
void OQSGUpscaleDialog::clean(Orvane::List<QString> names) {
    // For a source, one temporary and a final name only index 1 is destroyed. Lists of two names
    // or fewer, the empty one included, end the loop at once.
    for (size_t n = 1; n + 1 < names.size(); ++n) {
        std::ostringstream cmd;
        cmd << "orvane destroy objects " << names[n].toStdString() << std::ends;
        // The result is not looked at, so one failed destroy does not keep the remaining names
        // from being tried.
        Orvane::CommandExecuterAction::execute(cmd);
    }
}

}  // namespace Durvex
