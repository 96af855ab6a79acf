/*
 * Serves the backend's pages over HTTP on the loopback interface, from files in a content folder
 * or from documents a test has set. A GET is logged, held while a Silence fault lasts, put through
 * the transport faults, and then answered as an arena command, an image or a JSON document.
 * Documents get the current time, and both they and arena answers go out behind a salted MD5
 * digest that the reply faults can spoil. Tests change documents, salts and faults while the
 * server runs, so m_Lock guards them and m_Wake rouses held requests. Start must succeed before
 * the base address is of use, and Stop releases held requests before it joins the server thread.
 */
#include "tests/servers/backend/BackendServer.h"

#include <httplib.h>

#include <cctype>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>

#include "foundation/crypto/Base64.h"
#include "foundation/crypto/Hash.h"
#include "tests/servers/http/FaultyAnswer.h"

namespace backendpeer {

namespace {

using Json = nlohmann::ordered_json;

// Gives nothing for a missing path or a folder; the error_code overload keeps the check from
// throwing. Binary mode leaves the bytes untouched, which images need and which keeps a digest
// over the text independent of the platform's line ends.
std::optional<std::string> ReadText(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// An image name under img/: one plain segment, no way out of the folder.
bool IsImageName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The backslash is refused because it separates folders on Windows. Without the cast, bytes
    // from 0x80 up would be negative where char is signed and would be refused as control
    // characters.
    for (const char c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

// The raw query of a request target split into its pairs, as sent.
std::vector<std::pair<std::string, std::string>> SplitQuery(const std::string& query) {
    // Splits at the first equals sign only and decodes nothing: a=1&b&c=2=3 gives (a, 1), (b,
    // empty) and (c, 2=3). An empty query gives no pairs, while a trailing ampersand gives one
    // last pair with empty key and value.
    std::vector<std::pair<std::string, std::string>> pairs;
    size_t start = 0;
    while (start <= query.size() && !query.empty()) {
        const size_t amp = query.find('&', start);
        const std::string pair = query.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
        const size_t eq = pair.find('=');
        pairs.emplace_back(pair.substr(0, eq), eq == std::string::npos ? std::string() : pair.substr(eq + 1));
        if (amp == std::string::npos) break;
        start = amp + 1;
    }
    return pairs;
}

std::string ValueOf(const BackendRequest& request, const std::string& key) {
    // The first of repeated keys wins, and the value comes back still encoded. A missing key and
    // an empty value look the same to the caller.
    for (const auto& [k, v] : request.pairs)
        if (k == key) return v;
    return {};
}

bool IsFriendPage(const std::string& page) {
    return page == BackendServer::kFriendRegister || page == BackendServer::kFriendAccount ||
           page == BackendServer::kFriendSystem;
}

std::string SettingOf(const std::filesystem::path& buildConfig, const char* key) {
    const std::optional<std::string> text = ReadText(buildConfig);
    if (!text) return {};
    // With exceptions off, broken JSON yields a discarded value that is no object, so it ends like
    // a missing file, a missing key or a value that is not a string: with an empty setting.
    const Json config = Json::parse(*text, nullptr, false);
    if (!config.is_object() || !config.contains(key) || !config[key].is_string()) return {};
    return config[key].get<std::string>();
}

}  // namespace

BackendServer::BackendServer(std::filesystem::path contentDir, std::string salt)
    : m_Content(std::move(contentDir)), m_Salt(std::move(salt)) {}

BackendServer::~BackendServer() { Stop(); }

std::string BackendServer::SaltOf(const std::filesystem::path& buildConfig) {
    return SettingOf(buildConfig, "backend_reply_salt");
}

std::string BackendServer::FriendSaltOf(const std::filesystem::path& buildConfig) {
    return SettingOf(buildConfig, "friend_hash_salt");
}

std::pair<std::string, std::string> BackendServer::ArenaSaltsOf(const std::filesystem::path& buildConfig) {
    return {SettingOf(buildConfig, "arena_md5_salt"), SettingOf(buildConfig, "arena_frontend_md5_salt")};
}

// The first salt checks the sign of a request and normally signs the answer; the second is used
// only under the FrontEndSalt fault.
void BackendServer::SetArenaSalts(std::string salt, std::string frontEndSalt) {
    std::lock_guard<std::mutex> guard(m_Lock);
    m_ArenaSalt = std::move(salt);
    m_ArenaFrontEndSalt = std::move(frontEndSalt);
}

void BackendServer::SetArenaDocument(const std::string& method, std::string jsonText) {
    std::lock_guard<std::mutex> guard(m_Lock);
    // Empty text removes the override, so the method falls back to the keycode table or its file.
    if (jsonText.empty()) m_ArenaDocuments.erase(method);
    else m_ArenaDocuments[method] = std::move(jsonText);
}

void BackendServer::SetArenaFault(const std::string& method, ArenaFault fault) {
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_ArenaFaults[method] = fault;
    }
    // Notified after the lock is released, so a woken request can take it at once. A request held
    // by Silence then looks its fault up again.
    m_Wake.notify_all();
}

std::string BackendServer::ArenaUrl() const { return BaseUrl() + kArenaCommands + "?"; }

// Looks the Keycode field of the sent JSON up in the keycode table. Every mismatch on the way
// gives nothing instead of an error, so ArenaReply goes on to the method's own file.
std::optional<std::string> BackendServer::KeycodeAnswer(const std::string& method, const std::string& data) const {
    if (method != "useKeycode") return std::nullopt;
    const Json sent = Json::parse(data, nullptr, false);
    if (!sent.is_object()) return std::nullopt;
    const auto code = sent.find("Keycode");
    if (code == sent.end() || !code->is_string()) return std::nullopt;
    const std::optional<std::string> table = ReadText(m_Content / "arena" / "keycodes.json");
    if (!table) return std::nullopt;
    const Json answers = Json::parse(*table, nullptr, false);
    if (!answers.is_object()) return std::nullopt;
    const auto answer = answers.find(code->get<std::string>());
    if (answer == answers.end() || !answer->is_object()) return std::nullopt;
    return answer->dump();
}

std::string BackendServer::ArenaReply(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::map<std::string, std::string> values;
    // emplace keeps the first of repeated fields. Fields that were not sent read as empty strings
    // through the operator[] below.
    for (const auto& [key, value] : fields) values.emplace(key, value);
    const std::string method = values["m"];
    std::unique_lock<std::mutex> guard(m_Lock);
    // Looks the fault up anew at each call, so the wait below sees changes made by SetArenaFault
    // and ClearFaults. It must run with m_Lock held, as it does inside the wait.
    auto fault = [&] {
        auto it = m_ArenaFaults.find(method);
        return it == m_ArenaFaults.end() ? ArenaFault::None : it->second;
    };
    // The wait gives up the lock, so other requests and the setters go on meanwhile. If Stop ends
    // it while Silence is still set, the ordinary answer is built, as no later branch matches
    // Silence.
    m_Wake.wait(guard, [&] { return m_Stopping || fault() != ArenaFault::Silence; });
    const ArenaFault f = fault();
    std::string json;
    // The sign is the MD5 of the decoded c, m, t and d in this order, followed by the salt. Until
    // a salt is set, every command gets SignError. The refusal still goes through the faults and
    // the digest below.
    if (m_ArenaSalt.empty() ||
        values["sign"] != Hash::md5(values["c"] + method + values["t"] + values["d"] + m_ArenaSalt)) {
        json = R"({"Status":"SignError"})";
    } else if (auto set = m_ArenaDocuments.find(method); set != m_ArenaDocuments.end()) {
        json = set->second;
    } else if (std::optional<std::string> perCode = KeycodeAnswer(method, values["d"])) {
        json = std::move(*perCode);
    } else {
        // Last in the order of sources: a document set by the test wins, then a keycode's own
        // answer, then the method's file.
        json = ReadText(m_Content / "arena" / (method + ".json")).value_or(R"({"Status":"NoSuchMethod"})");
    }
    // Replaced before the digest is taken, so the digest matches and only the JSON parse can fail.
    if (f == ArenaFault::BadJson) json = "{\"Status\" \"Ok\"}";
    std::string digest = Hash::md5(json + (f == ArenaFault::FrontEndSalt ? m_ArenaFrontEndSalt : m_ArenaSalt));
    // Changing one digit this way always gives a different digest: a leading 0 becomes 1, and
    // anything else becomes 0.
    if (f == ArenaFault::WrongDigest) digest[0] = digest[0] == '0' ? '1' : '0';
    // The digest covers the plain JSON, not its Base64 text, so a client has to decode before it
    // compares. Carets in place of bars mark this form.
    if (f == ArenaFault::Base64) return "^" + digest + "^" + Base64::Encode(json);
    return (f == ArenaFault::BrokenMarker ? "|" + digest + "^" : "|" + digest + "|") + json;
}

void BackendServer::SetFriendSalt(std::string salt) {
    std::lock_guard<std::mutex> guard(m_Lock);
    m_FriendSalt = std::move(salt);
}

bool BackendServer::Start() {
    // A second call while the server exists changes nothing and keeps the port.
    if (m_Server) return true;
    m_Server = std::make_unique<httplib::Server>();
    // One request per connection: Stop never waits for an idle keep-alive.
    m_Server->set_keep_alive_max_count(1);
    m_Server->Get(R"(/(.*))", [this](const httplib::Request& http, httplib::Response& response) {
        BackendRequest request;
        request.page = http.path.size() > 1 ? http.path.substr(1) : std::string();
        const size_t mark = http.target.find('?');
        // Taken from the raw target because the library's parsed parameters are decoded and lose
        // the order of sending, while the friend hash depends on that order.
        if (mark != std::string::npos) request.query = http.target.substr(mark + 1);
        request.pairs = SplitQuery(request.query);
        for (const auto& pair : request.pairs) request.keys.push_back(pair.first);
        if (IsFriendPage(request.page)) request.type = httplib::detail::decode_url(ValueOf(request, "type"), true);
        std::optional<httppeer::Fault> fault;
        ReplyFault replyFault = ReplyFault::None;
        {
            // Logged before the wait, so a test can see that a request arrived while its answer is
            // still held back.
            m_Log.Add(request);
            std::unique_lock<std::mutex> guard(m_Lock);
            // A fault set for the friend request type comes before the one of its page. An entry
            // of None counts too: it shields that type from the page's fault until ClearFaults
            // removes it.
            auto reply = [&] {
                if (auto byType = m_TypeFaults.find(request.type); !request.type.empty() && byType != m_TypeFaults.end())
                    return byType->second;
                auto it = m_ReplyFaults.find(request.page);
                return it == m_ReplyFaults.end() ? ReplyFault::None : it->second;
            };
            m_Wake.wait(guard, [&] { return m_Stopping || reply() != ReplyFault::Silence; });
            // A held request ends with 503 here, which lets its handler return so that Stop can
            // finish.
            if (m_Stopping) {
                response.status = 503;
                return;
            }
            replyFault = reply();
            auto it = m_Faults.find(request.page);
            // Copied out under the lock, so a slow or faulty send below does not block the
            // setters.
            if (it != m_Faults.end()) fault = it->second;
        }
        if (httppeer::AnswerBeforeBody(fault, response)) return;
        if (request.page == kArenaCommands) {
            std::vector<std::pair<std::string, std::string>> fields;
            // Only the values are decoded; the sign check in ArenaReply works on the decoded text.
            for (const auto& [key, value] : request.pairs) fields.emplace_back(key, httplib::detail::decode_url(value, true));
            httppeer::SendBody(fault, std::make_shared<const std::string>(ArenaReply(fields)), "text/plain; charset=utf-8",
                               response);
            return;
        }
        // Images go out as plain bytes, without time, digest or reply faults; only the transport
        // faults touch them.
        if (request.page.rfind("img/", 0) == 0) {
            const std::string name = request.page.substr(4);
            const std::optional<std::string> image =
                IsImageName(name) ? ReadText(m_Content / "img" / name) : std::nullopt;
            if (!image) {
                response.status = 404;
                response.set_content("<html><body>not found</body></html>", "text/html");
                return;
            }
            httppeer::SendBody(fault, std::make_shared<const std::string>(*image), "image/png", response);
            return;
        }
        std::optional<std::string> document = DocumentOf(request.page, request);
        // The base address goes in before Reply signs the text, so the digest covers what is
        // really sent.
        if (document) *document = WithBase(std::move(*document));
        if (!document) {
            response.status = 404;
            response.set_content("<html><body>not found</body></html>", "text/html");
            return;
        }
        httppeer::SendBody(fault, std::make_shared<const std::string>(Reply(*document, replyFault)),
                           "text/plain; charset=utf-8", response);
    });
    // The arena command page also takes its pairs as a form.
    m_Server->Post(R"(/(.*))", [this](const httplib::Request& http, httplib::Response& response) {
        // The body is split like a query, so both ways of sending end in the same ArenaReply. The
        // page's reply faults are not looked up here; a Silence set for the method still holds the
        // answer.
        BackendRequest request;
        request.page = http.path.size() > 1 ? http.path.substr(1) : std::string();
        request.query = http.body;
        request.pairs = SplitQuery(http.body);
        for (const auto& pair : request.pairs) request.keys.push_back(pair.first);
        m_Log.Add(request);
        if (request.page != kArenaCommands) {
            response.status = 404;
            return;
        }
        std::optional<httppeer::Fault> fault;
        {
            std::lock_guard<std::mutex> guard(m_Lock);
            auto it = m_Faults.find(request.page);
            if (it != m_Faults.end()) fault = it->second;
        }
        if (httppeer::AnswerBeforeBody(fault, response)) return;
        std::vector<std::pair<std::string, std::string>> fields;
        for (const auto& [key, value] : request.pairs) fields.emplace_back(key, httplib::detail::decode_url(value, true));
        httppeer::SendBody(fault, std::make_shared<const std::string>(ArenaReply(fields)), "text/plain; charset=utf-8",
                           response);
    });
    // The system picks a free port, so several servers can run side by side.
    const int port = m_Server->bind_to_any_port("127.0.0.1");
    if (port <= 0) {
        m_Server.reset();
        return false;
    }
    m_Port = static_cast<uint16_t>(port);
    // The thread uses the server through a raw pointer, so m_Server may be reset only after the
    // join in Stop.
    m_Thread = std::thread([server = m_Server.get()] { server->listen_after_bind(); });
    // A stop before the loop runs would be lost: return only once it serves.
    for (int i = 0; i < 2000 && !m_Server->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The loop above waits about two seconds at least before giving up. On false here the server
    // and its thread still exist, and Stop cleans them up.
    return m_Server->is_running();
}

void BackendServer::Stop() {
    if (!m_Server) return;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        // Set and announced before the server is stopped: a handler still waiting on Silence would
        // otherwise keep the join below from returning.
        m_Stopping = true;
    }
    m_Wake.notify_all();
    m_Server->stop();
    if (m_Thread.joinable()) m_Thread.join();
    m_Server.reset();
    std::lock_guard<std::mutex> guard(m_Lock);
    // Cleared last, when no handler is left, so that a later Start does not answer with 503.
    // Faults, documents and draw counts survive the restart.
    m_Stopping = false;
}

// The port is chosen anew by each Start, so the address has to be read after it.
std::string BackendServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(m_Port) + "/"; }

void BackendServer::SetTime(double secondsSince1970) {
    std::lock_guard<std::mutex> guard(m_Lock);
    // The fixed time serves both the stamp in Reply and the clock given to the friend world.
    m_Time = secondsSince1970;
}

void BackendServer::UseSystemClock() {
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Time.reset();
}

void BackendServer::SetDocument(const std::string& page, std::string jsonText) {
    std::lock_guard<std::mutex> guard(m_Lock);
    // A set document stands in for the page's usual source, whatever the page; empty text brings
    // that source back.
    if (jsonText.empty()) m_Documents.erase(page);
    else m_Documents[page] = std::move(jsonText);
}

FriendWorld& BackendServer::UseFriendWorld(std::unique_ptr<FriendWorld> world) {
    std::lock_guard<std::mutex> guard(m_Lock);
    m_World = std::move(world);
    // The world must not be null, as it is dereferenced here. The reference holds until the next
    // call replaces the world.
    return *m_World;
}

void BackendServer::SetTypeReplyFault(const std::string& type, ReplyFault fault) {
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_TypeFaults[type] = fault;
    }
    m_Wake.notify_all();
}

