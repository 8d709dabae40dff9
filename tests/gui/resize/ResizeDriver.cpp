#include "ResizeDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableWidget>
#include <algorithm>

#include "DarezerLib.h"
#include "GridVerbs.h"
#include "HostFixture.h"
#include "OQSGDownscaleDialog.h"
#include "OQSGMergeAxisFullEditorMngr.h"
#include "OQSGSubdivideAxisFullEditorMngr.h"
#include "OQSGUpscaleDialog.h"
#include "SectionDialogDriver.h"

namespace Durvex::Test {

namespace {

QSpinBox* box_in(QTableWidget* table, int row, int column) {
    QWidget* cell = table->cellWidget(row, column);
    if (auto* box = qobject_cast<QSpinBox*>(cell)) return box;
    return cell ? cell->findChild<QSpinBox*>() : nullptr;
}

void add_row_below(QTableWidget* table, int row, int add_column) {
    qobject_cast<QPushButton*>(table->cellWidget(row, add_column))->click();
}

}  // namespace

void register_grid_commands() {
    static const bool registered = (Orvane::register_grid_verbs(), true);
    (void)registered;
}

OQSGUpscaleDialog* open_upscale(const std::string& grid) {
    auto* dialog = new OQSGUpscaleDialog();
    open(dialog, grid);
    return dialog;
}

OQSGDownscaleDialog* open_downscale(const std::string& grid) {
    auto* dialog = new OQSGDownscaleDialog();
    open(dialog, grid);
    return dialog;
}

void set_merge_rows(OQSGUpscaleDialog* dialog, int axis, const MergeRows& rows) {
    // A switched-off tab is greyed out: its buttons do not react.
    dialog->manager(axis)->enable_check()->setChecked(true);
    QTableWidget* table = dialog->manager(axis)->table();
    for (int r = 0; r < rows.size(); ++r) {
        if (r > 0) add_row_below(table, r - 1, 4);
        // To first when growing, so that from never pushes it.
        box_in(table, r, 1)->setValue(rows[r].to);
        box_in(table, r, 0)->setValue(rows[r].from);
        box_in(table, r, 1)->setValue(rows[r].to);
        box_in(table, r, 2)->setValue(rows[r].step);
        if (rows[r].keep > 0) box_in(table, r, 3)->setValue(rows[r].keep);
    }
}

void set_subdivide_rows(OQSGDownscaleDialog* dialog, int axis, const SubdivideRows& rows) {
    // A switched-off tab is greyed out: its buttons do not react.
    dialog->manager(axis)->enable_check()->setChecked(true);
    QTableWidget* table = dialog->manager(axis)->table();
    for (int r = 0; r < rows.size(); ++r) {
        if (r > 0) add_row_below(table, r - 1, 5);
        box_in(table, r, 1)->setValue(rows[r].to);
        box_in(table, r, 0)->setValue(rows[r].from);
        box_in(table, r, 1)->setValue(rows[r].to);
        box_in(table, r, 2)->setValue(rows[r].amount);
        if (!rows[r].layering.isEmpty()) {
            auto* box = qobject_cast<QComboBox*>(table->cellWidget(r, 3));
            box->setCurrentIndex(box->findText(rows[r].layering));
            emit box->textActivated(rows[r].layering);
        }
        if (!rows[r].thickness.isEmpty())
            qobject_cast<QLineEdit*>(table->cellWidget(r, 4))->setText(rows[r].thickness);
    }
}

QStringList cell_counts(OQSGSectionDialog* dialog, bool fresh) {
    QStringList out;
    for (int n = 0; n < 4; ++n)
        out << content(dialog)
                   ->findChild<QLabel*>(QString(fresh ? "new_cells_%1" : "cells_%1").arg(n))
                   ->text();
    return out;
}

QStringList plain_cell_counts(OQSGSectionDialog* dialog, bool fresh) {
    QStringList out = cell_counts(dialog, fresh);
    for (QString& text : out) text.remove(QRegularExpression("<[^>]*>"));
    return out;
}

QStringList texts_at(Orvane::MessageLevel level) {
    QStringList out;
    for (const std::string& t : messages_at(level)) out << QString::fromStdString(t);
    return out;
}

QStringList object_names() {
    QStringList out;
    for (const std::string& n : Orvane::DarezerLib::instance()->names())
        out << QString::fromStdString(n);
    out.sort();
    return out;
}

}  // namespace Durvex::Test
