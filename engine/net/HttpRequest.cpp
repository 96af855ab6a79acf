/*
 * Runs HTTP and file: reads without blocking the caller, from a request's set-up to its completion
 * callback. Send either configures a curl easy handle and adds it to the core's multi handle, or
 * starts a detached thread for a file, and Drive later collects both kinds of result. The core
 * holds raw pointers to requests while each request points back through m_Core, so Remove has to
 * cut both sides together, and the request's destructor relies on that. During a transfer curl
 * calls OnHeader and OnWrite, which fill the request directly; a file thread touches only its
 * shared FileRead. Drive settles every ended request before it runs the first callback, since a
 * callback may destroy or start others.
 */
#include "engine/net/HttpRequest.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string_view>
#include <mutex>
#include <strings.h>
#include <thread>

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/app/MainThread.h"
#include "engine/core/app/Static.h"
#include "engine/net/HttpCore.h"
#include "engine/net/NetworkModule.h"

namespace engine {

namespace {

// call_once lets several cores be built, one after another or at the same time, while curl's
// global set-up still runs a single time for the process.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Rounds to the nearest millisecond: 1.5 s gives 1500, 0.0006 s gives 1 and 0.0004 s gives 0.
// Negative input also gives 0.
long Millis(double seconds) { return seconds <= 0 ? 0 : static_cast<long>(seconds * 1000.0 + 0.5); }

engine::Static<bool> s_FrameStartWaits{false};  // frame starts wait for transfers in flight

// What a log line names of a request: its address up to the query, which
// may carry a password or a session token.
std::string Logged(const std::string& url) { return url.substr(0, url.find('?')); }

std::string TooLarge(int64_t cap) { return "the body is larger than " + std::to_string(cap) + " bytes"; }

// The local path of a file: URL (percent escapes decoded); false, with the
// reason, for a URL that is not one or names another host.
bool FilePath(const std::string& url, std::string& path, std::string& error) {
    CURLU* u = curl_url();
    if (u == nullptr) {
        error = "the URL could not be read";
        return false;
    }
    char* host = nullptr;
    char* decoded = nullptr;
    bool ok = curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
              curl_url_get(u, CURLUPART_PATH, &decoded, CURLU_URLDECODE) == CURLUE_OK;
    if (!ok) error = "the URL " + url + " is not a valid file: URL";
    if (ok && curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK && host != nullptr && host[0] != '\0' &&
        strcasecmp(host, "localhost") != 0) {
        error = "a file: URL names another host";
        ok = false;
    }
    if (ok) path = decoded;
    curl_free(host);
    curl_free(decoded);
    curl_url_cleanup(u);
    return ok;
}

// The file thread: opens without waiting (a FIFO with no writer would block
// the open), reads only a regular file, at most `cap` bytes.
void ReadFileInto(detail::FileRead& read, const std::string& path, int64_t cap) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        read.error = "cannot open " + path + ": " + std::strerror(errno);
        return;
    }
    // The check looks at the open descriptor, not the path, so the file examined is the one read
    // even if the path is replaced meanwhile.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        read.error = path + " is not a regular file";
    } else if (info.st_size > cap) {
        read.error = TooLarge(cap);
    } else {
        // The size is only a hint for the allocation. The loop reads to the end of the file and
        // checks the cap again for each chunk.
        read.body.reserve(static_cast<size_t>(info.st_size));
        char chunk[64 * 1024];
        for (;;) {
            // A cancelled read ends with a partial body and no error. That goes unseen, because
            // whoever sets `cancel` also drops the request's pointer to this FileRead.
            if (read.cancel.load(std::memory_order_relaxed)) break;
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            // A read interrupted by a signal has transferred nothing, so it is simply tried again.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                read.error = "reading " + path + " failed: " + std::strerror(errno);
                break;
            }
            if (n == 0) break;
            // The test runs before the chunk is stored, so the body never passes the cap. With a
            // cap of 100 and 90 bytes held, 10 more are accepted and 11 are refused.
            if (static_cast<int64_t>(read.body.size()) + n > cap) {  // the file grew while read
                read.error = TooLarge(cap);
                break;
            }
            read.body.insert(read.body.end(), chunk, chunk + n);
        }
    }
    ::close(fd);
    // A failure halfway leaves no partial body next to the error.
    if (!read.error.empty()) read.body.clear();
}

}  // namespace

