/*
 * Turns the friend server's JSON replies into the records the game works with. A ReadReply
 * override checks the reply's status, reads its tables and stores the outcome in the agent's
 * public fields. The list agents send their rows through Convert, which drops a row whose
 * converter returns null, so one bad date costs one row and not the list. The two event agents
 * clear their detail in DoWork and set it again near the end of ReadReply, so its presence tells
 * the caller that an event is open.
 */
#include "social/friends/FriendAgents.h"

#include <algorithm>
#include <string>

#include "engine/core/app/Log.h"
#include "foundation/config/GameConfig.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/friends/FriendAttrib.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/InvItemData.h"
#include "profile/services/ConnectionManager.h"

namespace {

// The server's own form "yyyy-MM-dd HH:mm:ss", read directly (the general
// reader costs more than the rest of a row); false for any other text.
bool ReadServerDate(std::string_view t, engine::DateTime& date) {
    // The length is tested first, which makes the fixed positions used here and below valid to
    // read.
    if (t.size() != 19 || t[4] != '-' || t[7] != '-' || t[10] != ' ' || t[13] != ':' || t[16] != ':') return false;
    // Accepts digits alone, so a sign or a space inside a field refuses the text. Fields have at
    // most four digits, so the value cannot overflow.
    auto number = [&t](size_t at, size_t length, int& out) {
        out = 0;
        for (size_t i = at; i < at + length; ++i) {
            if (t[i] < '0' || t[i] > '9') return false;
            out = out * 10 + (t[i] - '0');
        }
        return true;
    };
    int y, mo, d, h, mi, s;
    if (!number(0, 4, y) || !number(5, 2, mo) || !number(8, 2, d) || !number(11, 2, h) || !number(14, 2, mi) ||
        !number(17, 2, s))
        return false;
    // The order matters: year and month are known to be in range before DaysInMonth is asked.
    // "2023-02-29 10:00:00" fails here because that month has 28 days.
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > engine::DateTime::DaysInMonth(y, mo) || h > 23 || mi > 59 || s > 59)
        return false;
    date = engine::DateTime(y, mo, d, h, mi, s);
    return true;
}

// A date text of a row: a null text leaves the minimum date; a text that is
// no date is false (the caller skips the row).
bool ReadDate(const engine::Text& text, engine::DateTime& date, const char* table, const char* column) {
    date = engine::DateTime::MinValue();
    if (!text) return true;
    // The quick reader leaves the date untouched when it refuses a text, and the general parser
    // then gets its turn.
    if (ReadServerDate(*text, date) || engine::DateTime::TryParse(*text, date)) return true;
    engine::Log::Warning(std::string("friend reply: a row of ") + table + " with a " + column +
                         " that is no date is skipped");
    return false;
}

std::string Str(const engine::Text& text) { return text.value_or(std::string()); }

// The rows of the reply's table converted one by one; rows the conversion
// refuses (none) are left out.
template <class Row, class Record, class Fn>
std::vector<std::shared_ptr<Record>> Convert(const JSONObjectPtr& document, const std::string& table, Fn convert) {
    std::vector<std::shared_ptr<Record>> list;
    // The table's rows are parsed into Row values first; a null record is skipped while the order
    // of the others is kept.
    for (const Row& row : DownloadDataAgentBase::ReadPackedJsonObjectArray<Row>(document->GetField(table)))
        if (std::shared_ptr<Record> record = convert(row)) list.push_back(std::move(record));
    return list;
}

}  // namespace

bool FriendListAgent::IsCharBlockedByChannel(int32_t charInfoId) {
    // A debug build returns before the limit list is looked at, so it shows characters that a
    // channel would hide.
    if (GameConfig::GameBuildTarget == GameConfig::BuildTarget::DEBUG) return false;
    const ConnectionManager* manager = ConnectionManager::Registered();
    if (!manager || !manager->CharInfoLimitDataList) return false;
    const std::vector<CharInfoLimitData>& list = *manager->CharInfoLimitDataList;
    return std::any_of(list.begin(), list.end(), [charInfoId](const CharInfoLimitData& d) { return d.CharInfoId == charInfoId; });
}

