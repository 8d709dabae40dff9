#pragma once
#include <string>
#include <string_view>

namespace Orvane {

// Replaces a file only once its new contents are safely on disk: write() puts them in a
// temporary file beside the target (same folder, so that the rename cannot cross file
// systems), flushes and syncs it; commit() renames it over the target. Until then, and on any
// failure, the old file stays as it was; the temporary is removed on failure and when the
// object goes without a commit. error() names the file and gives the system's reason. A path
// that is a symbolic link stays one: the file it leads to is replaced, in that file's folder.
class AtomicFile {
  public:
    explicit AtomicFile(std::string path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool write(std::string_view contents);
    bool commit();
    const std::string& error() const { return error_; }

    // Whether `path` could be replaced (its folder exists and takes new files, it is no folder),
    // so that a long export is refused before it starts; false with the message write() gives.
    static bool check(const std::string& path, std::string& error);

    // write() and commit() in one.
    static bool replace(const std::string& path, std::string_view contents, std::string& error);

  private:
    bool fail(const std::string& what, int error_number);
    void discard();

    std::string path_;
    std::string file_;  // path_ with its symbolic links followed
    std::string temporary_;
    std::string error_;
};

}  // namespace Orvane