void BackendServer::SetFault(const std::string& page, httppeer::Fault fault) {
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Faults[page] = std::move(fault);
}

void BackendServer::SetReplyFault(const std::string& page, ReplyFault fault) {
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_ReplyFaults[page] = fault;
    }
    m_Wake.notify_all();
}

// Dropping the faults also frees every request held by Silence. Documents, salts, the friend world
// and the draw counts stay.
void BackendServer::ClearFaults() {
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Faults.clear();
        m_ReplyFaults.clear();
        m_TypeFaults.clear();
        m_ArenaFaults.clear();
    }
    m_Wake.notify_all();
}

std::vector<BackendRequest> BackendServer::Log() const { return m_Log.Entries(); }

size_t BackendServer::CountOf(const std::string& page) const {
    return m_Log.Count([&page](const BackendRequest& r) { return r.page == page; });
}

void BackendServer::ClearLog() { m_Log.Clear(); }

std::string BackendServer::WithBase(std::string text) const {
    static constexpr std::string_view kMark = "{backend}/";
    const std::string base = BaseUrl();
    // The search goes on behind the inserted address, so inserted text is not scanned again. A
    // document's {backend}/img/a.png becomes the base address followed by img/a.png.
    for (size_t at = text.find(kMark); at != std::string::npos; at = text.find(kMark, at + base.size()))
        text.replace(at, kMark.size(), base);
    return text;
}

