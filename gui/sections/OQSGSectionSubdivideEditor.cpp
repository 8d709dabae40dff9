/*
 * Lets the user describe, in one table row, a run of cells and how finely to split them. Building
 * the row creates and wires its widgets; until then several getters answer with defaults. Changing
 * a bound repaints through the manager, keeps first and last in order and refills the layering
 * choices. Along K, the unit at the first cell also supplies a proposed layering and thickness.
 * The bounds live in reference-counted values handed to both the spin boxes and the picks.
 */
#include "OQSGSectionSubdivideEditor.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include "CoordinateSystem.h"
#include "Durvex_gui_init.h"
#include "OQSGSectionDialog.h"
#include "OQSGSubdivideAxisEditorMngr.h"
#include "OQSGridCellSectionSelectToolAction.h"
#include "OQSpinBoxObserver.h"
#include "SGrid.h"
#include "SectionRowParts.h"
#include "Value.h"

namespace Durvex {

// The picks are built on the values, and members are initialised in the order the class declares
// them, so the values must stay declared first. A row starts as cells 1 to 9999, the full range of
// the boxes.
OQSGSectionSubdivideEditor::OQSGSectionSubdivideEditor(OQSGSubdivideAxisEditorMngr* manager)
    : manager_(manager),
      from_(new_row_value(1)),
      to_(new_row_value(9999)),
      pick_from_(new_row_pick(from_, manager->axis())),
      pick_to_(new_row_pick(to_, manager->axis())) {}

OQSGSectionSubdivideEditor::~OQSGSectionSubdivideEditor() {
    // The picks go before the references this row holds on their targets; a pick action also takes
    // a reference of its own on its value.
    release_row_pick(pick_to_);
    release_row_pick(pick_from_);
    to_->unref();
    from_->unref();
}

void OQSGSectionSubdivideEditor::build(QTableWidget* table, int row) {
    from_box_ = new QSpinBox();
    from_box_->setRange(1, 9999);
    new Orvane::OQSpinBoxObserver(from_box_, from_);
    place_cell(table, row, 0, make_pick_field(from_box_, pick_from_),
               tr("First cell index of the section to be subdivided"));

    to_box_ = new QSpinBox();
    to_box_->setRange(1, 9999);
    new Orvane::OQSpinBoxObserver(to_box_, to_);
    place_cell(table, row, 1, make_pick_field(to_box_, pick_to_),
               tr("Last cell index of the section to be subdivided"));

    amount_box_ = new QSpinBox();
    amount_box_->setRange(2, 9999);
    amount_box_->setValue(2);
    place_cell(table, row, 2, amount_box_,
               tr("Number of cells to be substituted to the current cell"));

    strati_box_ = new QComboBox();
    strati_box_->setEditable(false);
    // Wide enough for the longest choice of the axis, whichever is shown.
    strati_box_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    place_cell(table, row, 3, strati_box_, tr("Stratigraphy of the new cells"));

    thickness_edit_ = new QLineEdit("1");
    thickness_edit_->setEnabled(false);
    table->setCellWidget(row, 4, thickness_edit_);
    table->resizeColumnToContents(4);

    auto* add_button = make_row_button(tr(" N "));
    place_cell(table, row, 5, add_button, tr("add a new section editor after this line"));
    remove_button_ = make_row_button(tr(" D "));
    place_cell(table, row, 6, remove_button_, tr("delete current section editor"));

    connect(add_button, &QPushButton::clicked, this, &OQSGSectionSubdivideEditor::add_a_section);
    connect(remove_button_, &QPushButton::clicked, this,
            &OQSGSectionSubdivideEditor::remove_a_section);
    const auto changed = QOverload<int>::of(&QSpinBox::valueChanged);
    // Qt calls slots in the order they were connected: a bound change repaints and proposes a
    // thickness first, then puts the other bound in order, which may start the same chain for that
    // box.
    connect(from_box_, changed, this, &OQSGSectionSubdivideEditor::paintSections);
    connect(from_box_, changed, this, &OQSGSectionSubdivideEditor::updateCells);
    connect(from_box_, changed, this, &OQSGSectionSubdivideEditor::setSpinBoxMinMax1);
    connect(to_box_, changed, this, &OQSGSectionSubdivideEditor::paintSections);
    connect(to_box_, changed, this, &OQSGSectionSubdivideEditor::updateCells);
    connect(to_box_, changed, this, &OQSGSectionSubdivideEditor::setSpinBoxMinMax2);
    // textActivated fires on a choice made by the user, not on changes made in code, which is why
    // update_strati_cb() calls on_strati_change() itself.
    connect(strati_box_, &QComboBox::textActivated, this,
            &OQSGSectionSubdivideEditor::on_strati_change);
    connect(amount_box_, changed, this, &OQSGSectionSubdivideEditor::updateCells);
    update_strati_cb();
}

int OQSGSectionSubdivideEditor::from_section() const {
    return from_->get();
}
int OQSGSectionSubdivideEditor::to_section() const {
    return to_->get();
}
// A box showing 4 gives 3; a row that is not built yet gives 1.
int OQSGSectionSubdivideEditor::amount_section() const {
    return (amount_box_ ? amount_box_->value() : 2) - 1;
}
int OQSGSectionSubdivideEditor::max() const {
    return to_box_ ? to_box_->value() : to_->get();
}
int OQSGSectionSubdivideEditor::allowed_max() const {
    return to_box_ ? to_box_->maximum() : 9999;
}

QString OQSGSectionSubdivideEditor::thickness() const {
    return thickness_edit_ ? thickness_edit_->text() : QString("1");
}

float OQSGSectionSubdivideEditor::thickness_value() const {
    return thickness().toFloat();
}

// Works back from the displayed text, so the translated labels must match those update_strati_cb()
// fills in. Any other text, or a row without its box, counts as proportional.
Orvane::LayerInfo::LayeringStyle OQSGSectionSubdivideEditor::strati_type_info() const {
    const QString shown = strati_box_ ? strati_box_->currentText() : QString();
    if (shown == tr("Parallel to I+") || shown == tr("Parallel to J+") ||
        shown == tr("Parallel to Top"))
        return Orvane::LayerInfo::ParallelToTop;
    if (shown == tr("Parallel to I-") || shown == tr("Parallel to J-") ||
        shown == tr("Parallel to Base"))
        return Orvane::LayerInfo::ParallelToBase;
    return Orvane::LayerInfo::Proportional;
}

QString OQSGSectionSubdivideEditor::strati_type() const {
    switch (strati_type_info()) {
        case Orvane::LayerInfo::ParallelToTop:
            return "parallel_to_top";
        case Orvane::LayerInfo::ParallelToBase:
            return "parallel_to_base";
        default:
            return "proportional";
    }
}

// Null off the K axis, without a grid or activity model, or when the model gives the first cell a
// negative layer index; callers then propose nothing.
const Orvane::LayerInfo* OQSGSectionSubdivideEditor::first_cell_unit() const {
    if (manager_->axis_name() != tr("Axis K")) return nullptr;
    const Orvane::SGrid* grid = manager_->dialog() ? manager_->dialog()->get_sgrid() : nullptr;
    const Orvane::SGridActivityModel* model = grid ? grid->sgrid_activity_model() : nullptr;
    if (!model) return nullptr;
    // Rows count cells from 1 and the model from 0: first cell 5 is looked up as 4.
    const int index = model->layer_index(from_section() - 1);
    return index < 0 ? nullptr : model->layer(index);
}

void OQSGSectionSubdivideEditor::propose_thickness(const Orvane::LayerInfo& unit) {
    // The unit's cell thickness, divided by the vertical unit factor, is shared among the new
    // cells: 6 with factor 1 and amount 3 gives 2. The amount box must exist by now.
    const double thickness = unit.cell_thickness() /
                             Orvane::CoordinateSystem::default_map()->vertical_unit_factor() /
                             amount_box_->value();
    thickness_edit_->setText(QString::number(thickness, 'g', 6));
}

void OQSGSectionSubdivideEditor::update_strati_cb() {
    if (!strati_box_) return;
    const QString axis = manager_->axis_name();
    // Refilling drops the earlier choice: the first entry, Proportional, becomes current unless a
    // unit selects another below.
    strati_box_->clear();
    if (axis == tr("Axis I"))
        strati_box_->addItems({tr("Proportional"), tr("Parallel to I-"), tr("Parallel to I+")});
    else if (axis == tr("Axis J"))
        strati_box_->addItems({tr("Proportional"), tr("Parallel to J-"), tr("Parallel to J+")});
    else if (axis == tr("Axis K"))
        strati_box_->addItems({tr("Proportional"), tr("Parallel to Base"), tr("Parallel to Top")});
    else
        strati_box_->addItem(tr("Proportional"));
    if (const Orvane::LayerInfo* unit = first_cell_unit()) {
        // Style 0 (top) is the third entry, 1 (proportional) the first, 2 (base) the second.
        strati_box_->setCurrentIndex((int(unit->layering_style()) + 2) % 3);
        propose_thickness(*unit);
    }
    on_strati_change(QString());
    manager_->refit_columns();
}

void OQSGSectionSubdivideEditor::on_strati_change(const QString&) {
    if (thickness_edit_)
        thickness_edit_->setEnabled(strati_box_->currentText() != tr("Proportional"));
}

void OQSGSectionSubdivideEditor::setSpinBoxMinMax1(int) {
    if (!to_box_) return;
    // With cells 3 to 5, a first cell of 8 gives 8 to 8. That change runs setSpinBoxMinMax2(),
    // which finds equal bounds and sets the number already there, so no further signal follows.
    if (to_box_->value() <= from_box_->value()) to_box_->setValue(from_box_->value());
    update_strati_cb();
}

void OQSGSectionSubdivideEditor::setSpinBoxMinMax2(int) {
    if (!from_box_) return;
    if (from_box_->value() >= to_box_->value()) from_box_->setValue(to_box_->value());
    update_strati_cb();
}

void OQSGSectionSubdivideEditor::update_max(long n) {
    if (n <= 0 || !to_box_) return;
    // n counts cells. Qt itself lowers a value above the new maximum: with n of 10, a last cell of
    // 9999 becomes 10 and signals the change.
    from_box_->setMaximum(int(n));
    to_box_->setMaximum(int(n));
    if (from_box_->value() > n) {
        from_box_->setValue(int(n));
        to_box_->setValue(int(n));
    }
    update_strati_cb();
}

void OQSGSectionSubdivideEditor::set_min(long m) {
    if (m <= 0 || !from_box_) return;
    // A section ending at cell 5 makes this one start at 6. The box caps the number at its
    // maximum, so update_max() has to run first, as insert_after() does.
    from_box_->setValue(int(m + 1));
    update_strati_cb();
}

void OQSGSectionSubdivideEditor::add_a_section() {
    manager_->add_section(this);
}

// The manager deletes this row: nothing may touch it afterwards.
void OQSGSectionSubdivideEditor::remove_a_section() {
    manager_->remove_section(this);
}

void OQSGSectionSubdivideEditor::paintSections(int) {
    manager_->updatePaintedSections();
}

void OQSGSectionSubdivideEditor::updateCells(int) {
    // Where a unit is found, a new bound or amount replaces whatever text the thickness field
    // holds.
    if (const Orvane::LayerInfo* unit = first_cell_unit()) propose_thickness(*unit);
    manager_->updateCells();
}

}  // namespace Durvex
