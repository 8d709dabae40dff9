#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace Orvane {

// Reads the keyword arrays of the simulator's binary grid files (EGRID, INIT): Fortran
// unformatted records in either byte order. Each array is a 16-byte header record (8-character
// name, int32 count, 4-character type INTE / REAL / DOUB / LOGI / CHAR / C0nn / MESS) followed by
// its values in records of at most 1000 numbers or 105 strings, every record framed by its byte
// count before and after. The byte order is taken from the first record.
//
// Never throws; a truncated or corrupt file gives an error naming the record and its offset.
class BinaryKeywordReader {
  public:
    struct Array {
        std::string name;  // trailing blanks removed
        std::string type;
        uint64_t count = 0;
        uint64_t offset = 0;             // of the header record, in bytes from the file's start
        std::vector<double> numbers;     // INTE, REAL, DOUB; LOGI as 0 / 1
        std::vector<std::string> texts;  // CHAR, C0nn, trailing blanks removed
        bool is_text() const { return !type.empty() && type[0] == 'C'; }
    };

    bool open(const std::string& path);
    // The next array's header; false at the end of the file (error() empty) or on a fault.
    bool next(Array& array);
    // The values of the array `next` gave, or past them when `keep` is false.
    bool read_values(Array& array, bool keep = true);

    const std::string& error() const { return error_; }
    bool big_endian() const { return big_endian_; }
    uint64_t position() const { return position_; }  // bytes read so far
    uint64_t size() const { return size_; }

  private:
    bool read_bytes(char* out, uint64_t size, const Array* array, const char* what);
    bool marker(uint32_t& value, const Array* array, const char* what);
    bool fail(const Array* array, uint64_t offset, const std::string& message);
    uint32_t to_host(uint32_t v) const;

    std::ifstream in_;
    std::string path_;
    uint64_t size_ = 0;
    uint64_t position_ = 0;
    bool big_endian_ = false;
    bool first_ = true;
    std::string error_;
    std::vector<char> buffer_;
};

}  // namespace Orvane