namespace detail {

namespace {
std::mutex g_FileHookLock;
std::function<void()> g_FileHook;  // SetFileReadHook's; read by each file thread

// Returns a copy so that the hook runs outside the lock. A hook that blocks its file thread then
// holds up neither SetFileReadHook nor other file threads.
std::function<void()> FileReadHook() {
    std::lock_guard<std::mutex> lock(g_FileHookLock);
    return g_FileHook;
}
}  // namespace

void SetFileReadHook(std::function<void()> hook) {
    std::lock_guard<std::mutex> lock(g_FileHookLock);
    g_FileHook = std::move(hook);
}

HttpCore::HttpCore() {
    GlobalInit();
    multi = curl_multi_init();
}

HttpCore::~HttpCore() {
    // The Application ends: every transfer still under way is done with an
    // error, and its request forgets this core.
    std::vector<HttpRequest*> left;
    // Swapping the list out first means that nothing done to a request below can change the vector
    // being walked.
    left.swap(running);
    std::vector<std::weak_ptr<HttpRequest>> ended;
    for (HttpRequest* request : left) {
        curl_multi_remove_handle(multi, request->m_Easy);
        curl_easy_cleanup(request->m_Easy);
        request->m_Easy = nullptr;
        request->FreeHeaderList();
        request->m_Core = nullptr;
        request->Fail("the application ended");
        // Weak pointers, because one completion may drop the last owner of a request further down
        // the list.
        ended.push_back(request->weak_from_this());
    }
    std::vector<HttpRequest*> files;
    files.swap(reading);
    for (HttpRequest* request : files) {
        // The thread is told to stop but not waited for. It shares ownership of the FileRead, so
        // it can finish safely after both the request and this core are gone.
        request->m_File->cancel = true;
        request->m_File.reset();
        request->m_Core = nullptr;
        request->Fail("the application ended");
    }
    // Comes after every easy handle has been taken out, the order curl asks for.
    curl_multi_cleanup(multi);
    multi = nullptr;
    // Their completions run last, so what waits on them (a cached bundle
    // download) is done too; a request they send now fails at once.
    Complete(ended);
}

// The lock() result keeps a request alive through its own callback, even if the callback drops the
// last outside pointer. Requests that an earlier callback destroyed are skipped.
void HttpCore::Complete(const std::vector<std::weak_ptr<HttpRequest>>& finished) {
    for (const auto& weak : finished) {
        std::shared_ptr<HttpRequest> request = weak.lock();
        if (!request || !request->m_OnComplete) continue;
        // The callback is moved out before the call, so it runs once and may install a new one on
        // the request without replacing the function being executed. The explicit null is needed
        // because a moved-from std::function has an unspecified value.
        auto onComplete = std::move(request->m_OnComplete);
        request->m_OnComplete = nullptr;
        try {
            onComplete(*request);
        } catch (const std::exception& e) {
            Log::Error("HttpRequest " + Logged(request->m_Url) + ": the completion threw: " + e.what());
        } catch (...) {
            Log::Error("HttpRequest " + Logged(request->m_Url) + ": the completion threw");
        }
    }
}

// Nothing is transferred here; the next Drive moves the first bytes. Both clocks start now, so the
// time spent connecting and waiting for a reply counts towards the stall limit as well as the
// overall one.
void HttpCore::Add(HttpRequest& request) {
    curl_multi_add_handle(multi, request.m_Easy);
    request.m_Core = this;
    request.m_LastByte = request.m_SentAt = std::chrono::steady_clock::now();
    running.push_back(&request);
}

void HttpCore::AddFile(HttpRequest& request, const std::string& path) {
    auto read = std::make_shared<FileRead>();
    request.m_File = read;
    request.m_Core = this;
    reading.push_back(&request);
    // The thread captures the shared FileRead, the path and the cap by value and never the
    // request, which may be destroyed on the main thread while the read goes on.
    std::thread([read, path, cap = request.m_MaxBody] {
        if (const std::function<void()> hook = FileReadHook()) hook();
        ReadFileInto(*read, path, cap);
        // The release store publishes `body` and `error`; it pairs with the acquire loads in Drive
        // and WaitForTransfers. Nothing may be written to the FileRead after it.
        read->done.store(true, std::memory_order_release);
    }).detach();
}

// Takes a request out of whichever list holds it; a set m_File marks a file read, which has no
// curl handle. The request is not marked done here: callers follow with Finish, Fail or SetDone,
// except for the destructor.
void HttpCore::Remove(HttpRequest& request) {
    if (request.m_File) {
        request.m_File->cancel = true;
        request.m_File.reset();
        request.m_Core = nullptr;
        reading.erase(std::remove(reading.begin(), reading.end(), &request), reading.end());
        return;
    }
    // The order matters: curl wants the handle out of the multi handle before it is cleaned up,
    // and the header list must outlive the handle, which only refers to it.
    curl_multi_remove_handle(multi, request.m_Easy);
    curl_easy_cleanup(request.m_Easy);
    request.m_Easy = nullptr;
    request.FreeHeaderList();
    request.m_Core = nullptr;
    running.erase(std::remove(running.begin(), running.end(), &request), running.end());
}

void HttpCore::TakeEnded() {
    int left = 0;
    // curl hands out each message once, and its memory does not survive removal of the easy
    // handle. So the result code is copied into `ended` and the handle is left for Drive to
    // remove.
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        HttpRequest* request = nullptr;
        // Reads back the request pointer that Send stored with CURLOPT_PRIVATE.
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&request));
        if (request != nullptr) ended.emplace_back(request, static_cast<int>(message->data.result));
    }
}

