#include "engine/assets/BundleCache.h"

#include "engine/io/AtomicWrite.h"
#include "engine/io/Folders.h"
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

fs::path BundleCache::Root() { return Folders::PersistentDataPath() / "BundleCache"; }

std::optional<fs::path> BundleCache::PathOf(const std::string& bundleName, const Hash128& hash) {
    if (!IsDeliveryBundleName(bundleName)) return std::nullopt;
    std::string folder = bundleName;
    for (char& c : folder)
        if (c == '/') c = '-';
    return Root() / folder / hash.ToString();
}

bool BundleCache::IsCached(const std::string& bundleName, const Hash128& hash) {
    const auto path = PathOf(bundleName, hash);
    std::error_code ec;
    return path && fs::is_regular_file(*path, ec);
}

bool BundleCache::Read(const std::string& bundleName, const Hash128& hash, std::vector<uint8_t>& bytes) {
    const auto path = PathOf(bundleName, hash);
    if (!path) return false;
    // Straight into the caller's buffer with one open, one stat and plain
    // reads: a hit is on the loading path.
    const int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (ok) {
        bytes.resize(static_cast<size_t>(info.st_size));
        size_t done = 0;
        while (ok && done < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (got < 0 && errno == EINTR) continue;
            ok = got > 0;
            if (ok) done += static_cast<size_t>(got);
        }
    }
    ::close(fd);
    return ok;
}

bool BundleCache::Store(const std::string& bundleName, const Hash128& hash, const std::vector<uint8_t>& bytes,
                        std::string* error) {
    const auto path = PathOf(bundleName, hash);
    if (!path) {
        if (error) *error = "not a delivery bundle name";
        return false;
    }
    std::error_code ec;
    fs::create_directories(path->parent_path(), ec);
    if (ec) {
        if (error) *error = ec.message();
        return false;
    }
    return AtomicWrite(*path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

void BundleCache::Remove(const std::string& bundleName, const Hash128& hash) {
    const auto path = PathOf(bundleName, hash);
    std::error_code ec;
    if (path) fs::remove(*path, ec);
}

void BundleCache::ClearAll() {
    std::error_code ec;
    fs::remove_all(Root(), ec);
}

}  // namespace engine