std::optional<std::string> BackendServer::DocumentOf(const std::string& page, const BackendRequest& request) {
    // Held to the end, so the friend world and the draw counters serve one page request at a time.
    // WishingPoolAnswer relies on this and takes no lock itself.
    std::lock_guard<std::mutex> guard(m_Lock);
    auto set = m_Documents.find(page);
    if (set != m_Documents.end()) return set->second;
    if (page == kServerData) return ReadText(m_Content / "serverdata.json");
    if (page == kShop) return ReadText(m_Content / "shop.json");
    if (IsFriendPage(page)) {
        // The hash input is the salt followed by the decoded values in the order sent, without
        // their keys and without the hash itself: type=a&id=5 gives the salt, then a5.
        std::string hashInput = m_FriendSalt;
        std::optional<std::string> hash;
        for (const auto& [key, value] : request.pairs) {
            if (key == "hash") hash = value;
            else hashInput += httplib::detail::decode_url(value, true);
        }
        // Checked only when the request carries a hash; with no friend salt set, a carried hash is
        // refused.
        if (hash && (m_FriendSalt.empty() || *hash != Hash::md5(hashInput))) return std::string(R"({"status":"hash_error"})");
        if (m_World) {
            FriendWorld::Pairs decoded;
            for (const auto& [key, value] : request.pairs)
                decoded.emplace_back(httplib::detail::decode_url(key, true), httplib::detail::decode_url(value, true));
            const double now = m_Time ? *m_Time
                                      : std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
            // The world gets all pairs, the hash among them, with keys and values decoded.
            return m_World->Answer(page, decoded, now);
        }
        return ReadText(m_Content / "friend" / (page.substr(0, page.size() - 4) + ".json"));
    }
    if (page != kWishingPool) return std::nullopt;
    return WishingPoolAnswer(request);
}

