#pragma once
// httppeer::DeliveryServer — the local HTTP server of tests and benchmarks:
// serves the files of one folder on 127.0.0.1 at a port the OS picks, with
// faults on demand and a log of every request.
//
//   GET /<path>[?query]  the file <root>/<path>; 404 when there is none or
//                        the path is not a plain relative name (no "..",
//                        "." or empty segment, no "\")
//   POST /<path>         the same answer; the log keeps the form fields
//
// Faults are set per path (the URL path without the leading "/"), and the
// default fault for paths without one: a status (the body is then a short
// error page), a cut body (the announced length is the file's, only the
// first bytes are sent, then the connection closes), a delay before the
// answer, a stall in the middle of the body, and a redirect; each for
// every request of its path or for the next few only (Fault::Times).
//
// With a TlsIdentity the server speaks https only, with that certificate.
//
// The server runs on its own thread (cpp-httplib's pool) from Start until
// Stop or destruction; every method may be called from the test's thread
// while it runs.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/servers/http/RequestLog.h"
#include "tests/servers/http/TestCertificate.h"

namespace httplib {
class Server;
}

namespace httppeer {

struct Fault {
    int status = 0;                                  // answer with this status and an error page (0: none)
    std::optional<size_t> cutAfter;                  // send only this many bytes of the body
    std::chrono::milliseconds delay{0};              // wait before answering
    std::optional<size_t> stallAfter;                // after this many body bytes, wait `stall`
    std::chrono::milliseconds stall{0};              // how long the body stalls
    std::string redirectTo;                          // answer 302 to this URL
    std::optional<size_t> times;                     // only the next this many requests of the path (none: all)

    static Fault Status(int status) {
        Fault f;
        f.status = status;
        return f;
    }
    static Fault Cut(size_t after) {
        Fault f;
        f.cutAfter = after;
        return f;
    }
    static Fault Delay(int milliseconds) {
        Fault f;
        f.delay = std::chrono::milliseconds(milliseconds);
        return f;
    }
    static Fault Stall(size_t after, int milliseconds) {
        Fault f;
        f.stallAfter = after;
        f.stall = std::chrono::milliseconds(milliseconds);
        return f;
    }
    static Fault Redirect(std::string url) {
        Fault f;
        f.redirectTo = std::move(url);
        return f;
    }
    // This fault for the next `n` requests only; later ones are served plainly.
    Fault Times(size_t n) const {
        Fault f = *this;
        f.times = n;
        return f;
    }
};

struct LoggedRequest {
    std::string path;   // URL path without the leading "/"
    std::string query;  // "v=3" (raw), empty without one
    std::vector<std::pair<std::string, std::string>> headers;  // request headers as received
    std::string method = "GET";                                // "GET" or "POST"
    std::vector<std::pair<std::string, std::string>> form;     // a POST's decoded form fields, by name
};

class DeliveryServer {
public:
    explicit DeliveryServer(std::filesystem::path root, std::optional<TlsIdentity> tls = std::nullopt);
    ~DeliveryServer();
    DeliveryServer(const DeliveryServer&) = delete;
    DeliveryServer& operator=(const DeliveryServer&) = delete;

    // Binds 127.0.0.1 on an OS-picked port and serves; false when it cannot.
    bool Start();
    void Stop();

    uint16_t port() const { return m_Port; }
    // "http://127.0.0.1:<port>/" ("https://" with a TlsIdentity).
    std::string BaseUrl() const;

    void SetFault(const std::string& path, Fault fault);
    void SetDefaultFault(Fault fault);
    void ClearFaults();

    std::vector<LoggedRequest> Log() const;
    // Requests of one path so far.
    size_t CountOf(const std::string& path) const;
    void ClearLog();

private:
    // The fault of a request of the path (counting down a limited one).
    std::optional<Fault> FaultFor(const std::string& path);

    std::filesystem::path m_Root;                    // the served folder
    std::optional<TlsIdentity> m_Tls;                // https with this identity; plain http without
    std::unique_ptr<httplib::Server> m_Server;       // cpp-httplib's server
    std::thread m_Thread;                            // runs the listen loop
    uint16_t m_Port = 0;                             // bound port
    mutable std::mutex m_Lock;                       // guards the faults
    std::map<std::string, Fault> m_Faults;           // per path
    std::optional<Fault> m_DefaultFault;             // for paths without their own
    RequestLog<LoggedRequest> m_Log;                 // every request, in arrival order
};

}  // namespace httppeer
