#pragma once
#include <string>

namespace Durvex {

// Writes a deck for a check run into a folder of its own: the deck with its INCLUDE files read
// in place (so that it runs from anywhere) and with the summary vectors the check needs added
// when the deck lacks them. The user's files are only read.
class SimulationDeckCopy {
  public:
    // Field rates and pressure; every well's bottom-hole pressure.
    static const char* const field_vectors[];

    // False, with `error`, when the deck cannot be read or the copy cannot be written.
    static bool write(const std::string& deck, const std::string& copy, std::string& error);
};

}  // namespace Durvex
