/*
 * Estimates how many bytes the process may still take and refuses operations that need more.
 * available() takes the least of several limits; one that is absent or unreadable counts as
 * unlimited and so drops out of the minimum. The session budget is one atomic value shared by the
 * whole process, and the system figures are read afresh at each call.
 */
#include "MemoryBudget.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

#include "Logger.h"

namespace Orvane {

namespace {

constexpr uint64_t unlimited = std::numeric_limits<uint64_t>::max();

std::atomic<uint64_t> session_limit{0};

uint64_t page_size() {
    const long size = ::sysconf(_SC_PAGESIZE);
    return size > 0 ? uint64_t(size) : 4096;
}

// /proc/self/statm: the bytes the process has mapped (field 0) or resident (field 1).
uint64_t statm_bytes(int field) {
    std::ifstream statm("/proc/self/statm");
    uint64_t pages[2] = {0, 0};
    statm >> pages[0] >> pages[1];
    return pages[field] * page_size();
}

// Usage can already exceed the cap; plain unsigned subtraction would then wrap to a huge number
// instead of giving 0.
uint64_t left(uint64_t cap, uint64_t used) {
    return cap > used ? cap - used : 0;
}

uint64_t address_space_left() {
    struct rlimit limit;
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return unlimited;
    return left(uint64_t(limit.rlim_cur), statm_bytes(0));
}

// MemAvailable and SwapFree of /proc/meminfo; unknown fields leave the machine unlimited.
uint64_t machine_left() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key, unit;
    uint64_t kib = 0, available = 0, swap = 0;
    bool found = false;
    while (meminfo >> key >> kib) {
        // Skips the rest of the line, such as the kB unit, so that the next read starts at a key.
        std::getline(meminfo, unit);
        if (key == "MemAvailable:") available = kib * 1024, found = true;
        if (key == "SwapFree:") swap = kib * 1024;
    }
    return found ? available + swap : unlimited;
}

// A cgroup v2 memory.max, less memory.current.
uint64_t group_left() {
    std::ifstream max("/sys/fs/cgroup/memory.max"), current("/sys/fs/cgroup/memory.current");
    uint64_t cap = 0, used = 0;
    // An unlimited group holds the word max here, which fails to parse as a number, just as a
    // missing file does.
    if (!(max >> cap) || !(current >> used)) return unlimited;
    return left(cap, used);
}

}  // namespace

uint64_t MemoryBudget::available() {
    uint64_t free = std::min({address_space_left(), machine_left(), group_left()});
    const uint64_t budget = session_limit.load();
    if (budget != 0) free = std::min(free, left(budget, statm_bytes(1)));
    return free;
}

void MemoryBudget::set_limit(uint64_t bytes) {
    session_limit.store(bytes);
}

uint64_t MemoryBudget::limit() {
    return session_limit.load();
}

bool MemoryBudget::fits(const std::string& verb, const std::string& what, uint64_t cells,
                        uint64_t bytes) {
    const uint64_t free = available();
    if (bytes <= free) return true;
    Logger::error("%1: not enough memory for %2: %3 cells need about %4 GiB, %5 GiB are free\n",
                  verb, what, cells, gib(bytes), gib(free));
    return false;
}

std::string MemoryBudget::gib(uint64_t bytes) {
    char text[32];
    // 1610612736 bytes come out as 1.5.
    std::snprintf(text, sizeof text, "%.1f", double(bytes) / double(uint64_t(1) << 30));
    return text;
}

}  // namespace Orvane
