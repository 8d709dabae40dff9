/*
 * Mirrors the object registry as a tree with one top-level item per object, and turns selections
 * and menu choices into signals. Registry notices drive the content: an added or removed object
 * rebuilds the whole tree, a changed one refills its own item. An edited name goes the other way,
 * as a rename command. Objects are found by the name in the first column, while the name before an
 * edit is kept in the item's UserRole data. filling_ is set while the tree writes its own items,
 * so that these writes are not taken for a user's edit.
 */
#include "ObjectTree.h"

#include <QColor>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>

#include "CommandLib.h"
#include "DarezerLib.h"
#include "SGrid.h"

namespace OrvaneApp {

ObjectTree::ObjectTree(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(2);
    setHeaderLabels({tr("Object"), tr("Details")});
    // Both columns as wide as their texts, scrolled sideways when the pane is narrower: a
    // grid's size and a record's kind are never cut off by a long name beside them.
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    connect(this, &QTreeWidget::currentItemChanged, this, [this] {
        const QString grid = selected_grid();
        // When the current item goes away and none replaces it, the name is empty and no signal is
        // sent.
        if (!grid.isEmpty()) emit gridSelected(grid);
    });
    // Double clicks and keys open no editor; editing starts through editItem() in
    // rename_selected().
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QTreeWidget::itemChanged, this, &ObjectTree::renamed);
    Orvane::DarezerLib::instance()->add_observer(this);
    rebuild();
}

void ObjectTree::rename_selected() {
    QTreeWidgetItem* item = currentItem();
    while (item && item->parent()) item = item->parent();
    // Editing starts on the top-level item even when a property or region below it is selected, as
    // only top-level items are made editable.
    if (item) editItem(item, 0);
}

void ObjectTree::renamed(QTreeWidgetItem* item, int column) {
    // itemChanged also fires for the tree's own writes, for the details column and for child
    // entries; none of these is a rename.
    if (filling_ || column != 0 || item->parent()) return;
    const QString old_name = item->data(0, Qt::UserRole).toString();
    const QString new_name = item->text(0).trimmed();
    if (new_name == old_name) return;
    // A name the command refuses puts the old one back (the command says why).
    const bool ok =
        !new_name.contains('"') &&
        Orvane::CommandExecuterAction::execute("orvane rename object " + old_name.toStdString() +
                                               " name \"" + new_name.toStdString() + "\"");
    // From here on only the name is used, not `item`: a rebuild during the command would have
    // deleted it.
    if (ok) return select_grid(new_name);
    filling_ = true;
    item->setText(0, old_name);
    filling_ = false;
}

QMenu* ObjectTree::context_menu(const QPoint& pos) {
    // The actions work on the current item, so the one under the pointer becomes current first. A
    // click on empty ground keeps the earlier selection.
    if (QTreeWidgetItem* item = itemAt(pos)) setCurrentItem(item);
    const bool grid = !selected_grid().isEmpty();
    auto* menu = new QMenu(this);
    // Sent directly, because selecting an item that is already current would not emit
    // gridSelected. The name is read when the action is chosen, not when the menu is built.
    menu->addAction(tr("&Show"), this, [this] { emit gridSelected(selected_grid()); });
    menu->addAction(tr("&Rename"), this, &ObjectTree::rename_selected);
    menu->addAction(tr("&Delete..."), this, &ObjectTree::deleteRequested);
    menu->addSeparator();
    menu->addAction(tr("&Export as GRDECL..."), this, &ObjectTree::exportRequested);
    menu->addAction(tr("Upscaling &QC..."), this, &ObjectTree::qcRequested);
    for (QAction* action : menu->actions()) action->setEnabled(grid);
    return menu;
}

void ObjectTree::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = context_menu(viewport()->mapFromGlobal(event->globalPos()));
    // popup() returns at once, so the menu has to outlive this call; it deletes itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

ObjectTree::~ObjectTree() {
    // The registry must not keep a pointer to a destroyed tree.
    Orvane::DarezerLib::instance()->remove_observer(this);
}

QString ObjectTree::selected_grid() const {
    const QTreeWidgetItem* item = currentItem();
    while (item && item->parent()) item = item->parent();
    return item ? item->text(0) : QString();
}

void ObjectTree::select_grid(const QString& name) {
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->text(0) == name) setCurrentItem(topLevelItem(i));
}

