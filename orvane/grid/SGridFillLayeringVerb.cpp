/*
 * Gives the target grid its stratigraphic units when the grid qualifies. The check has to come
 * before the fill, which replaces the activity model without testing anything; the logged count is
 * read back from the new model.
 */
#include "SGridFillLayeringVerb.h"

#include "GridVerbArgs.h"
#include "Logger.h"
#include "SGridLayeringFiller.h"

namespace Orvane {

bool SGridFillLayeringVerb::run(const Command& command) {
    GridVerbArgs args(command.verb, {});
    if (!args.parse(command)) return false;
    SGrid* grid = args.target_grid(command);
    if (!grid) return false;
    const std::string problem = SGridLayeringFiller::check(*grid);
    if (!problem.empty()) return args.fail(problem);
    SGridLayeringFiller::fill(*grid);
    Logger::info("%1: %2 has %3 stratigraphic units\n", command.verb, grid->name(),
                 grid->sgrid_activity_model()->number_of_layers());
    return true;
}

}  // namespace Orvane
