#include "DataDeckScanner.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "DeckRecords.h"
#include "GrdeclKeywords.h"

namespace Orvane {

namespace fs = std::filesystem;

namespace {

// Included files within included files, at most this deep: a file that includes itself ends.
constexpr int max_include_depth = 20;

// The keyword a line starts with, or empty: a name in the first column, alone or followed by
// blanks or a comment.
std::string keyword_of(const std::string& line) {
    size_t end = 0;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r' &&
           line[end] != '/')
        ++end;
    std::string name = line.substr(0, end);
    if (!is_grdecl_keyword_name(name)) return {};
    return name;
}

}  // namespace

std::string DeckKeyword::data() const {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
}

bool DataDeckScanner::is_section(const std::string& name) {
    static const std::array<const char*, 8> sections = {
        "RUNSPEC", "GRID", "EDIT", "PROPS", "REGIONS", "SOLUTION", "SUMMARY", "SCHEDULE"};
    for (const char* s : sections)
        if (name == s) return true;
    return false;
}

bool DataDeckScanner::scan(const std::string& path, std::vector<DeckKeyword>& keywords) {
    std::vector<DeckKeyword> read;
    out_ = &read;
    section_ = "RUNSPEC";
    folder_ = fs::path(path).parent_path().string();
    error_.clear();
    if (!scan_file(path, 0)) return false;
    keywords = std::move(read);
    return true;
}

bool DataDeckScanner::scan_file(const std::string& path, int depth) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error_ = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    std::vector<DeckKeyword>& out = *out_;
    const size_t first = out.size();
    // An INCLUDE keyword of this file, once its data is read, is replaced by the keywords of
    // the file it names, read in the section it sits in.
    auto read_include = [&]() {
        if (out.size() == first || out.back().name != "INCLUDE") return true;
        const DeckKeyword include = std::move(out.back());
        out.pop_back();
        DeckRecords records;
        std::string problem;
        if (!records.parse(include.data(), include.line + 1, 1, problem) || records.size() != 1 ||
            records.record(0).items.empty()) {
            error_ = include.where() + ": INCLUDE names no file" +
                     (problem.empty() ? "" : " (" + problem + ")");
            return false;
        }
        if (depth >= max_include_depth) {
            error_ = include.where() + ": files are included more than " +
                     std::to_string(max_include_depth) + " deep";
            return false;
        }
        fs::path included(records.record(0).items[0].text);
        if (included.is_relative()) included = fs::path(folder_) / included;
        return scan_file(included.string(), depth + 1);
    };
    std::string line;
    int64_t number = 0;
    bool title_data = false;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string name = title_data ? std::string() : keyword_of(line);
        title_data = false;
        if (name.empty()) {
            // Lines before the first keyword (comments) go with the keyword before.
            if (!out.empty()) out.back().lines.push_back(line);
            continue;
        }
        if (!read_include()) return false;
        if (name == "END") break;
        if (is_section(name)) section_ = name;
        title_data = name == "TITLE";
        out.push_back({name, section_, path, number, {}});
    }
    return read_include();
}

}  // namespace Orvane
