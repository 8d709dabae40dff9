/*
 * Implements one table row of the merge editor: spin boxes tied by observers to shared integer
 * values, which the pick tools also use. A change in a bound first repairs the other bound, the
 * reference range and the step limit, then asks the manager to repaint and recount. The row keeps
 * from below to, so a section spans at least two cells. build must run before the bounds can be
 * adjusted, since those methods work on the boxes.
 */
#include "OQSGSectionMergeEditor.h"

#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <algorithm>

#include "Durvex_gui_init.h"
#include "OQSGMergeAxisEditorMngr.h"
#include "OQSGridCellSectionSelectToolAction.h"
#include "OQSpinBoxObserver.h"
#include "SectionRowParts.h"
#include "Value.h"

namespace Durvex {

// Members are initialised in the order of their declaration, so the values must stay declared
// before the pick tools built on them. The manager must already know its axis.
OQSGSectionMergeEditor::OQSGSectionMergeEditor(OQSGMergeAxisEditorMngr* manager, bool has_reference)
    : has_reference_(has_reference),
      manager_(manager),
      from_(new_row_value(1)),
      to_(new_row_value(9999)),
      step_(new_row_value(2)),
      ref_(new_row_value(1)),
      pick_from_(new_row_pick(from_, manager->axis())),
      pick_to_(new_row_pick(to_, manager->axis())),
      pick_prop_(new_row_pick(ref_, manager->axis())) {}

// Undoes the constructor in reverse: the pick tools were made on the values, so they are released
// before the row gives up its references.
OQSGSectionMergeEditor::~OQSGSectionMergeEditor() {
    release_row_pick(pick_prop_);
    release_row_pick(pick_to_);
    release_row_pick(pick_from_);
    ref_->unref();
    step_->unref();
    to_->unref();
    from_->unref();
}

void OQSGSectionMergeEditor::build(QTableWidget* table, int row) {
    from_box_ = new QSpinBox();
    from_box_->setMinimum(1);
    new Orvane::OQSpinBoxObserver(from_box_, from_);
    place_cell(table, row, 0, make_pick_field(from_box_, pick_from_),
               tr("First cell section index"));

    to_box_ = new QSpinBox();
    // The minimum is 2 because from starts at 1 and to must stay above it.
    to_box_->setRange(2, 9999);
    new Orvane::OQSpinBoxObserver(to_box_, to_);
    place_cell(table, row, 1, make_pick_field(to_box_, pick_to_), tr("Last cell section index"));

    step_box_ = new QSpinBox();
    // Starts with 2 as the sole choice; fit_reference_and_step raises the maximum once the bounds
    // change.
    step_box_->setRange(2, 2);
    new Orvane::OQSpinBoxObserver(step_box_, step_);
    place_cell(table, row, 2, step_box_, tr("Step between first and last section"));

    if (has_reference_) {
        ref_box_ = new QSpinBox();
        ref_box_->setRange(from_->get(), to_->get());
        new Orvane::OQSpinBoxObserver(ref_box_, ref_);
        place_cell(table, row, 3, make_pick_field(ref_box_, pick_prop_),
                   tr("Cell section index for property reference"));
    }

    // The buttons keep columns 4 and 5 even when a row has no reference and column 3 stays empty.
    auto* add_button = make_row_button(tr(" N "));
    place_cell(table, row, 4, add_button, tr("add a new section editor after this line"));
    remove_button_ = make_row_button(tr(" D "));
    place_cell(table, row, 5, remove_button_, tr("delete current section editor"));

    connect(add_button, &QPushButton::clicked, this, &OQSGSectionMergeEditor::add_a_section);
    connect(remove_button_, &QPushButton::clicked, this, &OQSGSectionMergeEditor::remove_a_section);
    // Connected last, when every box exists. Qt calls slots in connection order, so the bounds are
    // settled before the repaint and the recount. The reference box is left out because it alters
    // neither the bounds nor the groups.
    const auto changed = QOverload<int>::of(&QSpinBox::valueChanged);
    connect(from_box_, changed, this, &OQSGSectionMergeEditor::setSpinBoxMinMax1);
    connect(from_box_, changed, this, &OQSGSectionMergeEditor::paintSections);
    connect(from_box_, changed, this, &OQSGSectionMergeEditor::updateCells);
    connect(to_box_, changed, this, &OQSGSectionMergeEditor::setSpinBoxMinMax2);
    connect(to_box_, changed, this, &OQSGSectionMergeEditor::paintSections);
    connect(to_box_, changed, this, &OQSGSectionMergeEditor::updateCells);
    connect(step_box_, changed, this, &OQSGSectionMergeEditor::paintSections);
    connect(step_box_, changed, this, &OQSGSectionMergeEditor::updateCells);
}

int OQSGSectionMergeEditor::from_section() const {
    return from_->get();
}
int OQSGSectionMergeEditor::to_section() const {
    return to_->get();
}
int OQSGSectionMergeEditor::jump() const {
    return step_->get();
}
int OQSGSectionMergeEditor::ref_section() const {
    return ref_->get();
}
std::vector<std::pair<int, int>> OQSGSectionMergeEditor::groups() const {
    std::vector<std::pair<int, int>> result;
    const int s = jump(), t = to_section();
    // A step of 0 would never advance p, and the loop would not end.
    if (s <= 0) return result;
    // p + s is the 1-based last cell of the group, so it compares directly with to. From 1 to 7 by
    // 2 gives (0,1), (2,3) and (4,5); the next group would need cell 8, so cell 7 is left out.
    for (int p = from_section() - 1; p + s <= t; p += s) result.emplace_back(p, p + s - 1);
    return result;
}

// Falls back to the stored value until build has made the box.
int OQSGSectionMergeEditor::max() const {
    return to_box_ ? to_box_->value() : to_->get();
}
int OQSGSectionMergeEditor::allowed_max() const {
    return to_box_ ? to_box_->maximum() : 9999;
}

void OQSGSectionMergeEditor::fit_reference_and_step() {
    const int f = from_box_->value(), t = to_box_->value();
    // setRange moves a value outside the range to the nearer end.
    if (ref_box_) ref_box_->setRange(f, t);
    // The largest step merges the whole section into one group: 3 to 8 allows 6. As to exceeds
    // from, the limit never falls below the minimum of 2.
    step_box_->setMaximum(t - f + 1);
    manager_->refit_columns();
}

void OQSGSectionMergeEditor::setSpinBoxMinMax1(int) {
    if (!to_box_) return;
    // Pushes to upwards: from 5 with to at 5 makes to 6. This setValue runs to's own slots at
    // once, nested in this call; they find the bounds in order and do not push back.
    if (to_box_->value() <= from_box_->value()) to_box_->setValue(from_box_->value() + 1);
    fit_reference_and_step();
}

void OQSGSectionMergeEditor::setSpinBoxMinMax2(int) {
    if (!from_box_) return;
    if (from_box_->value() >= to_box_->value()) from_box_->setValue(to_box_->value() - 1);
    fit_reference_and_step();
}

void OQSGSectionMergeEditor::update_max(long n) {
    if (n <= 0 || !to_box_) return;
    // A section spans two cells at least: on an axis of one cell the row stays at 1-2, which
    // the manager's check refuses, rather than showing a cell 0.
    const int limit = int(std::max(n, 2L));
    // Read before the new maximum clamps it: a row beyond the axis moves to its last two cells.
    const int to = to_box_->value();
    // One below the limit, so that to always has room above from.
    from_box_->setMaximum(limit - 1);
    to_box_->setMaximum(limit);
    if (ref_box_) ref_box_->setMaximum(to_box_->value());
    // The earlier value is needed because setMaximum has already clamped the box. With 30 cells, a
    // row at 40-50 ends at 29-30.
    if (to > limit) {
        from_box_->setValue(limit - 1);
        to_box_->setValue(limit);
    }
    manager_->refit_columns();
}

void OQSGSectionMergeEditor::set_min(long m) {
    // With m = 10 the row starts at 11, and the change slot lifts to to 12 if it was lower. The
    // box clamps a start beyond its maximum.
    if (m > 0 && from_box_) from_box_->setValue(int(m + 1));
}

void OQSGSectionMergeEditor::add_a_section() {
    manager_->add_section(this, has_reference_);
}

// The manager deletes this row: nothing may touch it afterwards.
void OQSGSectionMergeEditor::remove_a_section() {
    manager_->remove_section(this);
}

void OQSGSectionMergeEditor::paintSections(int) {
    manager_->updatePaintedSections();
}

void OQSGSectionMergeEditor::updateCells(int) {
    manager_->updateCells();
}

}  // namespace Durvex
