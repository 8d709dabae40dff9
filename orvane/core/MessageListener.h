#pragma once
#include "Message.h"

namespace Orvane {

// Shown every message as it is logged (the application's message window).
class MessageListener {
  public:
    virtual ~MessageListener() = default;
    virtual void message_logged(const Message& message) = 0;
};

}  // namespace Orvane
