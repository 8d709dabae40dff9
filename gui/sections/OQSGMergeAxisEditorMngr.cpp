/*
 * Maintains the merge sections of one axis and decides whether they may be merged. Adding or
 * removing a row goes through sections_, which is given the table as well, and then makes the
 * dialog repaint and recount. Before a merge, check_intersections tests for enough cells, then for
 * overlapping bounds, then for groups that cross a stratigraphic unit, and stops at the first
 * failure.
 */
#include "OQSGMergeAxisEditorMngr.h"

#include "Durvex_gui_init.h"
#include "Logger.h"
#include "OQSGSectionDialog.h"
#include "OQSGSectionMergeEditor.h"
#include "SGrid.h"

namespace Durvex {

// The axis base is virtual, so the most derived class constructs it. A further subclass must name
// OQSGAxisEditorMngr in its own initialiser list, because the arguments given here are then
// ignored.
OQSGMergeAxisEditorMngr::OQSGMergeAxisEditorMngr(const QString& axis_name,
                                                 OQSGSectionDialog* dialog)
    : OQSGAxisEditorMngr(axis_name, dialog), OQSGManualAxisEditorMngr(axis_name, dialog) {}

OQSGMergeAxisEditorMngr::~OQSGMergeAxisEditorMngr() = default;

bool OQSGMergeAxisEditorMngr::build_editor_axis(QWidget* parent, QVBoxLayout* layout) {
    build_table(parent, layout,
                tr("Sections to be merged                                      Property"),
                tr("    From cell            To cell             With step    Section to keep"));
    build_sections_panel(true);
    return true;
}

bool OQSGMergeAxisEditorMngr::build_sections_panel(bool has_reference) {
    // Only an empty list gets a first row, so a repeated call adds nothing.
    if (sections_.size() == 0) {
        sections_.add_first(table_, new OQSGSectionMergeEditor(this, has_reference));
        refit_columns();
    }
    return true;
}

void OQSGMergeAxisEditorMngr::add_section(OQSGSectionMergeEditor* after, bool has_reference) {
    // A row that is not in the list gives no position to insert at, and the request is dropped
    // without a repaint.
    if (sections_.index_of(after) < 0) return;
    sections_.insert_after(table_, after, new OQSGSectionMergeEditor(this, has_reference));
    updatePaintedSections();
    updateCells();
}

void OQSGMergeAxisEditorMngr::remove_section(OQSGSectionMergeEditor* row) {
    if (!sections_.remove(table_, row)) return;
    updatePaintedSections();
    updateCells();
}

void OQSGMergeAxisEditorMngr::update_manual_frame(long nodes) {
    // Rows count cells, one fewer than nodes: 11 nodes give a maximum of 10. With no cell at all
    // the rows keep their earlier limits.
    if (nodes - 1 <= 0) return;
    for (OQSGSectionMergeEditor* row : sections_.rows()) row->update_max(nodes - 1);
}

long OQSGMergeAxisEditorMngr::axis_cells() const {
    const Orvane::SGrid* grid = dialog_ ? dialog_->get_sgrid() : nullptr;
    const int a = axis();
    // axis() counts from 1 and gives 0 for an unknown label, while the cube is indexed from 0.
    if (!grid || !grid->cube() || a < 1) return -1;
    return (*grid->cube())[a - 1] - 1;
}

std::vector<std::pair<int, int>> OQSGMergeAxisEditorMngr::merge_groups(
    const OQSGSectionMergeEditor& row) const {
    return row.groups();
}

bool OQSGMergeAxisEditorMngr::check_intersections() {
    // Having no grid gives -1 and passes this test. A count of 0 or more proves that dialog and
    // grid exist, which the message below relies on.
    if (const long cells = axis_cells(); cells >= 0 && cells < 2) {
        Orvane::Logger::fatal(
            tr("%1 of %2 has a single cell: there is nothing to merge along it.\n").toStdString(),
            axis_name_.toStdString(), dialog_->get_sgrid()->name());
        return false;
    }
    std::vector<std::pair<int, int>> bounds;
    for (const OQSGSectionMergeEditor* row : sections_.rows())
        bounds.emplace_back(row->from_section(), row->to_section());
    if (!check_overlaps(bounds)) return false;
    return check_units();
}

bool OQSGMergeAxisEditorMngr::check_units() const {
    const Orvane::SGrid* grid = dialog_ ? dialog_->get_sgrid() : nullptr;
    const Orvane::SGridActivityModel* model = grid ? grid->sgrid_activity_model() : nullptr;
    // Only K is divided into units, and only when the grid has an activity model; anything else
    // passes.
    if (axis_name_ != tr("Axis K") || !model) return true;
    for (long i = 0; i < sections_.size(); ++i) {
        // merge_groups is virtual, so a subclass that forms its groups differently has those
        // groups checked here.
        for (const auto& [p, e] : merge_groups(*sections_.at(i))) {
            // Only the two end cells are looked up. If they give units 0 and 1 the group is
            // refused, and the message counts them from 1 as units 1 and 2.
            const int first = model->layer_index(p), last = model->layer_index(e);
            if (first == last) continue;
            Orvane::Logger::fatal(tr("Section Editor Overlaps a Stratigraphic Unit: Read message "
                                     "& please check your data\n")
                                      .toStdString());
            Orvane::Logger::error(
                tr("Section Editor %1 overlaps stratigraphic unit %2 and %3\n").toStdString(),
                i + 1, first + 1, last + 1);
            return false;
        }
    }
    return true;
}

}  // namespace Durvex
