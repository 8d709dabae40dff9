#pragma once
#include <string>
#include <vector>

namespace Orvane {

// Answers question boxes and file dialogs. The application shows the real boxes; tests queue
// answers; without either, questions take their default button and file dialogs are cancelled.
class Answerer {
  public:
    virtual ~Answerer() = default;
    // The index of the chosen button. Escape answers `escape_button`; with none (-1) Escape
    // does not close the box.
    virtual int question(const std::string& caption, const std::string& text,
                         const std::vector<std::string>& buttons, int default_button,
                         int escape_button = -1) = 0;
    // The chosen file, empty when cancelled.
    virtual std::string save_file_name(const std::string& start, const std::string& filter) = 0;
    virtual std::string open_file_name(const std::string& start, const std::string& filter) = 0;

    static Answerer* instance();
    static void set_instance(Answerer* answerer);
};

}  // namespace Orvane
