/*
 * Holds a short list of fine-to-coarse associations behind one mutex, most recently used first.
 * find() compares whole keys and moves a hit to the front; store() adds in front and cuts the tail
 * by count and bytes, so list order alone decides what is dropped. Entries are handed out as
 * shared pointers, so a dropped one lives on while a caller holds it.
 */
#include "CellMappingCache.h"

#include <algorithm>
#include <iterator>

namespace Durvex {

CellMappingCache& CellMappingCache::instance() {
    static CellMappingCache cache;
    return cache;
}

bool CellMappingCache::same(const Key& a, const Key& b) {
    auto equal = [](std::span<const unsigned char> x, std::span<const unsigned char> y) {
        return std::equal(x.begin(), x.end(), y.begin(), y.end());
    };
    // The masks are compared by content and last, after the cheap fields have ruled out most
    // mismatches.
    return a.fine == b.fine && a.coarse == b.coarse && a.fine_revision == b.fine_revision &&
           a.coarse_revision == b.coarse_revision && a.mapper == b.mapper &&
           a.fault_management == b.fault_management && equal(a.fine_mask, b.fine_mask) &&
           equal(a.coarse_mask, b.coarse_mask);
}

std::shared_ptr<const CellMappingCache::Entry> CellMappingCache::find(const Key& key) {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (same(it->key, key)) {
            // Splicing relinks the node without moving its contents, so the key's spans stay
            // valid.
            entries_.splice(entries_.begin(), entries_, it);
            return entries_.front().entry;
        }
    return nullptr;
}

void CellMappingCache::store(const Key& key, std::shared_ptr<const Entry> entry) {
    const size_t bytes = key.fine_mask.size() + key.coarse_mask.size() +
                         entry->runs().runs.size() * sizeof(MappedRuns::Run);
    // Refusing an oversized entry here also means the loop below can never cut the entry just
    // added.
    if (bytes > kBudget) return;
    Kept kept{key,
              {key.fine_mask.begin(), key.fine_mask.end()},
              {key.coarse_mask.begin(), key.coarse_mask.end()},
              std::move(entry),
              bytes};
    // The spans must leave the caller's memory for the copies held here. Moving the vectors into
    // the list keeps their buffers, so the spans still point at them afterwards.
    kept.key.fine_mask = kept.fine_mask;
    kept.key.coarse_mask = kept.coarse_mask;
    const std::lock_guard<std::mutex> lock(mutex_);
    entries_.push_front(std::move(kept));
    size_t total = 0;
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        total += it->bytes;
        if (std::distance(entries_.begin(), it) >= long(kCapacity) || total > kBudget) {
            entries_.erase(it, entries_.end());
            break;
        }
    }
}

}  // namespace Durvex
