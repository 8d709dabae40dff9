#include "GrdeclDeck.h"

namespace Orvane {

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
