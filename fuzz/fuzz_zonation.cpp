// libFuzzer target: zonation text from a buffer, then the coverage check.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ZonationReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Orvane::ZonationReader reader;
    std::vector<Orvane::ZonationReader::Zone> zones;
    if (!reader.read_buffer(std::string_view(reinterpret_cast<const char*>(data), size), zones)) {
        // A refused text must carry a message, so an empty one aborts the run.
        if (reader.error().empty()) std::abort();
        return 0;
    }
    std::string message;
    // The same zones are checked against three layer counts; a check that fails while message is
    // still empty aborts.
    for (int nk : {1, 10, 1000})
        if (!Orvane::ZonationReader::check(zones, nk, message) && message.empty()) std::abort();
    return 0;
}
