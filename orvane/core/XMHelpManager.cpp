/*
 * Records each help topic before handing it to the listener, or logs it when no listener is set.
 */
#include "XMHelpManager.h"

#include "Logger.h"

namespace Orvane {

XMHelpManager* XMHelpManager::instance() {
    static XMHelpManager manager;
    return &manager;
}

void XMHelpManager::show(const std::string& topic) {
    topics_.push_back(topic);
    if (listener_)
        listener_->show_topic(topic);
    else
        Logger::info("Help: %1\n", topic);
}

}  // namespace Orvane
