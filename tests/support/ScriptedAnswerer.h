#pragma once
#include <deque>
#include <string>
#include <vector>

#include "Answerer.h"

namespace Durvex::Test {

// Answers questions and file dialogs from queues filled by the test, and records what it was
// asked. An empty queue answers with the default button or a cancelled dialog; Escape answers
// with the escape button (the default one when the box has none, as it stays open).
class ScriptedAnswerer : public Orvane::Answerer {
  public:
    struct Question {
        std::string caption, text;
        std::vector<std::string> buttons;
        int default_button;
        int escape_button;
    };
    // Queued in button_answers: the user presses Escape.
    static constexpr int escape = -2;

    ScriptedAnswerer() { Orvane::Answerer::set_instance(this); }
    ~ScriptedAnswerer() override { Orvane::Answerer::set_instance(nullptr); }

    std::deque<int> button_answers;
    std::deque<std::string> file_answers;
    std::vector<Question> questions;
    std::vector<std::string> file_requests;  // the proposed start names

    int question(const std::string& caption, const std::string& text,
                 const std::vector<std::string>& buttons, int default_button,
                 int escape_button = -1) override;
    std::string save_file_name(const std::string& start, const std::string& filter) override;
    std::string open_file_name(const std::string& start, const std::string& filter) override;
};

}  // namespace Durvex::Test