void HttpCore::WaitForTransfers() {
    const auto budget = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(HttpRequest::kFrameWaitBudget));
    // An ended transfer stays in `running` until Drive removes it, so it has to be recognised here
    // or the loop would wait for it until its budget ran out.
    auto hasEnded = [this](HttpRequest* request) {
        return std::any_of(ended.begin(), ended.end(), [request](const auto& e) { return e.first == request; });
    };
    // Each pass lists the transfers still worth waiting for, waits briefly and charges the elapsed
    // time to all of them at once. With a budget of 2 s, a transfer that has already used 1.5 s is
    // waited for about 0.5 s more, while a new one beside it can hold the frame for the full 2 s.
    for (;;) {
        std::vector<HttpRequest*> waited;
        for (HttpRequest* request : running)
            if (request->m_FrameWaited < budget && !hasEnded(request)) waited.push_back(request);
        for (HttpRequest* request : reading)
            if (request->m_FrameWaited < budget && !request->m_File->done.load(std::memory_order_acquire))
                waited.push_back(request);
        if (waited.empty()) return;
        const auto start = std::chrono::steady_clock::now();
        if (!running.empty()) {
            int stillRunning = 0;
            curl_multi_perform(multi, &stillRunning);
            TakeEnded();
            // Wakes on socket activity or after 2 ms at the latest. The short limit also lets file
            // reads be noticed, since they do not wake curl.
            curl_multi_poll(multi, nullptr, 0, 2, nullptr);
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        const auto spent = std::chrono::steady_clock::now() - start;
        // Only the listed requests are charged. m_FrameWaited is kept across frames, so the budget
        // covers the whole transfer and does not start afresh each frame.
        for (HttpRequest* request : waited) request->m_FrameWaited += spent;
    }
}

