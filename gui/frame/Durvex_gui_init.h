#pragma once

namespace Durvex {

// Counts the users of the plug-in library: every compilation unit holds one instance whose
// construction initialises the host modules and the computation library, then counts itself.
class Durvex_gui_init {
  public:
    Durvex_gui_init() { initialize(); }
    ~Durvex_gui_init() { terminate(); }
    Durvex_gui_init(const Durvex_gui_init&) = delete;
    Durvex_gui_init& operator=(const Durvex_gui_init&) = delete;

    static void initialize();
    static void terminate();
    static int count() { return count_; }

  private:
    static void initialize_internal() {}
    static void terminate_internal() {}
    static int count_;
};

}  // namespace Durvex

// One per compilation unit that includes this header.
static Durvex::Durvex_gui_init durvex_gui_init_instance;