// The wishing-pool page: a draw gives the next prize of the pool's sequence
// in <content>/wishingpool.json (a pool the file does not name, or no file,
// always gives "WishingStone"), until a device id has drawn the file's
// "drawLimit" times ("limit_draw" then); a registration answers the file's
// "register" status.
std::string BackendServer::WishingPoolAnswer(const BackendRequest& request) {
    const std::optional<std::string> text = ReadText(m_Content / "wishingpool.json");
    const Json file = text ? Json::parse(*text, nullptr, false) : Json();
    const bool haveFile = file.is_object();
    const std::string action = ValueOf(request, "action");
    const std::string device = ValueOf(request, "deviceId");
    Json reply = Json::object();
    if (action == "draw") {
        const std::string pool = ValueOf(request, "wishingPoolId");
        Json sequence = Json::array({"WishingStone"});
        // A pool that is absent, not an array or empty keeps the default sequence, so the modulo
        // below never has a size of zero.
        if (haveFile && file.contains("pools") && file["pools"].is_object() && file["pools"].contains(pool) &&
            file["pools"][pool].is_array() && !file["pools"][pool].empty())
            sequence = file["pools"][pool];
        // Without a whole number in the file the limit is -1, which means none; a limit of 0
        // refuses even the first draw.
        const int64_t limit = haveFile && file.contains("drawLimit") && file["drawLimit"].is_number_integer()
                                  ? file["drawLimit"].get<int64_t>()
                                  : -1;
        // A reference into the map, so the increment below is stored. A new device starts at 0,
        // and its count is shared by all pools.
        int32_t& drawn = m_DrawsOf[device];
        if (limit >= 0 && drawn >= limit) {
            reply["status"] = "limit_draw";
            return reply.dump();
        }
        ++m_Draws;
        reply["status"] = "ok";
        // Uses the count before this draw and wraps around: with three prizes, the first draw
        // takes index 0 and the fourth index 0 again. A device that changes pools goes on at its
        // count, not at the new pool's start.
        reply["prize"] = sequence[static_cast<size_t>(drawn) % sequence.size()];
        ++drawn;
        // The record id runs over all devices, while drawCount belongs to this one: a second
        // device's first draw may be record 5 with count 1.
        reply["recordId"] = m_Draws;
        reply["drawCount"] = drawn;
    } else if (action == "drawCount") {
        reply["status"] = "ok";
        reply["drawCount"] = m_DrawsOf[device];
    } else if (action == "register") {
        reply["status"] = haveFile && file.contains("register") && file["register"].is_string() ? file["register"] : Json("ok");
    } else {
        reply["status"] = "error";
    }
    return reply.dump();
}

