#pragma once
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "MappedCells.h"

namespace Durvex {

// The fine-to-coarse associations of the last few mapping requests, so that a command repeated
// on unchanged grids skips locating every fine cell centre again. An association is kept under
// the geometry revisions of both grids (a geometry takes a new revision on every write), the
// mapper, the fault management and both cell masks: it holds for exactly those.
class CellMappingCache {
  public:
    struct Key {
        const void* fine = nullptr;
        const void* coarse = nullptr;
        std::uint64_t fine_revision = 0, coarse_revision = 0;
        std::string mapper;
        bool fault_management = false;
        std::span<const unsigned char> fine_mask, coarse_mask;  // kept as copies
    };
    using Entry = MappedCells;

    static CellMappingCache& instance();

    // The entry kept under `key`, null when there is none.
    std::shared_ptr<const Entry> find(const Key& key);
    // Keeps `entry` under `key`, dropping the least recently used ones beyond the capacity or
    // the memory budget; an entry larger than the budget is not kept.
    void store(const Key& key, std::shared_ptr<const Entry> entry);

  private:
    // Two: a fine grid upscaled onto a coarse one and back-and-forth between two requests.
    static constexpr size_t kCapacity = 2;
    // What a kept association may hold on to, its masks included.
    static constexpr size_t kBudget = size_t(512) << 20;

    struct Kept {
        Key key;  // its masks point into the vectors below
        std::vector<unsigned char> fine_mask, coarse_mask;
        std::shared_ptr<const Entry> entry;
        size_t bytes = 0;
    };
    static bool same(const Key& a, const Key& b);

    std::mutex mutex_;
    std::list<Kept> entries_;  // most recent first
};

}  // namespace Durvex
