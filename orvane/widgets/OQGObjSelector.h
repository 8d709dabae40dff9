#pragma once
#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>

#include "RegistryObserver.h"
#include "ValueObserver.h"

class QComboBox;
class QLabel;
class QToolButton;

namespace Orvane {

class StringValue;
class OQMultiComboBox;
class SelectTool;
class ToolSetupAction;

// Chooses one host object of a type: a label, a list of the objects' names kept up to date
// with the registry, and a button to pick the object in a view. The chosen name is written
// into the bound string value, and a name written into the value is selected.
class OQGObjSelector : public QWidget, public RegistryObserver, public ValueObserver {
    Q_OBJECT
  public:
    explicit OQGObjSelector(QWidget* parent, const QString& type = "SGrid",
                            const char* name = nullptr);
    ~OQGObjSelector() override;

    void build(const QString& title, StringValue* value = nullptr, bool with_label = true,
               bool with_pick = true);
    QString currentText() const;
    // Selects a listed name ("" clears); false when the name is not listed.
    bool setCurrentText(const QString& name);
    void setEditable(bool editable);
    QComboBox* combo() const;
    QLabel* label() const { return label_; }
    const QString& type() const { return type_; }

    void object_added(GObj* object) override;
    void object_removed(const std::string& name) override;
    void object_changed(GObj*) override {}
    void value_changed(Value* value) override;

  signals:
    void selectionChanged();

  private:
    void refill();
    void selection_made();
    void start_pick();

    QString type_;
    OQMultiComboBox* combo_ = nullptr;
    QLabel* label_ = nullptr;
    QToolButton* pick_button_ = nullptr;
    StringValue* value_ = nullptr;
    QString last_;
    std::unique_ptr<SelectTool> pick_tool_;
    std::unique_ptr<ToolSetupAction> pick_setup_;
};

}  // namespace Orvane
