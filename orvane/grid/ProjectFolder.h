#pragma once
#include <string>

#include "ProjectSnapshot.h"

namespace Orvane {

// A project on disk: one folder holding project.json (what the grid files cannot hold: names,
// classes, no-data values, styles, stratigraphic units, activity records, map information, cell
// lineage) and per grid gridN.EGRID (its geometry and active cells, double precision) and
// gridN.values (its property and region values, see ProjectSnapshot::Grid). The folder is
// written in full beside the old one and only then put in its place, so that a failure leaves
// the old project as it was.
class ProjectFolder {
  public:
    static constexpr const char* manifest_name = "project.json";
    static constexpr int format_version = 1;

    // False, with `error`, when the folder cannot be written, or `path` is something else than
    // a project folder (never replaced).
    static bool write(const std::string& path, const ProjectSnapshot& snapshot, std::string& error);
    static bool read(const std::string& path, ProjectSnapshot& snapshot, std::string& error);
};

}  // namespace Orvane
