/*
 * Reads a file of framed records one keyword array at a time. After open(), the caller alternates
 * next(), which decodes and checks a header, with read_values(), which loads or skips the data
 * behind it. Both advance one shared position, which is checked against the file size before each
 * read, and both use the byte order found in the first header. Faults go through fail(), which
 * stores the message and returns false up the call chain.
 */
#include "BinaryKeywordReader.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

namespace Orvane {

namespace {

constexpr uint32_t header_bytes = 16;

uint32_t swap32(uint32_t v) {
    return __builtin_bswap32(v);
}
uint64_t swap64(uint64_t v) {
    return __builtin_bswap64(v);
}

std::string trimmed(const char* text, size_t size) {
    std::string s(text, size);
    // For an all-blank text find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
    // text is erased.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// Bytes per value and values per record of a type; 0 for a type not known.
void layout(const std::string& type, uint32_t& value_bytes, uint32_t& per_record) {
    value_bytes = 0;
    per_record = 1000;
    if (type == "INTE" || type == "REAL" || type == "LOGI") value_bytes = 4;
    if (type == "DOUB") value_bytes = 8;
    if (type == "MESS") value_bytes = 1;
    if (type == "CHAR") value_bytes = 8, per_record = 105;
    // The two digits are the string length: C012 holds 12 bytes per value. C000 gives 0 and is
    // therefore refused as an unknown type.
    if (type.size() == 4 && type[0] == 'C' && type[1] == '0' && std::isdigit(type[2]) &&
        std::isdigit(type[3]))
        value_bytes = uint32_t((type[2] - '0') * 10 + (type[3] - '0')), per_record = 105;
}

}  // namespace

uint32_t BinaryKeywordReader::to_host(uint32_t v) const {
    return big_endian_ ? swap32(v) : v;
}

// With an array the message gives the offset of its header, and `offset` goes unused; without one
// it gives `offset`. The result is false so that callers can return it directly.
bool BinaryKeywordReader::fail(const Array* array, uint64_t offset, const std::string& message) {
    error_ =
        path_ + ": " +
        (array ? "the record " + array->name + " (at byte " + std::to_string(array->offset) + ")"
               : std::string("the record at byte ") + std::to_string(offset)) +
        ": " + message;
    return false;
}

bool BinaryKeywordReader::open(const std::string& path) {
    path_ = path;
    error_.clear();
    position_ = 0;
    first_ = true;
    big_endian_ = false;
    std::error_code ec;
    // One reader can open several files in turn: the old stream is closed and its error flags are
    // dropped, as the position and byte order are reset above.
    in_.close();
    in_.clear();
    // A FIFO or a device would block the reader, or never end.
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) {
        error_ = path + ": cannot read the file: not a regular file";
        return false;
    }
    // A path that does not exist passes the check above and is caught here, through the error
    // code.
    size_ = std::filesystem::file_size(path, ec);
    if (!ec) in_.open(path, std::ios::binary);
    if (ec || !in_) {
        error_ = path + ": cannot read the file";
        return false;
    }
    return true;
}

bool BinaryKeywordReader::read_bytes(char* out, uint64_t size, const Array* array,
                                     const char* what) {
    // Comparing with the bytes left, rather than adding size to the position, cannot overflow, and
    // the min keeps the subtraction from wrapping below zero.
    if (size > size_ - std::min(position_, size_))
        return fail(array, position_,
                    std::string("the file ends inside ") + what + " (it is cut short)");
    in_.read(out, std::streamsize(size));
    if (!in_) return fail(array, position_, std::string("cannot read ") + what);
    position_ += size;
    return true;
}

bool BinaryKeywordReader::marker(uint32_t& value, const Array* array, const char* what) {
    char raw[4];
    if (!read_bytes(raw, 4, array, what)) return false;
    std::memcpy(&value, raw, 4);
    value = to_host(value);
    return true;
}

// On success the position stands at the array's first data record. Call read_values, with keep
// false to skip, before the next call; otherwise that record would be taken for a header.
bool BinaryKeywordReader::next(Array& array) {
    array = Array{};
    error_.clear();
    // The error was cleared above, so a normal end of file returns false with an empty error.
    if (position_ >= size_) return false;
    array.offset = position_;
    uint32_t lead = 0;
    if (!marker(lead, nullptr, "a record header")) return false;
    if (first_) {
        // The header record's byte count, 16, tells the byte order.
        first_ = false;
        if (lead != header_bytes && swap32(lead) == header_bytes) {
            // This marker was read before the order was known, so it is corrected by hand: an
            // unswapped 16 reads as 268435456. Later numbers go through to_host.
            big_endian_ = true;
            lead = header_bytes;
        }
    }
    if (lead != header_bytes)
        return fail(nullptr, array.offset,
                    "expected a keyword header of 16 bytes, found a record of " +
                        std::to_string(lead) + " bytes (not a binary grid file, or a corrupt one)");
    char header[header_bytes];
    if (!read_bytes(header, header_bytes, nullptr, "a record header")) return false;
    array.name = trimmed(header, 8);
    uint32_t count = 0;
    std::memcpy(&count, header + 8, 4);
    count = to_host(count);
    array.type = std::string(header + 12, 4);
    uint32_t trail = 0;
    if (!marker(trail, &array, "the record header")) return false;
    if (trail != header_bytes)
        return fail(&array, array.offset,
                    "the header's closing byte count is " + std::to_string(trail) +
                        ", not 16 (corrupt file)");
    // The count is a signed 32-bit number in the file.
    if (int32_t(count) < 0)
        return fail(&array, array.offset, "negative value count " + std::to_string(int32_t(count)));
    array.count = count;
    uint32_t value_bytes = 0, per_record = 0;
    layout(array.type, value_bytes, per_record);
    if (value_bytes == 0)
        return fail(&array, array.offset, "unknown value type '" + array.type + "'");
    return true;
}

// Expects an array whose header next() accepted: the value size is then not zero, as the divisions
// below need, and the count fits in 31 bits, so count times size cannot overflow.
bool BinaryKeywordReader::read_values(Array& array, bool keep) {
    uint32_t value_bytes = 0, per_record = 0;
    layout(array.type, value_bytes, per_record);
    // A MESS array is taken to have no data records, so the position stays just after its header.
    if (array.type == "MESS") return true;
    // Checked before anything is allocated: the file must hold the values it announces.
    if (array.count * value_bytes > size_ - position_)
        return fail(&array, array.offset,
                    std::to_string(array.count) + " values announced, the file ends before them");
    // Texts are appended, so space is only reserved; numbers are written through a pointer, so the
    // vector must have its full size first.
    if (keep) {
        if (array.is_text())
            array.texts.reserve(array.count);
        else
            array.numbers.resize(array.count);
    }
    // The kind of values is decided once, not per value.
    enum class Kind { Text, Double, Real, Logi, Int };
    const Kind kind = array.is_text()        ? Kind::Text
                      : array.type == "DOUB" ? Kind::Double
                      : array.type == "REAL" ? Kind::Real
                      : array.type == "LOGI" ? Kind::Logi
                                             : Kind::Int;
    uint64_t left = array.count;
    double* number = array.numbers.data();  // the next value of a number array
    while (left > 0) {
        const uint64_t record_at = position_;
        uint32_t lead = 0;
        if (!marker(lead, &array, "a data record")) return false;
        // Refusing an empty record keeps the loop moving, and the limit on `left` keeps the
        // subtraction below from wrapping and the writes inside `numbers`. For 2500 REAL values
        // the records hold 1000, 1000 and 500 values; after the first two, anything over 2000
        // bytes fails.
        if (lead == 0 || lead % value_bytes != 0 || lead / value_bytes > left ||
            lead / value_bytes > per_record)
            return fail(&array, array.offset,
                        "data record at byte " + std::to_string(record_at) + " of " +
                            std::to_string(lead) + " bytes does not fit the " +
                            std::to_string(left) + " values still expected, at most " +
                            std::to_string(per_record) + " per record (corrupt file)");
        const uint32_t n = lead / value_bytes;
        // The check above bounds the size: at most 8000 bytes for DOUB and 10395 for C099. The
        // buffer is a member, so its storage is reused between records.
        buffer_.resize(lead);
        if (!read_bytes(buffer_.data(), lead, &array, "a data record")) return false;
        uint32_t trail = 0;
        if (!marker(trail, &array, "a data record")) return false;
        if (trail != lead)
            return fail(&array, array.offset,
                        "data record at byte " + std::to_string(record_at) + " opens with " +
                            std::to_string(lead) + " bytes and closes with " +
                            std::to_string(trail) + " (corrupt file)");
        left -= n;
        // Skipped arrays are still read and checked record by record, so the position ends exactly
        // at the next header.
        if (!keep) continue;
        const char* p = buffer_.data();
        switch (kind) {
            case Kind::Text:
                for (uint32_t i = 0; i < n; ++i)
                    array.texts.push_back(trimmed(p + i * value_bytes, value_bytes));
                break;
            case Kind::Double:
                for (uint32_t i = 0; i < n; ++i) {
                    uint64_t bits;
                    std::memcpy(&bits, p + 8 * i, 8);
                    // The bytes are swapped while still an integer, and only the finished bit
                    // pattern is copied into a double.
                    if (big_endian_) bits = swap64(bits);
                    double v;
                    std::memcpy(&v, &bits, 8);
                    *number++ = v;
                }
                break;
            // REAL, LOGI and INTE are all four bytes wide and share the swap. Only REAL uses the
            // bits as a float; any nonzero LOGI pattern becomes 1, and INTE goes through int32_t
            // to keep its sign, so 0xFFFFFFFF gives -1.
            default:
                for (uint32_t i = 0; i < n; ++i) {
                    uint32_t bits;
                    std::memcpy(&bits, p + 4 * i, 4);
                    if (big_endian_) bits = swap32(bits);
                    float f;
                    std::memcpy(&f, &bits, 4);
                    *number++ = kind == Kind::Real   ? double(f)
                                : kind == Kind::Logi ? (bits != 0 ? 1.0 : 0.0)
                                                     : double(int32_t(bits));
                }
        }
    }
    return true;
}

}  // namespace Orvane
