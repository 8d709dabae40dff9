#pragma once

namespace Durvex {

// Counts the users of the computation library; the first one registers the library's
// factories and host commands, the last one removes the factories.
class Durvex_upscaling_init {
  public:
    static void initialize();
    static void terminate();
    static int count() { return count_; }

  private:
    static int count_;
};

}  // namespace Durvex
