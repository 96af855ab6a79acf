/*
 * Maps a bundle name and hash to one file and reads, writes or deletes that file. Every operation
 * on a single bundle goes through PathOf, so a refused name touches no file. File system queries
 * take an error code, so a failure there becomes a false result or is ignored instead of throwing.
 */
#include "engine/assets/BundleCache.h"

#include "engine/io/AtomicWrite.h"
#include "engine/io/Folders.h"
#include <fstream>

namespace engine {

namespace fs = std::filesystem;

fs::path BundleCache::Root() { return Folders::PersistentDataPath() / "BundleCache"; }

// Flattening makes one folder per name: "ui/icons" is kept in "ui-icons". A bundle really named
// "ui-icons" shares that folder, and the hash as file name tells their files apart.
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
    // Straight into the caller's buffer: a hit is on the loading path.
    std::error_code ec;
    if (!fs::is_regular_file(*path, ec)) return false;
    const auto size = fs::file_size(*path, ec);
    if (ec) return false;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return false;
    // The buffer is resized before the read, so after a false result its contents must not be
    // used.
    bytes.resize(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    // A short read, as when the file shrinks after its size was taken, counts as a miss.
    return static_cast<uintmax_t>(in.gcount()) == size;
}

bool BundleCache::Store(const std::string& bundleName, const Hash128& hash, const std::vector<uint8_t>& bytes,
                        std::string* error) {
    const auto path = PathOf(bundleName, hash);
    if (!path) {
        if (error) *error = "not a delivery bundle name";
        return false;
    }
    std::error_code ec;
    // A folder that already exists is not an error here.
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
