/*
 * Walks one pointer through the text and hands out either general tokens through next() or array
 * items through next_value(); both start by passing blanks and comments and share the position, so
 * calls of the two may be mixed. Tokens are views into the caller's text, which must outlive them.
 * Line ends are counted in skip_blank(), and skip_line() stops before the line end so that it is
 * still counted.
 */
#include "GrdeclLexer.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Orvane {

namespace {

bool is_blank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}
bool is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// from_chars does not take a leading '+', which decks sometimes carry.
const char* skip_plus(const char* p, const char* e) {
    // A second sign keeps the plus in place, so that from_chars refuses "+-5" instead of reading
    // -5.
    return (p + 1 < e && *p == '+' && p[1] != '-' && p[1] != '+') ? p + 1 : p;
}

// Both return null on a malformed number; `range` tells a well-formed one beyond the type.
const char* parse(const char* p, const char* e, double& v, bool& range) {
    auto r = std::from_chars(skip_plus(p, e), e, v);
    range = r.ec == std::errc::result_out_of_range;
    return r.ec == std::errc{} ? r.ptr : nullptr;
}

const char* parse(const char* p, const char* e, int& v, bool& range) {
    p = skip_plus(p, e);
    auto r = std::from_chars(p, e, v);
    range = false;
    // Digits followed by '.' or an exponent go on to the real parse below: "2e0" would otherwise
    // end as 2 with "e0" left over.
    if (r.ec == std::errc{} && (r.ptr == e || (*r.ptr != '.' && *r.ptr != 'e' && *r.ptr != 'E')))
        return r.ptr;
    if (r.ec != std::errc{} && r.ec != std::errc::invalid_argument) {
        range = r.ec == std::errc::result_out_of_range;
        return nullptr;
    }
    // An integer written as a real ("1.0", "2e0") is accepted when it is whole.
    double d;
    auto rd = std::from_chars(p, e, d);
    if (rd.ec != std::errc{} || d != std::floor(d)) return nullptr;
    // Checked before the cast, since converting a double beyond the range of int has no defined
    // result.
    if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) {
        range = true;
        return nullptr;
    }
    v = static_cast<int>(d);
    return rd.ptr;
}

}  // namespace

void GrdeclLexer::skip_blank() {
    for (;;) {
        while (p_ < end_ && is_blank(*p_)) line_ += *p_++ == '\n';
        if (p_ + 1 < end_ && p_[0] == '-' && p_[1] == '-') {
            skip_line();
            continue;
        }
        return;
    }
}

void GrdeclLexer::skip_line() {
    while (p_ < end_ && *p_ != '\n') ++p_;
}

bool GrdeclLexer::is_delimiter(const char* q) const {
    // A single '-' does not end a token, so "MULTX-" stays one word while "5--note" ends after the
    // 5.
    return q == end_ || is_blank(*q) || *q == '/' || (*q == '-' && q + 1 < end_ && q[1] == '-');
}

const char* GrdeclLexer::token_end(const char* q) const {
    while (!is_delimiter(q) && *q != '\'' && *q != '"') ++q;
    return q;
}

std::string_view GrdeclLexer::current_text() {
    skip_blank();
    const char* e = token_end(p_);
    // A lone quote or slash gives an empty token; one character is taken so that a message has
    // something to show.
    if (e == p_ && p_ < end_) ++e;
    return {p_, size_t(e - p_)};
}

GrdeclLexer::Token GrdeclLexer::next() {
    skip_blank();
    Token t;
    t.line = line_;
    if (p_ == end_) return t;
    t.column1 = p_ == begin_ || p_[-1] == '\n';
    const char* start = p_;
    if (*p_ == '/') {
        t.kind = Kind::Slash;
        t.text = {p_, 1};
        ++p_;
        skip_line();
        return t;
    }
    if (*p_ == '\'' || *p_ == '"') {
        const char quote = *p_++;
        const char* close = p_;
        while (close < end_ && *close != quote && *close != '\n') ++close;
        // A quoted string must close on its own line.
        if (close == end_ || *close != quote) {
            t.kind = Kind::Unterminated;
            t.text = {start, size_t(close - start)};
            p_ = close;
            return t;
        }
        t.kind = Kind::Quoted;
        t.text = {p_, size_t(close - p_)};
        p_ = close + 1;
        return t;
    }
    p_ = token_end(p_);
    t.kind = is_letter(*start) ? Kind::Word : Kind::Value;
    t.text = {start, size_t(p_ - start)};
    return t;
}

template <class T>
GrdeclLexer::Item GrdeclLexer::next_number(T& value, uint64_t& repeat) {
    skip_blank();
    if (p_ == end_) return Item::End;
    if (*p_ == '/') {
        ++p_;
        skip_line();
        return Item::Slash;
    }
    if (is_letter(*p_)) return Item::Word;
    const char* start = p_;
    bool range = false;
    const char* q = parse(p_, end_, value, range);
    if (!q) return range ? Item::OutOfRange : Item::Malformed;
    repeat = 1;
    if (q < end_ && *q == '*') {
        // The number before '*' is a repeat count: a whole number of at least 1.
        double count;
        bool count_range;
        // The count is parsed again as a real from the same start; 9.0e15 is below 2^53, so a
        // whole number up to it converts exactly. For "3*0.25" q stands at '*' and count is 3.
        const char* c = parse(p_, q, count, count_range);
        if (c != q || count < 1 || count != std::floor(count) || count > 9.0e15)
            return Item::Malformed;
        repeat = static_cast<uint64_t>(count);
        ++q;
        // In "3*" nothing follows: value still holds the 3 read above, so the caller must go by
        // Item::Default and leave value alone.
        if (is_delimiter(q)) {
            p_ = q;
            last_ = {start, size_t(p_ - start)};
            return Item::Default;
        }
        const char* v = parse(q, end_, value, range);
        if (!v) return range ? Item::OutOfRange : Item::Malformed;
        if (!is_delimiter(v)) return Item::Malformed;
        // The position moves only after the whole item has passed, which leaves a bad one in place
        // for current_text().
        p_ = v;
        last_ = {start, size_t(p_ - start)};
        return Item::Value;
    }
    if (!is_delimiter(q)) return Item::Malformed;
    p_ = q;
    last_ = {start, size_t(p_ - start)};
    return Item::Value;
}

GrdeclLexer::Item GrdeclLexer::next_value(double& value, uint64_t& repeat) {
    return next_number(value, repeat);
}

GrdeclLexer::Item GrdeclLexer::next_value(int& value, uint64_t& repeat) {
    return next_number(value, repeat);
}

}  // namespace Orvane
