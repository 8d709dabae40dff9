// Transmissibility upscaling on the faulted Emerald model with a barrier, timed and checked.
// The fine model (21 x 41 x 18, with its hole and inactive margins) gets a log-normal
// permeability, ten times lower along K, and a MULTZ 0.01 barrier between its second and third
// zones; it is merged 2 x 2 laterally with the three zones as flow units. The whole-model flow
// along I, J and K: fine, coarse with permeability upscaling (DFPressureSolver, parametric), and
// coarse joined by the upscaled transmissibilities (target: within 3 % of fine on every axis,
// where permeability upscaling misses by more than 10 %). Times of upscale_transmissibility,
// the first run and the best of 3.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "CommandLib.h"
#include "DarezerLib.h"
#include "Durvex_upscaling_init.h"
#include "GridVerbs.h"
#include "SGrid.h"
#include "UpscalingQcActivityData.h"

namespace {

bool run(const std::string& command) {
    if (Orvane::CommandExecuterAction::execute(command)) return true;
    std::fprintf(stderr, "failed: %s\n", command.c_str());
    return false;
}

std::string pairs(int n) {
    std::string s;
    for (int f = 0; f < n; f += 2)
        s += (f ? "+" : "") + std::to_string(f) + "+" + std::to_string(std::min(f + 1, n - 1));
    return s;
}

const std::string kFine = " fine_Perm_I k fine_Perm_J k fine_Perm_K kz";

}  // namespace

int main() {
    Durvex::Durvex_upscaling_init::initialize();
    Orvane::register_grid_verbs();
    const std::string file = std::string(DURVEX_DATA_DIR) + "/emerald/emerald_small.grdecl";
    if (!run("orvane import_grdecl name fine file \"" + file + "\"")) return 1;
    Orvane::SGrid* fine = Orvane::DarezerLib::instance()->find_sgrid("fine");
    const auto& g = fine->geometry();
    Orvane::GridProperty* k = fine->add_property("k", "permeability");
    Orvane::GridProperty* kz = fine->add_property("kz", "permeability");
    Orvane::GridProperty* multz = fine->add_property("MULTZ", "");
    std::mt19937 random(7);
    std::normal_distribution<double> noise(std::log(100.0), 1.0);
    for (size_t c = 0; c < g.cell_count(); ++c) {
        k->values()[c] = float(std::exp(noise(random)));
        kz->values()[c] = 0.1f * k->values()[c];
        multz->values()[c] = c / (size_t(g.ni()) * size_t(g.nj())) == 11 ? 0.01f : 1.0f;
    }
    if (!run("orvane sgrid_merge_multiple_sections name fu sgrid fine direction \"vertical\" "
             "sections 0+5+6+11+12+17") ||
        !run("orvane sgrid_merge_multiple_sections name mi sgrid fu direction \"first axis\" "
             "sections " +
             pairs(g.ni())) ||
        !run("orvane sgrid_merge_multiple_sections name coarse sgrid mi direction \"second "
             "axis\" sections " +
             pairs(g.nj())) ||
        !run("orvane destroy objects fu mi"))
        return 1;
    if (!run("orvane on SGrid fine upscale_permeability fine_region_name everywhere" + kFine +
             " Coarse coarse coarse_region_name everywhere coarse_Perm_I KI coarse_Perm_J KJ "
             "coarse_Perm_K KK mapper \"parametric\" upscaler \"DFPressureSolver\" power 1 n_I 3 "
             "n_J 3 n_K 3 manual_sampling 0 boundary Confined"))
        return 1;
    double first = 0, best = 1e30;
    for (int round = 0; round < 3; ++round) {
        const auto t0 = std::chrono::steady_clock::now();
        if (!run("orvane on SGrid fine upscale_transmissibility coarse coarse" + kFine)) return 1;
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (round == 0) first = s;
        best = std::min(best, s);
    }
    const std::string qc = "orvane on SGrid fine upscaling_qc coarse coarse" + kFine +
                           " coarse_Perm_I KI coarse_Perm_J KJ coarse_Perm_K KK";
    auto flow = [&](const std::string& extra) {
        if (!run(qc + extra)) std::exit(1);
        auto* record = dynamic_cast<const Durvex::UpscalingQcActivityData*>(
            Orvane::DarezerLib::instance()->find_sgrid("coarse")->find_activity(
                Durvex::UpscalingQcActivityData::record_name("fine", "k")));
        return *record->report().flow;
    };
    const auto permeability = flow("");
    const auto transmissibility =
        flow(" coarse_Tran_I TRANX coarse_Tran_J TRANY coarse_Tran_K TRANZ");
    std::printf("whole-model flow    %12s %12s %12s\n", "I", "J", "K");
    std::printf("fine                %12.4g %12.4g %12.4g\n", permeability.fine[0],
                permeability.fine[1], permeability.fine[2]);
    bool met = true;
    for (const auto* f : {&permeability, &transmissibility}) {
        std::printf("%-20s", f == &permeability ? "permeability" : "transmissibility");
        for (size_t a = 0; a < 3; ++a) {
            const double d = (f->coarse[a] - f->fine[a]) / f->fine[a];
            std::printf(" %+11.2f%%", 100 * d);
            if (f == &transmissibility) met = met && std::fabs(d) <= 0.03;
        }
        std::printf("\n");
    }
    std::printf("upscale_transmissibility: first run %.3f s, best of 3 %.3f s\n", first, best);
    std::printf("target (transmissibility within 3 %% on every axis): %s\n",
                met ? "met" : "MISSED");
    Durvex::Durvex_upscaling_init::terminate();
    return 0;
}
