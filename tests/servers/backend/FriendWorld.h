#pragma once
// backendpeer::FriendWorld — the stand-in friend server's state: players
// (account id, password, friend code, nickname, level, VIP level, ladder
// rank, leader, packed party), friend links, recommended players, pending
// requests, dig-gold runs timed on the server clock, the ladder event with
// its rival pool and the friend-challenge event. Seeded from a world file
// (content/backend/friend/world.json); a new account gets the seed's
// starter links.
//
// Answer takes one friend page's decoded query and gives the reply
// document: a request with an unknown account or a wrong password answers
// status "WRONG_PASSWORD" (the ladder and challenge details need no
// account). Per request type, on demand, a status text in place of the
// answer or a header-only table (SetTypeStatus, SetHeaderOnly).
//
// With a store file the world is read from it at construction (when it
// exists) and written after each change, atomically (a new file renamed
// over the old). Thread-safe: the HTTP threads and the test's thread.

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace backendpeer {

class FriendWorld {
public:
    using Pairs = std::vector<std::pair<std::string, std::string>>;  // decoded keys and values

    // Reads the seed; an unreadable seed gives an empty world.
    explicit FriendWorld(const std::filesystem::path& seedFile, std::optional<std::filesystem::path> storeFile = {});
    ~FriendWorld();
    FriendWorld(const FriendWorld&) = delete;
    FriendWorld& operator=(const FriendWorld&) = delete;

    // The reply document of a friend page, or none for a page it has not.
    std::optional<std::string> Answer(const std::string& page, const Pairs& query, double now);

    // Requests of the type answer {"status": text} (empty: back to normal).
    void SetTypeStatus(const std::string& type, std::string status);
    // Requests of the type answer their tables as the header row only.
    void SetHeaderOnly(const std::string& type, bool on);

    size_t AccountCount() const;
    // The account's friend code, or none.
    std::optional<std::string> FriendCodeOf(const std::string& accountId) const;
    // A player's uploaded packed party and nickname, or none.
    std::optional<std::pair<std::string, std::string>> UploadOf(const std::string& friendCode) const;

private:
    struct State;
    void Save() const;  // with the lock held

    mutable std::mutex m_Lock;
    std::unique_ptr<State> m_State;
    std::optional<std::filesystem::path> m_Store;
    std::map<std::string, std::string> m_TypeStatus;
    std::map<std::string, bool> m_HeaderOnly;
};

}  // namespace backendpeer