void HttpCore::Drive() {
    // Lets an idle core cost nothing per frame.
    if (running.empty() && reading.empty()) return;
    if (*s_FrameStartWaits) WaitForTransfers();
    int stillRunning = 0;
    if (!running.empty()) curl_multi_perform(multi, &stillRunning);
    // A transfer that received nothing for its stall time fails. (curl's own
    // low-speed check averages over several seconds, so a stall right after
    // a burst would pass unnoticed.)
    const auto now = std::chrono::steady_clock::now();
    // One that ran past its overall time-out fails too.
    std::vector<std::pair<HttpRequest*, std::string>> stalled;
    // Only collects candidates: Remove edits `running`, so it cannot be called inside this loop.
    // With a stall time of 30 s, a transfer whose last body byte came at 10 s is listed by the
    // first drive after 40 s. Only OnWrite moves that clock, so headers do not.
    for (HttpRequest* request : running) {
        if (request->m_Timeout > 0 && now - request->m_SentAt > std::chrono::duration<double>(request->m_Timeout))
            stalled.emplace_back(request, "the transfer took longer than " + std::to_string(request->m_Timeout) + " s");
        else if (now - request->m_LastByte > std::chrono::duration<double>(request->m_StallTimeout))
            stalled.emplace_back(request, "the transfer stalled for " + std::to_string(request->m_StallTimeout) + " s");
    }
    // Complete every finished transfer first, then run the callbacks: a
    // callback may drop or abort any request, finished or not.
    std::vector<std::weak_ptr<HttpRequest>> finished;
    TakeEnded();
    for (const auto& [request, code] : ended) {
        // The status must be read before Remove, which frees the easy handle. It is kept even when
        // the transfer then fails.
        curl_easy_getinfo(request->m_Easy, CURLINFO_RESPONSE_CODE, &request->m_Status);
        Remove(*request);
        request->Finish(code);
        finished.push_back(request->weak_from_this());
    }
    // Cleared before callbacks run, so no raw pointer to a request that a callback destroys is
    // left behind.
    ended.clear();
    // File reads whose thread is done.
    std::vector<HttpRequest*> read;
    // Gathered in a separate list because Remove erases from `reading`.
    for (HttpRequest* request : reading)
        if (request->m_File->done.load(std::memory_order_acquire)) read.push_back(request);
    for (HttpRequest* request : read) {
        // Remove drops the request's own reference, so this copy keeps the result alive until it
        // has been moved out.
        std::shared_ptr<FileRead> file = request->m_File;
        Remove(*request);
        if (file->error.empty()) {
            request->m_Body = std::move(file->body);
            request->SetDone();
        } else {
            request->Fail(std::move(file->error));
        }
        finished.push_back(request->weak_from_this());
    }
    for (auto& [request, why] : stalled) {
        // A transfer can be over its limit and also have ended in this drive. Its real result
        // wins: the loop above has cleared m_Core, so it is not failed a second time.
        if (request->m_Core != this) continue;  // finished in this same drive
        Remove(*request);
        request->Fail(std::move(why));
        finished.push_back(request->weak_from_this());
    }
    // Must stay last. Callbacks may call Send, Abort or the destructor, which change the lists
    // walked above.
    Complete(finished);
}

}  // namespace detail

HttpRequest::HttpRequest(std::string url) : m_Url(std::move(url)) {}

// The constructor is private, so each request starts out owned by a shared_ptr; shared_from_this
// in Send and weak_from_this in the core depend on that.
std::shared_ptr<HttpRequest> HttpRequest::Get(std::string url) {
    return std::shared_ptr<HttpRequest>(new HttpRequest(std::move(url)));
}

std::shared_ptr<HttpRequest> HttpRequest::PostForm(std::string url,
                                                   const std::vector<std::pair<std::string, std::string>>& fields) {
    std::shared_ptr<HttpRequest> request = Get(std::move(url));
    std::string body;
    const auto append = [&body](const std::string& text) {
        // Escaping keeps separators inside a value from splitting it: the field "a b" with value
        // "c&d" becomes a%20b=c%26d. For empty text curl takes the length 0 as a request to
        // measure the string itself, which the terminating NUL makes valid.
        char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
        if (escaped != nullptr) body += escaped;
        curl_free(escaped);
    };
    for (const auto& [name, value] : fields) {
        // The first field adds at least '=', so from the second field on the body is not empty and
        // gets its separator, even when names and values are empty.
        if (!body.empty()) body += '&';
        append(name);
        body += '=';
        append(value);
    }
    // Set even for an empty field list; Send tests whether a form body is present, not its length,
    // and so still posts.
    request->m_FormBody = std::move(body);
    return request;
}

HttpRequest::~HttpRequest() {
    // The core holds a raw pointer and curl holds `this` as callback data, so both must let go
    // before the members are destroyed. The completion does not run on this path.
    if (m_Core != nullptr) m_Core->Remove(*this);
    FreeHeaderList();
}

void HttpRequest::SetFrameStartWaits(bool on) { *s_FrameStartWaits = on; }
bool HttpRequest::FrameStartWaits() { return *s_FrameStartWaits; }

// A negative cap becomes 0, with which only an empty body succeeds.
void HttpRequest::SetMaxBodyBytes(int64_t bytes) { m_MaxBody = std::clamp<int64_t>(bytes, 0, kMaxBodyBytes); }
void HttpRequest::SetConnectTimeout(double seconds) { m_ConnectTimeout = seconds; }
void HttpRequest::SetStallTimeout(double seconds) { m_StallTimeout = seconds; }
// NaN, infinity, zero and negative values all mean no limit, stored as 0, which Drive tests for.
void HttpRequest::SetTimeout(double seconds) { m_Timeout = std::isfinite(seconds) && seconds > 0 ? seconds : 0; }

