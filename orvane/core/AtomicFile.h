#pragma once
#include <string>
#include <string_view>

namespace Orvane {

// Replaces a file only once its new contents are safely on disk: write() puts them in a
// temporary file beside the target (same folder, so that the rename cannot cross file
// systems), flushes and syncs it; commit() renames it over the target. Until then, and on any
// failure, the old file stays as it was; the temporary is removed on failure and when the
// object goes without a commit. error() names the file and gives the system's reason.
class AtomicFile {
  public:
    explicit AtomicFile(std::string path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool write(std::string_view contents);
    bool commit();
    const std::string& error() const { return error_; }

    // write() and commit() in one.
    static bool replace(const std::string& path, std::string_view contents, std::string& error);

  private:
    bool fail(const std::string& what, int error_number);
    void discard();

    std::string path_;
    std::string temporary_;
    std::string error_;
};

}  // namespace Orvane
