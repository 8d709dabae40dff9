#include "EgridWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "AtomicFile.h"
#include "CellSample.h"
#include "InitHeader.h"
#include "PercentageJobTracer.h"

namespace Orvane {

namespace {

// Fortran unformatted records, big-endian: a 16-byte header, then the values in records of
// at most 1000 numbers or 105 texts, each framed by its byte count.
class Records {
  public:
    explicit Records(std::string& out) : out_(out) {}

    // Whether the values written next are steps of the command's report.
    void count_progress(bool counted) { counted_ = counted; }

    void header(const std::string& name, size_t count, const char* type) {
        i32(16);
        std::string padded = name;
        padded.resize(8, ' ');
        out_ += padded;
        i32(uint32_t(count));
        out_.append(type, 4);
        i32(16);
    }
    void ints(const std::string& name, const std::vector<int>& v) {
        header(name, v.size(), "INTE");
        blocks(v.size(), 1000, 4, [&](size_t i) { i32(uint32_t(v[i])); });
    }
    void reals(const std::string& name, const std::vector<double>& v, bool doubles) {
        header(name, v.size(), doubles ? "DOUB" : "REAL");
        blocks(v.size(), 1000, doubles ? 8 : 4, [&](size_t i) {
            if (doubles) {
                uint64_t bits;
                std::memcpy(&bits, &v[i], 8);
                bits = __builtin_bswap64(bits);
                out_.append(reinterpret_cast<const char*>(&bits), 8);
            } else {
                const float f = float(v[i]);
                uint32_t bits;
                std::memcpy(&bits, &f, 4);
                i32(bits);
            }
        });
    }
    void logicals(const std::string& name, const std::vector<bool>& v) {
        header(name, v.size(), "LOGI");
        blocks(v.size(), 1000, 4, [&](size_t i) { i32(v[i] ? 0xFFFFFFFFu : 0u); });
    }
    void texts(const std::string& name, const std::vector<std::string>& v) {
        header(name, v.size(), "CHAR");
        blocks(v.size(), 105, 8, [&](size_t i) {
            std::string padded = v[i];
            padded.resize(8, ' ');
            out_ += padded;
        });
    }

