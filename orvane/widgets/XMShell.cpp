/*
 * Holds a shell's delete action until it is run or replaced.
 */
#include "XMShell.h"

#include "DeleteAction.h"

namespace Orvane {

XMShell::~XMShell() = default;

void XMShell::set_delete_action(DeleteAction* action) {
    delete_action_.reset(action);
}

void XMShell::run_delete_action() {
    // Emptied before execute(), so a nested call finds nothing to run.
    std::unique_ptr<DeleteAction> action = std::move(delete_action_);
    if (action) action->execute();
}

}  // namespace Orvane
