/*
 * Loads a regular file with POSIX calls. The path is opened once, the open descriptor is checked
 * for its type, and blocks are then appended until end of file. Failures other than a missing file
 * leave through Fail, after the descriptor, if open, is closed.
 */
#include "engine/io/ReadFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

ReadStatus Fail(const std::filesystem::path& path, int code, std::string* error) {
    if (error) *error = "cannot read " + path.string() + ": " + std::strerror(code);
    return ReadStatus::Error;
}

}  // namespace

ReadStatus ReadFile(const std::filesystem::path& path, std::string& contents, std::string* error) {
    contents.clear();
    // Non-blocking, so that a pipe or device in the file's place is refused
    // below instead of waiting for a writer; regular files read as usual.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // ENOTDIR means a parent in the path is not a folder, so no file can exist there either.
        if (errno == ENOENT || errno == ENOTDIR) return ReadStatus::NotFound;
        return Fail(path, errno, error);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int code = S_ISDIR(info.st_mode) ? EISDIR : errno;
        ::close(fd);
        return Fail(path, code == 0 ? EINVAL : code, error);
    }
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            contents.append(buffer, static_cast<size_t>(n));
        } else if (n == 0) {
            // Only zero bytes means the end; a short read just loops again, and so does EINTR,
            // which matches no branch.
            break;
        } else if (errno != EINTR) {
            // Saved first because close may overwrite errno.
            const int code = errno;
            ::close(fd);
            // Drops blocks read before the failure, so no partial file is handed back.
            contents.clear();
            return Fail(path, code, error);
        }
    }
    ::close(fd);
    return ReadStatus::Ok;
}

}  // namespace engine
