/*
 * Plays the user for the host's questions and file dialogs. Each request is recorded before the
 * queue is looked at, so requests that fall back to a default are recorded too.
 */
#include "ScriptedAnswerer.h"

namespace Durvex::Test {

int ScriptedAnswerer::question(const std::string& caption, const std::string& text,
                               const std::vector<std::string>& buttons, int default_button,
                               int escape_button) {
    questions.push_back({caption, text, buttons, default_button, escape_button});
    if (button_answers.empty()) return default_button;
    // Answers are used in queue order and returned without a check against the buttons. With
    // {escape, 1} queued, default 0 and no escape button, two questions get 0 and then 1.
    const int answer = button_answers.front();
    button_answers.pop_front();
    if (answer == escape) return escape_button >= 0 ? escape_button : default_button;
    return answer;
}

std::string ScriptedAnswerer::save_file_name(const std::string& start, const std::string&) {
    file_requests.push_back(start);
    if (file_answers.empty()) return {};
    std::string answer = file_answers.front();
    file_answers.pop_front();
    return answer;
}

// Open and save dialogs share one queue and one record, so answers are queued in the order the
// dialogs appear, whatever their kind.
std::string ScriptedAnswerer::open_file_name(const std::string& start, const std::string& f) {
    return save_file_name(start, f);
}

}  // namespace Durvex::Test
