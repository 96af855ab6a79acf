#pragma once
// engine::CachedBundleRequest — a bundle fetched through the bundle cache:
// a URL, the bundle's name, its 128-bit hash (the MD5 of its bytes) and
// its CRC-32.
//
// Rules it keeps:
// - A hit (the cache holds that name and hash, and the stored bytes still
//   have that CRC, or without a CRC that MD5: they passed both before they
//   were stored) opens the stored bytes; nothing is downloaded. The request
//   is then done at Send.
// - A miss downloads (HttpRequest), checks the MD5 and, unless the CRC is
//   0, the CRC-32 of the body; bytes that pass are stored atomically and
//   opened. A stored file that fails its check is removed and fetched
//   again.
// - Bytes that fail (an error page served with any status, a stale or
//   tampered file) are neither stored nor opened: the request is done with
//   no bundle and no network error. A network error is reported as it is.
// - assetBundle() is the opened bundle (or none when the bytes are not a
//   container or a bundle of that name is open already); it is held by a
//   Ref, so it reads as none once unloaded.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Hash128.h"
#include "engine/core/object/Ref.h"
#include "engine/core/routine/AsyncOperation.h"

namespace engine {

class AssetBundle;
class HttpRequest;

class CachedBundleRequest : public AsyncOperation, public std::enable_shared_from_this<CachedBundleRequest> {
public:
    static std::shared_ptr<CachedBundleRequest> Get(std::string url, std::string bundleName, Hash128 hash,
                                                    uint32_t crc);
    ~CachedBundleRequest() override;

    // Starts (a hit finishes here); returns the request to wait on. A
    // second Send does nothing.
    std::shared_ptr<CachedBundleRequest> Send();
    // Stops a running download (done with the network error "aborted").
    void Abort();

    const std::string& url() const { return m_Url; }
    bool isDone() const override { return AsyncOperation::isDone(); }
    float progress() const override;
    int64_t downloadedBytes() const;
    bool isNetworkError() const { return !m_Error.empty(); }
    const std::string& error() const { return m_Error; }
    long responseCode() const { return m_Status; }
    // The opened bundle, or none.
    AssetBundle* assetBundle() const;
    // The bundle came from the cache, not the network.
    bool fromCache() const { return m_FromCache; }
    // The bytes received or read failed the hash or CRC check.
    bool refused() const { return m_Refused; }

private:
    CachedBundleRequest(std::string url, std::string bundleName, Hash128 hash, uint32_t crc);
    bool Passes(const std::vector<uint8_t>& bytes) const;
    void Open(std::vector<uint8_t> bytes);
    void OnDownloaded(HttpRequest& http);
    void Finish(std::string error);

    std::string m_Url;                     // where a miss downloads from
    std::string m_Name;                    // the bundle's delivery name (the cache key with the hash)
    Hash128 m_Hash;                        // expected MD5 of the bytes
    uint32_t m_Crc = 0;                    // expected CRC-32; 0 skips the check
    std::shared_ptr<HttpRequest> m_Http;   // the download of a miss
    Ref<Object> m_Bundle;                  // the opened bundle
    std::string m_Error;                   // network error text
    long m_Status = 0;                     // HTTP status of the download
    int64_t m_Bytes = 0;                   // bytes of the finished download or the stored file
    bool m_Sent = false;                   // Send was called
    bool m_FromCache = false;              // served from the cache
    bool m_Refused = false;                // bytes failed a check
};

}  // namespace engine
