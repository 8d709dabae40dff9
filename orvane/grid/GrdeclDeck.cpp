/*
 * Counts and looks up a deck's arrays by plain scans, the keyword lists being vectors that keep
 * file order.
 */
#include "GrdeclDeck.h"

namespace Orvane {

size_t GrdeclDeck::value_count() const {
    size_t n = coord.size() + zcorn.size() + actnum.size();
    for (const auto& [name, values] : real_keywords) n += values.size();
    for (const auto& [name, values] : int_keywords) n += values.size();
    return n;
}

// The first entry of that name wins, and case counts. Adding to real_keywords may leave the
// pointer dangling.
const std::vector<double>* GrdeclDeck::real_keyword(const std::string& name) const {
    for (const auto& [n, values] : real_keywords)
        if (n == name) return &values;
    return nullptr;
}

const std::vector<int>* GrdeclDeck::int_keyword(const std::string& name) const {
    for (const auto& [n, values] : int_keywords)
        if (n == name) return &values;
    return nullptr;
}

}  // namespace Orvane
