/*
 * Saves a model snapshot as a folder of grid files with a manifest, and loads it again. Writing
 * fills a new folder beside the target and then renames it into place, so the target path does not
 * show a half-written project. Reading starts from the manifest, checks format and version before
 * it opens a grid, and collects the grids in a local snapshot that replaces the caller's at the
 * very end. Both directions return false with the reason in error.
 */
#include "ProjectFolder.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "AtomicFile.h"
#include "EgridReader.h"
#include "EgridWriter.h"

namespace Orvane {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Files are counted from 1: index 0 gives "grid1.EGRID" and "grid1.values".
std::string grid_file(size_t index, const char* extension) {
    return "grid" + std::to_string(index + 1) + extension;
}

// A file named by the manifest: a plain name inside the folder, never a way out of it.
bool plain_name(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

bool read_whole(const fs::path& path, std::string& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + ": cannot be read: " + std::strerror(errno);
        return false;
    }
    std::ostringstream bytes;
    // For an empty file this sets the stream's fail state, which is not consulted, so the result
    // is simply an empty string.
    bytes << in.rdbuf();
    out = std::move(bytes).str();
    return true;
}

// Makes the folder's entries durable before it is renamed into place.
void sync_folder(const fs::path& folder) {
    // A directory is synced through a descriptor of its own, and O_DIRECTORY refuses anything else
    // under that name.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The error_code forms make a path that cannot be examined count as no project instead of
// throwing.
bool is_project(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec) &&
           fs::is_regular_file(path / ProjectFolder::manifest_name, ec);
}

bool write_contents(const fs::path& folder, const ProjectSnapshot& snapshot, std::string& error) {
    json grids = json::array();
    for (size_t g = 0; g < snapshot.grids().size(); ++g) {
        const ProjectSnapshot::Grid& grid = *snapshot.grids()[g];
        const std::string egrid = grid_file(g, ".EGRID"), values = grid_file(g, ".values");
        EgridWriter writer;
        if (!writer.write_files((folder / egrid).string(), {}, grid.geometry, true)) {
            error = writer.error();
            return false;
        }
        if (!AtomicFile::replace((folder / values).string(), grid.values, error)) return false;
        json entry = grid.description;
        // The file names go into a copy of the grid's description; read takes these two keys out
        // again, so the description comes back without them.
        entry["egrid"] = egrid;
        entry["values"] = values;
        grids.push_back(std::move(entry));
    }
    const json manifest = {
        {"format", "orvane project"}, {"version", ProjectFolder::format_version}, {"grids", grids}};
    // The manifest comes last because is_project looks for it: a folder abandoned earlier is not
    // taken for a project.
    if (!AtomicFile::replace((folder / ProjectFolder::manifest_name).string(),
                             manifest.dump(1) + "\n", error))
        return false;
    sync_folder(folder);
    return true;
}

}  // namespace

bool ProjectFolder::write(const std::string& path, const ProjectSnapshot& snapshot,
                          std::string& error) {
    static std::atomic<unsigned> counter{0};
    // Made absolute so that a bare name such as "field" has a parent folder, which is needed below
    // for the new folder and for the sync.
    const fs::path target = fs::absolute(fs::path(path)).lexically_normal();
    const fs::path parent = target.parent_path();
    std::error_code ec;
    const bool replacing = fs::exists(target, ec);
    // The old folder is deleted at the end, so a folder that is not a project must be turned away
    // here.
    if (replacing && !is_project(target)) {
        error = path + " exists and is not a project folder; it is left as it is";
        return false;
    }
    // It lies beside the target because a rename does not cross file systems. Process id and
    // counter keep concurrent saves apart: process 412 saving "field" for the first time uses
    // ".field.new-412-0".
    const fs::path fresh = parent / ("." + target.filename().string() + ".new-" +
                                     std::to_string(::getpid()) + "-" + std::to_string(counter++));
    if (!fs::create_directory(fresh, ec)) {
        error = fresh.string() + ": cannot be made: " + ec.message();
        return false;
    }
    if (!write_contents(fresh, snapshot, error)) {
        fs::remove_all(fresh, ec);
        return false;
    }
    // An old project is exchanged with the new one in a single step, then removed.
    const int moved =
        replacing ? ::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE)
                  : ::rename(fresh.c_str(), target.c_str());
    if (moved != 0) {
        // The reason is read before the clean-up, which may change errno.
        error = path + ": cannot be put in place: " + std::strerror(errno);
        fs::remove_all(fresh, ec);
        return false;
    }
    // The rename is an entry of the parent folder, so the parent needs its own sync.
    sync_folder(parent);
    // After the exchange the temporary name holds the old project. A failure to remove it is
    // ignored, since the new one is already in place.
    if (replacing) fs::remove_all(fresh, ec);
    return true;
}

bool ProjectFolder::read(const std::string& path, ProjectSnapshot& snapshot, std::string& error) {
    const fs::path folder(path);
    if (!is_project(folder)) {
        error = path + " is not a project folder (it holds no " + manifest_name + ")";
        return false;
    }
    std::string text;
    if (!read_whole(folder / manifest_name, text, error)) return false;
    // Filled in place of the caller's snapshot, which therefore stays unchanged on every failing
    // return below.
    ProjectSnapshot read;
    try {
        const json manifest = json::parse(text);
        // A missing key or a value of the wrong type throws a json::exception, which the handler
        // at the end turns into the "malformed" message; that is why the keys are not tested one
        // by one.
        if (manifest.at("format").get<std::string>() != "orvane project") {
            error = path + ": " + manifest_name + " is not a project's description";
            return false;
        }
        const int version = manifest.at("version").get<int>();
        if (version != format_version) {
            error = path + ": a project of version " + std::to_string(version) +
                    ", where this program reads version " + std::to_string(format_version);
            return false;
        }
        // Each entry is a copy, because the file names are erased from it before the rest becomes
        // the description.
        for (json entry : manifest.at("grids")) {
            const std::string egrid = entry.at("egrid").get<std::string>();
            const std::string values = entry.at("values").get<std::string>();
            if (!plain_name(egrid) || !plain_name(values)) {
                error = path + ": the file names " + egrid + " and " + values +
                        " must lie in the project folder";
                return false;
            }
            ProjectSnapshot::Grid grid;
            EgridReader reader;
            if (!reader.read((folder / egrid).string(), {}, grid.geometry)) {
                error = reader.error();
                return false;
            }
            // Otherwise messages from reading the file would become part of the geometry kept in
            // the snapshot.
            grid.geometry.warnings.clear();
            if (!read_whole(folder / values, grid.values, error)) return false;
            entry.erase("egrid");
            entry.erase("values");
            grid.description = std::move(entry);
            read.add(std::move(grid));
        }
    } catch (const json::exception& e) {
        error = path + ": " + manifest_name + " is malformed: " + e.what();
        return false;
    }
    snapshot = std::move(read);
    return true;
}

}  // namespace Orvane