namespace {

// The casts matter: std::tolower is undefined for negative values, which a plain char above 127
// can be.
bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// An HTTP token: letters, digits and !#$%&'*+-.^_`|~.
bool IsToken(const std::string& name) {
    if (name.empty()) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
    });
}

std::string Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return std::string(s);
}

}  // namespace

bool HttpRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    // The value check protects the header block, where a line break would end this header and
    // begin another. The explicit length 3 puts the NUL into the searched set; a plain literal
    // would stop before it.
    const char* problem = m_Sent                                          ? "the request is sent already"
                          : !IsToken(name)                                ? "the name is not an HTTP token"
                          : value.find_first_of(std::string("\r\n\0", 3)) != std::string::npos ? "the value holds a line break or NUL"
                                                                                                  : nullptr;
    if (problem != nullptr) {
        Log::Warning("HttpRequest " + Logged(m_Url) + ": request header \"" + Log::EscapeForLine(name) + "\" refused: " + problem);
        return false;
    }
    // A replacement keeps the position and the spelling first used: setting "accept" after
    // "Accept" changes the value but still sends "Accept".
    for (auto& [n, v] : m_RequestHeaders)
        if (SameName(n, name)) {
            v = value;
            return true;
        }
    m_RequestHeaders.emplace_back(name, value);
    return true;
}

std::string HttpRequest::GetRequestHeader(const std::string& name) const {
    for (const auto& [n, v] : m_RequestHeaders)
        if (SameName(n, name)) return v;
    return {};
}

std::string HttpRequest::GetResponseHeader(const std::string& name) const {
    std::string out;
    // Two headers with the values "a" and "b" give "a, b".
    for (const auto& [n, v] : m_ResponseHeaders)
        if (SameName(n, name)) out += (out.empty() ? "" : ", ") + v;
    return out;
}

// curl calls this once per complete header line, which is not NUL-terminated, hence the view with
// a length. Lines without a colon, such as the blank one that ends the block, add nothing.
// Returning anything but the full size would make curl fail the transfer.
size_t HttpRequest::OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* request = static_cast<HttpRequest*>(self);
    const std::string_view line(data, size * count);
    Headers& headers = request->m_ResponseHeaders;
    if (line.rfind("HTTP/", 0) == 0) {
        headers.clear();  // a new response (after a redirect or a 100 Continue)
    } else if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
        if (!headers.empty()) headers.back().second += " " + Trimmed(line);  // a folded line goes on the last value
    } else if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
        headers.emplace_back(Trimmed(line.substr(0, colon)), Trimmed(line.substr(colon + 1)));
    }
    return size * count;
}

// Harmless when repeated, as curl accepts a null list; Remove and the destructor can both call it.
void HttpRequest::FreeHeaderList() {
    curl_slist_free_all(static_cast<curl_slist*>(m_HeaderList));
    m_HeaderList = nullptr;
}

void HttpRequest::SetTrustedCertificates(std::string pem) { m_TrustedPem = std::move(pem); }
void HttpRequest::SetCompletion(std::function<void(HttpRequest&)> onComplete) { m_OnComplete = std::move(onComplete); }

bool HttpRequest::isDone() const { return AsyncOperation::isDone(); }

