#pragma once
#include <deque>
#include <string>
#include <vector>

#include "Answerer.h"

namespace Durvex::Test {

// Answers questions and file dialogs from queues filled by the test, and records what it was
// asked. An empty queue answers with the default button or a cancelled dialog.
class ScriptedAnswerer : public Orvane::Answerer {
  public:
    struct Question {
        std::string caption, text;
        std::vector<std::string> buttons;
        int default_button;
    };

    ScriptedAnswerer() { Orvane::Answerer::set_instance(this); }
    ~ScriptedAnswerer() override { Orvane::Answerer::set_instance(nullptr); }

    std::deque<int> button_answers;
    std::deque<std::string> file_answers;
    std::vector<Question> questions;
    std::vector<std::string> file_requests;  // the proposed start names

    int question(const std::string& caption, const std::string& text,
                 const std::vector<std::string>& buttons, int default_button) override;
    std::string save_file_name(const std::string& start, const std::string& filter) override;
    std::string open_file_name(const std::string& start, const std::string& filter) override;
};

}  // namespace Durvex::Test
