/*
 * Converts in both directions between decks of keyword arrays and grids with properties. check()
 * belongs before to_sgrid(), which uses the array sizes as they come. to_deck() starts from
 * geometry_deck() and adds the properties that can be expressed as keywords; project snapshots use
 * geometry_deck() alone and keep the properties themselves.
 */
#include "SGridDeckConverter.h"

#include <cmath>

#include "GrdeclKeywords.h"

namespace Orvane {

namespace {

std::string class_of_keyword(const std::string& keyword) {
    if (keyword == "PORO") return "porosity";
    if (keyword == "PERMX" || keyword == "PERMY" || keyword == "PERMZ") return "permeability";
    return "continuous";
}

// Cells without a value are passed over, so a no-data value with a fraction does not count against
// the property.
bool whole_numbers(const GridProperty& p) {
    for (size_t c = 0; c < p.values().size(); ++c)
        if (p.has_value(c) && p.values()[c] != std::nearbyint(p.values()[c])) return false;
    return true;
}

}  // namespace

std::string SGridDeckConverter::check(const GrdeclDeck& deck) {
    if (deck.ni <= 0 || deck.nj <= 0 || deck.nk <= 0)
        return "no grid dimensions (SPECGRID or DIMENS)";
    if (deck.coord.size() != size_t(deck.ni + 1) * size_t(deck.nj + 1) * 6)
        return "no complete COORD";
    if (deck.zcorn.size() != 8 * deck.cell_count()) return "no complete ZCORN";
    if (!deck.actnum.empty() && deck.actnum.size() != deck.cell_count())
        return "an incomplete ACTNUM";
    return {};
}

std::unique_ptr<SGrid> SGridDeckConverter::to_sgrid(const std::string& name,
                                                    const GrdeclDeck& deck) {
    // The temporary copy is what the other overload empties; the caller's deck stays whole.
    return to_sgrid(name, GrdeclDeck(deck));
}

std::unique_ptr<SGrid> SGridDeckConverter::to_sgrid(const std::string& name, GrdeclDeck&& deck) {
    SGridGeometry geometry(deck.ni, deck.nj, deck.nk);
    geometry.coord() = std::move(deck.coord);
    geometry.zcorn() = std::move(deck.zcorn);
    auto grid = std::make_unique<SGrid>(name, std::move(geometry));
    grid->set_map_info(deck.map);
    if (!deck.actnum.empty())
        grid->set_actnum(std::vector<unsigned char>(deck.actnum.begin(), deck.actnum.end()));
    // Swapping with an empty vector gives the memory back at once, where clear() would keep the
    // capacity.
    std::vector<int>().swap(deck.actnum);
    for (auto& [keyword, values] : deck.real_keywords) {
        GridProperty* p = grid->add_property(keyword, class_of_keyword(keyword));
        for (size_t c = 0; c < values.size(); ++c)
            p->values()[c] = std::isnan(values[c]) ? p->no_data_value() : float(values[c]);
        std::vector<double>().swap(values);
    }
    for (auto& [keyword, values] : deck.int_keywords) {
        GridProperty* p = grid->add_property(keyword, "indicator");
        for (size_t c = 0; c < values.size(); ++c) p->values()[c] = float(values[c]);
        std::vector<int>().swap(values);
    }
    return grid;
}

GrdeclDeck SGridDeckConverter::geometry_deck(const SGrid& grid) {
    GrdeclDeck deck;
    const SGridGeometry& g = grid.geometry();
    deck.ni = g.ni(), deck.nj = g.nj(), deck.nk = g.nk();
    deck.coord = g.coord();
    deck.zcorn = g.zcorn();
    deck.map = grid.map_info();
    // An empty ACTNUM stays empty, so a grid with all cells active is not given an array of ones.
    deck.actnum.assign(grid.actnum().begin(), grid.actnum().end());
    return deck;
}

GrdeclDeck SGridDeckConverter::to_deck(const SGrid& grid, std::vector<std::string>& skipped) {
    GrdeclDeck deck = geometry_deck(grid);
    for (int index = 0; index < grid.property_count(); ++index) {
        const GridProperty& p = *grid.property(index);
        // Only keywords the reader keeps, with values of their type, read back the same.
        const GrdeclKeywordType type = grdecl_keyword_type(p.name());
        // An integer keyword holding 2.5 fails this test, is not Real either, and so ends up in
        // `skipped`.
        if (type == GrdeclKeywordType::Integer && whole_numbers(p)) {
            std::vector<int> values;
            for (size_t c = 0; c < p.values().size(); ++c)
                values.push_back(p.has_value(c) ? int(p.values()[c]) : 0);
            deck.int_keywords.emplace_back(p.name(), std::move(values));
        } else if (type == GrdeclKeywordType::Real) {
            std::vector<double> values;
            // Missing values become NaN, which to_sgrid() turns into the no-data value of the new
            // property, whatever that is.
            for (size_t c = 0; c < p.values().size(); ++c)
                values.push_back(p.has_value(c) ? double(p.values()[c]) : std::nan(""));
            deck.real_keywords.emplace_back(p.name(), std::move(values));
        } else {
            skipped.push_back(p.name());
        }
    }
    return deck;
}

}  // namespace Orvane
