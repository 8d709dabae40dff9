/*
 * Turns the text of an export choice into a list, the list back into text, and the list into cell
 * arrays of a deck. parse() upper-cases the keywords, and fill() takes the choices in list order,
 * which decides the numbers regions get. Both collect their result aside and hand it over only
 * once the last entry has passed, so a refusal changes nothing of the caller's but `problem`.
 * propose() suggests a keyword from a property's name and class without looking at its values;
 * fill() checks those. No state is kept between calls.
 */
#include "GrdeclExportKeywords.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "GrdeclKeywords.h"

namespace Orvane {

namespace {

// Changes ASCII letters only, whatever the locale; other bytes, such as those of accented letters,
// pass unchanged.
std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

// Keeps empty parts, so "A=" gives "A" and "" and a trailing "+" gives an empty last part, both of
// which parse() then refuses. With no separator left, substr() cuts the oversized length at the
// end of the text.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// The double that reads back as the float and has the float's shortest text, so that 0.01f is
// written 0.01 rather than 0.009999999776482582.
double shortest(float v) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, v).ptr;
    // from_chars leaves its target alone on failure, so the plain widened value is the fallback.
    double out = v;
    std::from_chars(text, end, out);
    return out;
}

}  // namespace

bool GrdeclExportKeywords::parse(const std::string& text, std::vector<Choice>& choices,
                                 std::string& problem) {
    std::vector<Choice> read;
    // An empty text chooses nothing: the grid alone.
    for (const std::string& part : text.empty() ? std::vector<std::string>() : split(text, '+')) {
        const std::vector<std::string> sides = split(part, '=');
        if (sides.size() != 2 || sides[0].empty() || sides[1].empty()) {
            problem = "\"" + part + "\" is not NAME=KEYWORD";
            return false;
        }
        // The object keeps its case because the grid is searched for it as written; "PermI=permx"
        // becomes PermI and PERMX.
        read.push_back({sides[0], upper(sides[1])});
    }
    choices = std::move(read);
    return true;
}

std::string GrdeclExportKeywords::text(const std::vector<Choice>& choices) {
    std::string out;
    for (const Choice& c : choices) out += (out.empty() ? "" : "+") + c.object + "=" + c.keyword;
    return out;
}

