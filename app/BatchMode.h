#pragma once

namespace OrvaneApp {

// "orvane --batch FILE|- [--set NAME=VALUE]...": runs a script of host commands with no window
// and no display; every message goes to standard error with its level; the exit status is 0
// when every command succeeded, 1 when one failed (the script stops there), 2 on bad usage and
// 130 after Ctrl-C, whether or not the command running then could still finish.
class BatchMode {
  public:
    static constexpr int interrupted_status = 130;
    // True when the arguments ask for batch mode.
    static bool requested(int argc, char** argv);
    static int run(int argc, char** argv);
};

}  // namespace OrvaneApp