std::shared_ptr<FriendAttrib> FriendListAgent::FriendDataToFriendAttrib(const FriendData& row) {
    auto f = std::make_shared<FriendAttrib>();
    // Done before the party is built, so a refused row creates no characters.
    if (!ReadDate(row.LastUpdateTime, f->m_LastUpdateTime, "a friend list", "LastUpdateTime")) return nullptr;
    f->m_PlayerFriendCode = Str(row.FriendCode);
    f->m_PlayerName = Str(row.Nickname);
    f->m_PlayerType = row.PlayerType;
    const std::vector<int32_t>& expTable = *CharAttrib::expTable;
    // The last index of the table is the cap: with 100 entries, level 250 becomes 99. An empty
    // table would give a cap of -1, so the row's level is then taken as it is.
    f->m_PlayerLevel = expTable.empty() ? row.Level : std::min<int32_t>(row.Level, int32_t(expTable.size()) - 1);
    f->m_PlayerVIPLevel = row.VipLevel;
    f->m_PlayerLadderRank = row.LadderRank;
    const Inventory* profile = Inventory::mainInstance();
    const CharInfoRes* table = profile ? profile->charInfoRes.Get() : nullptr;
    // The view points into the row's own text, so the row must outlive the read; a null text
    // becomes an empty view.
    const std::string_view packed = row.PackedData ? std::string_view(*row.PackedData) : std::string_view();
    const std::vector<FriendCharAttribSub> entries = PackedPartyData::Read(packed);
    f->m_PartyList.reserve(entries.size());
    for (const FriendCharAttribSub& entry : entries) {
        CharInfo* info = table ? table->getCharInfo(entry.m_CharInfoId) : nullptr;
        // An unknown character and a blocked one take the same way out. The substitute itself is
        // not checked against the channel's list.
        if (!info || IsCharBlockedByChannel(entry.m_CharInfoId))
            info = table ? table->getCharInfo(SUBSTITUTE_CHAR_ID) : nullptr;
        if (!info) continue;
        std::shared_ptr<CharAttrib> c = CharAttrib::createCharAttrib(info, 0);
        // The character is created from its definition, then the friend's own numbers are laid
        // over it. This also holds for the substitute, which therefore carries the levels of the
        // character it replaces.
        c->level = entry.m_Level;
        c->charRare = entry.m_CharRare;
        if (c->defaultWeaponData) c->defaultWeaponData->modLevel = entry.m_WeaponLevel;
        c->charGemLevel = entry.m_CharGemLevel;
        // Type 2 is the helper, and a later one replaces an earlier one; type 1 joins the party in
        // entry order. An entry of another type is created but dropped.
        if (entry.m_AttribType == 2) {
            f->m_HelperAttrib = std::move(c);
        } else if (entry.m_AttribType == 1) {
            f->m_PartyList.push_back(std::move(c));
        }
    }
    // Comes last, once the party, the helper and their levels are in place.
    f->RecalBattlePoint();
    return f;
}

bool FriendListAgent::ReadReply() {
    // On false the list stays unset; FriendManager reads the reply's status afterwards to learn
    // the reason.
    if (!IsStatusOk(JsonObject)) return false;
    FriendDataFormatedList = Convert<FriendData, FriendAttrib>(JsonObject, m_ListName, &FriendDataToFriendAttrib);
    return true;
}

std::shared_ptr<FriendRequestAttrib> FriendRequestListAgent::FriendRequestDataToFriendRequestAttrib(
    const FriendRequestData& row) {
    auto r = std::make_shared<FriendRequestAttrib>();
    if (!ReadDate(row.CreateOn, r->m_RequestCreateTime, "a request list", "CreateOn")) return nullptr;
    r->m_PlayerFriendCode = Str(row.FriendCode);
    r->m_PlayerName = Str(row.Nickname);
    r->m_FaceCharInfoId = row.LeaderCharId;
    return r;
}