bool GrdeclExportKeywords::fill(const SGrid& grid, const std::vector<Choice>& choices,
                                GrdeclDeck& deck, std::string& problem) {
    const size_t cells = grid.cell_count();
    std::vector<std::pair<std::string, std::vector<double>>> reals;
    std::vector<std::pair<std::string, std::vector<int>>> ints;
    std::map<std::string, std::string> source_of;  // keyword -> property, or "" for regions
    std::map<std::string, size_t> region_keyword;  // keyword -> index in `ints`
    std::map<std::string, int> regions_in;         // keyword -> regions written so far
    for (const Choice& c : choices) {
        // The edit keywords are tested first and count as real whatever the type lookup says of
        // them.
        const GrdeclKeywordType type =
            is_edit_keyword(c.keyword) ? GrdeclKeywordType::Real : grdecl_keyword_type(c.keyword);
        // The deck holds the activity in its own `actnum`, not among the cell keywords.
        if (c.keyword == "ACTNUM" || type == GrdeclKeywordType::Unknown) {
            problem = c.object + "=" + c.keyword + ": " + c.keyword +
                      " is not a cell keyword the file can carry";
            return false;
        }
        // A property hides a region of the same name.
        const GridProperty* p = grid.find_property(c.object);
        const Region* r = p ? nullptr : grid.find_region(c.object);
        if (!p && !r) {
            problem = grid.name() + " has no property or region named " + c.object;
            return false;
        }
        const auto [it, added] = source_of.emplace(c.keyword, p ? c.object : std::string());
        // Only a region following regions may use a keyword again. A property is refused on any
        // keyword already taken, and a region on one taken by a property.
        if (!added && (p || !it->second.empty())) {
            problem = "the keyword " + c.keyword + " is given to more than one property";
            return false;
        }
        if (r) {
            if (type != GrdeclKeywordType::Integer) {
                problem = "the region " + c.object + " needs an integer keyword, not " + c.keyword;
                return false;
            }
            if (added) {
                // An index is kept, not a pointer, since `ints` may move its elements as later
                // keywords are added.
                region_keyword[c.keyword] = ints.size();
                ints.emplace_back(c.keyword, std::vector<int>(cells, 0));
            }
            std::vector<int>& values = ints[region_keyword[c.keyword]].second;
            // With "upper=FIPNUM+lower=FIPNUM" the cells of upper get 1, those of lower 2 and the
            // rest stay 0. A region without cells still uses up its number.
            const int number = ++regions_in[c.keyword];
            for (size_t cell = 0; cell < cells; ++cell) {
                if (!r->contains(cell)) continue;
                // Numbers start at 1, so anything but 0 means an earlier region of this keyword
                // has the cell.
                if (values[cell] != 0) {
                    problem = "the regions written as " + c.keyword + " overlap (" + c.object +
                              " and the one before it share cells)";
                    return false;
                }
                values[cell] = number;
            }
            continue;
        }
        if (type == GrdeclKeywordType::Integer) {
            std::vector<int> values(cells, 0);
            for (size_t cell = 0; cell < cells; ++cell) {
                if (!p->has_value(cell)) continue;
                const float v = p->values()[cell];
                // The first test refuses fractions (2.5 rounds to 2) and NaN, which equals
                // nothing; the second refuses infinities and keeps the conversion to int below
                // within range.
                if (v != std::nearbyint(v) || std::fabs(v) > 2.0e9f) {
                    problem = "the property " + c.object + " holds " + std::to_string(v) +
                              ", which the integer keyword " + c.keyword + " cannot carry";
                    return false;
                }
                values[cell] = int(v);
            }
            ints.emplace_back(c.keyword, std::move(values));
        } else {
            // Pore volumes are added up by the simulator: their values are written as they are,
            // so that the sum it reads is the one the upscaling kept; the others in their
            // shortest text.
            const bool exact = c.keyword == "PORV";
            // A cell without a value becomes NaN, the deck's mark for a missing real, where the
            // integer arrays use 0.
            std::vector<double> values(cells);
            for (size_t cell = 0; cell < cells; ++cell)
                values[cell] = !p->has_value(cell) ? std::numeric_limits<double>::quiet_NaN()
                               : exact             ? double(p->values()[cell])
                                                   : shortest(p->values()[cell]);
            reals.emplace_back(c.keyword, std::move(values));
        }
    }
    // Nothing can be refused any more, so the deck gets its keywords here, after those it already
    // holds.
    for (auto& k : reals) deck.real_keywords.push_back(std::move(k));
    for (auto& k : ints) deck.int_keywords.push_back(std::move(k));
    return true;
}

// The tests run from the surest to the loosest and the first match wins: a name that is itself a
// keyword, then porosity and permeability by class or name, then parts of the name.
std::string GrdeclExportKeywords::propose(const GridProperty& property) {
    const std::string name = upper(property.name());
    if (grdecl_keyword_type(name) != GrdeclKeywordType::Unknown) return name;
    const std::string& cls = property.class_name();
    auto has = [&](const char* part) { return name.find(part) != std::string::npos; };
    if (cls == "porosity" || has("PORO")) return "PORO";
    if (cls == "permeability" || has("PERM")) {
        // The last letter gives the axis, so "Perm_J" yields PERMY. A permeability without one,
        // such as "PERM", gets no proposal rather than a guessed direction.
        const char axis = name.empty() ? ' ' : name.back();
        if (axis == 'I' || axis == 'X') return "PERMX";
        if (axis == 'J' || axis == 'Y') return "PERMY";
        if (axis == 'K' || axis == 'Z') return "PERMZ";
        return {};
    }
    if (has("NTG") || has("NET")) return "NTG";
    // Region numbers are proposed for indicators only, so a continuous property with SAT in its
    // name is not offered SATNUM.
    if (cls == "indicator") {
        if (has("SAT")) return "SATNUM";
        if (has("FIP")) return "FIPNUM";
        if (has("EQL")) return "EQLNUM";
        if (has("PVT")) return "PVTNUM";
        if (has("FACIES")) return "FACIES";
    }
    return {};
}

}  // namespace Orvane
