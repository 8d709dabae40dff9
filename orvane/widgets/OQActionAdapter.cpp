#include "OQActionAdapter.h"

#include <QAbstractButton>

#include "GraphicLib.h"
#include "Tool.h"
#include "ToolSetupAction.h"

namespace Orvane {

OQActionAdapter::OQActionAdapter(QAbstractButton* button, ToolSetupAction* action, Tool* tool)
    : QObject(button), tool_(tool), action_(action) {
    connect(button, &QAbstractButton::clicked, this, [this] {
        if (action_) action_->execute();
    });
}

OQActionAdapter::~OQActionAdapter() {
    // The setup action goes before its tool: its destructor may reset the current tool.
    action_.reset();
    if (tool_ && GraphicLib::instance()->current_tool() == tool_.get())
        GraphicLib::instance()->reset_tool();
}

}  // namespace Orvane
