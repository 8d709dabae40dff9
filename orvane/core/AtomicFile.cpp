#include "AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace Orvane {

namespace {

std::string folder_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string temporary_name(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + name + ".tmp-" + std::to_string(::getpid()) + "-" +
           std::to_string(counter++);
}

bool write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(size_t(n));
    }
    return true;
}

}  // namespace

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {}

AtomicFile::~AtomicFile() {
    discard();
}

void AtomicFile::discard() {
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

bool AtomicFile::fail(const std::string& what, int error_number) {
    error_ = path_ + ": " + what + ": " + std::strerror(error_number);
    discard();
    return false;
}

bool AtomicFile::write(std::string_view contents) {
    discard();
    error_.clear();
    // Refused here, not at the rename, so that files written together fail together.
    struct stat target;
    if (::stat(path_.c_str(), &target) == 0 && S_ISDIR(target.st_mode))
        return fail("cannot replace the file", EISDIR);
    int fd = -1;
    // A name of our own that nobody else holds; the file gets the usual mode for new files.
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary_ = temporary_name(path_);
        fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            temporary_.clear();
            return fail("cannot create a file in " + folder_of(path_), errno);
        }
    }
    if (fd < 0) {
        temporary_.clear();
        return fail("cannot create a file in " + folder_of(path_), EEXIST);
    }
    // The file it replaces keeps its permissions.
    if (::stat(path_.c_str(), &target) == 0 && S_ISREG(target.st_mode))
        (void)::fchmod(fd, target.st_mode & 07777);
    if (!write_all(fd, contents) || ::fsync(fd) != 0) {
        const int e = errno;
        ::close(fd);
        return fail("cannot write the file", e);
    }
    if (::close(fd) != 0) return fail("cannot write the file", errno);
    return true;
}

bool AtomicFile::commit() {
    if (temporary_.empty()) {
        if (error_.empty()) error_ = path_ + ": nothing was written";
        return false;
    }
    if (::rename(temporary_.c_str(), path_.c_str()) != 0)
        return fail("cannot replace the file", errno);
    temporary_.clear();
    // The new name is only lasting once the folder is on disk too.
    const int dir = ::open(folder_of(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool AtomicFile::replace(const std::string& path, std::string_view contents, std::string& error) {
    AtomicFile file(path);
    const bool ok = file.write(contents) && file.commit();
    error = file.error();
    return ok;
}

}  // namespace Orvane
