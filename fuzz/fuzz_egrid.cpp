// libFuzzer target: an EGRID file and its INIT file, read, written again and read back. The
// input is the grid file's length (4 bytes, little-endian), the grid file, then the INIT file.
// A pair that reads must hold an activity of 0 and 1 only and finite geometry; its deck must
// write, and read back with the same geometry, activity, map keywords (as the file keeps them)
// and active cell values.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "EgridReader.h"
#include "EgridWriter.h"

namespace {

const std::string& folder() {
    static const std::string dir = [] {
        char name[] = "/tmp/durvex-fuzz-egrid-XXXXXX";
        if (!::mkdtemp(name)) std::abort();
        return std::string(name);
    }();
    return dir;
}

void put(const std::string& path, const char* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, std::streamsize(size));
    if (!out) std::abort();
}

bool read(const std::string& egrid, const std::string& init, Orvane::GrdeclDeck& deck) {
    Orvane::EgridReader reader;
    reader.set_max_cells(20000);  // keeps every input's memory small
    return reader.read(egrid, init, deck);
}

// The map keywords as a double-precision file keeps them: texts without trailing blanks, and
// GRIDUNIT always (metres when the grid gives none).
Orvane::GridMapInfo as_written(Orvane::GridMapInfo map) {
    auto trim = [](std::string& t) { t.erase(t.find_last_not_of(' ') + 1); };
    trim(map.map_units);
    if (map.grid_unit.empty()) map.grid_unit.push_back("METRES");
    for (auto* texts : {&map.grid_unit, &map.orientation}) {
        for (std::string& t : *texts) trim(t);
        while (!texts->empty() && texts->back().empty()) texts->pop_back();
    }
    return map;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    uint32_t grid_size = 0;
    std::memcpy(&grid_size, data, 4);
    const char* bytes = reinterpret_cast<const char*>(data) + 4;
    size -= 4;
    grid_size = uint32_t(std::min<size_t>(grid_size, size));
    const std::string egrid = folder() + "/F.EGRID", init = folder() + "/F.INIT";
    put(egrid, bytes, grid_size);
    put(init, bytes + grid_size, size - grid_size);

    Orvane::GrdeclDeck deck;
    if (!read(egrid, init, deck)) return 0;
    for (int a : deck.actnum)
        if (a != 0 && a != 1) std::abort();
    for (double v : deck.coord)
        if (!std::isfinite(v)) std::abort();
    for (double v : deck.zcorn)
        if (!std::isfinite(v)) std::abort();

    std::string grid_bytes, init_bytes;
    Orvane::EgridWriter writer;
    if (!writer.write_bytes(deck, true, grid_bytes, init_bytes)) {
        // The only refusal allowed: a text longer than the 8 characters the file holds.
        if (writer.error().find("longer than the 8 characters") != std::string::npos) return 0;
        std::fprintf(stderr, "write refused: %s\n", writer.error().c_str());
        std::abort();
    }
    put(egrid, grid_bytes.data(), grid_bytes.size());
    put(init, init_bytes.data(), init_bytes.size());
    Orvane::GrdeclDeck back;
    if (!read(egrid, init, back)) std::abort();
    if (back.ni != deck.ni || back.nj != deck.nj || back.nk != deck.nk ||
        back.coord != deck.coord || back.zcorn != deck.zcorn || !(back.map == as_written(deck.map)))
        std::abort();
    const size_t cells = deck.cell_count();
    auto active = [&](size_t c) { return deck.actnum.empty() || deck.actnum[c] != 0; };
    for (size_t c = 0; c < cells; ++c)
        if (active(c) != (back.actnum.empty() || back.actnum[c] != 0)) std::abort();
    if (back.real_keywords.size() != deck.real_keywords.size() ||
        back.int_keywords.size() != deck.int_keywords.size())
        std::abort();
    for (size_t k = 0; k < deck.real_keywords.size(); ++k)
        for (size_t c = 0; c < cells; ++c)
            if (active(c) && back.real_keywords[k].second[c] != deck.real_keywords[k].second[c])
                std::abort();
    for (size_t k = 0; k < deck.int_keywords.size(); ++k)
        for (size_t c = 0; c < cells; ++c)
            if (active(c) && back.int_keywords[k].second[c] != deck.int_keywords[k].second[c])
                std::abort();
    return 0;
}
