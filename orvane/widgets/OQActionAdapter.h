#pragma once
#include <QObject>
#include <memory>

class QAbstractButton;

namespace Orvane {

class Tool;
class ToolSetupAction;

// Runs a tool setup action when a button is clicked. Owns the action and its tool; going
// away ends the pick mode when its tool is still the current one.
class OQActionAdapter : public QObject {
    Q_OBJECT
  public:
    OQActionAdapter(QAbstractButton* button, ToolSetupAction* action, Tool* tool = nullptr);
    ~OQActionAdapter() override;
    ToolSetupAction* action() const { return action_.get(); }

  private:
    std::unique_ptr<Tool> tool_;
    std::unique_ptr<ToolSetupAction> action_;
};

}  // namespace Orvane
