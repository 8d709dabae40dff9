#pragma once
#include <cstddef>
#include <vector>

namespace Orvane {

// Keeps a record that grows for the whole session (commands run, progress titles) bounded: once
// it holds a quarter more than `kept` entries, the oldest go, down to `kept`, so that adding
// stays cheap. `dropped` counts what went.
template <class T>
void keep_last(std::vector<T>& entries, size_t kept, size_t& dropped) {
    if (entries.size() <= kept + kept / 4) return;
    const size_t excess = entries.size() - kept;
    entries.erase(entries.begin(), entries.begin() + std::ptrdiff_t(excess));
    dropped += excess;
}

}  // namespace Orvane
