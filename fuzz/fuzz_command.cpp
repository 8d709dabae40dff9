// Feeds arbitrary texts to the command language reader and the option checks every verb uses,
// then executes them with the host's own executer on a small model. Nothing may crash, hang or
// read out of bounds; a text that parses must keep its verbs and tokens within what it was
// given; a single refused command must leave the model as it was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "CommandLib.h"
#include "CommandOptions.h"
#include "CommandParser.h"
#include "DarezerLib.h"
#include "GridVerbs.h"
#include "Logger.h"
#include "MemoryBudget.h"
#include "SGrid.h"
#include "SGridBuilder.h"

namespace {

void check_options(const std::vector<Orvane::Command>& commands, size_t text_size) {
    for (const Orvane::Command& c : commands) {
        if (c.text.size() > text_size) __builtin_trap();
        Orvane::CommandOptions options(
            c.verb, {"name", "sgrid", "sections", "percentile", "copy_regions", "regions"});
        if (!options.parse(c.args)) continue;
        int i = 0;
        bool b = false;
        double d = 0;
        std::vector<int> list;
        std::string s;
        options.get_int("name", i, 0);
        options.get_bool("copy_regions", b, false);
        options.get_double("percentile", d, 0);
        options.get_int_list("sections", list);
        options.require_name("sgrid", s);
        options.get_name_list("regions");
    }
}

// The grid verbs and the core verbs, without the file verbs: the fuzzer writes no files.
void set_up_once() {
    static const bool done = [] {
        Orvane::register_grid_verbs();
        Orvane::CommandLib* lib = Orvane::CommandLib::instance();
        for (const char* verb : {"import_grdecl", "export_grdecl"})
            lib->register_verb(verb, [](const Orvane::Command&) { return false; });
        // Grids larger than this are refused by the verbs' estimates, which keeps every run
        // quick and small.
        Orvane::MemoryBudget::set_limit(uint64_t(512) << 20);
        return true;
    }();
    (void)done;
}

// Two layers of units over four, a porosity, a facies and a region.
void make_model() {
    Orvane::DarezerLib::instance()->clear();
    Orvane::Logger::instance()->clear();
    Orvane::SGrid* g = Orvane::SGridBuilder(3, 2, 4).unit("A", 2).unit("B", 2).add("G");
    Orvane::GridProperty* poro = g->add_property("poro", "porosity");
    Orvane::GridProperty* facies = g->add_property("facies", "indicator");
    Orvane::Region* top = g->add_region("r1");
    for (size_t c = 0; c < g->cell_count(); ++c) {
        poro->values()[c] = 0.05f * float(c % 7);
        facies->values()[c] = float(c % 3);
        top->set(c, c < 6);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    set_up_once();
    const std::string text(reinterpret_cast<const char*>(data), size);
    Orvane::CommandLib* lib = Orvane::CommandLib::instance();
    Orvane::CommandParser parser([lib](const std::string& verb) { return lib->has_verb(verb); });
    std::vector<Orvane::Command> commands;
    std::string error;
    const bool parsed = parser.parse(text, commands, error);
    if (!parsed && !commands.empty()) __builtin_trap();  // a refused text yields nothing to run
    check_options(commands, text.size());

    make_model();
    const std::vector<std::string> before = Orvane::DarezerLib::instance()->names();
    const std::vector<double> zcorn =
        Orvane::DarezerLib::instance()->find_sgrid("G")->geometry().zcorn();
    const bool ran = lib->cmd_executer()->run_cmd(text);
    lib->cmd_executer()->clear_history();
    if (!ran && commands.size() <= 1) {
        if (Orvane::DarezerLib::instance()->names() != before) __builtin_trap();
        const Orvane::SGrid* g = Orvane::DarezerLib::instance()->find_sgrid("G");
        if (g && g->geometry().zcorn() != zcorn) __builtin_trap();
    }
    return 0;
}
