#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane {

// The records of one keyword of a simulation deck: items separated by blanks, texts in single
// quotes, "N*" for N defaulted items and "N*value" for N copies, "/" ending a record, "--"
// starting a comment. A record of no items (a lone "/") ends a list of records.
class DeckRecords {
  public:
    struct Item {
        std::string text;  // without quotes
        bool quoted = false;
        bool is_default = false;
    };
    struct Record {
        int64_t line = 0;
        std::vector<Item> items;
        bool given(size_t index) const { return index < items.size() && !items[index].is_default; }
        // The item as a whole number; false when it is defaulted or not one.
        bool integer(size_t index, int& out) const;
        bool number(size_t index, double& out) const;
    };

    // Reads up to `max_records` records (0: up to the lone "/" or the end of the text) from
    // `text`, whose first line is line `first_line` of its file. False, with `problem`, for an
    // unclosed quote.
    bool parse(std::string_view text, int64_t first_line, size_t max_records, std::string& problem);

    size_t size() const { return records_.size(); }
    const Record& record(size_t index) const { return records_[index]; }
    const std::vector<Record>& records() const { return records_; }

    // A record as the deck would hold it, on one line ending with "/".
    static std::string text(const Record& record);

  private:
    std::vector<Record> records_;
};

}  // namespace Orvane
