#include "engine/net/HttpRequest.h"

#include <algorithm>
#include <chrono>
#include <mutex>

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/app/MainThread.h"
#include "engine/net/HttpCore.h"
#include "engine/net/NetworkModule.h"

namespace engine {

namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

long Millis(double seconds) { return seconds <= 0 ? 0 : static_cast<long>(seconds * 1000.0 + 0.5); }

}  // namespace

namespace detail {

HttpCore::HttpCore() {
    GlobalInit();
    multi = curl_multi_init();
}

HttpCore::~HttpCore() {
    // The Application ends: every transfer still under way is done with an
    // error, and its request forgets this core.
    std::vector<HttpRequest*> left;
    left.swap(running);
    std::vector<std::weak_ptr<HttpRequest>> ended;
    for (HttpRequest* request : left) {
        curl_multi_remove_handle(multi, request->m_Easy);
        curl_easy_cleanup(request->m_Easy);
        request->m_Easy = nullptr;
        request->m_Core = nullptr;
        request->Fail("the application ended");
        ended.push_back(request->weak_from_this());
    }
    curl_multi_cleanup(multi);
    multi = nullptr;
    // Their completions run last, so what waits on them (a cached bundle
    // download) is done too; a request they send now fails at once.
    Complete(ended);
}

void HttpCore::Complete(const std::vector<std::weak_ptr<HttpRequest>>& finished) {
    for (const auto& weak : finished) {
        std::shared_ptr<HttpRequest> request = weak.lock();
        if (!request || !request->m_OnComplete) continue;
        auto onComplete = std::move(request->m_OnComplete);
        request->m_OnComplete = nullptr;
        try {
            onComplete(*request);
        } catch (const std::exception& e) {
            Log::Error("HttpRequest " + request->m_Url + ": the completion threw: " + e.what());
        } catch (...) {
            Log::Error("HttpRequest " + request->m_Url + ": the completion threw");
        }
    }
}

void HttpCore::Add(HttpRequest& request) {
    curl_multi_add_handle(multi, request.m_Easy);
    request.m_Core = this;
    request.m_LastByte = std::chrono::steady_clock::now();
    running.push_back(&request);
}

void HttpCore::Remove(HttpRequest& request) {
    curl_multi_remove_handle(multi, request.m_Easy);
    curl_easy_cleanup(request.m_Easy);
    request.m_Easy = nullptr;
    request.m_Core = nullptr;
    running.erase(std::remove(running.begin(), running.end(), &request), running.end());
}

void HttpCore::Drive() {
    if (running.empty()) return;
    int stillRunning = 0;
    curl_multi_perform(multi, &stillRunning);
    // A transfer that received nothing for its stall time fails. (curl's own
    // low-speed check averages over several seconds, so a stall right after
    // a burst would pass unnoticed.)
    const auto now = std::chrono::steady_clock::now();
    std::vector<HttpRequest*> stalled;
    for (HttpRequest* request : running)
        if (now - request->m_LastByte > std::chrono::duration<double>(request->m_StallTimeout)) stalled.push_back(request);
    // Complete every finished transfer first, then run the callbacks: a
    // callback may drop or abort any request, finished or not.
    std::vector<std::weak_ptr<HttpRequest>> finished;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        HttpRequest* request = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&request));
        if (request == nullptr) continue;
        const int code = static_cast<int>(message->data.result);
        curl_easy_getinfo(request->m_Easy, CURLINFO_RESPONSE_CODE, &request->m_Status);
        Remove(*request);
        request->Finish(code);
        finished.push_back(request->weak_from_this());
    }
    for (HttpRequest* request : stalled) {
        if (request->m_Core != this) continue;  // finished in this same drive
        Remove(*request);
        request->Fail("the transfer stalled for " + std::to_string(request->m_StallTimeout) + " s");
        finished.push_back(request->weak_from_this());
    }
    Complete(finished);
}

}  // namespace detail