float HttpRequest::progress() const {
    if (isDone()) return 1.0f;
    if (m_Easy == nullptr) return 0.0f;
    curl_off_t length = -1;
    curl_easy_getinfo(static_cast<CURL*>(m_Easy), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    // Covers an unknown length, which curl reports as -1, and a length of 0, which would divide by
    // zero.
    if (length <= 0) return 0.0f;
    return std::min(1.0f, static_cast<float>(static_cast<double>(m_Body.size()) / static_cast<double>(length)));
}

// Enforces the cap on bytes actually received, so it also holds when no length was announced. With
// a cap of 1000 and 900 bytes stored, a chunk of 100 fits and one of 101 ends the transfer.
size_t HttpRequest::OnWrite(char* data, size_t size, size_t count, void* self) {
    auto* request = static_cast<HttpRequest*>(self);
    const size_t bytes = size * count;
    if (static_cast<int64_t>(request->m_Body.size() + bytes) > request->m_MaxBody) {
        // curl will report just a write error; this flag lets Finish give the real cause.
        request->m_TooLarge = true;
        return 0;  // curl ends the transfer with a write error
    }
    request->m_Body.insert(request->m_Body.end(), data, data + bytes);
    if (bytes > 0) request->m_LastByte = std::chrono::steady_clock::now();
    return bytes;
}

std::shared_ptr<HttpRequest> HttpRequest::Send() {
    MainThread::Check("HttpRequest::Send");
    // The core keeps no ownership, so the caller must hold on to this pointer or another one; if
    // the last is dropped, the destructor stops the transfer.
    std::shared_ptr<HttpRequest> self = shared_from_this();
    if (m_Sent) return self;
    // Set before anything can fail, so a Send that fails is final and a second call cannot start
    // the request again.
    m_Sent = true;
    // Has to come before any use of NetworkModule::Current() below.
    if (Application::Current() == nullptr || Application::CurrentEpoch() == 0) {
        Fail("no Application is running");
        return self;
    }
    // file: URLs are read on a thread of their own, never inside a frame.
    if (m_Url.size() >= 5 && strncasecmp(m_Url.c_str(), "file:", 5) == 0) {
        if (m_FormBody) {
            Fail("a form is posted over http or https only");
            return self;
        }
        std::string path, error;
        if (!FilePath(m_Url, path, error)) Fail(std::move(error));
        else NetworkModule::Current().Http().AddFile(*this, path);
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
    // Keeps curl from using signals for its time-outs, which would be unsafe in a process with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // curl writes here while the transfer runs, so the buffer is a member; its 256 bytes are the
    // size curl requires.
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, m_ErrorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpRequest::OnWrite);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Lets curl refuse a body early when the announced length is over the cap; OnWrite catches the
    // others.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_MaxBody));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Millis(m_ConnectTimeout));
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpRequest::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    if (m_FormBody) {
        // curl copies the body and sends it with the form content type.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_FormBody->size()));
        // The size has to be set before this call, because curl copies that many bytes right here.
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, m_FormBody->c_str());
    }
    curl_slist* list = nullptr;
    for (const auto& [name, value] : m_RequestHeaders) {
        // "Name;" is how curl sends a header with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        // curl_slist_append returns null on failure and leaves the old list intact; assigning that
        // null to `list` would leak the entries so far.
        if (curl_slist* grown = curl_slist_append(list, line.c_str())) list = grown;
    }
    // curl keeps only a pointer to the list, so it is stored until the easy handle has been
    // cleaned up.
    m_HeaderList = list;
    if (list != nullptr) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);
    if (!m_TrustedPem.empty()) {
        curl_blob roots{m_TrustedPem.data(), m_TrustedPem.size(), CURL_BLOB_COPY};
        curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &roots);
    }
    // Comes last, once the handle is fully configured, since the core's next drive may start the
    // transfer.
    NetworkModule::Current().Http().Add(*this);
    return self;
}

// A request that has ended keeps its result, so calling this from the request's own completion
// changes nothing.
void HttpRequest::Abort() {
    if (isDone()) return;
    if (m_Core != nullptr) m_Core->Remove(*this);
    m_OnComplete = nullptr;
    Fail("aborted");
}

void HttpRequest::Fail(std::string error) {
    m_Body.clear();
    // clear() alone would keep the capacity, which can be as large as the body cap.
    m_Body.shrink_to_fit();
    m_Error = std::move(error);
    // isNetworkError() tests for a non-empty text, so a failure without one would look like
    // success.
    if (m_Error.empty()) m_Error = "transfer failed";
    // Comes after the body and error are settled, so whoever sees the request done sees its final
    // state.
    SetDone();
}

void HttpRequest::Finish(int curlCode) {
    const auto code = static_cast<CURLcode>(curlCode);
    if (code == CURLE_OK) {
        SetDone();
        return;
    }
    // There are two ways past the cap: OnWrite set the flag, or curl refused the announced length.
    // Both give the same message, and testing them first keeps curl's generic write error from
    // hiding it.
    if (m_TooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        Fail(TooLarge(m_MaxBody));
        return;
    }
    std::string text = curl_easy_strerror(code);
    // The buffer is filled only when curl has more detail than its general text for the code.
    if (m_ErrorBuffer[0] != '\0') text += std::string(": ") + m_ErrorBuffer;
    Fail(std::move(text));
}

}  // namespace engine
