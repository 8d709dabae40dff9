// The import of a 10 M-cell GRDECL file (250 x 200 x 200 cells, four properties, about 1.1 GB)
// through the host command, as the user runs it, against a reference that reads the same file
// and parses its numbers alone with std::from_chars on the same threads. Each run is a fresh
// process on the first 15 and the first 2 cores, first run included; its peak resident memory
// is compared with the grid's arrays. Targets: at most 1.5 s on 15 cores, 3.5 s on 2, a peak
// of at most 1.3 x the arrays.
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <tbb/blocked_range.h>
#include <tbb/parallel_reduce.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "CommandLib.h"
#include "DarezerLib.h"
#include "GrdeclReader.h"
#include "GrdeclWriter.h"
#include "GridVerbs.h"
#include "Logger.h"
#include "SGrid.h"

namespace {

double round_to(double v, double step) {
    return std::round(v / step) * step;
}

Orvane::GrdeclDeck make_deck(int ni, int nj, int nk) {
    Orvane::GrdeclDeck d;
    d.ni = ni;
    d.nj = nj;
    d.nk = nk;
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int j = 0; j <= nj; ++j)
        for (int i = 0; i <= ni; ++i)
            for (double z : {2000.0, 2700.0}) {
                d.coord.push_back(50.0 * i);
                d.coord.push_back(50.0 * j);
                d.coord.push_back(z);
            }
    // Layer tops with a little relief, so that ZCORN has few runs, like a real model.
    auto top = [&](int i, int j, int k) {
        return round_to(
            2000.0 + 3.0 * k + 5.0 * std::sin(0.1 * i) * std::cos(0.07 * j) + 0.3 * k * u(rng),
            0.001);
    };
    d.zcorn.resize(8 * d.cell_count());
    for (int k = 0; k < nk; ++k)
        for (int half = 0; half < 2; ++half)
            for (int j = 0; j < nj; ++j)
                for (int jc = 0; jc < 2; ++jc)
                    for (int i = 0; i < ni; ++i)
                        for (int ic = 0; ic < 2; ++ic) {
                            const size_t index = size_t(k * 2 + half) * size_t(4 * ni * nj) +
                                                 size_t(j * 2 + jc) * size_t(2 * ni) +
                                                 size_t(i * 2 + ic);
                            d.zcorn[index] = top(i + ic, j + jc, k + half);
                        }
    const size_t n = d.cell_count();
    std::vector<double> poro(n), permx(n), ntg(n);
    std::vector<int> facies(n);
    for (size_t c = 0; c < n; ++c) {
        poro[c] = round_to(0.05 + 0.3 * u(rng), 0.0001);
        permx[c] = round_to(std::exp(8.0 * u(rng)), 0.001);
        ntg[c] = round_to(u(rng), 0.01);
        facies[c] = int(4 * u(rng));
    }
    d.real_keywords = {{"PORO", poro}, {"PERMX", permx}, {"NTG", ntg}};
    d.int_keywords = {{"FACIES", facies}};
    return d;
}

// The reference: the file read into memory, then every number of its data lines parsed on all
// threads, in chunks of whole lines ("N*value" counted as N values). Returns the value count.
size_t parse_numbers(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text(std::filesystem::file_size(path), '\0');
    in.read(text.data(), std::streamsize(text.size()));
    const size_t chunk = size_t(1) << 20;
    const size_t chunks = (text.size() + chunk - 1) / chunk;
    auto line_start = [&](size_t c) {
        if (c == 0) return size_t(0);
        if (c >= chunks) return text.size();
        const size_t nl = text.find('\n', c * chunk);
        return nl == std::string::npos ? text.size() : nl + 1;
    };
    return tbb::parallel_reduce(
        tbb::blocked_range<size_t>(0, chunks), size_t(0),
        [&](const tbb::blocked_range<size_t>& r, size_t count) {
            const char* p = text.data() + line_start(r.begin());
            const char* e = text.data() + line_start(r.end());
            while (p < e) {
                while (p < e && static_cast<unsigned char>(*p) <= ' ') ++p;
                if (p == e) break;
                if ((*p >= 'A' && *p <= 'Z') || *p == '/' || *p == '-') {
                    while (p < e && *p != '\n') ++p;
                    continue;
                }
                double v = 0;
                p = std::from_chars(p, e, v).ptr;
                if (p < e && *p == '*') {
                    const size_t n = size_t(v);
                    p = std::from_chars(p + 1, e, v).ptr;
                    count += n;
                } else {
                    ++count;
                }
                if (v == -1.0) count = 0;  // keeps the parse from being optimised away
            }
            return count;
        },
        std::plus<>());
}

