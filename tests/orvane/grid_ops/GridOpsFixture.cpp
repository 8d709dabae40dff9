/*
 * Builds the state that the grid operation tests share. Commands and fixtures meet in the
 * DarezerLib registry, where grids are found by name, and failures are read back from the Logger's
 * messages. Tests call reset before making a grid, since it empties both.
 */
#include "GridOpsFixture.h"

#include "CommandLib.h"
#include "DarezerLib.h"
#include "GridVerbs.h"
#include "Logger.h"
#include "MemoryBudget.h"
#include "SGrid.h"
#include "SGridBuilder.h"

using namespace Orvane;

namespace GridOpsFixture {

void reset() {
    // A static initialiser runs once per process, so repeated resets do not register the verbs
    // again.
    static const bool registered = (register_grid_verbs(), true);
    (void)registered;
    DarezerLib::instance()->clear();
    Logger::instance()->clear();
    MemoryBudget::set_limit(0);
}

SGrid* sample(const std::string& name) {
    SGrid* g = SGridBuilder(4, 3, 6).cell_size(100, 50, 10).unit("A", 3).unit("B", 3).add(name);
    GridProperty* poro = g->add_property("poro", "porosity");
    GridProperty* facies = g->add_property("facies", "indicator");
    Region* upper = g->add_region("upper");
    Region* west = g->add_region("west");
    for (int k = 0; k < 6; ++k)
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 4; ++i) {
                const size_t c = g->cell_index(i, j, k);
                poro->values()[c] = float(c);
                facies->values()[c] = float(k);
                upper->set(c, k < 2);
                west->set(c, i == 0);
            }
    return g;
}

void set_layer_depths(SGrid& grid, const std::vector<double>& depths) {
    SGridGeometry& g = grid.geometry();
    // Corners 0 to 3 are the top of a cell and 4 to 7 its base, so c >> 2 adds 0 or 1: the base of
    // layer k and the top of layer k + 1 both get depths[k + 1].
    for (int k = 0; k < g.nk(); ++k)
        for (int j = 0; j < g.nj(); ++j)
            for (int i = 0; i < g.ni(); ++i)
                for (int c = 0; c < 8; ++c)
                    g.zcorn()[g.zcorn_index(i, j, k, c)] = depths[size_t(k + (c >> 2))];
}

bool run(const std::string& text) {
    return CommandExecuterAction::execute(text);
}

std::vector<std::string> registry_names() {
    return DarezerLib::instance()->names();
}

std::string last_error() {
    const auto& messages = Logger::instance()->messages();
    // Goes from the newest message back, skipping notes and warnings; with no error logged the
    // result is empty.
    for (auto it = messages.rbegin(); it != messages.rend(); ++it)
        if (it->level == MessageLevel::Error || it->level == MessageLevel::Fatal) return it->text;
    return {};
}

}  // namespace GridOpsFixture
