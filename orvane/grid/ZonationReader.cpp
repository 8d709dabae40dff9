/*
 * Parses stratigraphic units line by line into zones with a 0-based first layer and a count.
 * read_file() loads the whole file and passes it to read_buffer(), which splits it into lines, has
 * read_line() parse each one and rejects repeated names. The zones gathered so far go into
 * read_line(), because a unit given by count starts where the previous one ends. Results reach the
 * caller only when every line parses. Gaps and overlaps are accepted while reading; check() is the
 * separate test against a grid's layer count.
 */
#include "ZonationReader.h"

#include <charconv>
#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "UnitColour.h"

namespace Orvane {

namespace {

// '\r' counts as blank, so lines ending in "\r\n" parse like those ending in "\n".
bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

void skip_blank(std::string_view& s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
}

// Layer numbers are read wide so that a number past the int range is named, not wrapped.
bool take_number(std::string_view& s, long long& v) {
    // from_chars takes a minus sign but no leading blanks or plus, so callers skip blanks first.
    // It stops at the first character that is not a digit, which lets "3-7" be read as 3, then
    // '-', then 7.
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc{}) return false;
    s.remove_prefix(size_t(r.ptr - s.data()));
    return true;
}

std::string_view take_word(std::string_view& s) {
    size_t end = 0;
    while (end < s.size() && !is_blank(s[end])) ++end;
    const std::string_view word = s.substr(0, end);
    s.remove_prefix(end);
    return word;
}

// A quoted name starting at s[0]; a doubled quote inside stands for one quote.
bool take_quoted(std::string_view& s, std::string& name) {
    const char quote = s.front();
    size_t i = 1;
    for (;;) {
        const size_t close = s.find(quote, i);
        if (close == std::string_view::npos) return false;
        name.append(s.substr(i, close - i));
        // For 'It''s' the first pass appends "It", sees two quotes and adds one, then resumes at
        // the s; the next quote stands alone and ends the name.
        if (close + 1 < s.size() && s[close + 1] == quote) {
            name += quote;
            i = close + 2;
            continue;
        }
        s.remove_prefix(close + 1);
        return true;
    }
}

}  // namespace

bool ZonationReader::fail(const std::string& file, int line, const std::string& message) {
    error_ = file + ":" + std::to_string(line) + ": " + message;
    error_line_ = line;
    return false;
}