  private:
    void i32(uint32_t v) {
        v = __builtin_bswap32(v);
        out_.append(reinterpret_cast<const char*>(&v), 4);
    }
    // Each record of a cell array advances the running command's report, which is where a
    // stop asked for by the user takes effect.
    template <class Put>
    void blocks(size_t count, size_t per_record, uint32_t bytes, Put put) {
        for (size_t start = 0; start < count; start += per_record) {
            const size_t n = std::min(per_record, count - start);
            i32(uint32_t(n) * bytes);
            for (size_t i = start; i < start + n; ++i) put(i);
            i32(uint32_t(n) * bytes);
            if (counted_) PercentageJobTracer::advance_current(int64_t(n));
        }
    }
    std::string& out_;
    bool counted_ = false;
};

}  // namespace

bool EgridWriter::write_bytes(const GrdeclDeck& d, bool doubles, std::string& egrid,
                              std::string& init) {
    error_.clear();
    warnings_.clear();
    const size_t cells = d.cell_count();
    if (d.coord.size() != size_t(d.ni + 1) * size_t(d.nj + 1) * 6 || d.zcorn.size() != 8 * cells ||
        (!d.actnum.empty() && d.actnum.size() != cells)) {
        error_ = "the grid's arrays do not match its dimensions";
        return false;
    }
    // A count the file's 32-bit field cannot hold would make a file no reader accepts.
    for (const auto& [name, count] : {std::pair<const char*, size_t>{"COORD", d.coord.size()},
                                      {"ZCORN", d.zcorn.size()},
                                      {"ACTNUM", cells}})
        if (count > max_array_values_) {
            error_ = std::string(name) + " would hold " + std::to_string(count) +
                     " values, more than the " + std::to_string(max_array_values_) +
                     " an array of the file can hold";
            return false;
        }
    const float largest = std::numeric_limits<float>::max();
    auto fits = [&](const std::string& name, const std::vector<double>& v, auto active) {
        for (size_t i = 0; i < v.size(); ++i) {
            if (!active(i)) continue;
            if (!std::isfinite(v[i])) {
                error_ =
                    name + " has no value in cell " + cell_ijk(d.ni, d.nj, i) + ", which is active";
                return false;
            }
            if (!doubles && std::fabs(v[i]) > largest) {
                error_ = name + " holds a value outside single precision";
                return false;
            }
        }
        return true;
    };
    auto always = [](size_t) { return true; };
    auto active = [&](size_t c) { return d.actnum.empty() || d.actnum[c] != 0; };
    if (!fits("COORD", d.coord, always) || !fits("ZCORN", d.zcorn, always)) return false;
    for (const auto& [name, v] : d.real_keywords)
        if (!fits(name, v, active)) return false;
    if (d.map.map_axes.size() != 0 && d.map.map_axes.size() != 6) {
        error_ = "MAPAXES needs 6 values";
        return false;
    }
    // GRIDUNIT is always written: without it the simulator takes the lengths for those of its
    // deck, with it it converts them.
    std::vector<std::string> grid_unit = d.map.grid_unit;
    if (grid_unit.empty()) grid_unit.push_back("METRES");
    grid_unit.resize(std::max<size_t>(grid_unit.size(), 2));
    // A text of the file holds 8 characters; a longer one would be read back cut.
    for (const auto& [name, texts] :
         {std::pair<const char*, std::vector<std::string>>{"MAPUNITS", {d.map.map_units}},
          {"GRIDUNIT", grid_unit},
          {"GDORIENT", d.map.orientation}})
        for (const std::string& text : texts)
            if (text.size() > 8) {
                error_ = std::string(name) + " holds \"" + text +
                         "\", longer than the 8 characters a text of the file holds";
                return false;
            }
    if (!doubles) {
        // Map coordinates in single precision, as the simulator writes them: UTM ones move by
        // up to half a metre, which the user is told.
        double moved = 0;
        for (double v : d.map.map_axes) moved = std::max(moved, std::fabs(double(float(v)) - v));
        if (moved >= 0.0005) {
            char amount[32];
            std::snprintf(amount, sizeof amount, "%.3f", moved);
            const std::string unit = d.map.map_units.empty() ? "" : " " + d.map.map_units;
            warnings_.push_back(
                "MAPAXES is written in single precision, as the simulator "
                "writes it, which moves its points by up to " +
                std::string(amount) + unit + "; precision double keeps them");
        }
    }
    size_t active_cells = 0;
    for (size_t c = 0; c < cells; ++c) active_cells += active(c) ? 1 : 0;

    std::string grid;
    Records g(grid);
    // The file's version and year of its layout, and a corner-point grid, as the simulator
    // gives them.
    std::vector<int> file_head(100, 0);
    file_head[0] = 3, file_head[1] = 2007, file_head[6] = 1;
    g.ints("FILEHEAD", file_head);
    if (!d.map.map_units.empty()) g.texts("MAPUNITS", {d.map.map_units});
    if (!d.map.map_axes.empty()) g.reals("MAPAXES", d.map.map_axes, doubles);
    g.texts("GRIDUNIT", grid_unit);
    if (!d.map.orientation.empty()) g.texts("GDORIENT", d.map.orientation);
    std::vector<int> head(100, 0);
    head[0] = 1, head[1] = d.ni, head[2] = d.nj, head[3] = d.nk;
    head[24] = 1;  // one reservoir
    g.ints("GRIDHEAD", head);
    g.count_progress(true);
    g.reals("COORD", d.coord, doubles);
    g.reals("ZCORN", d.zcorn, doubles);
    g.count_progress(!d.actnum.empty());  // the report counts the activity only when it is held
    g.ints("ACTNUM", d.actnum.empty() ? std::vector<int>(cells, 1) : d.actnum);
    g.count_progress(false);
    g.header("ENDGRID", 0, "INTE");

    // The INIT file's header gives the grid it belongs to, so that a reader can tell it from the
    // INIT of another grid of as many cells.
    std::string props;
    Records p(props);
    std::vector<int> inte(InitHeader::size, 0);
    inte[InitHeader::version] = InitHeader::layout_version;
    inte[InitHeader::unit] = grid_unit[0] == "FEET" ? 2 : grid_unit[0] == "CM" ? 3 : 1;
    inte[InitHeader::nx] = d.ni, inte[InitHeader::ny] = d.nj, inte[InitHeader::nz] = d.nk;
    inte[InitHeader::active_cells] = int(active_cells);
    inte[InitHeader::program] = InitHeader::black_oil_program;
    p.ints("INTEHEAD", inte);
    // No run made the file: none of its options is on and none of its settings given.
    p.logicals("LOGIHEAD", std::vector<bool>(InitHeader::logical_size, false));
    p.reals("DOUBHEAD", std::vector<double>(InitHeader::double_size, 0.0), true);
    // The report counts every cell of a keyword, the file holds the active ones.
    auto skipped_cells = [&] {
        PercentageJobTracer::advance_current(int64_t(cells - active_cells));
    };
    p.count_progress(true);
    for (const auto& [name, v] : d.real_keywords) {
        std::vector<double> values;
        values.reserve(active_cells);
        for (size_t c = 0; c < cells; ++c)
            if (active(c)) values.push_back(v[c]);
        p.reals(name, values, doubles);
        skipped_cells();
    }
    for (const auto& [name, v] : d.int_keywords) {
        std::vector<int> values;
        values.reserve(active_cells);
        for (size_t c = 0; c < cells; ++c)
            if (active(c)) values.push_back(v[c]);
        p.ints(name, values);
        skipped_cells();
    }
    egrid = std::move(grid);
    init = std::move(props);
    return true;
}

bool EgridWriter::write_files(const std::string& egrid, const std::string& init,
                              const GrdeclDeck& deck, bool doubles) {
    std::string grid_bytes, init_bytes;
    if (!write_bytes(deck, doubles, grid_bytes, init_bytes)) return false;
    // Both files or neither.
    AtomicFile grid_file(egrid), init_file(init);
    const bool with_init = !init.empty();
    if (!grid_file.write(grid_bytes)) return error_ = grid_file.error(), false;
    if (with_init && !init_file.write(init_bytes)) return error_ = init_file.error(), false;
    if (!grid_file.commit()) return error_ = grid_file.error(), false;
    if (with_init && !init_file.commit()) return error_ = init_file.error(), false;
    return true;
}

}  // namespace Orvane
