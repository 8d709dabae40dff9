// DiagTensor on public models against a full-resolution two-point solve of every coarse cell's own
// fine block (bench/reference/flow_blocks.py, numpy, apart from the library).
// - SPE9 (24 x 25 x 15): three units of five layers, lateral groups of 4 x 5 cells: 6 x 5 x 3
//   coarse cells of 4 x 5 x 5 fine cells.
// - SPE10 model 1 (100 x 1 x 20): four units of five layers, lateral groups of 10 cells:
//   10 x 1 x 4 coarse cells of 10 x 1 x 5 fine cells.
// The grids come from the host's verbs (import with the zonation, then merges along K, I, J); the
// coarse cells map onto the fine ones through the parametric mapper. The models are read from
// ../shared/data beside the project, or from DURVEX_SHARED_DATA.
// Per axis, the median and the largest relative difference per coarse cell, with the command
// as written without sampling words (target: at most 1e-6) and with the cap of 3 sub-cells per
// axis; and the time of each command (best of 3).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "BestSeconds.h"
#include "CommandLib.h"
#include "DarezerLib.h"
#include "Durvex_upscaling_init.h"
#include "GrdeclWriter.h"
#include "GridCoarseningData.h"
#include "GridVerbs.h"
#include "SGrid.h"
#include "SGridDeckConverter.h"
#include "SGridUpgriddingActivityData.h"

