// FlowUnitStatsManager::execute on 60 x 220 x 85 cells of log-normal permeability, one region,
// five flow units of 17 layers: Power (arithmetic, volume weighted and not), Median and
// DykstraParsonCoeff, alone and followed by every getter, against the fastest plain pass over the
// same bytes (the values, the region and, when weighted, the cell volumes, summed with eight
// accumulators), and the arithmetic means against the reference script
// bench/reference/layer_means.py on the same grid written as a GRDECL file.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BestSeconds.h"
#include "DarezerLib.h"
#include "FlowUnitStatsManager.h"
#include "GrdeclWriter.h"
#include "SGrid.h"
#include "SGridDeckConverter.h"

namespace {

// Fills a box grid with random permeability and a region, times plain passes over its arrays, and
// then sets the manager's times against them as ratios. After that the grid goes out as a deck to
// the Python script, whose output is parsed into a map by name and compared with the manager's
// layer and unit means. The order matters: the comparison reads the results of the manager's last
// execute. Missed targets are only printed; status 1 means that the deck could not be written or
// the script failed.
const char* verdict(bool ok) {
    return ok ? "meets the target" : "MISSES the target";
}

// The region's weighted sum in one pass, eight accumulators so that no addition waits on the one
// before: what plain code reading the same bytes costs at least.
double reference_pass(const std::vector<float>& values, const std::vector<unsigned char>& region,
                      const std::vector<double>* weights) {
    double acc[8] = {};
    const size_t n = values.size();
    size_t c = 0;
    // The test for weights stays outside the loops, so that the unweighted pass neither reads
    // weights nor tests for them per cell.
    if (weights)
        for (; c + 8 <= n; c += 8)
            for (size_t a = 0; a < 8; ++a)
                acc[a] += region[c + a] ? double(values[c + a]) * (*weights)[c + a] : 0.0;
    else
        for (; c + 8 <= n; c += 8)
            for (size_t a = 0; a < 8; ++a) acc[a] += region[c + a] ? double(values[c + a]) : 0.0;
    // Takes the cells left over when n is not a multiple of 8; the grid below has 1,122,000 cells,
    // which divide evenly.
    for (; c < n; ++c) acc[0] += region[c] ? double(values[c]) * (weights ? (*weights)[c] : 1) : 0;
    return ((acc[0] + acc[1]) + (acc[2] + acc[3])) + ((acc[4] + acc[5]) + (acc[6] + acc[7]));
}

}  // namespace

