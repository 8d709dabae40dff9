#pragma once
#include <string>
#include <vector>

namespace Orvane {

// The vectors of one simulation run's summary, one value per time step the simulator wrote.
// Keys name a vector as the simulator's own tools do: "FOPR" for the field and other whole-run
// vectors, "WBHP:PROD1" for a well or group, "BPR:1,1,1" for a cell (I, J, K, 1-based), "RPR:2"
// for a region or any other numbered item.
struct SummaryData {
    std::vector<std::string> keys;
    std::vector<std::string> units;
    std::vector<std::vector<double>> values;  // values[vector][step]

    // The vector's index in `keys`, or -1.
    int index(const std::string& key) const {
        for (size_t v = 0; v < keys.size(); ++v)
            if (keys[v] == key) return int(v);
        return -1;
    }
    // The vector's values, or null when the run has none of that key.
    const std::vector<double>* series(const std::string& key) const {
        const int v = index(key);
        return v < 0 ? nullptr : &values[size_t(v)];
    }
    size_t steps() const { return values.empty() ? 0 : values.front().size(); }
};

}  // namespace Orvane
