#pragma once
// engine::BundleCache — delivered bundles kept in the persistent-data
// folder, keyed by bundle name and 128-bit hash.
//
//     <persistent data>/BundleCache/<name with "/" as "-">/<hash hex>
//
// Only names that IsDeliveryBundleName accepts have a cache path, so a name
// from outside never steers a path elsewhere. Files are written atomically
// (a reader never sees half a bundle); a stored file is checked again
// whenever it is read (CachedBundleRequest), since the disk is outside
// input too. Main thread only.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Hash128.h"

namespace engine {

class BundleCache {
public:
    BundleCache() = delete;

    // <persistent data>/BundleCache.
    static std::filesystem::path Root();
    // The file of that bundle and hash; none for a name that is not a
    // delivery bundle name.
    static std::optional<std::filesystem::path> PathOf(const std::string& bundleName, const Hash128& hash);
    static bool IsCached(const std::string& bundleName, const Hash128& hash);
    // The stored bytes; false when there is no such file.
    static bool Read(const std::string& bundleName, const Hash128& hash, std::vector<uint8_t>& bytes);
    // Stores atomically; false (with `error`) when it cannot.
    static bool Store(const std::string& bundleName, const Hash128& hash, const std::vector<uint8_t>& bytes,
                      std::string* error = nullptr);
    static void Remove(const std::string& bundleName, const Hash128& hash);
    // Removes every stored bundle.
    static void ClearAll();
};

}  // namespace engine
