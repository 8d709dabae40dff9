/*
 * Builds one axis page whose switch decides whether the axis counts, and splits each row into the
 * groups of cells to merge. The upscaling dialog asks is_enabled() first and then merge_groups(),
 * for the painted sections and the commands alike. Toggling the switch enables or disables the
 * table's frame, repaints the sections and refreshes the cell counts.
 */
#include "OQSGMergeAxisFullEditorMngr.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "AxisTablePanel.h"
#include "Durvex_gui_init.h"
#include "OQSGSectionMergeEditor.h"

namespace Durvex {

OQSGMergeAxisFullEditorMngr::OQSGMergeAxisFullEditorMngr(const QString& axis_name,
                                                         OQSGSectionDialog* dialog)
    : OQSGAxisEditorMngr(axis_name, dialog),  // the virtual base comes first
      QObject(nullptr),
      OQSGMergeAxisEditorMngr(axis_name, dialog) {}

OQSGMergeAxisFullEditorMngr::~OQSGMergeAxisFullEditorMngr() = default;

bool OQSGMergeAxisFullEditorMngr::build_editor_axis(QWidget* parent, QVBoxLayout* layout) {
    AxisTablePanel panel(
        parent, layout, tr("Enabled/Disabled %1").arg(axis_name_),
        tr("Enabled/Disabled %1 as merged axis").arg(axis_name_), tr("Sections to be merged"),
        {tr("From cell"), tr("To cell"), tr("With step"), tr("Property section to keep"), "", ""});
    enable_check_ = panel.enable_check;
    sections_frame_ = panel.frame;
    table_ = panel.table;
    build_sections_panel(true);

    connect(enable_check_, &QCheckBox::toggled, sections_frame_, &QFrame::setEnabled);
    connect(enable_check_, &QCheckBox::toggled, this, &OQSGMergeAxisFullEditorMngr::paintSections);
    connect(enable_check_, &QCheckBox::toggled, this, &OQSGMergeAxisFullEditorMngr::updateCells);
    // The toggled signal fires only on a change, so the starting state is set by hand.
    sections_frame_->setEnabled(false);
    return true;
}

bool OQSGMergeAxisFullEditorMngr::is_enabled() const {
    return enable_check_ && enable_check_->checkState() != Qt::Unchecked;
}

std::vector<std::pair<int, int>> OQSGMergeAxisFullEditorMngr::merge_groups(
    const OQSGSectionMergeEditor& row) const {
    std::vector<std::pair<int, int>> result = row.groups();
    // Groups count cells from 0. For cells 1 to 8 with step 3 the full groups end at 5, so next is
    // 6, last is 7 and (6, 7) is added. For cells 1 to 7 both are 6, and the lone cell stays
    // unmerged.
    const int next = result.empty() ? row.from_section() - 1 : result.back().second + 1;
    const int last = row.to_section() - 1;
    if (next < last) result.emplace_back(next, last);
    return result;
}

void OQSGMergeAxisFullEditorMngr::paintSections(bool) {
    OQSGAxisEditorMngr::updatePaintedSections();
}

void OQSGMergeAxisFullEditorMngr::updateCells(bool) {
    OQSGAxisEditorMngr::updateCells();
}

}  // namespace Durvex
