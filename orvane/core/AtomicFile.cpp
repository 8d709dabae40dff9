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

// The file a path names once its symbolic links are followed, so that replacing it keeps the
// links and changes what they point to. A path that does not lead to a file yet stays as given.
std::string followed(std::string path) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        std::string target(size_t(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n <= 0 || size_t(n) >= target.size()) break;
        target.resize(size_t(n));
        path = target[0] == '/' ? target : folder_of(path) + "/" + target;
    }
    return path;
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

bool AtomicFile::check(const std::string& path, std::string& error) {
    const std::string file = followed(path);
    struct stat st;
    int problem = 0;
    if (::stat(file.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        problem = EISDIR;
    else if (::access(folder_of(file).c_str(), W_OK | X_OK) != 0)
        problem = errno;
    if (problem == 0) return true;
    error = path + ": " +
            (problem == EISDIR ? std::string("cannot replace the file")
                               : "cannot create a file in " + folder_of(file)) +
            ": " + std::strerror(problem);
    return false;
}

bool AtomicFile::write(std::string_view contents) {
    discard();
    error_.clear();
    file_ = followed(path_);
    // Refused here, not at the rename, so that files written together fail together.
    struct stat target;
    if (::stat(file_.c_str(), &target) == 0 && S_ISDIR(target.st_mode))
        return fail("cannot replace the file", EISDIR);
    int fd = -1;
    // A name of our own that nobody else holds, in the folder of the file it replaces; the file
    // gets the usual mode for new files.
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary_ = temporary_name(file_);
        fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            temporary_.clear();
            return fail("cannot create a file in " + folder_of(file_), errno);
        }
    }
    if (fd < 0) {
        temporary_.clear();
        return fail("cannot create a file in " + folder_of(file_), EEXIST);
    }
    // The file it replaces keeps its permissions.
    if (::stat(file_.c_str(), &target) == 0 && S_ISREG(target.st_mode))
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
    if (::rename(temporary_.c_str(), file_.c_str()) != 0)
        return fail("cannot replace the file", errno);
    temporary_.clear();
    // The new name is only lasting once the folder is on disk too.
    const int dir = ::open(folder_of(file_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
