/*
 * Ties verb names to the functions that run them and translates the object form of a command into
 * the "on" form. "SGrid" is registered as a verb like the others; its handler fills in a second
 * Command with the object and the verb found, then runs it through the same CommandLib. The verbs
 * it accepts are those registered when the command runs, not just the ones listed here.
 */
#include "GridVerbs.h"

#include "CommandLib.h"
#include "DeckExportVerb.h"
#include "GrdeclFileVerbs.h"
#include "Logger.h"
#include "ProjectVerbs.h"
#include "SGridFillLayeringVerb.h"
#include "SGridMergeVerb.h"
#include "SGridSubdivideVerb.h"

namespace Orvane {

namespace {

// "orvane SGrid NAME VERB ...", the object form written without "on" (as the flow-unit
// dialog writes "sgrid_fill_layering_info"), runs as "orvane on SGrid NAME VERB ...".
bool sgrid_object_command(const Command& command) {
    CommandLib* lib = CommandLib::instance();
    if (command.args.size() < 2) {
        Logger::error("SGrid: expected \"SGrid NAME VERB\"\n");
        return false;
    }
    Command object;
    object.text = command.text;
    object.object_type = "SGrid";
    object.object_name = command.args[0];
    std::string words;
    size_t verb_end = 0;
    // A verb may have several words, so the search goes on after a match and the longest wins.
    // With "a" and "a b" registered, NAME a b x gives the verb "a b" and the argument x.
    for (size_t w = 1; w < command.args.size(); ++w) {
        words += (w == 1 ? "" : " ") + command.args[w];
        // This handler's own verb is left out, or a repeated "SGrid" would lead back into this
        // function.
        if (words != "SGrid" && lib->has_verb(words)) object.verb = words, verb_end = w + 1;
    }
    if (object.verb.empty()) {
        Logger::error("Unknown command \"%1\"\n", command.args[1]);
        return false;
    }
    // verb_end is one past the last word of the verb; words tried after it without a match stay
    // arguments.
    object.args.assign(command.args.begin() + long(verb_end), command.args.end());
    return lib->run(object);
}

}  // namespace

void register_grid_verbs() {
    CommandLib* lib = CommandLib::instance();
    lib->register_verb("sgrid_merge_multiple_sections", SGridMergeVerb::run);
    lib->register_verb("sgrid_subdivide_multiple_sections", SGridSubdivideVerb::run);
    lib->register_verb("sgrid_fill_layering_info", SGridFillLayeringVerb::run);
    lib->register_verb("import_grdecl", GrdeclFileVerbs::import_grdecl);
    lib->register_verb("export_grdecl", GrdeclFileVerbs::export_grdecl);
    lib->register_verb("import_egrid", GrdeclFileVerbs::import_egrid);
    lib->register_verb("export_egrid", GrdeclFileVerbs::export_egrid);
    lib->register_verb("export_deck", DeckExportVerb::run);
    lib->register_verb("save_project", ProjectVerbs::save_project);
    lib->register_verb("open_project", ProjectVerbs::open_project);
    lib->register_verb("SGrid", sgrid_object_command);
}

}  // namespace Orvane