// In a child: runs one import (or the reference) and prints its seconds and the grid's bytes.
int child(const std::string& mode, const std::string& path) {
    const auto t0 = std::chrono::steady_clock::now();
    uint64_t arrays = 0;
    if (mode == "import") {
        Orvane::register_grid_verbs();
        if (!Orvane::CommandExecuterAction::execute("orvane import_grdecl name g file \"" + path +
                                                    "\"")) {
            for (const auto& m : Orvane::Logger::instance()->messages())
                std::fprintf(stderr, "%s", m.text.c_str());
            return 1;
        }
        const Orvane::SGrid& g = *Orvane::DarezerLib::instance()->find_sgrid("g");
        arrays =
            g.geometry().coord().size() * 8 + g.geometry().zcorn().size() * 8 + g.actnum().size();
        for (int p = 0; p < g.property_count(); ++p)
            arrays += g.property(p)->values().size() * sizeof(float);
    } else {
        arrays = parse_numbers(path);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%.6f %llu\n", seconds, (unsigned long long)arrays);
    return 0;
}

struct Run {
    double seconds = 0;
    uint64_t arrays = 0;
    double peak_mb = 0;
};

// A fresh process on the first `cores` cores.
bool spawn(const char* self, const std::string& mode, const std::string& path, int cores,
           Run& run) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t pid = fork();
    if (pid == 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (int c = 0; c < cores; ++c) CPU_SET(c, &set);
        sched_setaffinity(0, sizeof set, &set);
        dup2(fds[1], 1);
        close(fds[0]);
        execl(self, self, "--child", mode.c_str(), path.c_str(), (char*)nullptr);
        _exit(127);
    }
    close(fds[1]);
    char buf[128] = {};
    const ssize_t n = read(fds[0], buf, sizeof buf - 1);
    close(fds[0]);
    int status = 0;
    struct rusage usage;
    wait4(pid, &status, 0, &usage);
    unsigned long long arrays = 0;
    if (n <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        std::sscanf(buf, "%lf %llu", &run.seconds, &arrays) != 2)
        return false;
    run.arrays = arrays;
    run.peak_mb = double(usage.ru_maxrss) / 1024.0;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--child") return child(argv[2], argv[3]);
    const auto path = std::filesystem::temp_directory_path() / "bench_grdecl.grdecl";
    {
        const Orvane::GrdeclDeck deck = make_deck(250, 200, 200);
        Orvane::GrdeclWriter writer;
        if (!writer.write_file(path.string(), deck)) {
            std::fprintf(stderr, "%s\n", writer.error().c_str());
            return 1;
        }
    }
    std::printf("import_grdecl of 250 x 200 x 200 = 10 M cells, 4 properties, %.2f GB\n",
                double(std::filesystem::file_size(path)) / 1e9);
    bool ok = true;
    for (const int cores : {15, 2}) {
        Run import, reference;
        if (!spawn(argv[0], "import", path.string(), cores, import) ||
            !spawn(argv[0], "reference", path.string(), cores, reference)) {
            std::fprintf(stderr, "a run failed\n");
            ok = false;
            break;
        }
        const double target = cores == 15 ? 1.5 : 3.5;
        const double arrays_mb = double(import.arrays) / 1048576.0;
        std::printf(
            "  %2d cores: import %6.2f s (target %.1f s: %s), reference %6.2f s, "
            "ratio %.2f\n",
            cores, import.seconds, target, import.seconds <= target ? "met" : "MISSED",
            reference.seconds, import.seconds / reference.seconds);
        std::printf(
            "            peak %6.0f MB for %6.0f MB of arrays: %.2f x (target 1.3: %s); "
            "reference peak %.0f MB\n",
            import.peak_mb, arrays_mb, import.peak_mb / arrays_mb,
            import.peak_mb <= 1.3 * arrays_mb ? "met" : "MISSED", reference.peak_mb);
    }
    std::filesystem::remove(path);
    return ok ? 0 : 1;
}
