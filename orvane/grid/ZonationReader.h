#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Orvane {

// Reads stratigraphic units in the layer-range form: one unit per line, either
//   'NAME' K1 - K2 [COLOUR]   layers K1 to K2 (1-based, inclusive)
//   'NAME' N [COLOUR]         N layers following the previous unit (from layer 1 for the first)
// Names are quoted with single or double quotes (a doubled quote stands for itself, 'It''s')
// or are one bare word; each name is given once. COLOUR is "#rrggbb", "#rgb" or a colour name.
// Lines starting with "--" or "#" are comments, as is the rest of a line after "--"; blank
// lines are skipped. Never throws: on failure error() names file and line.
class ZonationReader {
  public:
    struct Zone {
        Zone() = default;
        Zone(std::string name_, int first_k_, int count_, std::string colour_ = {})
            : name(std::move(name_)),
              first_k(first_k_),
              count(count_),
              colour(std::move(colour_)) {}

        std::string name;
        int first_k = 0;  // 0-based
        int count = 0;
        std::string colour;  // "#rrggbb", empty when the file gives none
        int line = 0;        // where the unit was read, 0 when not from a file
        // The line is where the unit came from, not part of it.
        bool operator==(const Zone& o) const {
            return name == o.name && first_k == o.first_k && count == o.count && colour == o.colour;
        }
    };

    bool read_file(const std::string& path, std::vector<Zone>& zones);
    bool read_buffer(std::string_view text, std::vector<Zone>& zones,
                     const std::string& name = "<buffer>");
    const std::string& error() const { return error_; }  // "file:line: message"
    int error_line() const { return error_line_; }

    // True when the zones cover layers 0 .. nk-1 in order, without gaps or overlaps;
    // otherwise `message` says where they do not, with the unit's line when it has one.
    static bool check(const std::vector<Zone>& zones, int nk, std::string& message);

  private:
    bool read_line(std::string_view line, const std::vector<Zone>& zones, Zone& zone,
                   std::string& message) const;
    bool fail(const std::string& file, int line, const std::string& message);

    std::string error_;
    int error_line_ = 0;
};

}  // namespace Orvane
