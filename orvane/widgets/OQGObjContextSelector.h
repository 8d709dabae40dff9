#pragma once
#include <QLabel>
#include <QPointer>
#include <string>

#include "OQMultiComboBox.h"
#include "ValueObserver.h"

namespace Orvane {

class StringValue;

// Lists the sub-objects of one kind ("properties", "properties1d", "regions", "regions_plus")
// of the grid named by a context value, and writes its selection into a value.
class OQGObjContextSelector : public OQMultiComboBox, public ValueObserver {
    Q_OBJECT
  public:
    explicit OQGObjContextSelector(QWidget* parent = nullptr, bool multiple = false,
                                   const char* name = nullptr);
    ~OQGObjContextSelector() override;

    // `label` makes label() a label the caller may lay out beside the box.
    void build(const QString& label, StringValue* context, const std::string& kind,
               StringValue* value = nullptr, bool editable = false);
    QLabel* label() const { return label_; }
    const std::string& kind() const { return kind_; }
    // Refills from the context grid, keeping the selection where it still exists; selects
    // nothing else.
    void refresh();

    void value_changed(Value* value) override;

  private:
    void write_value();
    StringValue* context_ = nullptr;
    StringValue* value_ = nullptr;
    std::string kind_;
    QPointer<QLabel> label_;
};

}  // namespace Orvane
