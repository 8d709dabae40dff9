/*
 * Turns the selected grid and a file name from the user into an export_deck command, and returns
 * that command's result.
 */
#include "CoarseDeckExport.h"

#include "Answerer.h"
#include "CommandLib.h"
#include "Logger.h"

namespace OrvaneApp {

bool CoarseDeckExport::run(const QString& grid) {
    if (grid.isEmpty()) {
        Orvane::Logger::warning("Select the grid to export in the object list\n");
        return false;
    }
    const std::string path = Orvane::Answerer::instance()->save_file_name(
        (grid + ".DATA").toStdString(), "Simulation decks (*.DATA)");
    // An empty name means the user cancelled, which needs no message.
    if (path.empty()) return false;
    // The command carries the name between double quotes, so a quote inside it would end the name
    // early.
    if (path.find('"') != std::string::npos) {
        Orvane::Logger::error(
            "The file name %1 holds a double quote, which a command cannot carry\n", path);
        return false;
    }
    return Orvane::CommandExecuterAction::execute("orvane on SGrid " + grid.toStdString() +
                                                  " export_deck file \"" + path + "\"");
}

}  // namespace OrvaneApp
