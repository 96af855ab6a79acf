#pragma once
// backendpeer::BackendServer — the stand-in for the game's setting server,
// for tests, benchmarks and `brawlden --backend-peer`: real HTTP on
// 127.0.0.1 at a port the OS picks.
//
//   GET /loadserverdata.php?...  the document of <content>/serverdata.json
//   GET /loadshop.php?...        the document of <content>/shop.json
//   GET /wishingpool.php?action=draw|drawCount|register&...
//                                {"status":"ok", ...} per action (a draw
//                                gives "prize", "recordId", "drawCount";
//                                drawCount gives "drawCount"); another
//                                action gives status "error"
//   GET /img/<name>              the file <content>/img/<name>, else 404
//   GET /registerquick.php, /playeraction.php, /friendaction.php
//                                the friend server: the document of
//                                <content>/friend/<page name>.json; a query
//                                with "hash" must carry md5(friend salt +
//                                its other values, decoded, in order), else
//                                the document is {"status":"hash_error"};
//                                with UseFriendWorld the world answers
//                                instead of the files
//   GET or POST /Zestrun-CentreServer/IOCentre.php?c=&m=[&t=][&d=]&sign=
//                                the arena command server: "sign" must be
//                                md5(c + m + t + d + arena salt) over the
//                                decoded values, else the document is
//                                {"Status":"SignError"}; the document is
//                                <content>/arena/<m>.json (or one a test
//                                set for the method), answered as a signed
//                                command reply ("|" form, command salt); a
//                                useKeycode whose "d" names a code listed in
//                                <content>/arena/keycodes.json (code: reply
//                                document) gets that code's document
//
// In every server-data, shop, wishing-pool and friend document served,
// "{backend}/" stands for BaseUrl(), so the content's picture addresses
// point at this server's img/ pages.
//
// Every other page's reply is a signed reply (|md5(json + salt)|json) whose
// document gets "time", the server clock in seconds since 1970 (the system
// clock unless a test sets it). The salt is the build setting
// "backend_reply_salt" of a build configuration file (SaltOf), never a
// literal.
//
// Faults on demand, per page (the path without the leading "/"): the
// transport faults of httppeer::Fault (status, cut, delay, stall), and the
// reply faults below. The request log keeps each request's page and query
// keys, and in memory only (for tests) the raw query and its values; the
// server itself prints nothing.
//
// The server runs on cpp-httplib's threads from Start until Stop or
// destruction; every method may be called from the test's thread meanwhile.

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/servers/backend/FriendWorld.h"
#include "tests/servers/http/DeliveryServer.h"
#include "tests/servers/http/RequestLog.h"

namespace httplib {
class Server;
}

namespace backendpeer {

enum class ReplyFault {
    None,
    Silence,          // no answer until the fault is cleared or the server stops
    FlippedDigest,    // one hex digit of the digest changed
    UpperCaseDigest,  // the right digest in upper case
    NoLeadingBar,     // the text starts with the digest
    OneBar,           // "|" digest JSON, without the second bar
    NotJson,          // a correctly signed text that is not JSON
    StatusNotOk,      // "status" is "error"
    NoTime,           // the document has no "time"
    OtherSalt,        // signed under another salt
};

// Faults of the arena command page, per method.
enum class ArenaFault {
    None,
    Silence,        // no answer until the fault is cleared or the server stops
    BrokenMarker,   // the markers are "|" and "^"
    WrongDigest,    // one hex digit of the digest changed
    BadJson,        // a correctly signed text that is not JSON
    FrontEndSalt,   // signed with the second (front-end) salt
    Base64,         // the "^" form
};

struct BackendRequest {
    std::string page;                                         // "loadserverdata.php", "img/a.png"
    std::string type;                                         // the friend request's "type", "" without one
    std::vector<std::string> keys;                            // query keys in order
    std::string query;                                        // raw query text (memory only)
    std::vector<std::pair<std::string, std::string>> pairs;   // raw keys and values (memory only)
};

class BackendServer {
public:
    static constexpr const char* kServerData = "loadserverdata.php";
    static constexpr const char* kShop = "loadshop.php";
    static constexpr const char* kWishingPool = "wishingpool.php";
    static constexpr const char* kFriendRegister = "registerquick.php";
    static constexpr const char* kFriendAccount = "playeraction.php";
    static constexpr const char* kFriendSystem = "friendaction.php";
    static constexpr const char* kArenaCommands = "Zestrun-CentreServer/IOCentre.php";

    // contentDir holds serverdata.json, shop.json and img/ (content/backend).
    BackendServer(std::filesystem::path contentDir, std::string salt);
    ~BackendServer();
    BackendServer(const BackendServer&) = delete;
    BackendServer& operator=(const BackendServer&) = delete;

