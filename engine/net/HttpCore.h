#pragma once
// Engine-internal: the running HTTP transfers of one network module, on one
// libcurl multi handle. curl stays inside engine/net's sources.

#include <curl/curl.h>

#include <memory>
#include <vector>

namespace engine {
class HttpRequest;
}

namespace engine::detail {

struct HttpCore {
    HttpCore();
    ~HttpCore();
    HttpCore(const HttpCore&) = delete;
    HttpCore& operator=(const HttpCore&) = delete;

    // Adds a request's easy handle to the multi handle.
    void Add(HttpRequest& request);
    // Takes a request out (abort, destruction, finish).
    void Remove(HttpRequest& request);
    // Drives every transfer once; finished ones are completed and their
    // callbacks run.
    void Drive();
    // Runs the completions of requests that just ended, each once; one that
    // throws is logged.
    static void Complete(const std::vector<std::weak_ptr<HttpRequest>>& finished);

    CURLM* multi = nullptr;               // the multi handle
    std::vector<HttpRequest*> running;    // requests whose transfer is under way
};

}  // namespace engine::detail
