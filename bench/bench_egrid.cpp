// Reading the simulator's binary grid and INIT files of a 100 x 100 x 100 grid with PORO and
// PERMX in single precision, big-endian, against plain code that reads the same bytes into
// memory and converts every value of every record to double (target: at most 3x).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "BestSeconds.h"
#include "EgridReader.h"
#include "EgridWriter.h"

namespace {

// Builds a synthetic n x n x n deck, has the library write it once as an EGRID and an INIT file in
// a temporary folder, then times two ways of reading that pair, best of five runs each. The
// library's reader fills a whole deck, while plain_read walks the records and converts words
// without interpreting them, which gives the yardstick for the printed ratio. A failed write ends
// with status 1; a missed target is only printed.
Orvane::GrdeclDeck make_deck(int n) {
    Orvane::GrdeclDeck d;
    d.ni = d.nj = d.nk = n;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            for (double z : {1000.0, 1100.0}) {
                d.coord.push_back(50.0 * i);
                d.coord.push_back(50.0 * j);
                d.coord.push_back(z);
            }
    d.zcorn.resize(8 * d.cell_count());
    // The division stays in integers, so it gives the layer: with n = 100 a layer has 80,000
    // values, and c = 79,999 gives 1000.0 while c = 80,000 gives 1001.0.
    for (size_t c = 0; c < d.zcorn.size(); ++c) d.zcorn[c] = 1000.0 + double(c / (8 * n * n));
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<double> poro(d.cell_count()), perm(d.cell_count());
    for (size_t c = 0; c < poro.size(); ++c) poro[c] = u(rng), perm[c] = 1000.0 * u(rng);
    d.real_keywords = {{"PORO", poro}, {"PERMX", perm}};
    return d;
}

// The plain reference: the whole file in memory, every data word byte-swapped and widened.
size_t plain_read(const std::string& path, std::vector<double>& out) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes(std::filesystem::file_size(path));
    in.read(bytes.data(), std::streamsize(bytes.size()));
    // An upper bound, since headers and record markers take up words too; values go in by index
    // and the resize at the end cuts off the rest.
    out.resize(bytes.size() / 4);
    size_t written = 0;
    size_t p = 0;
    auto word = [&](size_t at) {
        uint32_t v;
        std::memcpy(&v, bytes.data() + at, 4);
        return __builtin_bswap32(v);
    };
    while (p + 24 <= bytes.size()) {
        const uint32_t count = word(p + 12);
        p += 24;
        for (uint32_t left = count; left > 0;) {
            // The leading marker holds the record's length in bytes: 4000 gives n = 1000, and p
            // then moves on by 4008 to pass both markers. Every value must be 4 bytes wide, so
            // that the lengths add up to count and left ends at exactly 0.
            const uint32_t n = word(p) / 4;
            for (uint32_t i = 0; i < n; ++i) {
                const uint32_t b = word(p + 4 + 4 * i);
                float f;
                std::memcpy(&f, &b, 4);
                out[written++] = f;
            }
            p += 8 + 4 * size_t(n);
            left -= n;
        }
    }
    out.resize(written);
    return written;
}

}  // namespace

int main() {
    const auto dir = std::filesystem::temp_directory_path() / "bench_egrid";
    std::filesystem::create_directories(dir);
    const std::string egrid = (dir / "BENCH.EGRID").string(), init = (dir / "BENCH.INIT").string();
    Orvane::EgridWriter writer;
    if (!writer.write_files(egrid, init, make_deck(100), false)) {
        std::fprintf(stderr, "%s\n", writer.error().c_str());
        return 1;
    }
    const double mb =
        double(std::filesystem::file_size(egrid) + std::filesystem::file_size(init)) / (1 << 20);
    size_t values = 0;
    const double ours = best_seconds(5, [&] {
        Orvane::EgridReader reader;
        Orvane::GrdeclDeck deck;
        if (!reader.read(egrid, init, deck)) std::fprintf(stderr, "%s\n", reader.error().c_str());
        values = deck.zcorn.size() + deck.coord.size() + deck.actnum.size();
    });
    std::vector<double> out;
    std::vector<double> out2;
    // The buffers keep their capacity between runs, unlike the deck above, which is new each time.
    const double plain = best_seconds(5, [&] { plain_read(egrid, out), plain_read(init, out2); });
    std::printf(
        "EGRID + INIT of 1,000,000 cells (%.1f MiB, %zu grid values): %.3f s, plain "
        "read-and-convert %.3f s, ratio %.2f (target: at most 3)\n",
        mb, values, ours, plain, ours / plain);
    std::filesystem::remove_all(dir);
    return 0;
}
