#pragma once
// Engine-internal: the running HTTP transfers of one network module, on one
// libcurl multi handle. curl stays inside engine/net's sources.

#include <curl/curl.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class HttpRequest;
}

namespace engine::detail {

// One file: read on its own thread. The thread fills `body` or `error` and
// then sets `done`; `cancel` asks it to stop early (abort, the run ending).
struct FileRead {
    std::atomic<bool> done{false};
    std::atomic<bool> cancel{false};
    std::vector<uint8_t> body;
    std::string error;  // empty when the read succeeded
};

struct HttpCore {
    HttpCore();
    ~HttpCore();
    HttpCore(const HttpCore&) = delete;
    HttpCore& operator=(const HttpCore&) = delete;

    // Adds a request's easy handle to the multi handle.
    void Add(HttpRequest& request);
    // Starts reading a file: URL's file on a thread of its own; the result
    // completes the request in a later Drive.
    void AddFile(HttpRequest& request, const std::string& path);
    // Takes a request out (abort, destruction, finish).
    void Remove(HttpRequest& request);
    // Drives every transfer once; finished ones are completed and their
    // callbacks run.
    void Drive();
    // Moves curl's finished transfers into `ended`.
    void TakeEnded();
    // With HttpRequest::FrameStartWaits: waits until every transfer in
    // flight has ended or used its wait budget; the transfers that ended
    // meanwhile are kept in `ended` for Drive.
    void WaitForTransfers();
    // Runs the completions of requests that just ended, each once; one that
    // throws is logged.
    static void Complete(const std::vector<std::weak_ptr<HttpRequest>>& finished);

    CURLM* multi = nullptr;               // the multi handle
    std::vector<HttpRequest*> running;    // requests whose transfer is under way
    std::vector<HttpRequest*> reading;    // file: requests whose thread is reading
    std::vector<std::pair<HttpRequest*, int>> ended;  // curl transfers done while waiting, with curl's code
};

}  // namespace engine::detail
