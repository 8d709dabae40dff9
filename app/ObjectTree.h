#pragma once
#include <QTreeWidget>

#include "RegistryObserver.h"

namespace OrvaneApp {

// The host's objects: each grid with its size, properties (with their class), regions,
// stratigraphic units and activity records. Follows the registry.
class ObjectTree : public QTreeWidget, public Orvane::RegistryObserver {
    Q_OBJECT
  public:
    explicit ObjectTree(QWidget* parent = nullptr);
    ~ObjectTree() override;

    // The grid of the selected item (the grid itself or one of its entries); empty when none.
    QString selected_grid() const;
    void select_grid(const QString& name);

    void object_added(Orvane::GObj* object) override;
    void object_removed(const std::string& name) override;
    void object_changed(Orvane::GObj* object) override;

  signals:
    void gridSelected(const QString& name);

  private:
    void rebuild();
    void fill(QTreeWidgetItem* item, Orvane::GObj* object);
};

}  // namespace OrvaneApp
