/*
 * Answers GET and POST requests on the loopback address with files from one folder, over http or
 * https, and misbehaves where a test has asked for it. Each request is logged first, then matched
 * to a fault that may answer it outright; otherwise the file is read into memory and handed to
 * SendBody. Handlers run on the library's threads, so the faults sit under m_Lock, while the log
 * has a lock of its own. The port and base URL mean something only after a successful Start.
 */
#include "tests/servers/http/DeliveryServer.h"

#include "tests/servers/http/FaultyAnswer.h"

#include <httplib.h>
#include <openssl/pem.h>

#include <fstream>
#include <sstream>

namespace httppeer {

namespace {

// A plain relative name: segments joined by "/", none empty, "." or "..",
// no "\" and no control bytes, so no request reaches outside the root.
bool IsPlainRelative(const std::string& path) {
    if (path.empty() || path.find('\\') != std::string::npos) return false;
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative there and
    // be refused as control bytes.
    for (char c : path)
        if (static_cast<unsigned char>(c) < 0x20) return false;
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find('/', start);
        const std::string segment = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // "a/b" passes as "a" then "b"; "a/" and "a//b" fail on an empty segment. So does "/etc",
        // which as an absolute path would replace the root when joined to it.
        if (segment.empty() || segment == "." || segment == "..") return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

bool ReadWhole(const std::filesystem::path& path, std::string& out) {
    std::error_code ec;
    // Refuses folders as well as missing files; the error_code overload reports failure without
    // throwing inside a handler.
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return true;
}

// An https server holding the identity's certificate and key (the server
// takes its own references; ours are freed here). None when they do not load.
std::unique_ptr<httplib::Server> MakeTlsServer(const TlsIdentity& identity) {
    BIO* certBio = BIO_new_mem_buf(identity.certificatePem.data(), static_cast<int>(identity.certificatePem.size()));
    BIO* keyBio = BIO_new_mem_buf(identity.privateKeyPem.data(), static_cast<int>(identity.privateKeyPem.size()));
    X509* cert = certBio ? PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr) : nullptr;
    EVP_PKEY* key = keyBio ? PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr) : nullptr;
    // Stays null when either PEM fails to parse or the server rejects the pair, which makes Start
    // return false.
    std::unique_ptr<httplib::Server> server;
    if (cert != nullptr && key != nullptr) {
        auto tls = std::make_unique<httplib::SSLServer>(cert, key);
        if (tls->is_valid()) server = std::move(tls);
    }
    X509_free(cert);
    EVP_PKEY_free(key);
    BIO_free(certBio);
    BIO_free(keyBio);
    return server;
}

}  // namespace

DeliveryServer::DeliveryServer(std::filesystem::path root, std::optional<TlsIdentity> tls)
    : m_Root(std::move(root)), m_Tls(std::move(tls)) {}

DeliveryServer::~DeliveryServer() { Stop(); }

bool DeliveryServer::Start() {
    if (m_Server) return true;
    m_Server = m_Tls ? MakeTlsServer(*m_Tls) : std::make_unique<httplib::Server>();
    if (!m_Server) return false;
    // One request per connection: Stop then never waits for an idle
    // keep-alive connection to time out.
    m_Server->set_keep_alive_max_count(1);
    const auto serve = [this](const httplib::Request& request, httplib::Response& response) {
        // Drops the leading "/", so faults and log entries are keyed as "dir/file". A bare "/"
        // becomes an empty path and ends as a 404.
        std::string path = request.path.size() > 1 ? request.path.substr(1) : std::string();
        std::string query;
        LoggedRequest logged;
        logged.path = path;
        logged.method = request.method;
        for (const auto& [key, value] : request.params) {
            // cpp-httplib merges a form body into params: those are the form.
            if (request.method == "POST") logged.form.emplace_back(key, value);
            else query += (query.empty() ? "" : "&") + key + "=" + value;
        }
        logged.query = query;
        std::optional<Fault> fault;
        for (const auto& [name, value] : request.headers) logged.headers.emplace_back(name, value);
        // Logged before the fault is looked up, so requests that are delayed, redirected or failed
        // still count.
        m_Log.Add(std::move(logged));
        fault = FaultFor(path);
        if (AnswerBeforeBody(fault, response)) return;
        auto body = std::make_shared<std::string>();
        if (!IsPlainRelative(path) || !ReadWhole(m_Root / path, *body)) {
            response.status = 404;
            response.set_content("<html><body>not found</body></html>", "text/html");
            return;
        }
        SendBody(fault, std::move(body), "application/octet-stream", response);
    };
    m_Server->Get(R"(/(.*))", serve);
    m_Server->Post(R"(/(.*))", serve);
    const int port = m_Server->bind_to_any_port("127.0.0.1");
    if (port <= 0) {
        // Without the reset, the next Start would see a server and return true though nothing is
        // bound.
        m_Server.reset();
        return false;
    }
    m_Port = static_cast<uint16_t>(port);
    // listen_after_bind blocks until stop, hence the thread. It holds a raw pointer, which stays
    // valid because Stop joins before it destroys the server.
    m_Thread = std::thread([server = m_Server.get()] { server->listen_after_bind(); });
    // A stop before the loop runs would be lost (and the join would wait for
    // ever): return only once it serves.
    for (int i = 0; i < 2000 && !m_Server->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return m_Server->is_running();
}

// Does nothing when the server is not started, so the destructor may follow an explicit Stop. The
// order is fixed: stop ends the listen loop, join waits for it, and only then is the server freed.
void DeliveryServer::Stop() {
    if (!m_Server) return;
    m_Server->stop();
    if (m_Thread.joinable()) m_Thread.join();
    m_Server.reset();
}

std::string DeliveryServer::BaseUrl() const {
    return std::string(m_Tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_Port) + "/";
}

// Replaces an earlier fault of the same path, along with what was left of its count.
void DeliveryServer::SetFault(const std::string& path, Fault fault) {
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Faults[path] = std::move(fault);
}

void DeliveryServer::SetDefaultFault(Fault fault) {
    std::lock_guard<std::mutex> guard(m_Lock);
    m_DefaultFault = std::move(fault);
}

void DeliveryServer::ClearFaults() {
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Faults.clear();
    m_DefaultFault.reset();
}

std::optional<Fault> DeliveryServer::FaultFor(const std::string& path) {
    std::lock_guard<std::mutex> guard(m_Lock);
    auto it = m_Faults.find(path);
    if (it == m_Faults.end()) return m_DefaultFault;
    // A copy, because the erase below destroys the map's entry. With Times(2) the first request
    // leaves 1, the second erases the entry, and the third gets the default fault.
    const Fault fault = it->second;
    if (!fault.times) return fault;
    if (*fault.times <= 1) m_Faults.erase(it);
    else --*it->second.times;
    // Times(0) covers no request: its entry was just erased, and the default applies at once.
    if (*fault.times == 0) return m_DefaultFault;
    return fault;
}

std::vector<LoggedRequest> DeliveryServer::Log() const { return m_Log.Entries(); }

size_t DeliveryServer::CountOf(const std::string& path) const {
    return m_Log.Count([&path](const LoggedRequest& r) { return r.path == path; });
}

void DeliveryServer::ClearLog() { m_Log.Clear(); }

}  // namespace httppeer
