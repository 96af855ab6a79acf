// Fuzzes bundles read back from the bundle cache: the stored file is outside
// input (the disk can change it). Input: a flags byte, a name length byte,
// the bundle name, then the stored bytes. The flags choose the hash the
// request expects (bit 0: the MD5 of the stored bytes, else the next 16
// bytes) and its CRC (bit 1: the stored bytes' CRC-32, bit 2: another one,
// neither: none). A name that is no delivery name has no path and reaches
// no file; a stored file is opened only when it passes its check, and one
// that fails it is removed and fetched again (here: no Application, so the
// fetch fails at once with a network error).

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/BundleCache.h"
#include "engine/assets/CachedBundleRequest.h"
#include "engine/assets/Hash128.h"
#include "engine/content/bundle/AssetBundle.h"
#include "engine/core/app/Log.h"
#include "engine/io/Folders.h"

namespace {

namespace fs = std::filesystem;
using engine::BundleCache;
using engine::Hash128;

const fs::path& Folder() {
    static const fs::path folder = [] {
        const fs::path base = fs::exists("/dev/shm") ? "/dev/shm" : fs::temp_directory_path();
        return base / ("bd_fuzz_bundle_cache_" + std::to_string(getpid()));
    }();
    return folder;
}

// Whether the path lies inside the cache folder (no "..", no escape).
bool Inside(const fs::path& path) {
    const fs::path root = BundleCache::Root().lexically_normal();
    const fs::path p = path.lexically_normal();
    const auto [r, q] = std::mismatch(root.begin(), root.end(), p.begin(), p.end());
    if (r != root.end() || q == p.end()) return false;
    for (auto it = q; it != p.end(); ++it)
        if (*it == ".." || *it == ".") return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        engine::Log::SetSink([](const engine::LogEntry&) {});
        engine::Folders::SetPersistentDataPath(Folder());
        std::atexit([] { fs::remove_all(Folder()); });
        return true;
    }();
    (void)ready;
    if (size < 2) return 0;
    const uint8_t flags = data[0];
    size_t at = 2;
    const size_t nameLength = data[1] < size - at ? data[1] : size - at;
    const std::string name(reinterpret_cast<const char*>(data + at), nameLength);
    at += nameLength;
    Hash128 hash;
    if (!(flags & 1)) {
        for (size_t i = 0; i < 16 && at < size; ++i) hash.bytes[i] = data[at++];
    }
    const std::vector<uint8_t> stored(data + at, data + size);
    if (flags & 1) hash = Hash128::Of(stored);
    const uint32_t crc = (flags & 2) ? engine::Crc32Of(stored) : (flags & 4) ? engine::Crc32Of(stored) ^ 0x80u : 0u;

    const auto path = BundleCache::PathOf(name, hash);
    if (path.has_value() != engine::IsDeliveryBundleName(name)) std::abort();
    if (path && !Inside(*path)) std::abort();
    if (path && !BundleCache::Store(name, hash, stored)) return 0;
    if (path && !BundleCache::IsCached(name, hash)) std::abort();

    const auto request = engine::CachedBundleRequest::Get("http://127.0.0.1:9/" + name, name, hash, crc)->Send();
    if (!request->isDone()) std::abort();  // without an Application a fetch fails at once
    if (request->fromCache()) {
        // Opened from the cache: the stored bytes passed the check it makes.
        const bool intact = crc != 0 ? engine::Crc32Of(stored) == crc : Hash128::Of(stored) == hash;
        if (!path || !intact || request->isNetworkError()) std::abort();
        if (engine::AssetBundle* bundle = request->assetBundle()) bundle->Unload(true);
    } else {
        // Refused or never stored: nothing is open, and a stored file that failed is gone.
        if (request->assetBundle() != nullptr || !request->isNetworkError()) std::abort();
        if (path && BundleCache::IsCached(name, hash)) std::abort();
    }
    BundleCache::ClearAll();
    return 0;
}
