#pragma once

#include <string>

#include "GrdeclDeck.h"

namespace Orvane {

// Writes a deck as GRDECL text that GrdeclReader reads back to the same values: runs of equal
// values as "N*value", NaN (a value never set) as "N*", doubles in their shortest exact form.
class GrdeclWriter {
  public:
    // False, with error() set, when the deck is inconsistent (array sizes, keyword names the
    // reader would not read back) or the file cannot be written (with the system's reason);
    // the file is then as it was before.
    bool write_file(const std::string& path, const GrdeclDeck& deck);
    bool write_text(const GrdeclDeck& deck, std::string& text);
    const std::string& error() const { return error_; }
    // Without geometry only the cell keywords are written (for a deck that has its grid
    // elsewhere); their sizes still follow the deck's dimensions.
    void set_geometry(bool geometry) { geometry_ = geometry; }

  private:
    bool check(const GrdeclDeck& deck);

    std::string error_;
    bool geometry_ = true;
};

}  // namespace Orvane
