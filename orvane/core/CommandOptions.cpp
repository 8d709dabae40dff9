/*
 * Reads the keyword and value pairs that follow a verb and hands them out as checked types.
 * `parse` has to succeed first: it fills the table that the accessors then only read. An absent
 * optional key yields the fallback or an empty list, whereas a malformed number, flag or required
 * name is an error logged under the verb's name.
 */
#include "CommandOptions.h"

#include <charconv>
#include <cmath>

#include "Logger.h"
#include "Strings.h"

namespace Orvane {

bool parse_int(const std::string& text, int& out) {
    if (text.empty()) return false;
    // std::from_chars does not accept a leading plus, so it is skipped here: "+5" reads as 5.
    const char* begin = text.data() + (text[0] == '+' ? 1 : 0);
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(begin, end, out);
    // Requiring p == end refuses trailing text. `out` is not reliable after a failure: "12a"
    // stores 12 before it is refused.
    return ec == std::errc() && p == end;
}

bool parse_double(const std::string& text, double& out) {
    if (text.empty()) return false;
    const char* begin = text.data() + (text[0] == '+' ? 1 : 0);
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(begin, end, out);
    // std::from_chars also reads "inf" and "nan"; the isfinite test turns them away.
    return ec == std::errc() && p == end && std::isfinite(out);
}

bool CommandOptions::fail(const std::string& message) const {
    Logger::error("%1: %2\n", verb_, message);
    return false;
}

bool CommandOptions::parse(const std::vector<std::string>& args) {
    // Keys sit at even positions, each followed by its value. The table is not cleared first, so
    // keys from an earlier call count as already given.
    for (size_t i = 0; i < args.size(); i += 2) {
        const std::string& key = args[i];
        if (!known_.count(key)) return fail("unknown option \"" + key + "\"");
        if (i + 1 >= args.size()) return fail("option \"" + key + "\" has no value");
        if (values_.count(key)) return fail("option \"" + key + "\" is given twice");
        values_[key] = args[i + 1];
    }
    return true;
}

std::string CommandOptions::text(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

bool CommandOptions::require_text(const std::string& key, std::string& out) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fail("option \"" + key + "\" is missing");
    out = it->second;
    return true;
}

bool CommandOptions::require_name(const std::string& key, std::string& out) const {
    if (!require_text(key, out)) return false;
    // An empty result means the name is acceptable; otherwise the text completes the sentence of
    // the error. `out` already holds the refused value by then.
    const std::string problem = token_problem(out);
    if (!problem.empty()) return fail("the value \"" + out + "\" of \"" + key + "\" " + problem);
    return true;
}

bool CommandOptions::get_int(const std::string& key, int& out, int fallback, bool required) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        if (required) return fail("option \"" + key + "\" is missing");
        out = fallback;
        return true;
    }
    // The fallback stands in only for an absent key, never for a value that cannot be read.
    if (!parse_int(it->second, out))
        return fail("option \"" + key + "\" needs an integer, not \"" + it->second + "\"");
    return true;
}

bool CommandOptions::get_bool(const std::string& key, bool& out, bool fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        out = fallback;
        return true;
    }
    if (it->second != "0" && it->second != "1")
        return fail("option \"" + key + "\" needs 0 or 1, not \"" + it->second + "\"");
    out = it->second == "1";
    return true;
}

bool CommandOptions::get_double(const std::string& key, double& out, double fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        out = fallback;
        return true;
    }
    if (!parse_double(it->second, out))
        return fail("option \"" + key + "\" needs a number, not \"" + it->second + "\"");
    return true;
}

bool CommandOptions::get_int_list(const std::string& key, std::vector<int>& out) const {
    out.clear();
    auto it = values_.find(key);
    // Absence counts as success, so a caller that must tell it from a given list has to ask `has`.
    if (it == values_.end()) return true;
    for (const std::string& piece : split_words(it->second, '+')) {
        int v = 0;
        if (!parse_int(piece, v))
            return fail("option \"" + key + "\" needs integers joined by \"+\", not \"" +
                        it->second + "\"");
        // Numbers read before a bad piece stay in `out`: for "1+x" it holds 1 when the call fails.
        out.push_back(v);
    }
    return true;
}

std::vector<std::string> CommandOptions::get_name_list(const std::string& key) const {
    std::vector<std::string> names;
    // Splits at blanks first and then each word at "+", so "a+b c" gives a, b and c.
    for (const std::string& word : split_words(text(key), ' '))
        for (std::string& name : split_words(word, '+')) names.push_back(std::move(name));
    return names;
}

}  // namespace Orvane
