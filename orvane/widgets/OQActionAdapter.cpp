#include "OQActionAdapter.h"

#include <QAbstractButton>

#include "Tool.h"
#include "ToolSetupAction.h"

namespace Orvane {

OQActionAdapter::OQActionAdapter(QAbstractButton* button, ToolSetupAction* action, Tool* tool)
    : QObject(button), tool_(tool), action_(action) {
    connect(button, &QAbstractButton::clicked, this, [this] {
        if (action_) action_->execute();
    });
}

// The setup action goes before its tool: its destructor may reset the current tool.
OQActionAdapter::~OQActionAdapter() { action_.reset(); }

}  // namespace Orvane
