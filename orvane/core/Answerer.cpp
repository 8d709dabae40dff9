/*
 * Holds the process-wide answerer and falls back to one that asks nobody whenever none is set.
 */
#include "Answerer.h"

namespace Orvane {

namespace {

class DefaultAnswerer : public Answerer {
  public:
    int question(const std::string&, const std::string&, const std::vector<std::string>&,
                 int default_button, int) override {
        return default_button;
    }
    std::string save_file_name(const std::string&, const std::string&) override { return {}; }
    std::string open_file_name(const std::string&, const std::string&) override { return {}; }
};

Answerer* g_answerer = nullptr;

}  // namespace

Answerer* Answerer::instance() {
    static DefaultAnswerer fallback;
    return g_answerer ? g_answerer : &fallback;
}

// Null brings the fallback back. The answerer is not owned, so it has to stay alive until it is
// replaced.
void Answerer::set_instance(Answerer* answerer) {
    g_answerer = answerer;
}

}  // namespace Orvane
