#pragma once
#include <string>

#include "BinaryKeywordReader.h"
#include "SummaryData.h"

namespace Orvane {

// Reads a simulation run's summary: the index of its vectors (SMSPEC: KEYWORDS, WGNAMES or NAMES,
// NUMS, UNITS, DIMENS) and its values, from the unified file beside it (UNSMRY) or else from the
// numbered files (S0001, S0002, ...), each step a PARAMS array. Never throws: on failure read()
// returns false, leaves `out` untouched and error() says what and where.
class SummaryReader {
  public:
    bool read(const std::string& smspec, SummaryData& out);
    const std::string& error() const { return error_; }

  private:
    bool read_index(const std::string& path, SummaryData& data);
    bool read_values(const std::string& path, SummaryData& data);
    bool fail(const std::string& message);

    BinaryKeywordReader file_;
    std::string error_;
};

}  // namespace Orvane
