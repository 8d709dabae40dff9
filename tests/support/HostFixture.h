#pragma once
#include <deque>
#include <string>
#include <vector>

#include "Message.h"

namespace Durvex::Test {

// Puts the host back to an empty state: no objects, no messages, no recorded commands, help
// topics or progress reports, no tool, the default answers.
void reset_host();

// The command texts that reached the executer since the last reset, in order.
const std::vector<std::string>& commands();

// Messages since the last reset, and a filter by level.
const std::deque<Orvane::Message>& messages();
std::vector<std::string> messages_at(Orvane::MessageLevel level);
// All messages as "level: text" lines, for failure output.
std::string message_dump();

}  // namespace Durvex::Test
