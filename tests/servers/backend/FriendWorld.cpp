/*
 * Keeps the friend server's players, links, requests and timed dig runs in one JSON document and
 * answers page queries from it. The document comes from a store file when that holds a JSON
 * object, else from the seed file. Answer passes through fixed stages: a forced status,
 * registration, the event types that need no account, the account check, then the action for the
 * query's type. Actions that change the world write the whole document back through Save when a
 * store path was given. The public calls that read or change state take m_Lock, so a test thread
 * and server threads can share one world.
 */
#include "tests/servers/backend/FriendWorld.h"

#include <cmath>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

namespace backendpeer {

namespace {

using Json = nlohmann::ordered_json;

// A missing file gives null and malformed text gives a discarded value, without an exception;
// neither passes is_object(), which is how the constructor notices both.
Json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Json();
    std::ostringstream text;
    text << in.rdbuf();
    return Json::parse(text.str(), nullptr, false);
}

// The first pair with the key wins. A missing key and an empty value both give "", so callers
// cannot tell them apart.
std::string Value(const FriendWorld::Pairs& query, const std::string& key) {
    for (const auto& [k, v] : query)
        if (k == key) return v;
    return {};
}

// The server clock as "yyyy-MM-dd HH:mm:ss" (UTC).
std::string DateText(double now) {
    // floor drops the fraction towards the earlier second, so 59.9 prints as second 59.
    const std::time_t t = static_cast<std::time_t>(std::floor(now));
    std::tm parts{};
    gmtime_r(&t, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

// Reads a string field leniently: an absent key or a value of another type gives "" instead of an
// exception, so incomplete seed records still produce rows.
std::string Text(const Json& j, const char* key) {
    return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
}

// The integer counterpart of Text. A number stored as a string or with a fraction counts as 0.
int Int(const Json& j, const char* key) { return j.contains(key) && j[key].is_number_integer() ? j[key].get<int>() : 0; }

// A packed table: the header row, then one row per record.
Json Table(const std::vector<std::string>& header, const std::vector<Json>& rows, bool headerOnly) {
    Json table = Json::array();
    table.push_back(header);
    // A header-only table still carries its column names, the same shape as a table with no
    // records.
    if (!headerOnly)
        for (const Json& row : rows) table.push_back(row);
    return table;
}

bool Contains(const Json& list, const std::string& code) {
    if (!list.is_array()) return false;
    for (const Json& c : list)
        if (c.is_string() && c.get<std::string>() == code) return true;
    return false;
}

void Remove(Json& list, const std::string& code) {
    if (!list.is_array()) return;
    // The index moves on only when nothing was erased, because erasing shifts the next element
    // into place i. That way adjacent duplicates go too.
    for (size_t i = 0; i < list.size();)
        if (list[i].is_string() && list[i].get<std::string>() == code) list.erase(i);
        else ++i;
}

// Column order of FriendRow. Rows carry values without names, so a column added or moved here must
// change there as well.
const std::vector<std::string> kFriendHeader = {"FriendCode", "Nickname",     "PlayerType", "Level",         "VipLevel",
                                                "LadderRank", "LeaderCharId", "PackedData", "LastUpdateTime"};
// Column order of RequestRow, which serves both pending requests and search results.
const std::vector<std::string> kRequestHeader = {"FriendCode", "Nickname", "LeaderCharId", "CreateOn"};
// Column order of DigRow.
const std::vector<std::string> kDigHeader = {"DigRecordId", "MemberOneCode", "MemberTwoCode", "RewardCash", "TimeLeft", "Done"};

}  // namespace

struct FriendWorld::State {
    // Top-level keys used here: "players" (array), the per-player lists "links", "recommended",
    // "requests" and "digRuns" (objects keyed by friend code), the counters "nextAccount",
    // "nextCode" and "nextDig", and the settings "starter", "ladder", "challenge", "digGold" and
    // "digSeconds".
    Json world = Json::object();

    // Linear search by friend code, null when nobody has it. The pointer aims into the players
    // array, so adding a player may invalidate it.
    Json* Player(const std::string& code) {
        for (Json& p : world["players"])
            if (Text(p, "fdCode") == code) return &p;
        return nullptr;
    }
    // Looks up by account id, not friend code. An unknown id and a wrong password both give null,
    // so the caller answers them alike.
    Json* Account(const std::string& id, const std::string& password) {
        for (Json& p : world["players"])
            if (Text(p, "accountId") == id) return Text(p, "password") == password ? &p : nullptr;
        return nullptr;
    }
    // Returns a player's list of one kind, creating it empty if absent or not an array, so callers
    // can read or append without checks. ordered_json keeps object members in a vector: creating a
    // list for another code of the same kind can move this one, so don't hold the reference across
    // such a call.
    Json& ListOf(const char* kind, const std::string& code) {
        Json& lists = world[kind];
        if (!lists.is_object()) lists = Json::object();
        if (!lists.contains(code) || !lists[code].is_array()) lists[code] = Json::array();
        return lists[code];
    }
    // The type argument fills "PlayerType": callers pass 0 for linked friends and 1 for
    // recommended players and ladder rivals.
    Json FriendRow(const Json& p, int type) const {
        return Json::array({Text(p, "fdCode"), Text(p, "nickname"), type, Int(p, "level"), Int(p, "vipLevel"),
                            Int(p, "ladderRank"), Int(p, "leaderCharId"), Text(p, "packedData"), Text(p, "lastUpdate")});
    }
    Json RequestRow(const Json& p, const std::string& createOn) const {
        return Json::array({Text(p, "fdCode"), Text(p, "nickname"), Int(p, "leaderCharId"), createOn});
    }
    Json DigRow(const Json& run, double now) const {
        const double ends = run.value("ends", 0.0);
        // Rounding up keeps TimeLeft at 1 or more until the run has really ended: with ends 100.5,
        // now 99.0 gives 2, now 100.4 gives 1, and from 100.5 on it is 0. This agrees with the
        // finish check, which refuses while ends is later than now.
        const double left = std::max(0.0, std::ceil(ends - now));
        // The cap at the largest int comes before the cast, since converting a larger double to
        // int is undefined.
        return Json::array({Text(run, "id"), Text(run, "one"), Text(run, "two"), Int(run, "reward"),
                            static_cast<int>(std::min(left, 2147483647.0)), Int(run, "done")});
    }
};

FriendWorld::FriendWorld(const std::filesystem::path& seedFile, std::optional<std::filesystem::path> storeFile)
    : m_State(std::make_unique<State>()), m_Store(std::move(storeFile)) {
    // The error_code overload makes a failed existence check count as "no store" instead of
    // throwing.
    std::error_code ec;
    Json world = m_Store && std::filesystem::exists(*m_Store, ec) ? ReadJson(*m_Store) : Json();
    if (!world.is_object()) world = ReadJson(seedFile);
    if (!world.is_object()) world = Json::object();
    // Player, Account and AccountCount rely on "players" being an array, so this is settled before
    // the world is put to use.
    if (!world.contains("players") || !world["players"].is_array()) world["players"] = Json::array();
    m_State->world = std::move(world);
}

// Defined here because destroying the unique_ptr needs the complete State type.
FriendWorld::~FriendWorld() = default;

// Forces the reply status of a type until an empty status clears it. Registration is addressed by
// its page name, "registerquick.php".
void FriendWorld::SetTypeStatus(const std::string& type, std::string status) {
    std::lock_guard<std::mutex> guard(m_Lock);
    if (status.empty()) m_TypeStatus.erase(type);
    else m_TypeStatus[type] = std::move(status);
}

void FriendWorld::SetHeaderOnly(const std::string& type, bool on) {
    std::lock_guard<std::mutex> guard(m_Lock);
    m_HeaderOnly[type] = on;
}

size_t FriendWorld::AccountCount() const {
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_State->world["players"].size();
}

// Maps an account id to the friend code that the lists and target lookups use.
std::optional<std::string> FriendWorld::FriendCodeOf(const std::string& accountId) const {
    std::lock_guard<std::mutex> guard(m_Lock);
    for (const Json& p : m_State->world["players"])
        if (Text(p, "accountId") == accountId) return Text(p, "fdCode");
    return std::nullopt;
}

// Gives the packed data first, then the nickname, as last stored for that friend code.
std::optional<std::pair<std::string, std::string>> FriendWorld::UploadOf(const std::string& code) const {
    std::lock_guard<std::mutex> guard(m_Lock);
    const Json* p = m_State->Player(code);
    if (!p) return std::nullopt;
    return std::make_pair(Text(*p, "packedData"), Text(*p, "nickname"));
}

// Takes no lock itself: Answer calls it with m_Lock held, and locking the same std::mutex again
// would deadlock. Without a store path the world lives in memory only.
void FriendWorld::Save() const {
    if (!m_Store) return;
    std::error_code ec;
    std::filesystem::create_directories(m_Store->parent_path(), ec);
    // The text goes to a neighbouring file that is then renamed over the store, so the store isn't
    // truncated while the new text is being written.
    const std::filesystem::path temp = m_Store->string() + ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << m_State->world.dump(1);
        if (!out) return;
    }
    std::filesystem::rename(temp, *m_Store, ec);
}

std::optional<std::string> FriendWorld::Answer(const std::string& page, const Pairs& query, double now) {
    std::lock_guard<std::mutex> guard(m_Lock);
    Json& world = m_State->world;
    Json reply = Json::object();
    const std::string type = Value(query, "type");
    // A forced status comes before everything else, so such a request changes no state and needs
    // no valid account. The registration page is looked up by its own name.
    if (auto status = m_TypeStatus.find(page == "registerquick.php" ? page : type); status != m_TypeStatus.end()) {
        reply["status"] = status->second;
        return reply.dump();
    }
    // The count test comes first so that operator[] doesn't add an entry for each type asked
    // about.
    const bool headerOnly = m_HeaderOnly.count(type) && m_HeaderOnly[type];
    if (page == "registerquick.php") {
        // Both counters are stored in the world, so numbering continues after a reload. A world
        // without them hands out account 9001 with code 200001, then 9002 with 200002.
        const int account = world.value("nextAccount", 9001);
        const int code = world.value("nextCode", 200001);
        world["nextAccount"] = account + 1;
        world["nextCode"] = code + 1;
        std::random_device random;
        std::ostringstream password;
        password << "pw" << std::hex << random() << random();
        // Ids and codes are stored as strings because lookups read them with Text, which turns a
        // number into "".
        Json player = {{"accountId", std::to_string(account)}, {"password", password.str()},
                       {"fdCode", std::to_string(code)},       {"nickname", Value(query, "nickname")},
                       {"level", 1}, {"vipLevel", 0}, {"ladderRank", 40}, {"leaderCharId", 0}, {"packedData", ""},
                       {"lastUpdate", DateText(now)}};
        world["players"].push_back(player);
        const std::string mine = std::to_string(code);
        const Json starter = world.value("starter", Json::object());
        // Starter friends are linked from both sides, as an accepted request would do;
        // recommendations below go only into the new player's list.
        for (const Json& f : starter.value("friends", Json::array())) {
            m_State->ListOf("links", mine).push_back(f);
            if (f.is_string()) m_State->ListOf("links", f.get<std::string>()).push_back(mine);
        }
        for (const Json& r : starter.value("recommended", Json::array())) m_State->ListOf("recommended", mine).push_back(r);
        for (const Json& q : starter.value("requests", Json::array()))
            m_State->ListOf("requests", mine).push_back({{"from", q}, {"createOn", DateText(now)}});
        Save();
        reply = {{"status", "ok"}, {"accountId", player["accountId"]}, {"password", player["password"]},
                 {"fdCode", player["fdCode"]}};
        return reply.dump();
    }
    // No value tells the caller that this page isn't the world's to answer.
    if (page != "playeraction.php" && page != "friendaction.php") return std::nullopt;
    // The events need no account.
    if (type == "getLadderDetail" || type == "getFriendChallengeDetail") {
        const Json event = world.value(type == "getLadderDetail" ? "ladder" : "challenge", Json::object());
        reply["status"] = "ok";
        for (const char* table : {"detailList", "itemList"}) {
            // An event without the table gets one empty row, which stands where the header row
            // would be. Header-only mode then cuts everything after the first row.
            Json rows = event.value(table, Json::array({Json::array()}));
            if (headerOnly && rows.is_array() && !rows.empty()) rows.erase(rows.begin() + 1, rows.end());
            reply[table] = rows;
        }
        return reply.dump();
    }
    if (type == "getLadderEnemy") {
        std::vector<Json> rows;
        // Rival codes that match no player are skipped, so the list can be shorter than the
        // configured one.
        for (const Json& code : world.value("ladder", Json::object()).value("rivals", Json::array()))
            if (const Json* p = code.is_string() ? m_State->Player(code.get<std::string>()) : nullptr)
                rows.push_back(m_State->FriendRow(*p, 1));
        reply = {{"status", "ok"}, {"enemyList", Table(kFriendHeader, rows, headerOnly)}};
        return reply.dump();
    }
    // Everything from here on acts for an authenticated player; the event types above have already
    // returned.
    Json* me = m_State->Account(Value(query, "accountId"), Value(query, "password"));
    if (!me) {
        reply["status"] = "WRONG_PASSWORD";
        return reply.dump();
    }
    const std::string mine = Text(*me, "fdCode");
    // Despite the key's name, this value is compared with friend codes, not account ids.
    const std::string target = Value(query, "targetAccountId");
    reply["status"] = "ok";
    if (page == "playeraction.php") {
        if (type != "uploadPlayerInfo") {
            reply["status"] = "UNKNOWN_TYPE";
            return reply.dump();
        }
        (*me)["nickname"] = Value(query, "nickname");
        // The four numbers are required: stoi throws on an empty value, so a query without "level"
        // answers BAD_PARAMETER with "bad level". "leaderCharInfoId" is stored under
        // "leaderCharId", the name the row builders read.
        for (const char* key : {"level", "vipLevel", "ladderRank", "leaderCharInfoId"}) {
            const std::string v = Value(query, key);
            int n = 0;
            try {
                n = std::stoi(v);
            } catch (...) {
                reply = {{"status", "BAD_PARAMETER"}, {"errorMsg", std::string("bad ") + key}};
                return reply.dump();
            }
            (*me)[std::string(key) == "leaderCharInfoId" ? "leaderCharId" : key] = n;
        }
        (*me)["packedData"] = Value(query, "packedData");
        (*me)["lastUpdate"] = DateText(now);
        Save();
        return reply.dump();
    }
    std::vector<Json> rows;
    if (type == "loadFriendList") {
        // Linked friends come first with type 0, then recommended players with type 1. Codes
        // without a player are left out.
        for (const Json& code : m_State->ListOf("links", mine))
            if (const Json* p = m_State->Player(code.get<std::string>())) rows.push_back(m_State->FriendRow(*p, 0));
        for (const Json& code : m_State->ListOf("recommended", mine))
            if (const Json* p = m_State->Player(code.get<std::string>())) rows.push_back(m_State->FriendRow(*p, 1));
        reply["friendList"] = Table(kFriendHeader, rows, headerOnly);
    } else if (type == "loadRequestList") {
        for (const Json& q : m_State->ListOf("requests", mine))
            if (const Json* p = m_State->Player(Text(q, "from"))) rows.push_back(m_State->RequestRow(*p, Text(q, "createOn")));
        reply["requestList"] = Table(kRequestHeader, rows, headerOnly);
    } else if (type == "loadFriendDigGoldList") {
        for (const Json& run : m_State->ListOf("digRuns", mine)) rows.push_back(m_State->DigRow(run, now));
        reply["digRecordList"] = Table(kDigHeader, rows, headerOnly);
    } else if (type == "answerRequest") {
        Json& requests = m_State->ListOf("requests", mine);
        bool found = false;
        for (size_t i = 0; i < requests.size(); ++i)
            if (Text(requests[i], "from") == target) {
                requests.erase(i);
                found = true;
                break;
            }
        // Without a matching request nothing is linked, so a player can't befriend someone who
        // never asked.
        if (!found) return Json{{"status", "NO_REQUEST"}}.dump();
        // Any other answer is a refusal: the request is gone and the reply has no "friendList".
        if (Value(query, "answer") == "1") {
            // The check keeps an existing friendship from being listed twice.
            if (!Contains(m_State->ListOf("links", mine), target)) {
                m_State->ListOf("links", mine).push_back(target);
                m_State->ListOf("links", target).push_back(mine);
            }
            if (const Json* p = m_State->Player(target)) rows.push_back(m_State->FriendRow(*p, 0));
            reply["friendList"] = Table(kFriendHeader, rows, headerOnly);
        }
        Save();
    } else if (type == "delRequestList") {
        m_State->ListOf("requests", mine) = Json::array();
        Save();
    } else if (type == "removeFriend") {
        if (!Contains(m_State->ListOf("links", mine), target)) return Json{{"status", "NOT_FRIEND"}}.dump();
        // Friendship is stored on both sides, so both entries must go, or the other player would
        // still list this one.
        Remove(m_State->ListOf("links", mine), target);
        Remove(m_State->ListOf("links", target), mine);
        Save();
    } else if (type == "searchFriend") {
        // An unknown code still answers "ok", with only the header row. A found player's last
        // update time fills the "CreateOn" column.
        if (const Json* p = m_State->Player(target)) rows.push_back(m_State->RequestRow(*p, Text(*p, "lastUpdate")));
        reply["playerInfo"] = Table(kRequestHeader, rows, headerOnly);
    } else if (type == "requestAddFriend") {
        if (!m_State->Player(target) || target == mine) return Json{{"status", "NO_PLAYER"}}.dump();
        if (Contains(m_State->ListOf("links", mine), target)) return Json{{"status", "ALREADY_FRIEND"}}.dump();
        // The request is filed under the target's code, where the target's loadRequestList and
        // answerRequest look for it.
        m_State->ListOf("requests", target).push_back({{"from", mine}, {"createOn", DateText(now)}});
        Save();
    } else if (type == "startFriendDigGold") {
        const int id = world.value("nextDig", 1);
        world["nextDig"] = id + 1;
        // The world's "digGold" per run when it sets one, else the target reward code itself.
        int reward = 0;
        try {
            reward = std::stoi(Value(query, "targetReward"));
        } catch (...) {
        }
        // An unreadable "targetReward" leaves 0, which counts only when the world sets no
        // "digGold".
        reward = world.value("digGold", reward);
        // The end is stored as an absolute time: started at 1000 with the default 3600 seconds,
        // the run ends at 4600. Since time left is worked out per request, moving the server clock
        // forward is enough to finish it.
        Json run = {{"id", std::to_string(id)}, {"one", Value(query, "memberOneCode")}, {"two", Value(query, "memberTwoCode")},
                    {"reward", reward}, {"ends", now + world.value("digSeconds", 3600.0)}, {"done", 0}};
        // Filed under the caller's code alone, so only the starter's list and finish request find
        // the run.
        m_State->ListOf("digRuns", mine).push_back(run);
        rows.push_back(m_State->DigRow(run, now));
        reply["digRecordList"] = Table(kDigHeader, rows, headerOnly);
        Save();
    } else if (type == "finishFriendDigGold") {
        Json* run = nullptr;
        for (Json& r : m_State->ListOf("digRuns", mine))
            if (Text(r, "id") == Value(query, "targetDigGoldID")) run = &r;
        if (!run) return Json{{"status", "NO_RUN"}}.dump();
        // A run can be finished from the exact second it ends; it then stays in the list with
        // "Done" set to 1.
        if (run->value("ends", 0.0) > now) return Json{{"status", "NOT_FINISHED"}}.dump();
        (*run)["done"] = 1;
        rows.push_back(m_State->DigRow(*run, now));
        reply["digRecordList"] = Table(kDigHeader, rows, headerOnly);
        Save();
    } else {
        reply["status"] = "UNKNOWN_TYPE";
    }
    return reply.dump();
}

}  // namespace backendpeer
