// Reading a GRDECL file of a 60 x 220 x 85 grid with four properties, against parsing the same
// numbers with std::from_chars alone (target: at most 2x).
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "BestSeconds.h"
#include "GrdeclReader.h"
#include "GrdeclWriter.h"

namespace {

double round_to(double v, double step) {
    return std::round(v / step) * step;
}

Orvane::GrdeclDeck make_deck(int ni, int nj, int nk) {
    Orvane::GrdeclDeck d;
    d.ni = ni;
    d.nj = nj;
    d.nk = nk;
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int j = 0; j <= nj; ++j)
        for (int i = 0; i <= ni; ++i)
            for (double z : {2000.0, 2300.0}) {
                d.coord.push_back(50.0 * i);
                d.coord.push_back(50.0 * j);
                d.coord.push_back(z);
            }
    // Layer tops with a little relief, so that ZCORN has few runs, like a real model.
    auto top = [&](int i, int j, int k) {
        return round_to(
            2000.0 + 3.0 * k + 5.0 * std::sin(0.1 * i) * std::cos(0.07 * j) + 0.3 * k * u(rng),
            0.001);
    };
    d.zcorn.resize(8 * d.cell_count());
    for (int k = 0; k < nk; ++k)
        for (int half = 0; half < 2; ++half)
            for (int j = 0; j < nj; ++j)
                for (int jc = 0; jc < 2; ++jc)
                    for (int i = 0; i < ni; ++i)
                        for (int ic = 0; ic < 2; ++ic) {
                            const size_t index = size_t(k * 2 + half) * size_t(4 * ni * nj) +
                                                 size_t(j * 2 + jc) * size_t(2 * ni) +
                                                 size_t(i * 2 + ic);
                            d.zcorn[index] = top(i + ic, j + jc, k + half);
                        }
    const size_t n = d.cell_count();
    std::vector<double> poro(n), permx(n), ntg(n);
    std::vector<int> facies(n);
    for (size_t c = 0; c < n; ++c) {
        poro[c] = round_to(0.05 + 0.3 * u(rng), 0.0001);
        permx[c] = round_to(std::exp(8.0 * u(rng)), 0.001);
        ntg[c] = round_to(u(rng), 0.01);
        facies[c] = int(4 * u(rng));
    }
    d.real_keywords = {{"PORO", poro}, {"PERMX", permx}, {"NTG", ntg}};
    d.int_keywords = {{"FACIES", facies}};
    return d;
}

// The same numbers, one after another, in the same text form.
std::string plain_numbers(const Orvane::GrdeclDeck& d) {
    std::string out;
    char buf[32];
    auto add = [&](auto v) {
        out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
        out += ' ';
    };
    for (double v : d.coord) add(v);
    for (double v : d.zcorn) add(v);
    for (const auto& [name, values] : d.real_keywords)
        for (double v : values) add(v);
    for (const auto& [name, values] : d.int_keywords)
        for (int v : values) add(v);
    return out;
}

// Parses `text` as `reals` doubles followed by integers; returns a checksum.
double parse_plain(const std::string& text, size_t reals) {
    const char* p = text.data();
    const char* e = p + text.size();
    double sum = 0;
    size_t count = 0;
    while (p < e) {
        while (p < e && *p == ' ') ++p;
        if (p == e) break;
        if (count++ < reals) {
            double v = 0;
            p = std::from_chars(p, e, v).ptr;
            sum += v;
        } else {
            int v = 0;
            p = std::from_chars(p, e, v).ptr;
            sum += v;
        }
    }
    return sum;
}

}  // namespace

int main() {
    const Orvane::GrdeclDeck deck = make_deck(60, 220, 85);
    const auto path = std::filesystem::temp_directory_path() / "bench_grdecl.grdecl";
    Orvane::GrdeclWriter writer;
    if (!writer.write_file(path.string(), deck)) {
        std::fprintf(stderr, "%s\n", writer.error().c_str());
        return 1;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream file_text;
    file_text << in.rdbuf();
    const std::string text = file_text.str();
    const std::string plain = plain_numbers(deck);
    size_t reals = deck.coord.size() + deck.zcorn.size();
    for (const auto& kw : deck.real_keywords) reals += kw.second.size();

    Orvane::GrdeclReader reader;
    Orvane::GrdeclDeck back;
    bool ok = true;
    double checksum = 0;
    const int runs = 3;
    const double t_plain = best_seconds(runs, [&] { checksum += parse_plain(plain, reals); });
    const double t_buffer = best_seconds(runs, [&] { ok = reader.read_buffer(text, back) && ok; });
    const double t_file =
        best_seconds(runs, [&] { ok = reader.read_file(path.string(), back) && ok; });
    std::filesystem::remove(path);
    if (!ok || back.zcorn != deck.zcorn) {
        std::fprintf(stderr, "read failed: %s\n", reader.error().text().c_str());
        return 1;
    }
    std::printf("GRDECL read, %d x %d x %d = %zu cells, 4 properties, %.1f MB (checksum %g)\n",
                deck.ni, deck.nj, deck.nk, deck.cell_count(), double(text.size()) / 1e6, checksum);
    std::printf("  from_chars alone : %8.3f s\n", t_plain);
    std::printf("  read_buffer      : %8.3f s   ratio %.2f\n", t_buffer, t_buffer / t_plain);
    std::printf("  read_file        : %8.3f s   ratio %.2f   (target <= 2)\n", t_file,
                t_file / t_plain);
    return 0;
}
