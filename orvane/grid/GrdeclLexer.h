#pragma once

#include <cstdint>
#include <string_view>

namespace Orvane {

// Splits GRDECL text into tokens: words, quoted strings, numbers with optional repeat counts
// ("N*value", "N*") and the "/" terminator. "--" starts a comment to the end of the line; the
// rest of a line after "/" is ignored too, as simulators do. Counts lines for messages.
class GrdeclLexer {
  public:
    enum class Kind { End, Slash, Word, Quoted, Value, Unterminated };
    struct Token {
        Kind kind = Kind::End;
        std::string_view text;  // without the quotes for Kind::Quoted
        int64_t line = 0;
        bool column1 = false;  // starts in the first column of its line
    };
    // One item of a numeric array.
    enum class Item { Value, Default, Slash, End, Word, Malformed, OutOfRange };

    explicit GrdeclLexer(std::string_view text)
        : begin_(text.data()), p_(begin_), end_(begin_ + text.size()) {}

    Token next();
    // Reads one array item into `value`, with its repeat count (1 without "N*"). On
    // Item::Word, Item::Malformed and Item::OutOfRange (a number beyond the type's range) the
    // position stays on the offending token.
    Item next_value(double& value, uint64_t& repeat);
    Item next_value(int& value, uint64_t& repeat);
    // Bytes of text after the current position.
    size_t remaining() const { return size_t(end_ - p_); }
    // The token at the current position, for messages.
    std::string_view current_text();
    // The item next_value() read last, as written ("3*0.25").
    std::string_view last_text() const { return last_; }
    // 64 bits: a deck of a few hundred million cells can hold more than 2^31 lines.
    int64_t line() const { return line_; }
    // Drops the rest of the current line (simulators ignore what follows a keyword name).
    void skip_line();
    // The text after the current position, and a move past `bytes` of it holding `lines` line
    // ends: for items read apart, in parallel.
    std::string_view rest() const { return {p_, size_t(end_ - p_)}; }
    void advance(size_t bytes, int64_t lines) {
        p_ += bytes;
        line_ += lines;
    }

  private:
    void skip_blank();
    bool is_delimiter(const char* q) const;
    const char* token_end(const char* q) const;
    template <class T>
    Item next_number(T& value, uint64_t& repeat);

    const char* begin_;
    const char* p_;
    const char* end_;
    std::string_view last_;
    int64_t line_ = 1;
};

}  // namespace Orvane