    // The "backend_reply_salt" of a build configuration file; empty when the
    // file or the key cannot be read.
    static std::string SaltOf(const std::filesystem::path& buildConfig);
    // The "friend_hash_salt" of a build configuration file; empty when the
    // file or the key cannot be read.
    static std::string FriendSaltOf(const std::filesystem::path& buildConfig);
    // The salt the friend pages check "hash" with; empty (the default)
    // refuses every hashed query.
    void SetFriendSalt(std::string salt);
    // The arena salts of a build configuration file ("arena_md5_salt",
    // "arena_frontend_md5_salt"); empty when they cannot be read.
    static std::pair<std::string, std::string> ArenaSaltsOf(const std::filesystem::path& buildConfig);
    // The salts the arena page checks and signs with; empty (the default)
    // refuses every command.
    void SetArenaSalts(std::string salt, std::string frontEndSalt);
    // Replaces a method's reply document (a JSON object text); an empty
    // text goes back to the file.
    void SetArenaDocument(const std::string& method, std::string jsonText);
    void SetArenaFault(const std::string& method, ArenaFault fault);
    // The arena page's address (GameConfig::HttpServerUrl's form, ending in "?").
    std::string ArenaUrl() const;

    // Binds 127.0.0.1 on an OS-picked port and serves; false when it cannot.
    bool Start();
    void Stop();
    uint16_t port() const { return m_Port; }
    std::string BaseUrl() const;  // "http://127.0.0.1:<port>/"

    // The server clock ("time" of every reply); the system clock by default.
    void SetTime(double secondsSince1970);
    void UseSystemClock();
    // Replaces a page's document (a JSON object text; "time" is still set
    // unless a fault removes it); an empty text goes back to the file.
    void SetDocument(const std::string& page, std::string jsonText);

    // The friend pages answer from a stateful world (FriendWorld) instead
    // of their files; the hash check stays. Returns the world.
    FriendWorld& UseFriendWorld(std::unique_ptr<FriendWorld> world);
    FriendWorld* World() { return m_World.get(); }
    // A reply fault for the friend requests of one "type" (any page).
    void SetTypeReplyFault(const std::string& type, ReplyFault fault);

    void SetFault(const std::string& page, httppeer::Fault fault);
    void SetReplyFault(const std::string& page, ReplyFault fault);
    void ClearFaults();

    std::vector<BackendRequest> Log() const;
    size_t CountOf(const std::string& page) const;
    void ClearLog();

private:
    // The reply of the arena page to a command (decoded pairs in order).
    std::string ArenaReply(const std::vector<std::pair<std::string, std::string>>& fields);
    // The document <content>/arena/keycodes.json holds for the code a
    // useKeycode command's data names; none for another method or code.
    std::optional<std::string> KeycodeAnswer(const std::string& method, const std::string& data) const;
    // The signed reply text of a document under a reply fault.
    std::string Reply(const std::string& documentText, ReplyFault fault) const;
    // The text with every "{backend}/" replaced by BaseUrl().
    std::string WithBase(std::string text) const;
    // The document text of a page for a request (file, override or action).
    std::optional<std::string> DocumentOf(const std::string& page, const BackendRequest& request);
    // The wishing-pool page's answer to a request (under m_Lock).
    std::string WishingPoolAnswer(const BackendRequest& request);

    std::filesystem::path m_Content;             // serverdata.json, shop.json, img/
    std::string m_Salt;                          // the reply salt
    std::string m_FriendSalt;                    // the friend query hash salt
    std::unique_ptr<httplib::Server> m_Server;   // cpp-httplib's server
    std::thread m_Thread;                        // runs the listen loop
    uint16_t m_Port = 0;
    mutable std::mutex m_Lock;                   // guards everything below
    std::condition_variable m_Wake;              // wakes silent answers (fault cleared, stop)
    bool m_Stopping = false;
    std::optional<double> m_Time;                // set server clock; none: the system clock
    std::map<std::string, std::string> m_Documents;      // page documents set by tests
    std::map<std::string, httppeer::Fault> m_Faults;     // transport faults per page
    std::map<std::string, ReplyFault> m_ReplyFaults;     // reply faults per page
    std::map<std::string, ReplyFault> m_TypeFaults;      // reply faults per friend request type
    std::unique_ptr<FriendWorld> m_World;                // the friend pages' state, when used
    std::string m_ArenaSalt, m_ArenaFrontEndSalt;        // the arena command salts
    std::map<std::string, std::string> m_ArenaDocuments; // arena reply documents set by tests, per method
    std::map<std::string, ArenaFault> m_ArenaFaults;     // arena faults per method
    int32_t m_Draws = 0;                         // wishing-pool draws answered (the record ids)
    std::map<std::string, int32_t> m_DrawsOf;    // wishing-pool draws answered per device id
    httppeer::RequestLog<BackendRequest> m_Log;  // every request, in arrival order
};

}  // namespace backendpeer
