#pragma once
#include <QTreeWidget>

class QMenu;

#include "RegistryObserver.h"

namespace OrvaneApp {

// The host's objects: each grid with its size, properties (with their class), regions,
// stratigraphic units and activity records. Follows the registry. A grid's context menu shows,
// renames (edited in place), deletes, exports or checks it.
class ObjectTree : public QTreeWidget, public Orvane::RegistryObserver {
    Q_OBJECT
  public:
    explicit ObjectTree(QWidget* parent = nullptr);
    ~ObjectTree() override;

    // The grid of the selected item (the grid itself or one of its entries); empty when none.
    QString selected_grid() const;
    void select_grid(const QString& name);
    // Starts editing the selected grid's name; the new name is given by a command.
    void rename_selected();
    // The context menu of the item at `pos` (in the viewport), for the selected grid.
    QMenu* context_menu(const QPoint& pos);

    void object_added(Orvane::GObj* object) override;
    void object_removed(const std::string& name) override;
    void object_changed(Orvane::GObj* object) override;

  signals:
    void gridSelected(const QString& name);
    void deleteRequested();
    void exportRequested();
    void qcRequested();

  protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void rebuild();
    void fill(QTreeWidgetItem* item, Orvane::GObj* object);
    void renamed(QTreeWidgetItem* item, int column);

    bool filling_ = false;
};

}  // namespace OrvaneApp
