#pragma once
// engine::HttpRequest — one GET of an http, https or file: URL, as an
// AsyncOperation that routines wait on.
//
// Rules it keeps:
// - A request is made (Get), optionally tuned, then sent (Send); nothing
//   moves before Send. Transfers belong to the network module of the
//   Application that was current at Send and are driven there once per
//   frame, at the frame start, on the main thread; several run at once.
// - Redirects are followed only between http and https, at most five; a
//   redirect to another scheme (file:, ftp:, ...) or a sixth one fails the
//   transfer. https verifies the peer and its host name, against the
//   system's roots and any PEM roots the request was given to trust.
// - The body is capped (256 MiB unless set lower): a larger body fails the
//   transfer and what was received is dropped.
// - A file: URL (no host, or localhost) is read on a thread of its own and
//   completes at a later frame start, so no frame waits on a slow disk.
//   Only a regular file is read: a FIFO, a device or a directory is a
//   network error ("... is not a regular file").
// - Time-outs: connecting (15 s by default), stalling (no byte for 30 s
//   by default) and, when set, the whole transfer taking longer than its
//   overall time-out fail the transfer (file: reads have no time-out).
// - Request headers are set before Send, a name set again (in any case)
//   replacing its value; a name that is not an HTTP token or a value with
//   a line break or NUL is refused with a warning. They go with every
//   request of the transfer, redirects included. The response headers are
//   those of the last response (a redirect's own are dropped), in the order
//   received, read-only.
// - isNetworkError is true only when the transfer itself failed (no
//   connection, a time-out, a cut body, the cap, a refused redirect, an
//   abort, the Application ending). An HTTP error status is no network
//   error: it is a finished transfer with responseCode() >= 400
//   (isHttpError), whose body is the server's page.
// - Abort stops the transfer at once; the request is then done with the
//   network error "aborted". Dropping the last pointer to a request that is
//   running aborts it. When its Application ends, a running request is done
//   with the error "the application ended" and its completion runs then
//   (a request sent from there, or while the Application ends, is done at
//   once with a network error).
// - The completion callback runs on the main thread at the frame start in
//   which the transfer ended (not after Abort). It may abort, drop or start
//   requests, this one included.
// - With SetFrameStartWaits(true) (off by default; reset with every
//   Application) each frame start waits, in real time, for the transfers in
//   flight (file: reads included) until they end, up to kFrameWaitBudget of
//   waiting per transfer over its life; past that the transfer goes on in
//   the background and frames no longer wait for it. On the simulated clock
//   the same replies then land in the same frames, however long the peer
//   takes to answer within the budget.
// Main thread only.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/routine/AsyncOperation.h"

namespace engine {

namespace detail {
struct HttpCore;
struct FileRead;
// For tests: `hook` runs on each file: URL's own thread before it opens the
// file (none: nothing runs), so a test can hold a read and see that the
// frames go on without it.
void SetFileReadHook(std::function<void()> hook);
}

class HttpRequest : public AsyncOperation, public std::enable_shared_from_this<HttpRequest> {
public:
    static constexpr int64_t kMaxBodyBytes = int64_t{256} * 1024 * 1024;  // the largest body accepted
    static constexpr double kConnectTimeout = 15.0;                       // seconds to connect
    static constexpr double kStallTimeout = 30.0;                         // seconds without a byte
    static constexpr double kFrameWaitBudget = 2.0;                       // real seconds frame starts wait for one transfer

    // Whether frame starts wait for the transfers in flight (see above).
    static void SetFrameStartWaits(bool on);
    static bool FrameStartWaits();