int main() {
    const int ni = 60, nj = 220, nk = 85, units_count = 5;
    auto* grid = Orvane::DarezerLib::instance()->add(std::make_unique<Orvane::SGrid>(
        "fine", Orvane::SGridGeometry::box(ni, nj, nk, 20.0, 10.0, 0.6, 2000.0)));
    Orvane::GridProperty* k = grid->add_property("PERMX", "permeability");
    Orvane::GridProperty* zone = grid->add_property("FIPNUM", "indicator");
    Orvane::Region* region = grid->add_region("main");
    std::mt19937 rng(11);
    std::lognormal_distribution<double> perm(4.0, 1.5);
    for (size_t c = 0; c < grid->cell_count(); ++c) {
        k->values()[c] = float(perm(rng));
        // The index i runs fastest, so the remainder is the column: c = 104 is column 44 and
        // inside, c = 105 is column 45 and outside. Three quarters of the cells are in.
        const bool in = c % size_t(ni) < 45;  // the region: columns i < 45
        // Repeats the region as a property, because the script is given FIPNUM to tell the cells
        // apart; the two must agree for the means to match.
        zone->values()[c] = in ? 1.0f : 2.0f;
        region->set(c, in);
    }
    Orvane::List<int> units;
    std::string units_text;
    for (int l = 0; l < nk; ++l) {
        // Integer division gives 17 layers to each unit, numbered from 1: l = 16 gives 1 + 80 / 85
        // = 1, l = 17 gives 1 + 85 / 85 = 2, and the last, l = 84, gives 5.
        units.push_back(1 + l * units_count / nk);
        if (l) units_text += ',';
        units_text += std::to_string(units.back());
    }

    // Worked out ahead of the timing and stored by cell_index, so that the weighted pass only
    // reads an array in the same order as the values.
    std::vector<double> volumes(grid->cell_count());
    const Orvane::SGridGeometry& g = grid->geometry();
    for (int kk = 0; kk < nk; ++kk)
        for (int j = 0; j < nj; ++j)
            for (int i = 0; i < ni; ++i) volumes[g.cell_index(i, j, kk)] = g.cell_volume(i, j, kk);
    double sum = 0;
    // The sum is printed below, which keeps the compiler from dropping the passes as unused work.
    const double pass =
        best_seconds(5, [&] { sum = reference_pass(k->values(), region->cells(), nullptr); });
    const double weighted_pass =
        best_seconds(5, [&] { sum += reference_pass(k->values(), region->cells(), &volumes); });
    std::printf(
        "reference: one pass over %zu values and the region %.4f s, with the volumes %.4f s "
        "(eight accumulators, best of 5; %.3g)\n",
        k->values().size(), pass, weighted_pass, sum);

    struct Case {
        const char* method;
        bool weighted;
        double target;  // times one pass; 0: none
    };
    Durvex::FlowUnitStatsManager manager;
    const int property = grid->property_index("PERMX");
    for (const Case& c : {Case{"Power", true, 3}, Case{"Power", false, 3},
                          Case{"Median", false, 10}, Case{"DykstraParsonCoeff", false, 10}}) {
        bool ok = true;
        const double t = best_seconds(5, [&] {
            // The call stands before "&& ok", so it still runs after an earlier failure and each
            // timed run does the same work.
            ok =
                manager.execute(grid, units, property, "main", c.method, c.weighted, 1.0, -1) && ok;
        });
        // What the flow-unit table does on every update: execute, then every column; the
        // heterogeneity is worked out on its first request.
        const double t_all = best_seconds(5, [&] {
            ok =
                manager.execute(grid, units, property, "main", c.method, c.weighted, 1.0, -1) && ok;
            float lo = 0, hi = 0;
            sum = double(manager.getUnitAvrgList().size() + manager.getFlowAvrgList().size() +
                         manager.getStatsLayers().size() + manager.getDeltas().size());
            for (int column = 0; column < 4; ++column) manager.getMinMax(lo, hi, column);
        });
        // Each case is held against the pass that reads the same arrays, with the volumes only if
        // it is weighted.
        const double ref = c.weighted ? weighted_pass : pass;
        std::printf(
            "execute %s%s: %.4f s, %.1f x the reference pass (target %g x: %s); with every "
            "getter %.4f s, %.1f x (%s)%s\n",
            c.method, c.weighted ? " volume weighted" : "", t, t / ref, c.target,
            verdict(t / ref <= c.target), t_all, t_all / ref, verdict(t_all / ref <= c.target),
            ok ? "" : " FAILED");
    }

    // The reference: unweighted arithmetic means by the script on the same grid.
    const auto path = std::filesystem::temp_directory_path() / "durvex_bench_flowunit.grdecl";
    std::vector<std::string> skipped;
    Orvane::GrdeclWriter writer;
    if (!writer.write_file(path.string(), Orvane::SGridDeckConverter::to_deck(*grid, skipped))) {
        std::printf("cannot write %s: %s\n", path.c_str(), writer.error().c_str());
        return 1;
    }
    // Besides the timing, this leaves the unweighted Power means in the manager for the comparison
    // below; the last case of the loop above left those of DykstraParsonCoeff.
    const double execute = best_seconds(
        5, [&] { manager.execute(grid, units, property, "main", "Power", false, 1.0, -1); });
    const std::string command = "/usr/bin/python3 " DURVEX_REFERENCE_DIR "/layer_means.py " +
                                path.string() + " PERMX FIPNUM " + units_text;
    FILE* script = popen(command.c_str(), "r");
    std::map<std::string, double> reference;
    char key[64], index[64];
    double value = 0;
    // Lines for a layer or unit have a number before the value, so "layer 3 54.6" is stored as
    // "layer3"; any other key is followed directly by its value. The width 63 leaves room for the
    // terminating null in the 64-byte buffers.
    while (script && std::fscanf(script, "%63s", key) == 1) {
        const std::string k_text = key;
        if (k_text == "layer" || k_text == "unit") {
            if (std::fscanf(script, "%63s %lf", index, &value) != 2) break;
            reference[k_text + index] = value;
        } else if (std::fscanf(script, "%lf", &value) == 1) {
            reference[k_text] = value;
        }
    }
    // pclose waits for the script to end and gives its exit status, so the deck is removed only
    // after the script is done with it.
    const bool script_ok = script && pclose(script) == 0 && reference.count("compute_seconds");
    std::filesystem::remove(path);
    if (!script_ok) {
        std::printf("the reference script failed: %s\n", command.c_str());
        return 1;
    }
    double worst = 0;
    auto compare = [&](const std::string& name, double mine) {
        const double ref = reference.count(name) ? reference[name] : std::nan("");
        // Two NaNs count as equal, while a NaN on one side gives 1e300 and misses the target; a
        // name absent from the script's output counts as NaN. Otherwise 100.0001 against 100 gives
        // 1e-6, and the lower bound of 1e-300 avoids a division by zero.
        worst = std::max(worst, std::isnan(ref) || std::isnan(mine)
                                    ? (std::isnan(ref) == std::isnan(mine) ? 0.0 : 1e300)
                                    : std::fabs(mine - ref) / std::max(std::fabs(ref), 1e-300));
    };
    // The lists count from 0 and the names from 1, so layers[0] is compared with "layer1".
    const auto layers = manager.getUnitAvrgList();
    for (size_t l = 0; l < layers.size(); ++l)
        compare("layer" + std::to_string(l + 1), layers[l].mean);
    const auto flow = manager.getFlowAvrgList();
    for (size_t u = 0; u < flow.size(); ++u) compare("unit" + std::to_string(u + 1), flow[u].mean);
    const double script_compute = reference["compute_seconds"];
    std::printf(
        "reference script: read %.3f s, means %.4f s; execute Power unweighted %.4f s, "
        "%.1f x faster than the script's means (target 3 x: %s)\n",
        reference["read_seconds"], script_compute, execute, script_compute / execute,
        verdict(script_compute / execute >= 3));
    std::printf("largest relative difference from the script: %.2e (target 1e-6: %s)\n", worst,
                verdict(worst <= 1e-6));
    return 0;
}
