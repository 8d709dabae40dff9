/*
 * Builds in memory a stream of named arrays, each a header record followed by data records, with
 * every record framed by its byte length before and after. The three typed writers first call
 * header, then hand blocks a callback that appends one element, so the splitting into records
 * lives in one place. Lengths and numbers share the byte order chosen at construction; the swap
 * takes the host to be little-endian. The result gathers in the public buffer, in call order.
 */
#pragma once
#include <QByteArray>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace Durvex::Test {

// Fortran unformatted records as the simulator writes them, made here byte by byte.
class FortranRecordWriter {
  public:
    FortranRecordWriter(bool big_endian, bool doubles) : big_(big_endian), doubles_(doubles) {}

    void header(const char* name, int32_t count, const char* type) {
        // 16 bytes are 8 of name, 4 of count and 4 of type. `type` must hold at least four
        // characters, as four are read whatever its length.
        i32(16);
        out.append(QByteArray(name).leftJustified(8, ' ', true));
        i32(count);
        out.append(type, 4);
        i32(16);
    }
    void ints(const char* name, const std::vector<int>& v, const char* type = "INTE") {
        header(name, int32_t(v.size()), type);
        blocks(v.size(), 1000, 4, [&](size_t i) { i32(v[i]); });
    }
    // Geometry and properties in the writer's precision unless told.
    void reals(const char* name, const std::vector<double>& v, int precision = 0) {
        // 0 takes the constructor's choice and 8 forces doubles; any other value gives single
        // precision.
        const bool dbl = precision == 0 ? doubles_ : precision == 8;
        header(name, int32_t(v.size()), dbl ? "DOUB" : "REAL");
        blocks(v.size(), 1000, dbl ? 8 : 4, [&](size_t i) {
            if (dbl) {
                uint64_t bits;
                std::memcpy(&bits, &v[i], 8);
                if (big_) bits = __builtin_bswap64(bits);
                out.append(reinterpret_cast<const char*>(&bits), 8);
            } else {
                const float f = float(v[i]);
                uint32_t bits;
                std::memcpy(&bits, &f, 4);
                // The float's bits travel as an integer, so i32 gives them the same byte order as
                // the lengths.
                i32(int32_t(bits));
            }
        });
    }
    void texts(const char* name, const std::vector<std::string>& v) {
        header(name, int32_t(v.size()), "CHAR");
        // A full record is 105 texts of 8 bytes, 840 in all. Shorter texts are padded with blanks
        // and longer ones cut, which keeps the framed length true.
        blocks(v.size(), 105, 8, [&](size_t i) {
            out.append(QByteArray::fromStdString(v[i]).leftJustified(8, ' ', true));
        });
    }
    void i32(int32_t v) {
        uint32_t u = uint32_t(v);
        if (big_) u = __builtin_bswap32(u);
        out.append(reinterpret_cast<const char*>(&u), 4);
    }

    QByteArray out;

  private:
    // Cuts `count` elements into records of at most `per_record`: 2500 integers give 1000, 1000
    // and 500, framed as 4000, 4000 and 2000 bytes. `put` must append exactly `bytes` bytes per
    // call, or the frames no longer fit the data. A count of 0 writes no data record, leaving the
    // header alone.
    template <class Put>
    void blocks(size_t count, size_t per_record, int32_t bytes, Put put) {
        for (size_t start = 0; start < count; start += per_record) {
            const size_t n = std::min(per_record, count - start);
            i32(int32_t(n) * bytes);
            for (size_t i = start; i < start + n; ++i) put(i);
            i32(int32_t(n) * bytes);
        }
    }
    bool big_, doubles_;
};

}  // namespace Durvex::Test
