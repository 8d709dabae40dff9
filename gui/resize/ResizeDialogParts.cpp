/*
 * Supplies the widgets and the name bookkeeping that two grid resizing dialogs have in common. The
 * row builders return a layout for the caller to place and hand the widgets the caller needs later
 * back through reference parameters. Counts then flow from grid_cells into show_cell_counts, which
 * rewrites the labels made by cell_count_row. For the commands, chain_names fixes the names before
 * anything runs, and made_names cuts that list down to what exists when a command fails.
 */
#include "ResizeDialogParts.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "Durvex_gui_init.h"
#include "OQMultiComboBox.h"
#include "SGrid.h"
#include "SGridObserver.h"
#include "build_unused_name.h"

namespace Durvex {

namespace {

// A free function has no class context of its own, so all texts here are looked up under one fixed
// context, which translation entries must match.
QString tr(const char* text) {
    return QCoreApplication::translate("Durvex::ResizeDialog", text);
}

}  // namespace

QDialog* new_resize_window() {
    return new QDialog(QApplication::activeWindow(),
                       Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                           Qt::WindowCloseButtonHint);
}

QHBoxLayout* cell_count_row(QWidget* parent, const QString& title, const QString& name,
                            QLabel* (&labels)[4]) {
    auto* row = new QHBoxLayout();
    row->addWidget(new QLabel(title, parent));
    for (int n = 0; n < 4; ++n) {
        // The separator goes before its label: none before label 0, "x" before labels 1 and 2, "="
        // before the total.
        if (n > 0) row->addWidget(new QLabel(n < 3 ? tr("x") : QString("="), parent));
        labels[n] = new QLabel("0", parent);
        labels[n]->setObjectName(name + "_" + QString::number(n));
        labels[n]->setTextFormat(Qt::RichText);
        row->addWidget(labels[n]);
    }
    row->addStretch(1);
    return row;
}

void show_cell_counts(QLabel* const (&labels)[4], long i, long j, long k) {
    // Cells of 10, 20 and 5 show a total of 1000.
    const long values[4] = {i, j, k, i * j * k};
    for (int n = 0; n < 4; ++n)
        labels[n]->setText("<b><font color=\"#0000ff\">" + QString::number(values[n]) +
                           "</font></b>");
}

void grid_cells(const Orvane::SGrid& grid, long (&cells)[3]) {
    // The cube holds node counts, one more than the cells: 11 nodes give 10 cells. The cube is
    // dereferenced unchecked, so the grid must have one.
    for (int a = 0; a < 3; ++a) cells[a] = (*grid.cube())[a] - 1;
}

QHBoxLayout* name_list_row(QWidget* parent, QCheckBox* check, const QString& list_tip,
                           const char* kind, const char* all_word, Orvane::OQMultiComboBox*& list,
                           SGridObserver*& observer) {
    auto* row = new QHBoxLayout();
    row->addWidget(check);
    list = new Orvane::OQMultiComboBox(parent, true, kind);
    list->setToolTip(list_tip);
    // Sized to its entries, the list would shrink back after every refill (the combo box
    // resizes itself, overriding the row): let the row give it its width.
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    row->addWidget(list, 10);
    // The observer works on the list, so the list has to be created first.
    observer = new SGridObserver(list, kind, all_word, true, true, false);
    return row;
}

QGroupBox* build_attributes_group(QWidget* parent, QCheckBox*& model_info) {
    auto* group = new QGroupBox(tr("Build Attributes"), parent);
    auto* layout = new QVBoxLayout(group);
    model_info = new QCheckBox(tr("Use stratigraphic model information to build the grid"), group);
    model_info->setObjectName("model_info");
    model_info->setToolTip(
        tr("toggle on if you want to use the stratigraphic model information "
           "for rebuilding the grid"));
    layout->addWidget(model_info);
    return group;
}

Orvane::List<QString> chain_names(const QString& source, const QString& name, const QString& suffix,
                                  int enabled_axes) {
    Orvane::List<QString> names{source};
    // Starting at 1 leaves the last command to write the final name: one axis gives source and
    // name only, three axes give two temporaries between them.
    for (int k = 1; k < enabled_axes; ++k) {
        QString free;
        build_unused_name(("_tmpobj_" + name + suffix + QString::number(k)).toStdString(), free);
        names.push_back(free);
    }
    names.push_back(name);
    return names;
}

Orvane::List<QString> made_names(const Orvane::List<QString>& names, size_t done) {
    Orvane::List<QString> made;
    // For the names S, T1, T2, N, done = 1 gives S, T1, N and done = 0 gives S, N. Writing the
    // bound as n + 1 < size avoids an unsigned wrap when the list is empty.
    for (size_t n = 0; n + 1 < names.size() && n <= done; ++n) made.push_back(names[n]);
    if (!names.empty()) made.push_back(names.back());
    return made;
}

}  // namespace Durvex
