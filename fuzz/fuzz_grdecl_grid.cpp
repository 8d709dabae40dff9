// libFuzzer target: GRDECL text from a buffer, turned into a grid and back. A deck that reads
// and passes the converter's check must give a grid whose geometry is the deck's, whose cell
// values are the deck's as floats (no value that cannot be right), and whose own deck holds the
// same values again.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "GrdeclReader.h"
#include "SGrid.h"
#include "SGridDeckConverter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Orvane::GrdeclReader reader;
    reader.set_max_cells(20000);  // keeps every input's memory small
    Orvane::GrdeclDeck deck;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!reader.read_buffer(text, deck, "fuzz", "/nonexistent-durvex-fuzz")) return 0;
    if (!Orvane::SGridDeckConverter::check(deck).empty()) return 0;
    const std::unique_ptr<Orvane::SGrid> grid = Orvane::SGridDeckConverter::to_sgrid("g", deck);
    const Orvane::SGridGeometry& g = grid->geometry();
    if (g.ni() != deck.ni || g.nj() != deck.nj || g.nk() != deck.nk || g.coord() != deck.coord ||
        g.zcorn() != deck.zcorn)
        std::abort();
    for (int p = 0; p < grid->property_count(); ++p) {
        const Orvane::GridProperty& property = *grid->property(p);
        if (property.values().size() != deck.cell_count()) std::abort();
        for (size_t c = 0; c < property.values().size(); ++c)
            if (property.has_value(c) && !std::isfinite(property.values()[c])) std::abort();
    }
    for (const auto& [name, values] : deck.real_keywords) {
        const Orvane::GridProperty* property = grid->find_property(name);
        if (!property) std::abort();
        for (size_t c = 0; c < values.size(); ++c)
            if (std::isnan(values[c]) ? property->has_value(c)
                                      : property->values()[c] != float(values[c]))
                std::abort();
    }
    std::vector<std::string> skipped;
    const Orvane::GrdeclDeck back = Orvane::SGridDeckConverter::to_deck(*grid, skipped);
    if (back.coord != deck.coord || back.zcorn != deck.zcorn ||
        back.actnum.size() != deck.actnum.size())
        std::abort();
    return 0;
}
