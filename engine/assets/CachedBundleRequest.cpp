/*
 * Delivers a bundle from the cache or, failing that, from the network. Send tries the stored file
 * first and finishes at once on a hit; otherwise it starts a download that ends in OnDownloaded,
 * which checks, stores and opens the bytes. Each path ends in Finish, and the done state it sets
 * keeps a late completion or Abort from changing the outcome.
 */
#include "engine/assets/CachedBundleRequest.h"

#include "engine/assets/BundleCache.h"
#include "engine/content/bundle/AssetBundle.h"
#include "engine/core/app/Log.h"
#include "engine/net/HttpRequest.h"

namespace engine {

CachedBundleRequest::CachedBundleRequest(std::string url, std::string bundleName, Hash128 hash, uint32_t crc)
    : m_Url(std::move(url)), m_Name(std::move(bundleName)), m_Hash(hash), m_Crc(crc) {}

CachedBundleRequest::~CachedBundleRequest() {
    if (m_Http) m_Http->Abort();
}

std::shared_ptr<CachedBundleRequest> CachedBundleRequest::Get(std::string url, std::string bundleName, Hash128 hash,
                                                              uint32_t crc) {
    // The constructor is private, so make_shared cannot reach it. Shared ownership is required,
    // since Send calls shared_from_this.
    return std::shared_ptr<CachedBundleRequest>(
        new CachedBundleRequest(std::move(url), std::move(bundleName), hash, crc));
}

bool CachedBundleRequest::Passes(const std::vector<uint8_t>& bytes) const {
    if (Hash128::Of(bytes) != m_Hash) return false;
    return m_Crc == 0 || Crc32Of(bytes) == m_Crc;
}

void CachedBundleRequest::Open(std::vector<uint8_t> bytes) {
    // The size must be taken before the bytes are moved away.
    m_Bytes = static_cast<int64_t>(bytes.size());
    m_Bundle = AssetBundle::LoadFromMemory(std::move(bytes));
}

void CachedBundleRequest::Finish(std::string error) {
    // The error is set before the request is marked done, so whoever sees it done also sees the
    // error.
    m_Error = std::move(error);
    SetDone();
}

std::shared_ptr<CachedBundleRequest> CachedBundleRequest::Send() {
    std::shared_ptr<CachedBundleRequest> self = shared_from_this();
    if (m_Sent) return self;
    m_Sent = true;
    if (!IsDeliveryBundleName(m_Name)) {
        Finish("\"" + m_Name + "\" is not a delivery bundle name");
        return self;
    }
    std::vector<uint8_t> stored;
    if (BundleCache::Read(m_Name, m_Hash, stored)) {
        // The stored file passed both checks before it was written under its
        // hash; on a hit the CRC (fast) finds a changed file, and only
        // without a CRC is the MD5 taken again.
        const bool intact = m_Crc != 0 ? Crc32Of(stored) == m_Crc : Hash128::Of(stored) == m_Hash;
        if (intact) {
            m_FromCache = true;
            Open(std::move(stored));
            Finish({});
            return self;
        }
        // Changed on disk: fetch it again.
        Log::Warning("bundle cache: the stored \"" + m_Name + "\" fails its check and is fetched again");
        BundleCache::Remove(m_Name, m_Hash);
    }
    m_Http = HttpRequest::Get(m_Url);
    // The request owns the download and the download holds this callback; a strong pointer here
    // would form a cycle and keep both alive.
    std::weak_ptr<CachedBundleRequest> weak = self;
    m_Http->SetCompletion([weak](HttpRequest& http) {
        if (auto request = weak.lock()) request->OnDownloaded(http);
    });
    m_Http->Send();
    if (m_Http->isDone()) OnDownloaded(*m_Http);  // failed at once (no Application)
    return self;
}

void CachedBundleRequest::OnDownloaded(HttpRequest& http) {
    // Send may call this directly after the completion has already run, so a second call must do
    // nothing.
    if (isDone()) return;
    std::shared_ptr<HttpRequest> keep = m_Http;  // the completion may be the last thing holding it
    m_Http.reset();
    m_Status = http.responseCode();
    // Kept because m_Http is now empty and downloadedBytes() falls back to this count.
    m_Bytes = http.downloadedBytes();
    if (http.isNetworkError()) {
        Finish(http.error());
        return;
    }
    std::vector<uint8_t> bytes = http.data();
    if (!Passes(bytes)) {
        m_Refused = true;
        // The empty error keeps refused bytes distinct from a network failure; callers tell them
        // by refused().
        Finish({});
        return;
    }
    std::string error;
    // A failed store costs only the cache entry: the checked bytes are still opened.
    if (!BundleCache::Store(m_Name, m_Hash, bytes, &error))
        Log::Warning("bundle cache: \"" + m_Name + "\" could not be stored: " + error);
    Open(std::move(bytes));
    Finish({});
}

void CachedBundleRequest::Abort() {
    if (isDone()) return;
    if (m_Http) {
        std::shared_ptr<HttpRequest> http = std::move(m_Http);
        http->Abort();
    }
    Finish("aborted");
}

float CachedBundleRequest::progress() const {
    if (isDone()) return 1.0f;
    return m_Http ? m_Http->progress() : 0.0f;
}

int64_t CachedBundleRequest::downloadedBytes() const { return m_Http ? m_Http->downloadedBytes() : m_Bytes; }

AssetBundle* CachedBundleRequest::assetBundle() const { return static_cast<AssetBundle*>(m_Bundle.Get()); }

}  // namespace engine
