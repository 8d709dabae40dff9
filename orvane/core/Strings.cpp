/*
 * Tests whether a text can stand as one command word, and cuts texts into words; is_one_token
 * relies on token_problem, so the test and its message agree.
 */
#include "Strings.h"

namespace Orvane {

std::string token_problem(std::string_view text) {
    if (text.empty()) return "is empty";
    // Unsigned, so that bytes from 0x80 up, as in UTF-8 text, do not count as control characters.
    for (unsigned char c : text) {
        if (c == ' ' || c == '\t') return "contains a blank";
        if (c == ';') return "contains a \";\"";
        if (c == '"') return "contains a double quote";
        if (c < 0x20 || c == 0x7f) return "contains a control character";
    }
    return {};
}

bool is_one_token(std::string_view text) {
    return token_problem(text).empty();
}

std::vector<std::string> split_words(std::string_view text, char separator) {
    std::vector<std::string> words;
    size_t start = 0;
    // Empty pieces fall out: "a  b" gives "a" and "b".
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) words.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

}  // namespace Orvane
