// libFuzzer target: GRDECL text from a buffer. A deck that reads must also write and read back
// to the same values.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "GrdeclReader.h"
#include "GrdeclWriter.h"

namespace {

bool same(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i] || (std::isnan(a[i]) && std::isnan(b[i])))) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Orvane::GrdeclReader reader;
    reader.set_max_cells(20000);  // keeps every input's memory small
    Orvane::GrdeclDeck deck;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Includes resolve in a folder that does not exist, so nothing outside the input is read.
    if (!reader.read_buffer(text, deck, "fuzz", "/nonexistent-durvex-fuzz")) {
        if (reader.error().message.empty()) std::abort();
        return 0;
    }
    Orvane::GrdeclWriter writer;
    std::string written;
    if (!writer.write_text(deck, written)) return 0;  // e.g. infinite values from MULTIPLY
    Orvane::GrdeclDeck back;
    if (!reader.read_buffer(written, back)) std::abort();
    if (back.ni != deck.ni || back.nj != deck.nj || back.nk != deck.nk ||
        !same(back.coord, deck.coord) || !same(back.zcorn, deck.zcorn) ||
        back.actnum != deck.actnum || back.int_keywords != deck.int_keywords ||
        back.real_keywords.size() != deck.real_keywords.size())
        std::abort();
    for (size_t i = 0; i < deck.real_keywords.size(); ++i)
        if (back.real_keywords[i].first != deck.real_keywords[i].first ||
            !same(back.real_keywords[i].second, deck.real_keywords[i].second))
            std::abort();
    return 0;
}
