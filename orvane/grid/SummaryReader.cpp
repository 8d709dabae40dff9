/*
 * Turns a summary index and the value files beside it into one column of values per named vector.
 * read() first calls read_index(), which builds a key, a unit and an empty column for each index
 * entry; read_values() then appends one value to each column per PARAMS array, matching by
 * position alone. Entries without a usable key therefore keep their columns until the end, when
 * read() drops them. Both helpers reopen the shared file_ and report failures through error_.
 */
#include "SummaryReader.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

namespace Orvane {

namespace fs = std::filesystem;

namespace {

using Array = BinaryKeywordReader::Array;

const char* const kNoName = ":+:+:+:+";  // a well or group name left blank

// "I,J,K" of a cell numbered from 1 in I-fastest order.
std::string cell_name(long n, long nx, long ny) {
    // With nx = 10, ny = 5 and n = 63, c is 62: I = 62 % 10 + 1 = 3, J = 6 % 5 + 1 = 2, K = 62 /
    // 50 + 1 = 2, so "3,2,2". n must be at least 1, and nx and ny nonzero.
    const long c = n - 1;
    return std::to_string(c % nx + 1) + "," + std::to_string(c / nx % ny + 1) + "," +
           std::to_string(c / (nx * ny) + 1);
}

// The key of one vector, or "" for an entry no tool can name (an unnamed well, cell 0).
std::string key_of(const std::string& keyword, const std::string& name, long num, long nx,
                   long ny) {
    if (keyword.empty()) return "";
    const bool named = !name.empty() && name != kNoName;
    // The first letter alone decides which parts an entry must have. C and S both need a name and
    // a number, but C turns the number into I,J,K while S keeps it as it is.
    switch (keyword[0]) {
        case 'W':
        case 'G':
        case 'N':
            return named ? keyword + ":" + name : "";
        case 'B':
            return num > 0 ? keyword + ":" + cell_name(num, nx, ny) : "";
        case 'C':
            return named && num > 0 ? keyword + ":" + name + ":" + cell_name(num, nx, ny) : "";
        case 'S':
            return named && num > 0 ? keyword + ":" + name + ":" + std::to_string(num) : "";
        case 'A':
        case 'R':
            return num > 0 ? keyword + ":" + std::to_string(num) : "";
        default:
            return keyword;
    }
}

// The numbered files beside `base` (X.S0001, X.S0002, ...), in order.
std::vector<std::string> step_files(const fs::path& base) {
    std::vector<std::string> files;
    for (int n = 1; n <= 9999; ++n) {
        char ext[8];
        std::snprintf(ext, sizeof ext, ".S%04d", n);
        fs::path p = base;
        p += ext;
        // The first missing number ends the search, so with .S0001, .S0002 and .S0004 present only
        // the first two are returned.
        if (!fs::exists(p)) break;
        files.push_back(p.string());
    }
    return files;
}

}  // namespace

bool SummaryReader::fail(const std::string& message) {
    error_ = message;
    return false;
}

bool SummaryReader::read(const std::string& smspec, SummaryData& out) {
    error_.clear();
    SummaryData data;
    try {
        if (!read_index(smspec, data)) return false;
        fs::path base(smspec);
        base.replace_extension();
        fs::path unified = base;
        // The suffix is appended, not swapped in, so a dot left in the base name survives:
        // A.1.SMSPEC leads to A.1.UNSMRY. Only an all lower-case .smspec selects the lower-case
        // name.
        unified += fs::path(smspec).extension() == ".smspec" ? ".unsmry" : ".UNSMRY";
        std::vector<std::string> files;
        if (fs::exists(unified))
            files.push_back(unified.string());
        else
            files = step_files(base);
        if (files.empty())
            return fail(smspec + ": no summary values beside it (" + unified.string() +
                        " or numbered files .S0001 ...)");
        // Order matters: each file's steps go after those already in the columns.
        for (const std::string& f : files)
            if (!read_values(f, data)) return false;
    } catch (const std::bad_alloc&) {
        return fail(smspec + ": not enough memory for the summary values");
    }
    // Entries no key names were read only to keep the columns in step.
    SummaryData named;
    std::set<std::string> seen;
    // When a key occurs twice the first entry wins, which keeps the keys unique for lookups by
    // name.
    for (size_t v = 0; v < data.keys.size(); ++v)
        if (!data.keys[v].empty() && seen.insert(data.keys[v]).second) {
            named.keys.push_back(std::move(data.keys[v]));
            named.units.push_back(std::move(data.units[v]));
            named.values.push_back(std::move(data.values[v]));
        }
    out = std::move(named);
    return true;
}

bool SummaryReader::read_index(const std::string& path, SummaryData& data) {
    if (!file_.open(path)) return fail(file_.error());
    std::vector<std::string> keywords, names, units;
    std::vector<double> nums;
    long nx = 1, ny = 1;
    Array a;
    while (file_.next(a)) {
        const bool wanted = a.name == "KEYWORDS" || a.name == "WGNAMES" || a.name == "NAMES" ||
                            a.name == "UNITS" || a.name == "NUMS" || a.name == "DIMENS";
        if (!file_.read_values(a, wanted)) return fail(file_.error());
        if (a.name == "KEYWORDS") keywords = std::move(a.texts);
        if (a.name == "WGNAMES" || a.name == "NAMES") names = std::move(a.texts);
        if (a.name == "UNITS") units = std::move(a.texts);
        if (a.name == "NUMS") nums = std::move(a.numbers);
        if (a.name == "DIMENS" && a.numbers.size() >= 3) {
            // At least 1, because cell_name() divides by both; they also stay 1 when DIMENS is
            // absent or short.
            nx = std::max(1L, long(a.numbers[1]));
            ny = std::max(1L, long(a.numbers[2]));
        }
    }
    if (!file_.error().empty()) return fail(file_.error());
    if (keywords.empty()) return fail(path + ": no KEYWORDS array: not the index of a summary");
    const size_t n = keywords.size();
    // A missing array is accepted and read as blank names, zero numbers or empty units; one of
    // another length would pair entries wrongly.
    if ((!names.empty() && names.size() != n) || (!nums.empty() && nums.size() != n) ||
        (!units.empty() && units.size() != n))
        return fail(path + ": the arrays WGNAMES, NUMS and UNITS do not all hold " +
                    std::to_string(n) + " entries as KEYWORDS does");
    for (size_t v = 0; v < n; ++v) {
        data.keys.push_back(key_of(keywords[v], names.empty() ? "" : names[v],
                                   nums.empty() ? 0 : long(nums[v]), nx, ny));
        data.units.push_back(units.empty() ? "" : units[v]);
    }
    // read_values() takes the expected PARAMS length from this size, so the columns must exist
    // before any values are read.
    data.values.assign(n, {});
    return true;
}

bool SummaryReader::read_values(const std::string& path, SummaryData& data) {
    if (!file_.open(path)) return fail(file_.error());
    Array a;
    while (file_.next(a)) {
        const bool params = a.name == "PARAMS";
        if (!file_.read_values(a, params)) return fail(file_.error());
        if (!params) continue;
        // Checked before anything is appended, so each step adds exactly one value to every column
        // and they stay equally long.
        if (a.numbers.size() != data.values.size())
            return fail(path + ": the record PARAMS (at byte " + std::to_string(a.offset) +
                        ") holds " + std::to_string(a.numbers.size()) + " values, " +
                        std::to_string(data.values.size()) + " expected");
        for (size_t v = 0; v < a.numbers.size(); ++v) data.values[v].push_back(a.numbers[v]);
    }
    if (!file_.error().empty()) return fail(file_.error());
    return true;
}

}  // namespace Orvane
