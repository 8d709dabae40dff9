#include "ZonationReader.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace Orvane {

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

void skip_blank(std::string_view& s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
}

bool take_int(std::string_view& s, int& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc{}) return false;
    s.remove_prefix(size_t(r.ptr - s.data()));
    return true;
}

}  // namespace

bool ZonationReader::fail(const std::string& file, int line, const std::string& message) {
    error_ = file + ":" + std::to_string(line) + ": " + message;
    error_line_ = line;
    return false;
}

bool ZonationReader::read_file(const std::string& path, std::vector<Zone>& zones) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error_ = path + ": cannot read the file";
        error_line_ = 0;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return read_buffer(text.str(), zones, path);
}

bool ZonationReader::read_buffer(std::string_view text, std::vector<Zone>& out,
                                 const std::string& name) {
    error_.clear();
    error_line_ = 0;
    std::vector<Zone> zones;
    int line_number = 0;
    while (!text.empty()) {
        ++line_number;
        const size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        line = line.substr(0, line.find("--"));
        skip_blank(line);
        if (line.empty()) continue;

        Zone zone;
        if (line.front() == '\'' || line.front() == '"') {
            const size_t close = line.find(line.front(), 1);
            if (close == std::string_view::npos)
                return fail(name, line_number, "unterminated quoted name");
            zone.name = std::string(line.substr(1, close - 1));
            line.remove_prefix(close + 1);
        } else {
            size_t end = 0;
            while (end < line.size() && !is_blank(line[end])) ++end;
            zone.name = std::string(line.substr(0, end));
            line.remove_prefix(end);
        }
        if (zone.name.empty()) return fail(name, line_number, "a unit needs a name");
        skip_blank(line);
        int first = 0;
        if (!take_int(line, first))
            return fail(name, line_number, "expected a layer range 'K1 - K2' or a layer count");
        skip_blank(line);
        if (!line.empty() && line.front() == '-') {
            line.remove_prefix(1);
            skip_blank(line);
            int last = 0;
            if (!take_int(line, last))
                return fail(name, line_number, "expected the last layer after '-'");
            if (first < 1 || last < first)
                return fail(name, line_number,
                            "layer range " + std::to_string(first) + " - " + std::to_string(last) +
                                " must have 1 <= K1 <= K2");
            zone.first_k = first - 1;
            zone.count = last - first + 1;
        } else {
            if (first < 1) return fail(name, line_number, "a unit holds at least one layer");
            zone.first_k = zones.empty() ? 0 : zones.back().first_k + zones.back().count;
            zone.count = first;
        }
        skip_blank(line);
        if (!line.empty())
            return fail(name, line_number,
                        "unexpected '" + std::string(line) + "' after the layers");
        zones.push_back(std::move(zone));
    }
    out = std::move(zones);
    return true;
}

bool ZonationReader::check(const std::vector<Zone>& zones, int nk, std::string& message) {
    long long next = 0;
    for (const Zone& z : zones) {
        if (z.first_k > next) {
            message = "layers " + std::to_string(next + 1) + " - " + std::to_string(z.first_k) +
                      " belong to no unit (before '" + z.name + "')";
            return false;
        }
        if (z.first_k < next) {
            message = "unit '" + z.name + "' overlaps the unit before it";
            return false;
        }
        next = (long long)z.first_k + z.count;
        if (next > nk) {
            message =
                "unit '" + z.name + "' goes past the " + std::to_string(nk) + " layers of the grid";
            return false;
        }
    }
    if (next < nk) {
        message = "layers " + std::to_string(next + 1) + " - " + std::to_string(nk) +
                  " belong to no unit";
        return false;
    }
    message.clear();
    return true;
}

}  // namespace Orvane