bool ZonationReader::read_file(const std::string& path, std::vector<Zone>& zones) {
    // A FIFO or a device would block the reader, or never end.
    std::error_code ec;
    // The error_code overload reports failure as false instead of throwing.
    const bool regular = std::filesystem::is_regular_file(path, ec);
    std::ifstream in;
    if (regular) in.open(path, std::ios::binary);
    if (!regular || !in) {
        error_ = path + (regular || !std::filesystem::exists(path, ec)
                             ? ": cannot read the file"
                             : ": cannot read the file: not a regular file");
        error_line_ = 0;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The temporary string outlives the call, and zones own copies of their text, so no view is
    // left dangling.
    return read_buffer(text.str(), zones, path);
}

bool ZonationReader::read_buffer(std::string_view text, std::vector<Zone>& out,
                                 const std::string& name) {
    error_.clear();
    error_line_ = 0;
    std::vector<Zone> zones;
    std::map<std::string, int> line_of_name;
    int line_number = 0;
    while (!text.empty()) {
        ++line_number;
        const size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        skip_blank(line);
        // Leading blanks are already gone, so indented comments are skipped too. Skipped lines
        // still count in line_number.
        if (line.empty() || line.starts_with("--") || line.front() == '#') continue;

        Zone zone;
        zone.line = line_number;
        std::string message;
        if (!read_line(line, zones, zone, message)) return fail(name, line_number, message);
        const auto [it, added] = line_of_name.emplace(zone.name, line_number);
        if (!added)
            return fail(name, line_number,
                        "the unit name '" + zone.name + "' is given twice (first on line " +
                            std::to_string(it->second) + ")");
        zones.push_back(std::move(zone));
    }
    // A text with no units at all succeeds and yields an empty list.
    out = std::move(zones);
    return true;
}

bool ZonationReader::read_line(std::string_view line, const std::vector<Zone>& zones, Zone& zone,
                               std::string& message) const {
    if (line.front() == '\'' || line.front() == '"') {
        if (!take_quoted(line, zone.name)) {
            message = "unterminated quoted name";
            return false;
        }
    } else {
        zone.name = std::string(take_word(line));
    }
    if (zone.name.empty()) {
        message = "a unit needs a name";
        return false;
    }
    // Cut only after the name is taken, so a name may itself contain "--".
    line = line.substr(0, line.find("--"));
    skip_blank(line);
    long long first = 0;
    if (!take_number(line, first)) {
        message = "expected a layer range 'K1 - K2' or a layer count";
        return false;
    }
    skip_blank(line);
    long long begin = 0, count = 0;  // 0-based first layer and layer count
    if (!line.empty() && line.front() == '-') {
        line.remove_prefix(1);
        skip_blank(line);
        long long last = 0;
        if (!take_number(line, last)) {
            message = "expected the last layer after '-'";
            return false;
        }
        // With first at least 1 and last not below it, the count computed below cannot overflow.
        if (first < 1 || last < first) {
            message = "layer range " + std::to_string(first) + " - " + std::to_string(last) +
                      " must have 1 <= K1 <= K2";
            return false;
        }
        begin = first - 1;
        count = last - first + 1;
    } else {
        if (first < 1) {
            message = "a unit holds at least one layer";
            return false;
        }
        // After a unit 'A' 1 - 3 (first_k 0, count 3), 'B' 4 begins at 3 and covers layers 4 to 7.
        begin = zones.empty() ? 0 : (long long)zones.back().first_k + zones.back().count;
        count = first;
    }
    // Compared by subtraction because begin + count could overflow even long long. Passing
    // guarantees that first_k + count fits an int, so both casts below are exact.
    if (count > INT_MAX - begin) {
        message = "unit '" + zone.name + "' ends past layer " + std::to_string(INT_MAX);
        return false;
    }
    zone.first_k = int(begin);
    zone.count = int(count);
    skip_blank(line);
    if (!line.empty()) {
        const std::string_view word = take_word(line);
        zone.colour = UnitColour::parse(word);
        if (zone.colour.empty()) {
            message = "unexpected '" + std::string(word) + "' after the layers (not a colour)";
            return false;
        }
        skip_blank(line);
    }
    if (!line.empty()) {
        message = "unexpected '" + std::string(line) + "' after the layers";
        return false;
    }
    return true;
}

bool ZonationReader::check(const std::vector<Zone>& zones, int nk, std::string& message) {
    // The first 0-based layer not yet covered. Zones are taken in the order given, so units listed
    // out of order fail as a gap or an overlap.
    long long next = 0;
    auto where = [](const Zone& z) {
        return z.line > 0 ? " (line " + std::to_string(z.line) + ")" : std::string();
    };
    for (const Zone& z : zones) {
        if (z.first_k > next) {
            // With next = 3 and first_k = 5, the 0-based layers 3 and 4 are uncovered, reported as
            // "layers 4 - 5".
            message = "layers " + std::to_string(next + 1) + " - " + std::to_string(z.first_k) +
                      " belong to no unit (before '" + z.name + "')" + where(z);
            return false;
        }
        if (z.first_k < next) {
            message = "unit '" + z.name + "' overlaps the unit before it" + where(z);
            return false;
        }
        next = (long long)z.first_k + z.count;
        if (next > nk) {
            message = "unit '" + z.name + "' goes past the " + std::to_string(nk) +
                      " layers of the grid" + where(z);
            return false;
        }
    }
    // Catches layers left over below the last unit, and an empty list when nk is above 0.
    if (next < nk) {
        message = "layers " + std::to_string(next + 1) + " - " + std::to_string(nk) +
                  " belong to no unit";
        return false;
    }
    message.clear();
    return true;
}

}  // namespace Orvane
