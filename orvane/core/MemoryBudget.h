#pragma once
#include <cstdint>
#include <string>

namespace Orvane {

// How much memory an operation may still take, so that a grid operation refuses early with a
// clear message instead of failing half-way. The free memory is the least of the process's
// address-space limit less what it has mapped, its control group's limit less its use, the
// machine's available memory and swap, and the budget set for the session (less what the
// process holds resident).
class MemoryBudget {
  public:
    // Bytes the process may still allocate.
    static uint64_t available();
    // A budget for the whole process (0: none); batch runs and tests lower it.
    static void set_limit(uint64_t bytes);
    static uint64_t limit();

    // True when `bytes` fit; else logs "VERB: not enough memory for WHAT: N cells need about
    // X GiB, Y GiB are free" at error level and returns false.
    static bool fits(const std::string& verb, const std::string& what, uint64_t cells,
                     uint64_t bytes);
    // Bytes as GiB with one decimal, for messages.
    static std::string gib(uint64_t bytes);
};

}  // namespace Orvane