void ObjectTree::rebuild() {
    // Taken before clear(), which deletes the current item. The name finds the new item
    // afterwards.
    const QString current = selected_grid();
    filling_ = true;
    clear();
    for (Orvane::GObj* object : Orvane::DarezerLib::instance()->objects()) {
        const QString name = QString::fromStdString(object->name());
        auto* item = new QTreeWidgetItem(this, {name});
        // The name to compare with and to put back if a rename is refused, since an edit
        // overwrites the visible text.
        item->setData(0, Qt::UserRole, name);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        fill(item, object);
        item->setExpanded(true);
    }
    filling_ = false;
    // Making the new item current emits gridSelected again, so a rebuild also announces the kept
    // grid anew. If that object is gone, nothing is selected.
    select_grid(current);
}

void ObjectTree::fill(QTreeWidgetItem* item, Orvane::GObj* object) {
    // Lets fill() run again on an item that already has entries. takeChildren() only detaches
    // them, so they are deleted here.
    qDeleteAll(item->takeChildren());
    auto* grid = dynamic_cast<Orvane::SGrid*>(object);
    // Objects other than an SGrid show just their type name and have no entries below.
    if (!grid) {
        item->setText(1, QString::fromStdString(object->type_name()));
        return;
    }
    item->setText(1, tr("SGrid %1 x %2 x %3 = %4 cells")
                         .arg(grid->cells(0))
                         .arg(grid->cells(1))
                         .arg(grid->cells(2))
                         .arg(qulonglong(grid->cell_count())));
    auto* props =
        new QTreeWidgetItem(item, {tr("Properties"), QString::number(grid->property_count())});
    for (int p = 0; p < grid->property_count(); ++p)
        new QTreeWidgetItem(props, {QString::fromStdString(grid->property(p)->name()),
                                    QString::fromStdString(grid->property(p)->class_name())});
    auto* regions =
        new QTreeWidgetItem(item, {tr("Regions"), QString::number(grid->region_count())});
    for (int r = 0; r < grid->region_count(); ++r)
        new QTreeWidgetItem(regions, {QString::fromStdString(grid->region(r)->name()),
                                      tr("%1 cells").arg(qulonglong(grid->region(r)->size()))});
    if (const Orvane::SGridActivityModel* model = grid->sgrid_activity_model()) {
        auto* units = new QTreeWidgetItem(
            item, {tr("Stratigraphic units"), QString::number(model->number_of_layers())});
        for (int u = 0; u < model->number_of_layers(); ++u) {
            // K ranges are shown 1-based and inclusive: with first_k 4 and 3 layers the text is "K
            // 5-7 (3 layers)".
            const Orvane::LayerInfo* l = model->layer(u);
            auto* unit = new QTreeWidgetItem(units, {QString::fromStdString(l->rock_feature_name()),
                                                     tr("K %1-%2 (%3 layers)")
                                                         .arg(model->first_k(u) + 1)
                                                         .arg(model->first_k(u) + l->nb_k_cells())
                                                         .arg(l->nb_k_cells())});
            // The unit's colour from its zonation file, as a swatch before its name.
            const QColor colour(QString::fromStdString(l->colour()));
            if (colour.isValid()) unit->setData(0, Qt::DecorationRole, colour);
        }
    }
    const auto activities = grid->activities();
    if (!activities.empty()) {
        auto* list =
            new QTreeWidgetItem(item, {tr("Activities"), QString::number(activities.size())});
        for (Orvane::SGridActivityData* a : activities) {
            auto* entry = new QTreeWidgetItem(
                list, {QString::fromStdString(a->name()), QString::fromStdString(a->kind())});
            // The description hangs below its record with an empty first column, so it appears
            // under the kind.
            new QTreeWidgetItem(entry, {QString(), QString::fromStdString(a->description())});
        }
        list->setExpanded(true);
    }
}

void ObjectTree::object_added(Orvane::GObj*) {
    rebuild();
}
void ObjectTree::object_removed(const std::string&) {
    rebuild();
}

// Refills the matching item in place, so the other items stay as they are, expanded or not. A null
// object, or a name the tree does not show, changes nothing.
void ObjectTree::object_changed(Orvane::GObj* object) {
    filling_ = true;
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (object && topLevelItem(i)->text(0) == QString::fromStdString(object->name()))
            fill(topLevelItem(i), object);
    filling_ = false;
}

}  // namespace OrvaneApp
