#pragma once
#include "Answerer.h"

namespace Orvane {

// Answers with the real Qt question boxes and file dialogs (the application's answerer).
class QtAnswerer : public Answerer {
  public:
    int question(const std::string& caption, const std::string& text,
                 const std::vector<std::string>& buttons, int default_button,
                 int escape_button = -1) override;
    std::string save_file_name(const std::string& start, const std::string& filter) override;
    std::string open_file_name(const std::string& start, const std::string& filter) override;
};

}  // namespace Orvane
