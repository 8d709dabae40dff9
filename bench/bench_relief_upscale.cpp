// Upscaling permeability on imported grids with relief, through the commands the user runs: a
// generated deck of a faulted grid with hills (250 x 200 x 200 = 10 M cells; "small" on the
// command line: 100 x 80 x 50) and the Emerald model are imported, merged into coarse grids, and
// upscaled with DiagTensor and Power through the geometric and the parametric mapper. Each
// geometric command is the first on its coarse grid, so it maps the cells afresh, as the user
// waits for it. Memory is the peak resident size during the command above the size before it.
// Target: the geometric mapper within 2 x the parametric one in time and in memory; the cell
// locator at most 32 bytes per cell it indexes.
#include <malloc.h>
#include <tbb/blocked_range.h>
#include <tbb/parallel_reduce.h>
#include <tbb/task_arena.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "CellLocator.h"
#include "CommandLib.h"
#include "DarezerLib.h"
#include "Durvex_upscaling_init.h"
#include "GrdeclWriter.h"
#include "GridVerbs.h"
#include "Logger.h"
#include "SGrid.h"

#ifndef DURVEX_DATA_DIR
#error "DURVEX_DATA_DIR must name the shared data folder"
#endif

namespace {

double seconds_since(const std::chrono::steady_clock::time_point& t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The resident size, in MB.
double resident_mb() {
    std::ifstream in("/proc/self/statm");
    size_t total = 0, resident = 0;
    in >> total >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// Says why `command` failed, when it did.
bool reported(bool ok, const std::string& command) {
    if (ok) return true;
    const auto& messages = Orvane::Logger::instance()->messages();
    std::fprintf(stderr, "failed: %s\n  %s\n", command.c_str(),
                 messages.empty() ? "" : messages.back().text.c_str());
    return false;
}

bool run(const std::string& command) {
    return reported(Orvane::CommandExecuterAction::execute(command), command);
}

// Runs `command`; its time, and its peak resident size above the size before it.
struct Measure {
    double seconds = 0, extra_mb = 0;
    bool ok = false;
};
// The peak is sampled every millisecond while the command runs.
// Memory freed before is given back first, so that the command's own shows.
Measure measure(const std::string& command) {
    malloc_trim(0);
    const double before = resident_mb();
    std::atomic<bool> done{false};
    double peak = before;
    std::thread sampler([&] {
        while (!done) {
            peak = std::max(peak, resident_mb());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    const auto t0 = std::chrono::steady_clock::now();
    Measure m;
    m.ok = Orvane::CommandExecuterAction::execute(command);
    m.seconds = seconds_since(t0);
    done = true;
    sampler.join();
    m.extra_mb = std::max(peak, resident_mb()) - before;
    reported(m.ok, command);
    return m;
}

// Groups of `step` cells of `n` as the merge takes them, first and last cells (0-based) of each:
// "0+4+5+9+...".
std::string sections(int n, int step) {
    std::string s;
    for (int p = 0; p < n; p += step)
        s += (p ? "+" : "") + std::to_string(p) + "+" + std::to_string(std::min(p + step, n) - 1);
    return s;
}

// A coarse grid merged from `fine` by groups of di x dj x dk cells, named `name`.
bool merge(const std::string& fine, const std::string& name, int ni, int nj, int nk, int di, int dj,
           int dk) {
    return run("orvane sgrid_merge_multiple_sections name m_k sgrid " + fine +
               " direction \"vertical\" sections " + sections(nk, dk)) &&
           run("orvane sgrid_merge_multiple_sections name m_i sgrid m_k direction \"first "
               "axis\" sections " +
               sections(ni, di)) &&
           run("orvane sgrid_merge_multiple_sections name " + name +
               " sgrid m_i direction \"second axis\" sections " + sections(nj, dj)) &&
           run("orvane destroy objects m_k m_i");
}

// A faulted grid with hills: pillars slanted a little, layers following hills of 40 m, a fault
// of 15 m throw across the grid at the middle column of I; log-normal PERMX.
Orvane::GrdeclDeck faulted_deck(int ni, int nj, int nk) {
    Orvane::GrdeclDeck d;
    d.ni = ni;
    d.nj = nj;
    d.nk = nk;
    const double dx = 50, dy = 50, dz = 1.5, top = 2000, bottom = top + nk * dz + 200;
    for (int j = 0; j <= nj; ++j)
        for (int i = 0; i <= ni; ++i) {
            const double slant = 0.02 * (i - ni / 2);
            for (const double z : {top - 100, bottom}) {
                d.coord.push_back(dx * i + slant * (z - top));
                d.coord.push_back(dy * j);
                d.coord.push_back(z);
            }
        }
    // The cells from the middle column of I on are lowered by the throw: on the pillars they
    // share with the cells before, their corners are not those of these cells.
    auto depth = [&](int i, int pi, int pj, int layer) {
        const double hills = 40.0 * std::sin(0.045 * pi) * std::cos(0.06 * pj + 0.3);
        return top + hills + dz * layer + (i >= ni / 2 ? 15.0 : 0.0);
    };
    d.zcorn.resize(8 * d.cell_count());
    size_t at = 0;
    for (int k = 0; k < nk; ++k)
        for (int half = 0; half < 2; ++half)
            for (int j = 0; j < nj; ++j)
                for (int jc = 0; jc < 2; ++jc)
                    for (int i = 0; i < ni; ++i)
                        for (int ic = 0; ic < 2; ++ic)
                            d.zcorn[at++] = depth(i, i + ic, j + jc, k + half);
    std::mt19937 rng(3);
    std::lognormal_distribution<double> perm(4.0, 1.5);
    std::vector<double> permx(d.cell_count());
    for (double& v : permx) v = std::round(perm(rng) * 1000) / 1000;
    d.real_keywords = {{"PERMX", std::move(permx)}};
    return d;
}

struct Grid {
    std::string name, perm;
    int ni, nj, nk;
    int di, dj, dk;  // the coarse cells, in fine cells
};

std::string upscale_command(const Grid& g, const std::string& coarse, const char* method,
                            const char* mapper, bool fault_management) {
    const bool power = std::string(method) == "Power";
    const std::string out = power ? "Perm" : "PermI";
    return "orvane on SGrid " + g.name + " upscale_permeability fine_region_name everywhere " +
           "fine_Perm_I " + g.perm + " fine_Perm_J " + g.perm + " fine_Perm_K " + g.perm +
           " Coarse " + coarse + " coarse_region_name everywhere coarse_Perm_I " + out +
           " coarse_Perm_J " + (power ? "Perm" : "PermJ") + " coarse_Perm_K " +
           (power ? "Perm" : "PermK") + " mapper \"" + mapper + "\" upscaler \"" + method +
           "\" power 1 n_I " + std::to_string(g.di) + " n_J " + std::to_string(g.dj) + " n_K " +
           std::to_string(g.dk) +
           " manual_sampling 0 zero_like_x 0 neg_like_x 0 ndv_like_x 0 boundary Confined "
           "create_region_if_problems 0 do_fault_management " +
           (fault_management ? "1" : "0");
}

// The commands on one imported grid; false when one fails.
bool bench_grid(const Grid& g) {
    const Orvane::SGrid* fine =
        dynamic_cast<const Orvane::SGrid*>(Orvane::DarezerLib::instance()->find(g.name));
    if (!fine) return false;
    std::printf("%s: %d x %d x %d = %zu cells, coarse cells of %d x %d x %d, %d threads\n",
                g.name.c_str(), g.ni, g.nj, g.nk, fine->cell_count(), g.di, g.dj, g.dk,
                tbb::this_task_arena::max_concurrency());
    int made = 0;
    bool ok = true;
    for (const char* method : {"DiagTensor", "Power"}) {
        Measure m[2];
        for (int geometric = 0; geometric < 2; ++geometric) {
            // A fresh coarse grid: the geometric mapping is made, not found kept.
            const std::string coarse = g.name + "_coarse" + std::to_string(made++);
            if (!merge(g.name, coarse, g.ni, g.nj, g.nk, g.di, g.dj, g.dk)) return false;
            m[geometric] = measure(
                upscale_command(g, coarse, method, geometric ? "geometric" : "parametric", false));
            ok = ok && m[geometric].ok;
            if (!run("orvane destroy objects " + coarse)) return false;
        }
        const double time_ratio = m[1].seconds / m[0].seconds;
        const double memory_ratio = m[1].extra_mb / std::max(m[0].extra_mb, 1.0);
        std::printf(
            "  %-10s parametric %7.3f s %7.0f MB | geometric %7.3f s %7.0f MB | "
            "geometric / parametric: time %.2f, memory %.2f (target 2: %s)%s\n",
            method, m[0].seconds, m[0].extra_mb, m[1].seconds, m[1].extra_mb, time_ratio,
            memory_ratio,
            time_ratio <= 2 && memory_ratio <= 2 ? "meets the target" : "MISSES the target",
            m[0].ok && m[1].ok ? "" : " (FAILED)");
    }
    // What bounds the geometric mapper: the centre of every fine cell, on the same threads.
    {
        const Orvane::SGridGeometry& fg = fine->geometry();
        const auto t0 = std::chrono::steady_clock::now();
        const double sum = tbb::parallel_reduce(
            tbb::blocked_range<size_t>(0, size_t(fg.nj()) * size_t(fg.nk())), 0.0,
            [&](const tbb::blocked_range<size_t>& rows, double s) {
                for (size_t row = rows.begin(); row < rows.end(); ++row)
                    for (int i = 0; i < fg.ni(); ++i)
                        s += fg.cell_center(i, int(row % size_t(fg.nj())),
                                            int(row / size_t(fg.nj())))
                                 .z;
                return s;
            },
            std::plus<>());
        std::printf(
            "  the fine cells' centres alone (the bound of the geometric mapper): %.3f s "
            "(mean depth %.1f)\n",
            seconds_since(t0), sum / double(fg.cell_count()));
    }
    // Fault management locates the coarse centres in the fine grid.
    const std::string coarse = g.name + "_coarse" + std::to_string(made++);
    if (!merge(g.name, coarse, g.ni, g.nj, g.nk, g.di, g.dj, g.dk)) return false;
    const Measure f = measure(upscale_command(g, coarse, "DiagTensor", "geometric", true));
    ok = ok && f.ok;
    std::printf("  DiagTensor geometric with fault management %7.3f s %7.0f MB%s\n", f.seconds,
                f.extra_mb, f.ok ? "" : " (FAILED)");

    // The locators themselves: over the fine grid (fault management) and over the coarse one
    // with hints (the geometric mapper).
    const auto* cg =
        dynamic_cast<const Orvane::SGrid*>(Orvane::DarezerLib::instance()->find(coarse));
    auto t0 = std::chrono::steady_clock::now();
    const Durvex::CellLocator over_fine(fine->geometry());
    const double fine_s = seconds_since(t0);
    t0 = std::chrono::steady_clock::now();
    const Durvex::CellLocator over_coarse(cg->geometry(), true);
    const double coarse_s = seconds_since(t0);
    for (const auto& [what, locator, cells, s] :
         {std::tuple{"fine", &over_fine, fine->cell_count(), fine_s},
          std::tuple{"coarse, with hints", &over_coarse, cg->cell_count(), coarse_s}}) {
        const double per_cell = double(locator->size_in_bytes()) / double(cells);
        std::printf(
            "  locator over the %s grid: built in %.3f s, %.1f bytes a cell (target 32: "
            "%s)\n",
            what, s, per_cell, per_cell <= 32 ? "meets the target" : "MISSES the target");
    }
    return run("orvane destroy objects " + coarse) && ok;
}

}  // namespace

int main(int argc, char** argv) {
    Durvex::Durvex_upscaling_init::initialize();
    Orvane::register_grid_verbs();
    // Options: "small", and the shared data folder when not where the project's is.
    const bool small = argc > 1 && std::string(argv[1]) == "small";
    const std::string data = argc > 1 + int(small) ? argv[1 + int(small)] : DURVEX_DATA_DIR;
    const Grid relief{"Relief", "PERMX", small ? 100 : 250, small ? 80 : 200, small ? 50 : 200, 5,
                      5,        4};
    {
        const auto path = std::filesystem::temp_directory_path() /
                          ("bench_relief_upscale_" + std::to_string(::getpid()) + ".grdecl");
        {
            Orvane::GrdeclWriter writer;
            if (!writer.write_file(path.string(), faulted_deck(relief.ni, relief.nj, relief.nk))) {
                std::fprintf(stderr, "%s\n", writer.error().c_str());
                return 1;
            }
        }
        const Measure import =
            measure("orvane import_grdecl name Relief file \"" + path.string() + "\"");
        std::filesystem::remove(path);
        if (!import.ok) return 1;
        std::printf("import of the generated deck: %.3f s, %.0f MB\n", import.seconds,
                    import.extra_mb);
    }
    bool ok = bench_grid(relief);
    if (!run("orvane destroy objects Relief")) return 1;

    const std::string emerald = data + "/emerald/emerald_small.grdecl";
    if (!run("orvane import_grdecl name Emerald file \"" + emerald + "\"")) return 1;
    auto* grid = dynamic_cast<Orvane::SGrid*>(Orvane::DarezerLib::instance()->find("Emerald"));
    // The model holds porosity only: a permeability from it, as a porosity-permeability law.
    const Orvane::GridProperty* poro = grid->find_property("PORO");
    Orvane::GridProperty* k = grid->add_property("k", "permeability");
    for (size_t c = 0; c < k->values().size(); ++c)
        k->values()[c] = std::exp(3.0 + 20.0 * poro->values()[c]);
    ok = bench_grid(Grid{"Emerald", "k", 21, 41, 18, 3, 4, 3}) && ok;
    return ok ? 0 : 1;
}
