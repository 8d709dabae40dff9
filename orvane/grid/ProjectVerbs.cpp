/*
 * Carries out the commands that save and open a project, with a local ProjectSnapshot as the stage
 * between registry and folder. Both verbs need the file option before they start, and a step that
 * fails leaves its message in `error`, which args.fail() receives.
 */
#include "ProjectVerbs.h"

#include "GridVerbArgs.h"
#include "Logger.h"
#include "PercentageJobTracer.h"
#include "ProjectFolder.h"

namespace Orvane {

namespace {

bool file_option(const Command& command, GridVerbArgs& args, std::string& path) {
    return args.parse(command) && args.options().require_text("file", path);
}

}  // namespace

bool ProjectVerbs::save_project(const Command& command) {
    GridVerbArgs args(command.verb, {"file"});
    std::string path;
    if (!file_option(command, args, path)) return false;
    PercentageJobTracer job("Saving the project", 0, "");
    ProjectSnapshot snapshot;
    std::string error;
    if (!snapshot.take(error) || !ProjectFolder::write(path, snapshot, error))
        return args.fail(error);
    Logger::info("%1: wrote %2 grids to %3\n", command.verb, snapshot.grids().size(), path);
    return true;
}

bool ProjectVerbs::open_project(const Command& command) {
    GridVerbArgs args(command.verb, {"file"});
    std::string path;
    if (!file_option(command, args, path)) return false;
    PercentageJobTracer job("Opening the project", 0, "");
    ProjectSnapshot snapshot;
    std::string error;
    // read() fills only the local snapshot, and restore() is not called when it fails, so the
    // host's objects stay as they are.
    if (!ProjectFolder::read(path, snapshot, error) || !snapshot.restore(error))
        return args.fail(error);
    Logger::info("%1: read %2 grids from %3\n", command.verb, snapshot.grids().size(), path);
    return true;
}

}  // namespace Orvane
