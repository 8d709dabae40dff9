/*
 * Splits the text of one deck keyword into records of items in a single pass, noting the line on
 * which each record starts. Repeat counts are expanded while reading, so an item index is the
 * position after expansion. Items stay text until a caller asks for one as a number, and text()
 * turns a record back into deck form.
 */
#include "DeckRecords.h"

#include <charconv>

namespace Orvane {

// The whole text must be used up: 12 is accepted, while 12.5 and 12abc give false. A missing or
// defaulted item returns before `out` is touched, so a value preset by the caller stays.
bool DeckRecords::Record::integer(size_t index, int& out) const {
    if (!given(index)) return false;
    const std::string& t = items[index].text;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    return ec == std::errc() && end == t.data() + t.size();
}

bool DeckRecords::Record::number(size_t index, double& out) const {
    if (!given(index)) return false;
    std::string t = items[index].text;
    // Fortran exponents (1.5D3) read as C ones.
    for (char& c : t)
        if (c == 'd' || c == 'D') c = 'e';
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    return ec == std::errc() && end == t.data() + t.size();
}

bool DeckRecords::parse(std::string_view text, int64_t first_line, size_t max_records,
                        std::string& problem) {
    records_.clear();
    int64_t line = first_line;
    Record current;
    bool started = false;
    size_t p = 0;
    // A record takes the line of its first item, even when its slash comes lines later.
    auto add = [&](Item item) {
        if (!started) current.line = line;
        started = true;
        current.items.push_back(std::move(item));
    };
    while (p < text.size()) {
        const char c = text[p];
        if (c == '\n') {
            ++line;
            ++p;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            ++p;
        } else if (c == '-' && p + 1 < text.size() && text[p + 1] == '-') {
            while (p < text.size() && text[p] != '\n') ++p;
        } else if (c == '/') {
            if (!started) current.line = line;
            const bool empty = current.items.empty();
            if (!empty) records_.push_back(std::move(current));
            current = Record();
            started = false;
            ++p;
            if (empty && max_records == 0) return true;
            if (max_records != 0 && records_.size() == max_records) return true;
            // The rest of the line after "/" is a comment.
            while (p < text.size() && text[p] != '\n') ++p;
        } else if (c == '\'') {
            // The jump to the closing quote keeps slashes, stars and double dashes inside a quoted
            // text from being read as syntax.
            const size_t close = text.find('\'', p + 1);
            if (close == std::string_view::npos ||
                text.substr(p, close - p).find('\n') != std::string_view::npos) {
                problem = "line " + std::to_string(line) + ": a quote is not closed";
                return false;
            }
            add({std::string(text.substr(p + 1, close - p - 1)), true, false});
            p = close + 1;
        } else {
            size_t end = p;
            while (end < text.size() && text[end] != ' ' && text[end] != '\t' &&
                   text[end] != '\n' && text[end] != '\r' && text[end] != '/' && text[end] != '\'')
                ++end;
            const std::string token(text.substr(p, end - p));
            p = end;
            // 3*0.25 becomes three items 0.25, 2* two defaulted items and a lone * one. Without a
            // whole positive count before the star, as in A*B or 0*5, the token stays one item. A
            // count too large for an int leaves `count` at 0 and ends the same way.
            const size_t star = token.find('*');
            int count = 0;
            if (star != std::string::npos && star > 0 &&
                std::from_chars(token.data(), token.data() + star, count).ptr ==
                    token.data() + star &&
                count > 0) {
                const std::string value = token.substr(star + 1);
                for (int n = 0; n < count; ++n) add({value, false, value.empty()});
            } else {
                add({token, false, token == "*"});
            }
        }
    }
    // Items with no slash before the end of the text still make a record.
    if (started) records_.push_back(std::move(current));
    return true;
}

// Repeats are not folded again: 2*5 'A' 1* / comes back as 5 5 'A' 1* / after a leading blank.
std::string DeckRecords::text(const Record& record) {
    std::string out;
    for (const Item& item : record.items)
        out += " " + (item.is_default ? std::string("1*")
                      : item.quoted   ? "'" + item.text + "'"
                                      : item.text);
    return out + " /";
}

}  // namespace Orvane