// Takes m_Lock itself to read the time, so the caller must not hold it. Text that is not a JSON
// object gets no time or status change but is still signed.
std::string BackendServer::Reply(const std::string& documentText, ReplyFault fault) const {
    std::string json = documentText;
    Json document = Json::parse(documentText, nullptr, false);
    if (document.is_object()) {
        double now = 0;
        {
            std::lock_guard<std::mutex> guard(m_Lock);
            now = m_Time ? *m_Time
                         : std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        }
        // Overwrites any time the document brings. NoTime then removes the field altogether, so
        // not even the document's own value is left.
        document["time"] = now;
        if (fault == ReplyFault::NoTime) document.erase("time");
        if (fault == ReplyFault::StatusNotOk) document["status"] = "error";
        json = document.dump();
    }
    if (fault == ReplyFault::NotJson) {
        // The first name loses its colon: {"status" "ok", ...}.
        const size_t colon = json.find(':');
        json = colon == std::string::npos ? "{\"status\" \"ok\"}" : json.substr(0, colon) + " " + json.substr(colon + 1);
    }
    // Taken over the text as changed so far, so NoTime, StatusNotOk and NotJson carry a matching
    // digest and test only the content. The faults below spoil the digest or its frame instead.
    std::string digest = Hash::md5(json + (fault == ReplyFault::OtherSalt ? m_Salt + "x" : m_Salt));
    switch (fault) {
        case ReplyFault::FlippedDigest: digest[0] = digest[0] == '0' ? '1' : '0'; break;
        case ReplyFault::UpperCaseDigest:
            for (char& c : digest) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            break;
        // The two bar faults return early with a correct digest; only the bars around it are
        // incomplete.
        case ReplyFault::NoLeadingBar: return digest + "|" + json;
        case ReplyFault::OneBar: return "|" + digest + json;
        default: break;
    }
    return "|" + digest + "|" + json;
}

}  // namespace backendpeer
