#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Orvane {

// Reads stratigraphic units in the layer-range form: one unit per line, either
//   'NAME' K1 - K2     layers K1 to K2 (1-based, inclusive)
//   'NAME' N           N layers following the previous unit (from layer 1 for the first)
// with "--" comments and blank lines. Never throws: on failure error() names file and line.
class ZonationReader {
  public:
    struct Zone {
        std::string name;
        int first_k = 0;  // 0-based
        int count = 0;
        bool operator==(const Zone&) const = default;
    };

    bool read_file(const std::string& path, std::vector<Zone>& zones);
    bool read_buffer(std::string_view text, std::vector<Zone>& zones,
                     const std::string& name = "<buffer>");
    const std::string& error() const { return error_; }  // "file:line: message"
    int error_line() const { return error_line_; }

    // True when the zones cover layers 0 .. nk-1 in order, without gaps or overlaps;
    // otherwise `message` says where they do not.
    static bool check(const std::vector<Zone>& zones, int nk, std::string& message);

  private:
    bool fail(const std::string& file, int line, const std::string& message);

    std::string error_;
    int error_line_ = 0;
};

}  // namespace Orvane
