/*
 * Replaces a file by writing a temporary one beside it, flushing that and renaming it over the
 * target, so the target's name never points at partial contents. The order matters: the bytes must
 * be on disk before the rename makes them visible, and the folder sync comes last because it
 * records the rename. Renaming without replacing is separate and tries the kernel's own flag
 * before falling back.
 */
#include "engine/io/AtomicWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>

namespace engine {
namespace {

// Always returns false, so a caller can report and leave in one return statement; a null error
// drops the message.
bool Fail(std::string* error, const std::filesystem::path& path, const std::string& what, int code) {
    if (error) *error = "cannot write " + path.string() + ": " + what + ": " + std::strerror(code);
    return false;
}

// A name no other writer (thread or process) is using at the same moment:
// the target's name, the process id, a counter and a random part.
std::filesystem::path TemporaryName(const std::filesystem::path& target) {
    // The counter is shared by all threads, while each thread seeds its own generator, which
    // therefore needs no lock.
    static std::atomic<unsigned> counter{0};
    thread_local std::mt19937 random{std::random_device{}()};
    std::string name = "." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                       std::to_string(counter.fetch_add(1)) + "-" + std::to_string(random() & 0xFFFFFF);
    return target.parent_path() / name;
}

// One write may take only part of the bytes: if 4 of 10 are taken, the loop goes on with the other
// 6. A signal that interrupts the call before anything is written just repeats it.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

bool AtomicWrite(const std::filesystem::path& path, std::string_view bytes, std::string* error, FileAccess access,
                 FolderSync folderSync) {
    // A path such as "saves/" ends in an empty file name and is refused before any folder is
    // created.
    if (path.filename().empty()) return Fail(error, path, "no file name", EINVAL);
    const std::filesystem::path folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return Fail(error, path, "cannot create folder " + folder.string(), ec.value());

    const mode_t mode = access == FileAccess::OwnerOnly ? 0600 : 0666;
    std::filesystem::path temporary;
    int fd = -1;
    // O_EXCL refuses a name that already exists, and only that failure earns another name, up to
    // 16 tries; other errors return at once.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temporary = TemporaryName(folder / path.filename());
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST) return Fail(error, path, "cannot create temporary file", errno);
    }
    if (fd < 0) return Fail(error, path, "cannot create temporary file", EEXIST);

    // Callers pass errno as an argument, so it is copied before close and unlink can change it.
    auto abandon = [&](const std::string& what, int code) {
        if (fd >= 0) ::close(fd);
        ::unlink(temporary.c_str());
        return Fail(error, path, what, code);
    };
    // The umask may only take permissions away; owner-only stays exactly 0600.
    if (access == FileAccess::OwnerOnly && ::fchmod(fd, 0600) != 0) return abandon("cannot restrict permissions", errno);
    if (!WriteAll(fd, bytes)) return abandon("write failed", errno);
    if (::fsync(fd) != 0) return abandon("flush failed", errno);
    const int closeResult = ::close(fd);
    // Marks the descriptor as gone even when close failed, so abandon doesn't close a number
    // another thread may have reused.
    fd = -1;
    if (closeResult != 0) return abandon("close failed", errno);
    struct stat existing {};
    // Asked before the rename, after which the name exists either way. lstat looks at a symbolic
    // link itself, which is also what rename replaces.
    const bool replacing = ::lstat(path.c_str(), &existing) == 0;
    if (::rename(temporary.c_str(), path.c_str()) != 0) return abandon("rename failed", errno);
    if (replacing && folderSync == FolderSync::WhenCreated) return true;

    // Make the rename durable too; a failure here loses nothing already written.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // These three codes can mean the flag isn't supported, so the fallbacks run; any other, such
    // as EEXIST, is the final answer.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
    // A file system without the flag: a hard link refuses an existing name too.
    if (::link(from.c_str(), to.c_str()) == 0) return ::unlink(from.c_str()) == 0 ? 0 : errno;
    if (errno == EEXIST) return EEXIST;
    std::error_code ec;
    if (std::filesystem::exists(to, ec)) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace engine
