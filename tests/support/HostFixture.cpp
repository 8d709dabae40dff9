/*
 * Empties the host's shared singletons between tests and reads back what they gathered since. The
 * readers look at the same logger and command executer that the reset clears, so a test has to
 * copy what it wants to keep across a reset.
 */
#include "HostFixture.h"

#include "Answerer.h"
#include "CommandLib.h"
#include "DarezerLib.h"
#include "GraphicLib.h"
#include "Logger.h"
#include "PercentageJobTracer.h"
#include "XMHelpManager.h"

namespace Durvex::Test {

void reset_host() {
    Orvane::GraphicLib::instance()->reset_tool();
    Orvane::GraphicLib::instance()->set_selection({});
    Orvane::DarezerLib::instance()->clear();
    Orvane::Logger::instance()->clear();
    Orvane::CommandLib::instance()->cmd_executer()->clear_history();
    Orvane::XMHelpManager::instance()->clear();
    Orvane::PercentageJobTracer::clear_titles();
    // Drops whichever answerer is installed, even a ScriptedAnswerer still alive, so the reset has
    // to come before one is constructed.
    Orvane::Answerer::set_instance(nullptr);
}

const std::vector<std::string>& commands() {
    return Orvane::CommandLib::instance()->cmd_executer()->history();
}

const std::deque<Orvane::Message>& messages() {
    return Orvane::Logger::instance()->messages();
}

// Copies the texts, so the result outlives the next reset.
std::vector<std::string> messages_at(Orvane::MessageLevel level) {
    std::vector<std::string> texts;
    for (const auto& m : messages())
        if (m.level == level) texts.push_back(m.text);
    return texts;
}

std::string message_dump() {
    std::string out;
    for (const auto& m : messages())
        out += std::string(Orvane::level_name(m.level)) + ": " + m.text;
    return out;
}

}  // namespace Durvex::Test