namespace {

bool run(const std::string& command) {
    return Orvane::CommandExecuterAction::execute(command);
}

struct Model {
    const char* name;
    const char* deck;
    int units;  // stratigraphic units of five layers each
    int steps[3];
};

// "0+3+4+7+...": first and last 0-based index of each group of `step` along `count` cells.
std::string sections(int count, int step) {
    std::string s;
    for (int first = 0; first < count; first += step)
        s += (s.empty() ? "" : "+") + std::to_string(first) + "+" +
             std::to_string(std::min(count, first + step) - 1);
    return s;
}

bool has_record(const Orvane::SGrid* fine, const Orvane::SGrid* coarse) {
    for (const Orvane::SGridActivityData* a : coarse->activities())
        if (auto* up = dynamic_cast<const Orvane::SGridUpgriddingActivityData*>(a))
            if (up->source_name() == fine->name()) return true;
    return false;
}

Orvane::SGrid* grid(const std::string& name) {
    return dynamic_cast<Orvane::SGrid*>(
        Orvane::DarezerLib::instance()->find(name, Orvane::SGrid::type_name_static()));
}

std::string upscale_command(const std::string& fine, const std::string& coarse,
                            const std::string& sampling) {
    return "orvane on SGrid " + fine +
           " upscale_permeability fine_region_name everywhere fine_Perm_I PERMX fine_Perm_J PERMY "
           "fine_Perm_K PERMZ Coarse " +
           coarse +
           " coarse_region_name everywhere coarse_Perm_I PermI coarse_Perm_J PermJ "
           "coarse_Perm_K PermK mapper \"parametric\" upscaler \"DiagTensor\"" +
           sampling + " boundary Confined";
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? std::nan("") : n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

int bench(const Model& m) {
    const std::string fine_name = std::string(m.name) + "_fine";
    const std::string coarse_name = std::string(m.name) + "_coarse";
    const auto dir = std::filesystem::temp_directory_path();
    const auto zones = dir / (std::string("durvex_bench_") + m.name + ".zones");
    const auto deck = dir / (std::string("durvex_bench_") + m.name + "_fine.grdecl");
    {
        std::ofstream z(zones);
        for (int u = 0; u < m.units; ++u)
            z << "'U" << u + 1 << "' " << 5 * u + 1 << "-" << 5 * u + 5 << "\n";
    }
    bool ok = run("orvane import_grdecl name " + fine_name + " file \"" + m.deck +
                  "\" zonation \"" + zones.string() + "\"");
    std::filesystem::remove(zones);
    Orvane::SGrid* fine = ok ? grid(fine_name) : nullptr;
    if (!fine) {
        std::printf("%s: cannot import %s\n", m.name, m.deck);
        return 1;
    }
    const int dims[3] = {fine->cells(0), fine->cells(1), fine->cells(2)};
    ok =
        run("orvane sgrid_merge_multiple_sections name " + coarse_name + "_k sgrid " + fine_name +
            " direction \"vertical\" sections " + sections(dims[2], m.steps[2]) +
            " model_info 1") &&
        run("orvane sgrid_merge_multiple_sections name " + coarse_name + "_i sgrid " + coarse_name +
            "_k direction \"first axis\" sections " + sections(dims[0], m.steps[0])) &&
        run("orvane sgrid_merge_multiple_sections name " + coarse_name + " sgrid " + coarse_name +
            "_i direction \"second axis\" sections " + sections(dims[1], m.steps[1]));
    Orvane::SGrid* coarse = ok ? grid(coarse_name) : nullptr;
    if (!coarse) {
        std::printf("%s: the merges failed\n", m.name);
        return 1;
    }
    if (!has_record(fine, coarse)) {
        auto* groups = new Orvane::GridCoarseningData;
        for (int a = 0; a < 3; ++a) groups->add_modification(a, 1, dims[a], m.steps[a]);
        if (!Orvane::SGridUpgriddingActivityData::create_upgridding_activity(fine, coarse,
                                                                             groups)) {
            std::printf("%s: cannot record the upgridding\n", m.name);
            return 1;
        }
    }

    std::vector<std::string> skipped;
    Orvane::GrdeclWriter writer;
    if (!writer.write_file(deck.string(), Orvane::SGridDeckConverter::to_deck(*fine, skipped))) {
        std::printf("%s: cannot write %s: %s\n", m.name, deck.c_str(), writer.error().c_str());
        return 1;
    }
    const std::string script = "/usr/bin/python3 " DURVEX_REFERENCE_DIR "/flow_blocks.py " +
                               deck.string() + " " + std::to_string(m.steps[0]) + " " +
                               std::to_string(m.steps[1]) + " " + std::to_string(m.steps[2]);
    std::map<long, std::array<double, 3>> reference;
    FILE* pipe = popen(script.c_str(), "r");
    int i = 0, j = 0, k = 0;
    double kx = 0, ky = 0, kz = 0;
    while (pipe && std::fscanf(pipe, "%d %d %d %lf %lf %lf", &i, &j, &k, &kx, &ky, &kz) == 6)
        reference[long(coarse->cell_index(i, j, k))] = {kx, ky, kz};
    const bool script_ok = pipe && pclose(pipe) == 0 && reference.size() == coarse->cell_count();
    std::filesystem::remove(deck);
    if (!script_ok) {
        std::printf("%s: the reference script failed: %s\n", m.name, script.c_str());
        return 1;
    }

    int status = 0;
    struct Variant {
        const char* label;
        const char* words;
        bool exact;  // held to the full-resolution solve
    };
    for (const Variant& v :
         {Variant{"no sampling words", "", true},
          Variant{"n_I n_J n_K 3, Adaptive", " n_I 3 n_J 3 n_K 3 manual_sampling 0", false}}) {
        const std::string command = upscale_command(fine_name, coarse_name, v.words);
        bool ran = true;
        const double seconds = best_seconds(3, [&] { ran = run(command) && ran; });
        if (!ran) {
            std::printf("%s, %s: the command failed\n", m.name, v.label);
            status = 1;
            continue;
        }
        std::vector<double> diff[3];
        const char* names[3] = {"PermI", "PermJ", "PermK"};
        for (int a = 0; a < 3; ++a) {
            const std::vector<float>& mine = coarse->find_property(names[a])->values();
            for (const auto& [cell, ref] : reference) {
                const double r = ref[size_t(a)], x = mine[size_t(cell)];
                diff[a].push_back(std::isnan(x) ? 1e300 : std::fabs(x - r) / std::max(r, 1e-300));
            }
        }
        double worst = 0;
        std::printf("%s, %s (%.4f s): relative difference median / max", m.name, v.label, seconds);
        for (int a = 0; a < 3; ++a) {
            const double mx = *std::max_element(diff[a].begin(), diff[a].end());
            worst = std::max(worst, mx);
            std::printf("%s %c %.3g / %.3g", a ? "," : "", "IJK"[a], median(diff[a]), mx);
        }
        // The coarse values are single precision: 1e-6 leaves room for their rounding only.
        if (v.exact) {
            std::printf(" (target max 1e-6: %s)", worst <= 1e-6 ? "met" : "MISSED");
            if (worst > 1e-6) status = 1;
        }
        std::printf("\n");
    }
    return status;
}

}  // namespace

int main() {
    Orvane::register_grid_verbs();
    Durvex::Durvex_upscaling_init::initialize();
    // The models beside the project, or where DURVEX_SHARED_DATA says.
    const char* shared = std::getenv("DURVEX_SHARED_DATA");
    const std::string data = shared ? shared : DURVEX_DATA_DIR;
    const std::string spe9 = data + "/spe9/SPE9_CP.DATA";
    const std::string spe10 = data + "/spe10model1/SPE10_MODEL1_CP.DATA";
    int status = 0;
    status |= bench(Model{"spe9", spe9.c_str(), 3, {4, 5, 5}});
    status |= bench(Model{"spe10", spe10.c_str(), 4, {10, 1, 5}});
    Durvex::Durvex_upscaling_init::terminate();
    return status;
}