HttpRequest::HttpRequest(std::string url) : m_Url(std::move(url)) {}

std::shared_ptr<HttpRequest> HttpRequest::Get(std::string url) {
    return std::shared_ptr<HttpRequest>(new HttpRequest(std::move(url)));
}

HttpRequest::~HttpRequest() {
    if (m_Core != nullptr) m_Core->Remove(*this);
}

void HttpRequest::SetMaxBodyBytes(int64_t bytes) { m_MaxBody = std::clamp<int64_t>(bytes, 0, kMaxBodyBytes); }
void HttpRequest::SetConnectTimeout(double seconds) { m_ConnectTimeout = seconds; }
void HttpRequest::SetStallTimeout(double seconds) { m_StallTimeout = seconds; }
void HttpRequest::SetTrustedCertificates(std::string pem) { m_TrustedPem = std::move(pem); }
void HttpRequest::SetCompletion(std::function<void(HttpRequest&)> onComplete) { m_OnComplete = std::move(onComplete); }

bool HttpRequest::isDone() const { return AsyncOperation::isDone(); }

float HttpRequest::progress() const {
    if (isDone()) return 1.0f;
    if (m_Easy == nullptr) return 0.0f;
    curl_off_t length = -1;
    curl_easy_getinfo(static_cast<CURL*>(m_Easy), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (length <= 0) return 0.0f;
    return std::min(1.0f, static_cast<float>(static_cast<double>(m_Body.size()) / static_cast<double>(length)));
}

size_t HttpRequest::OnWrite(char* data, size_t size, size_t count, void* self) {
    auto* request = static_cast<HttpRequest*>(self);
    const size_t bytes = size * count;
    if (static_cast<int64_t>(request->m_Body.size() + bytes) > request->m_MaxBody) {
        request->m_TooLarge = true;
        return 0;  // curl ends the transfer with a write error
    }
    request->m_Body.insert(request->m_Body.end(), data, data + bytes);
    if (bytes > 0) request->m_LastByte = std::chrono::steady_clock::now();
    return bytes;
}

std::shared_ptr<HttpRequest> HttpRequest::Send() {
    MainThread::Check("HttpRequest::Send");
    std::shared_ptr<HttpRequest> self = shared_from_this();
    if (m_Sent) return self;
    m_Sent = true;
    if (Application::Current() == nullptr || Application::CurrentEpoch() == 0) {
        Fail("no Application is running");
        return self;
    }
    CURL* easy = curl_easy_init();
    if (easy == nullptr) {
        Fail("the transfer could not be set up");
        return self;
    }
    m_Easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, m_Url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, m_ErrorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpRequest::OnWrite);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_MaxBody));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Millis(m_ConnectTimeout));
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    if (!m_TrustedPem.empty()) {
        curl_blob roots{m_TrustedPem.data(), m_TrustedPem.size(), CURL_BLOB_COPY};
        curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &roots);
    }
    NetworkModule::Current().Http().Add(*this);
    return self;
}

void HttpRequest::Abort() {
    if (isDone()) return;
    if (m_Core != nullptr) m_Core->Remove(*this);
    m_OnComplete = nullptr;
    Fail("aborted");
}

void HttpRequest::Fail(std::string error) {
    m_Body.clear();
    m_Body.shrink_to_fit();
    m_Error = std::move(error);
    if (m_Error.empty()) m_Error = "transfer failed";
    SetDone();
}

void HttpRequest::Finish(int curlCode) {
    const auto code = static_cast<CURLcode>(curlCode);
    if (code == CURLE_OK) {
        SetDone();
        return;
    }
    if (m_TooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        Fail("the body is larger than " + std::to_string(m_MaxBody) + " bytes");
        return;
    }
    std::string text = curl_easy_strerror(code);
    if (m_ErrorBuffer[0] != '\0') text += std::string(": ") + m_ErrorBuffer;
    Fail(std::move(text));
}

}  // namespace engine
