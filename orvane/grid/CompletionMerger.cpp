#include "CompletionMerger.h"

#include <array>
#include <charconv>
#include <cmath>

namespace Orvane {

namespace {

// COMPDAT items, 0-based.
enum Item : size_t {
    Well,
    I,
    J,
    K1,
    K2,
    Status,
    SatNum,
    Factor,
    Diameter,
    Kh,
    Skin,
    D,
    Dir,
    R0,
    // Comes to 14, the length merge() pads records to before it sets items by position.
    Count
};

using Point = std::array<double, 3>;

// Corner (di, dj, dk) of cell (i, j, k) of a corner-point grid.
Point corner(const GrdeclDeck& g, int i, int j, int k, int di, int dj, int dk) {
    // Each cell has its own eight depths in zcorn, so the array is twice the grid size along each
    // axis. Cell i = 3 with di = 1 reads column 7, while its neighbour i = 4 with di = 0 reads
    // column 8: the two may differ across a fault.
    const size_t zi = size_t(2 * i + di), zj = size_t(2 * j + dj), zk = size_t(2 * k + dk);
    const double z = g.zcorn[zi + size_t(2 * g.ni) * (zj + size_t(2 * g.nj) * zk)];
    // Pillars are shared by neighbouring cells, ni + 1 in a row, with six numbers each: x, y, z of
    // one end, then of the other.
    const double* p = &g.coord[6 * (size_t(i + di) + size_t(g.ni + 1) * size_t(j + dj))];
    // Finds where the pillar passes the corner's depth. From z = 1000 to 1200, a corner at 1050
    // gives t = 0.25. A pillar with both ends at one depth would divide by zero, so its first end
    // is used.
    const double t = p[5] == p[2] ? 0.0 : (z - p[2]) / (p[5] - p[2]);
    return {p[0] + t * (p[3] - p[0]), p[1] + t * (p[4] - p[1]), z};
}

// The distance between the centres of the cell's two faces across `axis`.
double extent(const GrdeclDeck& g, int i, int j, int k, int axis) {
    std::array<Point, 2> centre{};
    for (int side = 0; side < 2; ++side)
        for (int n = 0; n < 4; ++n) {
            // The face's corners: index `side` across the axis, all four along the others.
            std::array<int, 3> d{};
            // The two bits of n go in turn to the axes other than `axis`. For axis 1, side 1 and n
            // = 2, d becomes {0, 1, 1}.
            for (int x = 0, bit = 0; x < 3; ++x) d[size_t(x)] = x == axis ? side : (n >> bit++) & 1;
            const Point p = corner(g, i, j, k, d[0], d[1], d[2]);
            for (size_t c = 0; c < 3; ++c) centre[size_t(side)][c] += p[c] / 4;
        }
    return std::hypot(centre[1][0] - centre[0][0], centre[1][1] - centre[0][1],
                      centre[1][2] - centre[0][2]);
}

// to_chars writes no terminating zero, so the string is cut at the returned end. It gives the
// shortest text that reads back as the same double, whatever the locale.
std::string number_text(double v) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

}  // namespace

// The fine deck and the map are held by reference and must outlive the merger; the coarse activity
// array is its own.
CompletionMerger::CompletionMerger(const GrdeclDeck& fine, const DeckCellMap& map,
                                   std::vector<int> coarse_actnum)
    : fine_(fine), map_(map), coarse_actnum_(std::move(coarse_actnum)) {}

// Takes 0-based fine indices. An absent PERMY or PERMZ takes PERMX; a value that is not finite
// counts as 0, and so does an absent PERMX. For a vertical well with kx = 100, ky = 400, a height
// of 5 and NTG 0.8, the result is 200 * 5 * 0.8 = 800.
double CompletionMerger::fine_kh(int i, int j, int k, char direction) const {
    const size_t cell = size_t(i) + size_t(fine_.ni) * (size_t(j) + size_t(fine_.nj) * size_t(k));
    auto value = [&](const char* name, const char* fallback) {
        const std::vector<double>* v = fine_.real_keyword(name);
        if (!v && fallback) v = fine_.real_keyword(fallback);
        return v && std::isfinite((*v)[cell]) ? (*v)[cell] : 0.0;
    };
    const double kx = value("PERMX", nullptr), ky = value("PERMY", "PERMX"),
                 kz = value("PERMZ", "PERMX");
    const std::vector<double>* ntg = fine_.real_keyword("NTG");
    const double net = ntg && std::isfinite((*ntg)[cell]) ? (*ntg)[cell] : 1.0;
    // Across the well: the two permeabilities normal to it, the cell's length along it.
    if (direction == 'X') return std::sqrt(ky * kz) * extent(fine_, i, j, k, 0) * net;
    if (direction == 'Y') return std::sqrt(kx * kz) * extent(fine_, i, j, k, 1) * net;
    return std::sqrt(kx * ky) * extent(fine_, i, j, k, 2) * net;
}

bool CompletionMerger::merge(const std::vector<DeckRecords::Record>& records,
                             const std::string& file, std::vector<std::string>& lines,
                             std::string& problem) {
    // Coarse completions in the order they first appear, per well.
    struct Coarse {
        DeckRecords::Record record;  // the first fine completion's items
        int ci = 0, cj = 0, ck = 0;
        double factor = 0, kh = 0;
        bool all_factors = true;
        bool any = false;
    };
    std::vector<Coarse> merged;
    // Holds positions in merged rather than pointers, which would dangle when the vector grows.
    std::map<std::pair<std::string, size_t>, size_t> index;
    for (const DeckRecords::Record& r : records) {
        const std::string where = file + ":" + std::to_string(r.line);
        if (r.items.empty() || r.items[Well].text.empty()) {
            problem = where + ": COMPDAT names no well";
            return false;
        }
        const std::string& well = r.items[Well].text;
        int i = 0, j = 0, k1 = 0, k2 = 0;
        const bool head_i = !r.given(I) || (r.integer(I, i) && i == 0);
        const bool head_j = !r.given(J) || (r.integer(J, j) && j == 0);
        if (head_i || head_j) {
            const auto head = heads_.find(well);
            if (head == heads_.end()) {
                problem = where + ": COMPDAT of " + well +
                          " takes its I or J from a well head that WELSPECS did not give";
                return false;
            }
            // Heads are stored from 0, the record's indices count from 1.
            if (head_i) i = head->second.first + 1;
            if (head_j) j = head->second.second + 1;
        }
        if ((!head_i && !r.integer(I, i)) || (!head_j && !r.integer(J, j)) || !r.integer(K1, k1) ||
            !r.integer(K2, k2) || i < 1 || j < 1 || k1 < 1 || k2 < k1 || i > fine_.ni ||
            j > fine_.nj || k2 > fine_.nk) {
            problem = where + ": COMPDAT of " + well + " does not give cells inside the " +
                      std::to_string(fine_.ni) + " x " + std::to_string(fine_.nj) + " x " +
                      std::to_string(fine_.nk) + " grid";
            return false;
        }
        const std::string dir = r.given(Dir) ? r.items[Dir].text : "Z";
        const char direction = dir.empty() ? 'Z' : char(std::toupper((unsigned char)dir[0]));
        if (direction == 'X' || direction == 'Y') {
            problem = where + ": COMPDAT of " + well +
                      " completes a horizontal well, whose cells the merge cannot follow";
            return false;
        }
        double factor = 0, kh = 0;
        const bool has_factor = r.number(Factor, factor);
        const bool has_kh = r.number(Kh, kh);
        for (int k = k1; k <= k2; ++k) {
            ++fine_completions_;
            const size_t fine_cell =
                size_t(i - 1) +
                size_t(fine_.ni) * (size_t(j - 1) + size_t(fine_.nj) * size_t(k - 1));
            // Skipped before the index is touched, so a coarse cell reached through inactive
            // layers alone gets no record.
            if (!fine_.actnum.empty() && fine_.actnum[fine_cell] == 0) {
                ++inactive_fine_;
                continue;
            }
            const size_t cell = map_.coarse_cell(i - 1, j - 1, k - 1);
            // merged.size() is the position the new entry will take; for a known pair emplace
            // changes nothing and returns the existing one.
            const auto [it, added] = index.emplace(std::make_pair(well, cell), merged.size());
            if (added) {
                Coarse c;
                // Status, diameter, skin and the other items not set below come from this first
                // record; those of later records in the same cell are not kept.
                c.record = r;
                c.ci = map_.coarse_of(0, i - 1) + 1;
                c.cj = map_.coarse_of(1, j - 1) + 1;
                c.ck = map_.coarse_of(2, k - 1) + 1;
                merged.push_back(std::move(c));
                wells_by_cell_[cell].insert(well);
            }
            Coarse& c = merged[it->second];
            c.any = true;
            // One record without a factor switches the whole coarse completion to kh, so both sums
            // are kept until the end.
            c.all_factors = c.all_factors && has_factor;
            // The factor counts in full for each active layer, but a given kh is split evenly over
            // K1 to K2, inactive layers included. With K1 = 3, K2 = 6 and kh = 400, each layer
            // brings 100.
            c.factor += factor;
            // A given kh is the whole range's; spread it by the cells' own kh.
            c.kh += has_kh ? kh / double(k2 - k1 + 1) : fine_kh(i - 1, j - 1, k - 1, direction);
        }
    }
    for (Coarse& c : merged) {
        DeckRecords::Record& r = c.record;
        // Short records leave out trailing items, so without padding the writes to Factor and Kh
        // could run past the end.
        r.items.resize(std::max<size_t>(r.items.size(), Count), DeckRecords::Item{"", false, true});
        r.items[I] = {std::to_string(c.ci), false, false};
        r.items[J] = {std::to_string(c.cj), false, false};
        r.items[K1] = {std::to_string(c.ck), false, false};
        r.items[K2] = r.items[K1];
        // Writes one of the two and blanks the other, as the copied record still has the first
        // completion's value, which would not fit the sum.
        if (c.all_factors) {
            r.items[Factor] = {number_text(c.factor), false, false};
            r.items[Kh] = {"", false, true};
        } else {
            r.items[Factor] = {"", false, true};
            r.items[Kh] = {number_text(c.kh), false, false};
        }
        const size_t cell =
            size_t(c.ci - 1) +
            size_t(map_.coarse_cells(0)) *
                (size_t(c.cj - 1) + size_t(map_.coarse_cells(1)) * size_t(c.ck - 1));
        if (!coarse_actnum_.empty() && coarse_actnum_[cell] == 0) ++inactive_coarse_;
        lines.push_back(DeckRecords::text(r));
    }
    return true;
}

}  // namespace Orvane