bool FriendRequestListAgent::ReadReply() {
    if (!IsStatusOk(JsonObject)) return false;
    auto list = Convert<FriendRequestData, FriendRequestAttrib>(JsonObject, m_ListName,
                                                                 &FriendRequestDataToFriendRequestAttrib);
    // CompareTo is 1 when the other is newer: a goes first when b is older.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->CompareTo(*b) < 0; });
    FriendDataFormatedList = std::move(list);
    return true;
}

std::shared_ptr<FriendDigGoldRecord> FriendDigGoldListAgent::DigDataToDigRecord(const FriendDigGoldData& row) {
    auto r = std::make_shared<FriendDigGoldRecord>();
    r->m_DigRecordId = Str(row.DigRecordId);
    r->m_MemberOneCode = Str(row.MemberOneCode);
    r->m_MemberTwoCode = Str(row.MemberTwoCode);
    r->m_RewardGold = row.RewardCash;
    r->m_Done = row.Done > 0;
    const engine::DateTime now = engine::DateTime::Now();
    try {
        // The row gives the time left and not a clock time, so the end fits the local clock even
        // if the server's differs: 3600 seconds read at 10:00 end at 11:00.
        r->m_EndTime = now.AddSeconds(row.TimeLeft);
    } catch (const std::out_of_range&) {  // past either end of the date range
        // The sign tells which end of the range was passed: a huge positive value becomes the
        // maximum date, a huge negative one the minimum.
        r->m_EndTime = row.TimeLeft > 0 ? engine::DateTime::MaxValue() : engine::DateTime::MinValue();
    }
    return r;
}

bool FriendDigGoldListAgent::ReadReply() {
    if (!IsStatusOk(JsonObject)) return false;
    DigDataFormatedList = Convert<FriendDigGoldData, FriendDigGoldRecord>(JsonObject, TABLE, &DigDataToDigRecord);
    return true;
}

engine::Routine FriendChallengeDataAgent::DoWork(std::any param, Callback callback) {
    // Cleared before the request starts, so a failed run cannot leave the detail of an earlier one
    // behind.
    m_EventDetail = nullptr;
    return NetDataAgent::DoWork(std::move(param), std::move(callback));
}

bool FriendChallengeDataAgent::ReadReply() {
    // A reply without a status says nothing about the event, so it counts as a failure and not as
    // a closed event.
    if (!JsonObject->GetField("status")) return false;
    if (!IsStatusOk(JsonObject)) return true;  // the event is not open
    std::vector<FriendChallengeDetailData> detail =
        ReadPackedJsonObjectArray<FriendChallengeDetailData>(JsonObject->GetField("detailList"));
    if (detail.empty()) return true;
    m_RewardItemFormatedList = ReadPackedJsonObjectArray<FriendChallengeItemData>(JsonObject->GetField("itemList"));
    // Just the first detail row is used; further rows are ignored.
    m_EventDetail = std::make_shared<FriendChallengeDetailData>(detail.front());
    return true;
}

engine::Routine LadderAgent::DoWork(std::any param, Callback callback) {
    m_EventDetail = nullptr;
    return NetDataAgent::DoWork(std::move(param), std::move(callback));
}

bool LadderAgent::ReadReply() {
    if (!JsonObject->GetField("status")) return false;
    if (!IsStatusOk(JsonObject)) return true;  // the ladder event is not open
    std::vector<LadderDetailData> detail = ReadPackedJsonObjectArray<LadderDetailData>(JsonObject->GetField("detailList"));
    if (detail.empty()) return true;
    std::vector<LadderItemData> items = ReadPackedJsonObjectArray<LadderItemData>(JsonObject->GetField("itemList"));
    if (items.empty()) return false;  // an open event without rewards cannot be shown
    // A stable sort, so rewards that compare equal keep the order of the table.
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.CompareTo(b) < 0; });
    // A negative decay is raised to 0: -5 becomes 0, while 3 stays 3.
    detail.front().RankDecay = std::max(0, detail.front().RankDecay);
    // Set after the reward check, so a failure there leaves the detail empty as DoWork made it.
    m_EventDetail = std::make_shared<LadderDetailData>(detail.front());
    itemInfoArray = std::move(items);
    return true;
}