    // A GET of `url`, not yet sent.
    static std::shared_ptr<HttpRequest> Get(std::string url);
    // A POST of the fields as an application/x-www-form-urlencoded body
    // (each name and value percent-escaped once), not yet sent; otherwise
    // the rules of Get. Only http and https URLs: a file: URL is done at
    // Send with a network error.
    static std::shared_ptr<HttpRequest> PostForm(std::string url,
                                                 const std::vector<std::pair<std::string, std::string>>& fields);
    ~HttpRequest() override;
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // Settings, before Send. The cap cannot be raised above kMaxBodyBytes.
    void SetMaxBodyBytes(int64_t bytes);
    void SetConnectTimeout(double seconds);
    void SetStallTimeout(double seconds);
    // Seconds the whole transfer may take, from Send; 0 (the default) for
    // no limit beyond connect and stall.
    void SetTimeout(double seconds);
    // Adds or replaces a request header; false (with a warning) for a bad
    // name or value, or once sent.
    bool SetRequestHeader(const std::string& name, const std::string& value);
    // A request header's value; empty when it is not set.
    std::string GetRequestHeader(const std::string& name) const;
    // PEM certificates trusted as roots of the https peer's chain (a
    // private delivery host); verification itself is never turned off.
    void SetTrustedCertificates(std::string pem);
    // Runs once when the transfer ends (successfully, with an error status
    // or a network error), but not after Abort.
    void SetCompletion(std::function<void(HttpRequest&)> onComplete);

    // Starts the transfer; returns the request as the operation to wait on.
    // A second Send does nothing. Without a living Application the request
    // is done at once with a network error.
    std::shared_ptr<HttpRequest> Send();
    // Stops a running transfer (done, network error "aborted"); nothing
    // once done.
    void Abort();

    const std::string& url() const { return m_Url; }
    bool isSent() const { return m_Sent; }
    bool isDone() const override;
    // Bytes received / announced length while running (0 while the length
    // is unknown); 1 when done.
    float progress() const override;
    int64_t downloadedBytes() const { return static_cast<int64_t>(m_Body.size()); }
    // The HTTP status of the last response (0 for file: URLs and before
    // any response).
    long responseCode() const { return m_Status; }
    bool isNetworkError() const { return !m_Error.empty(); }
    bool isHttpError() const { return m_Status >= 400; }
    // The network error's text; empty without one.
    const std::string& error() const { return m_Error; }
    // The body as received (empty after a network error).
    const std::vector<uint8_t>& data() const { return m_Body; }
    std::string text() const { return std::string(m_Body.begin(), m_Body.end()); }
    using Headers = std::vector<std::pair<std::string, std::string>>;
    // The last response's headers, names as sent, in order.
    const Headers& responseHeaders() const { return m_ResponseHeaders; }
    // A response header's value (several of one name joined with ", ");
    // empty when there is none. Names match in any case.
    std::string GetResponseHeader(const std::string& name) const;

private:
    friend struct detail::HttpCore;
    explicit HttpRequest(std::string url);
    // Called by the core when the transfer ended with curl's result code.
    void Finish(int curlCode);
    // Ends the request with a network error and no body.
    void Fail(std::string error);
    void FreeHeaderList();
    static size_t OnWrite(char* data, size_t size, size_t count, void* self);
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);

    std::string m_Url;                       // the URL asked for
    void* m_Easy = nullptr;                  // curl's handle while running
    detail::HttpCore* m_Core = nullptr;      // the module's transfer set while running
    std::vector<uint8_t> m_Body;             // bytes received
    std::string m_Error;                     // network error text; empty when none
    char m_ErrorBuffer[256] = {};            // curl's detailed message
    std::function<void(HttpRequest&)> m_OnComplete;  // completion callback
    int64_t m_MaxBody = kMaxBodyBytes;       // body cap
    double m_ConnectTimeout = kConnectTimeout;
    double m_StallTimeout = kStallTimeout;
    double m_Timeout = 0;                    // whole-transfer limit; 0 none
    Headers m_RequestHeaders;                // sent with the request
    void* m_HeaderList = nullptr;            // curl's list of them while running
    Headers m_ResponseHeaders;               // of the last response
    std::chrono::steady_clock::time_point m_SentAt;  // when the transfer started (overall time-out)
    std::string m_TrustedPem;                // extra trusted roots (PEM); empty for none
    std::optional<std::string> m_FormBody;   // the POST body of PostForm; none for a GET
    std::chrono::steady_clock::time_point m_LastByte;  // start, or the last byte received (stall check)
    std::chrono::steady_clock::duration m_FrameWaited{};  // real time frame starts have waited for it
    std::shared_ptr<detail::FileRead> m_File;  // a file: URL's read while it runs
    long m_Status = 0;                       // HTTP status
    bool m_Sent = false;                     // Send was called
    bool m_TooLarge = false;                 // the body went past the cap
};

}  // namespace engine
