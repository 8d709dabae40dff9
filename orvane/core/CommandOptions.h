#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Orvane {

// The keyword / value options of a command, checked against the keywords a verb knows.
// Every accessor that fails logs an error naming the verb and the option.
class CommandOptions {
  public:
    CommandOptions(std::string verb, std::set<std::string> known)
        : verb_(std::move(verb)), known_(std::move(known)) {}

    // False, with an error, on an unknown or repeated keyword or a keyword without value.
    bool parse(const std::vector<std::string>& args);

    bool has(const std::string& key) const { return values_.count(key) != 0; }
    // The raw text, or `fallback` when absent.
    std::string text(const std::string& key, const std::string& fallback = {}) const;
    // Required forms: false (with an error) when missing or malformed.
    bool require_text(const std::string& key, std::string& out) const;
    bool require_name(const std::string& key, std::string& out) const;
    bool get_int(const std::string& key, int& out, int fallback, bool required = false) const;
    bool get_bool(const std::string& key, bool& out, bool fallback) const;
    bool get_double(const std::string& key, double& out, double fallback) const;
    // A "+"-joined list of integers ("0+3+4+7"); `out` empty when absent.
    bool get_int_list(const std::string& key, std::vector<int>& out) const;
    // A name list as the dialogs write it: names separated by blanks or "+".
    std::vector<std::string> get_name_list(const std::string& key) const;

    const std::string& verb() const { return verb_; }
    // Logs "VERB: message" at error level and returns false.
    bool fail(const std::string& message) const;

  private:
    std::string verb_;
    std::set<std::string> known_;
    std::map<std::string, std::string> values_;
};

// Strict number reading: the whole text must be the number.
bool parse_int(const std::string& text, int& out);
bool parse_double(const std::string& text, double& out);

}  // namespace Orvane
