// The upscaling_qc command, checked and timed.
// 1. A 20 x 20 x 20 fine block (layers of varying thickness, random porosity and anisotropic
//    log-normal permeability) upscaled onto 10 x 10 x 10 cells (groups of 2 x 2 x 2, recorded as
//    upgridding), its active cells ringed by inactive ones along I and J and missing the top
//    layer group over half the block: every figure of the check (distributions, layer profile,
//    effective permeability of each grid between its active region's own faces) against
//    bench/reference/upscaling_qc.py on the same two grids written as GRDECL files.
// 2. The check of the permeability of 60 x 220 x 85 = 1.12 M fine cells against 10 x 22 x 17
//    coarse cells, the first run and the best of 3 (target: under 30 s on 2 cores; run under
//    taskset -c 0,1).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "CommandLib.h"
#include "DarezerLib.h"
#include "Durvex_upscaling_init.h"
#include "GrdeclWriter.h"
#include "GridCoarseningData.h"
#include "SGrid.h"
#include "SGridDeckConverter.h"
#include "SGridUpgriddingActivityData.h"
#include "UpscalingQcActivityData.h"

namespace {

double seconds_of(const std::chrono::steady_clock::time_point& t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Tells only success or failure and prints nothing, so callers report what went wrong. One call
// may carry several commands joined by ";", as upscale_commands builds them.
bool run(const std::string& command) {
    return Orvane::CommandExecuterAction::execute(command);
}

// A box grid whose layer k lies between depths[k] and depths[k + 1].
Orvane::SGrid* add_grid(const std::string& name, int ni, int nj, double dx, double dy,
                        const std::vector<double>& depths) {
    // Needs at least two depths, since n + 1 depths bound n layers: the 21 depths of the fine
    // block give 20.
    const int nk = int(depths.size()) - 1;
    auto grid = std::make_unique<Orvane::SGrid>(
        name, Orvane::SGridGeometry::box(ni, nj, nk, dx, dy, 1.0, depths.front()));
    Orvane::SGridGeometry& g = grid->geometry();
    std::vector<double>& z = g.zcorn();
    // Corners 0 to 3 of a cell take depths[k] and corners 4 to 7 take depths[k + 1], through c /
    // 4. The bottom of layer 2 and the top of layer 3 are thus both exactly depths[3], without a
    // gap or overlap from rounding.
    for (int k = 0; k < nk; ++k)
        for (int j = 0; j < nj; ++j)
            for (int i = 0; i < ni; ++i)
                for (int c = 0; c < 8; ++c)
                    z[g.zcorn_index(i, j, k, c)] = depths[size_t(k + c / 4)];
    // The library takes ownership. The returned pointer is only for access, and the commands find
    // the grid by its name.
    return Orvane::DarezerLib::instance()->add(std::move(grid));
}

// One run of equal groups per axis, covering cells 1 to the cell count. The steps have to
// reproduce the coarse grid's dimensions: 60, 220 and 85 cells in steps of 6, 10 and 5 give 10, 22
// and 17.
bool record_groups(Orvane::SGrid* fine, Orvane::SGrid* coarse, const int steps[3]) {
    auto* groups = new Orvane::GridCoarseningData;
    for (int a = 0; a < 3; ++a) groups->add_modification(a, 1, fine->cells(a), steps[a]);
    return Orvane::SGridUpgriddingActivityData::create_upgridding_activity(fine, coarse, groups);
}

// Porosity and log-normal permeability (PERMY 0.8 and PERMZ 0.1 of PERMX, itself loosely tied to
// the porosity) in every cell.
void fill(Orvane::SGrid* grid, unsigned seed) {
    // A fixed seed repeats the same grid from run to run with a given standard library. Another
    // library may draw other values from these distributions, which the reference check tolerates
    // because the script reads the grids as written.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> phi(0.05, 0.35);
    std::normal_distribution<double> noise(0.0, 1.0);
    Orvane::GridProperty* poro = grid->add_property("PORO", "porosity");
    Orvane::GridProperty* kx = grid->add_property("PERMX", "permeability");
    Orvane::GridProperty* ky = grid->add_property("PERMY", "permeability");
    Orvane::GridProperty* kz = grid->add_property("PERMZ", "permeability");
    for (size_t c = 0; c < grid->cell_count(); ++c) {
        // The porosity is drawn before the noise, and swapping the draws would change every value.
        // With p = 0.2 and zero noise, k = exp(4.4), about 81.5, so PERMY is about 65.2 and PERMZ
        // about 8.15.
        const double p = phi(rng), k = std::exp(2.0 + 12.0 * p + 0.8 * noise(rng));
        poro->values()[c] = float(p);
        kx->values()[c] = float(k);
        ky->values()[c] = float(0.8 * k);
        kz->values()[c] = float(0.1 * k);
    }
}

// Builds two commands in one string, porosity first, then permeability. n goes to n_I, n_J and n_K
// of the permeability command alone. The coarse properties take the names of the fine ones, and
// qc_command relies on that.
std::string upscale_commands(const char* fine, const char* coarse, int n) {
    const std::string head = std::string("orvane on SGrid ") + fine;
    const std::string regions = std::string(" fine_region_name everywhere Coarse ") + coarse +
                                " coarse_region_name everywhere";
    return head + " upscale_porosity" + regions +
           " fine_porosity PORO coarse_porosity PORO mapper \"parametric\" upscaler \"Power\" "
           "power 1 weight_using_volume 1; " +
           head + " upscale_permeability" + regions +
           " fine_Perm_I PERMX fine_Perm_J PERMY fine_Perm_K PERMZ coarse_Perm_I PERMX "
           "coarse_Perm_J PERMY coarse_Perm_K PERMZ mapper \"parametric\" upscaler "
           "\"ArithmeticHarmonic\" n_I " +
           std::to_string(n) + " n_J " + std::to_string(n) + " n_K " + std::to_string(n);
}

// The permeability form passes all three components on both grids, and its report is the one whose
// flow figures are read. The report is later looked up under PERMX, the first component.
std::string qc_command(const char* fine, const char* coarse, bool permeability) {
    return std::string("orvane on SGrid ") + fine + " upscaling_qc coarse " + coarse +
           (permeability ? " fine_Perm_I PERMX fine_Perm_J PERMY fine_Perm_K PERMZ coarse_Perm_I "
                           "PERMX coarse_Perm_J PERMY coarse_Perm_K PERMZ"
                         : " fine_property PORO coarse_property PORO");
}

// Returns null if the coarse grid holds no such record or one of another type, as dynamic_cast of
// a null pointer is null too. The report belongs to the activity and must not be deleted or used
// after it.
const Durvex::UpscalingQcReport* report_of(const Orvane::SGrid* coarse, const char* fine,
                                           const char* property) {
    auto* a = dynamic_cast<const Durvex::UpscalingQcActivityData*>(
        coarse->find_activity(Durvex::UpscalingQcActivityData::record_name(fine, property)));
    return a ? &a->report() : nullptr;
}

bool write_deck(const Orvane::SGrid& grid, const std::filesystem::path& path) {
    std::vector<std::string> skipped;
    Orvane::GrdeclWriter writer;
    if (writer.write_file(path.string(), Orvane::SGridDeckConverter::to_deck(grid, skipped)))
        return true;
    std::printf("cannot write %s: %s\n", path.c_str(), writer.error().c_str());
    return false;
}

// Coarse cell (i, j, k) of the 10 x 10 x 10 block is inactive in a ring along I and J and in the
// top layer where i < 5; a fine cell is active with its coarse cell.
void set_activity(Orvane::SGrid* fine, Orvane::SGrid* coarse) {
    // Takes coarse indices, with k = 0 the top layer because depths grow with k. It leaves 8 x 8
    // cells in each of the nine lower layers and 4 x 8 in the top one: 608 coarse cells, hence
    // 4864 fine ones.
    auto active = [](int i, int j, int k) {
        return i > 0 && i < 9 && j > 0 && j < 9 && (k > 0 || i >= 5);
    };
    for (Orvane::SGrid* grid : {fine, coarse}) {
        // Integer division by the step maps a fine index to its coarse cell, so fine i = 2 to 17
        // fall in the active coarse columns 1 to 8.
        const int step = grid == fine ? 2 : 1;
        std::vector<unsigned char> actnum(grid->cell_count());
        for (size_t c = 0; c < actnum.size(); ++c) {
            const int i = int(c % size_t(grid->cells(0))),
                      j = int(c / size_t(grid->cells(0)) % size_t(grid->cells(1))),
                      k = int(c / (size_t(grid->cells(0)) * size_t(grid->cells(1))));
            actnum[c] = active(i / step, j / step, k / step);
        }
        grid->set_actnum(std::move(actnum));
    }
}

// Returns 0 when every figure agrees within its tolerance, 1 on a mismatch or a failed step.
// Activity is set before the upscaling and the checks so that both work on the same active cells
// as the decks written for the script.
int reference_check() {
    std::vector<double> fine_depths{2000};
    // Layers of uneven thickness, so that the volume weighting shows.
    for (int k = 0; k < 20; ++k)
        fine_depths.push_back(fine_depths.back() + 0.5 + 0.0731 * (k % 7) + 0.0137 * k);
    std::vector<double> coarse_depths;
    // Every second depth is kept, 11 out of 21, so each coarse face coincides with a fine face and
    // each coarse layer holds exactly two fine ones.
    for (size_t k = 0; k < fine_depths.size(); k += 2) coarse_depths.push_back(fine_depths[k]);
    Orvane::SGrid* fine = add_grid("block", 20, 20, 10.0, 10.0, fine_depths);
    Orvane::SGrid* coarse = add_grid("block_coarse", 10, 10, 20.0, 20.0, coarse_depths);
    const int steps[3] = {2, 2, 2};
    fill(fine, 7);
    set_activity(fine, coarse);
    // The order matters: the checks compare properties that the upscaling fills. The chain stops
    // at the first failure.
    if (!record_groups(fine, coarse, steps) || !run(upscale_commands("block", "block_coarse", 2)) ||
        !run(qc_command("block", "block_coarse", false)) ||
        !run(qc_command("block", "block_coarse", true))) {
        std::printf("the 20 x 20 x 20 block could not be upscaled and checked\n");
        return 1;
    }
    const Durvex::UpscalingQcReport* poro = report_of(coarse, "block", "PORO");
    const Durvex::UpscalingQcReport* perm = report_of(coarse, "block", "PERMX");

    const auto dir = std::filesystem::temp_directory_path();
    const auto fine_path = dir / "durvex_bench_qc_fine.grdecl";
    const auto coarse_path = dir / "durvex_bench_qc_coarse.grdecl";
    if (!write_deck(*fine, fine_path) || !write_deck(*coarse, coarse_path)) return 1;
    // The closing "2 2 2" repeats the group sizes in steps, and the two must change together.
    const std::string command = "/usr/bin/python3 " DURVEX_REFERENCE_DIR "/upscaling_qc.py " +
                                fine_path.string() + " " + coarse_path.string() + " 2 2 2";
    FILE* script = popen(command.c_str(), "r");
    std::map<std::string, double> reference;
    // %63s leaves room for the terminating null in 64 characters. Each record is three words and a
    // number, and the words joined by spaces form the key, such as "PORO fine mean" or "flow
    // coarse K". These must match the names passed to compare letter for letter.
    char a[64], b[64], c[64];
    double value = 0;
    while (script && std::fscanf(script, "%63s %63s %63s %lf", a, b, c, &value) == 4)
        reference[std::string(a) + " " + b + " " + c] = value;
    // pclose waits for the script and gives its exit status, so the decks can be removed just
    // after. A script that ends well but prints nothing usable counts as failed.
    const bool script_ok = script && pclose(script) == 0 && !reference.empty();
    std::filesystem::remove(fine_path);
    std::filesystem::remove(coarse_path);
    if (!script_ok) {
        std::printf("the reference script failed: %s\n", command.c_str());
        return 1;
    }

    size_t compared = 0;
    double worst_stat = 0, worst_flow = 0;
    std::string worst_stat_at, worst_flow_at;
    // Relative difference to the reference. A name the script did not give, or a NaN on either
    // side, becomes 1e300 and so fails any tolerance. The 1e-300 floor avoids 0 / 0 when both
    // values are zero, which then compare as equal.
    auto compare = [&](const std::string& name, double mine, double& worst) {
        const auto it = reference.find(name);
        const double ref = it == reference.end() ? std::nan("") : it->second;
        const double d = std::isnan(ref) || std::isnan(mine)
                             ? 1e300
                             : std::fabs(mine - ref) / std::max(std::fabs(ref), 1e-300);
        ++compared;
        // The same 1e-9 applies to the flow figures here, so one that is off by 5e-8 is listed
        // although it passes its own 1e-7 target.
        if (d > 1e-9) std::printf("  %s: %.17g against %.17g\n", name.c_str(), mine, ref);
        // The address of worst decides which name is updated, so callers must pass worst_stat or
        // worst_flow itself, not a copy.
        if (d > worst) worst = d, (&worst == &worst_stat ? worst_stat_at : worst_flow_at) = name;
    };
    // Same order as the values in mine below, which are paired with these names by index.
    const char* const stats[7] = {"mean", "std", "p10", "p50", "p90", "min", "max"};
    for (const Durvex::UpscalingQcReport* r : {poro, perm})
        for (const Durvex::UpscalingQcReport::Comparison& cmp : r->comparisons) {
            const Durvex::WeightedDistribution::Summary* sides[2] = {&cmp.fine, &cmp.coarse};
            for (int side = 0; side < 2; ++side) {
                const std::string head = cmp.fine_property + (side ? " coarse " : " fine ");
                const auto& s = *sides[side];
                const double mine[7] = {s.mean, s.std_dev, s.p10, s.p50, s.p90, s.min, s.max};
                for (int i = 0; i < 7; ++i) compare(head + stats[i], mine[i], worst_stat);
                const auto& p = cmp.profile.front();
                // Layer names count from 1. Both sides are read over the length of the fine
                // profile, so the coarse one must have as many entries.
                for (size_t l = 0; l < p.fine.size(); ++l)
                    compare(head + "layer" + std::to_string(l + 1), side ? p.coarse[l] : p.fine[l],
                            worst_stat);
            }
        }
    for (int axis = 0; axis < 3; ++axis) {
        const std::string name(1, "IJK"[axis]);
        compare("flow fine " + name, perm->flow->fine[size_t(axis)], worst_flow);
        compare("flow coarse " + name, perm->flow->coarse[size_t(axis)], worst_flow);
    }
    // Every active fine cell in an active coarse cell, every active coarse cell with a value.
    const bool complete = poro->coverage.complete() && perm->coverage.complete();
    // Equal counts catch figures that the script gives but the report lacks; the reverse case
    // already shows as a difference of 1e300.
    const bool ok =
        compared == reference.size() && worst_stat <= 1e-9 && worst_flow <= 1e-7 && complete;
    std::printf(
        "20 x 20 x 20 block against upscaling_qc.py: %zu figures of %zu, worst relative "
        "difference %.2g in the distributions and profiles (%s; target 1e-9), %.2g in the "
        "effective permeabilities (%s; target 1e-7): %s\n",
        compared, reference.size(), worst_stat, worst_stat_at.c_str(), worst_flow,
        worst_flow_at.c_str(), ok ? "met" : "MISSED");
    std::printf("  fine cells used %zu of %zu active, active coarse cells without a value %zu%s\n",
                perm->coverage.fine_used(), perm->coverage.fine_active,
                perm->coverage.coarse_empty.count(), complete ? "" : " (INCOMPLETE)");
    std::printf("  effective permeability I J K: fine %.6g %.6g %.6g, coarse %.6g %.6g %.6g\n",
                perm->flow->fine[0], perm->flow->fine[1], perm->flow->fine[2],
                perm->flow->coarse[0], perm->flow->coarse[1], perm->flow->coarse[2]);
    return ok ? 0 : 1;
}

// Both grids span the same box: 60 x 20 = 10 x 120 along I, 220 x 10 = 22 x 100 along J, and 85 x
// 0.6 = 17 x 3.0 = 51 in depth, with five fine layers to a coarse one.
int timing() {
    std::vector<double> fine_depths{2000}, coarse_depths{2000};
    for (int k = 0; k < 85; ++k) fine_depths.push_back(2000 + 0.6 * (k + 1));
    for (int k = 0; k < 17; ++k) coarse_depths.push_back(2000 + 3.0 * (k + 1));
    Orvane::SGrid* fine = add_grid("fine", 60, 220, 20.0, 10.0, fine_depths);
    Orvane::SGrid* coarse = add_grid("coarse", 10, 22, 120.0, 100.0, coarse_depths);
    const int steps[3] = {6, 10, 5};
    fill(fine, 11);
    auto t0 = std::chrono::steady_clock::now();
    if (!record_groups(fine, coarse, steps) || !run(upscale_commands("fine", "coarse", 6))) {
        std::printf("the 1.12 M cells could not be upscaled\n");
        return 1;
    }
    std::printf("upscaled 1.12 M cells onto %zu in %.2f s\n", coarse->cell_count(), seconds_of(t0));
    // Without flow figures: distributions, histograms and profile of the porosity alone.
    double best_porosity = 1e300;
    bool ok = true;
    for (int r = 0; r < 3; ++r) {
        t0 = std::chrono::steady_clock::now();
        // The command stands left of && so that it still runs, and is timed, after an earlier
        // round failed.
        ok = run(qc_command("fine", "coarse", false)) && ok;
        best_porosity = std::min(best_porosity, seconds_of(t0));
    }
    std::printf("upscaling_qc of the porosity (no flow figures): best of 3 %.2f s\n",
                best_porosity);
    // The first run is what the user waits for (the pressure solver's first start included).
    double best = 1e300, first = 0;
    for (int r = 0; r < 3; ++r) {
        t0 = std::chrono::steady_clock::now();
        ok = run(qc_command("fine", "coarse", true)) && ok;
        if (r == 0) first = seconds_of(t0);
        best = std::min(best, seconds_of(t0));
    }
    // Null if no report was recorded, which the line below prints as FAILED. The target is judged
    // on the first run, not on the best.
    const Durvex::UpscalingQcReport* perm = report_of(coarse, "fine", "PERMX");
    std::printf(
        "upscaling_qc of the permeability of 60 x 220 x 85 cells: first %.2f s, best of 3 %.2f s "
        "(target under 30 s on 2 cores: %s)%s\n",
        first, best, first < 30 ? "met" : "MISSED", ok && perm ? "" : " FAILED");
    if (perm && perm->flow)
        std::printf(
            "  effective permeability I J K: fine %.6g %.6g %.6g, coarse %.6g %.6g %.6g%s\n",
            perm->flow->fine[0], perm->flow->fine[1], perm->flow->fine[2], perm->flow->coarse[0],
            perm->flow->coarse[1], perm->flow->coarse[2],
            perm->flow->converged ? "" : " (not converged)");
    // Only failed commands count here; a missed time target is printed but leaves the result at 0.
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Durvex::Durvex_upscaling_init::initialize();
    // "--check" runs the reference comparison alone.
    const bool check_only = argc > 1 && std::string(argv[1]) == "--check";
    // The timing follows even when the check fails, and the exit status is the number of failed
    // parts, 0 to 2.
    const int failed = reference_check();
    return check_only ? failed : failed + timing();
}
