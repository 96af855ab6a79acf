// The save file: every saved value through a write and a read, the values
// older versions lack, every refusal, the refused file kept, and the
// password kept out of the text.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/app/Log.h"
#include "engine/io/CredentialStore.h"
#include "foundation/crypto/Base64.h"
#include "foundation/crypto/Hash.h"
#include "foundation/savetext/SaveSerializer.h"
#include "profile/records/ChapterProgress.h"
#include "profile/records/StageProgress.h"
#include "profile/rewards/AchievementQuest.h"
#include "profile/rewards/ItemmallPurchased.h"
#include "profile/rewards/KeycodeUsed.h"
#include "tests/profile/inventory/InventoryFixture.h"

namespace profile_test {
namespace {

using engine::DateTime;
using engine::DateTimeKind;

// Saved values of each kind, set to distinct values and checked after a read.
#define SAVED_INTS(X)                                                                                          \
    X(gameLocalUid) X(kingdomNameId) X(fame) X(rank) X(kingLevel) X(exp) X(cash) X(goldcoin) X(vipLevelSave)    \
    X(totalAchievementPoint) X(invBagSize) X(charGetCount) X(maxCharLevel) X(battleWinCount) X(totalKoCount)    \
    X(maxChainCount) X(maxDamage) X(gotDayLoginGiftCount) X(gotVip1LoginGiftCount) X(gotVip2LoginGiftCount)     \
    X(gotVip3LoginGiftCount) X(gotVip4LoginGiftCount) X(selectedPartyGroup) X(drawEggFixDrawCount)              \
    X(normalBossChallengeResetCount) X(timedBossChallengeUniqueId) X(timedBossChallengeResetCount)              \
    X(timedGiftUniqueId) X(timedGiftPurchaseIndex) X(digGoldTargetElement) X(challengePoint) X(challengeCrystal) \
    X(friendChallengeUniqueId) X(friendChallengeCount) X(achievementLastUniqueId) X(luckyDrawCount)             \
    X(luckyDrawCriChance) X(friendDigGoldBonusCount) X(friendDigGoldCanGetItem) X(friendDigGoldDailyCount)      \
    X(ladderRank) X(ladderStar) X(ladderEventId) X(ladderFightCount) X(ladderLastEnemyId) X(timedGiftUniqueId2) \
    X(timedGiftPurchaseIndex2) X(tokenEventId) X(tokenCount) X(starChallengePlayCount) X(starChallengeResetCount) \
    X(rmbRewardEventId) X(rmbAccCount) X(dailyDrawCount) X(starChallengeRefreshCount) X(adMobGiftCounter)       \
    X(adMobGiftGetCount) X(weeklyWorldBossTopPoint) X(weeklyWorldBossAccPoint) X(worldBossEnergy)               \
    X(worldBossResetCount) X(m_consecutiveLogin)
// Position in this list decides the value: the first name gets 2 January 2020, the second 3
// January, and so on. FillEverySavedValue and ExpectEverySavedValue both walk it, so a new date is
// added here once. Dates that affect what a load does, such as lastLoginTime, are set by hand
// instead.
#define SAVED_DATES(X)                                                                                         \
    X(registerTime) X(normalBossChallengeResetTime) X(timedBossChallengeResetTime) X(timedGiftPurchaseStartTime) \
    X(luckyDrawResetTime) X(friendDigGoldBonusResetTime) X(ladderFightResetTime) X(timedGiftPurchaseStartTime2) \
    X(starChallengeResetTime) X(worldBossStartTime) X(worldBossLoginTime) X(dayLoginGiftStartDate)              \
    X(lastGotDayLoginGiftDate) X(lastGotVip1LoginGiftDate) X(lastGotVip2LoginGiftDate)                          \
    X(lastGotVip3LoginGiftDate) X(lastGotVip4LoginGiftDate) X(monthCardAvailableDate)                           \
    X(monthCardLastGainGiftDate) X(memberCardAvailableDate) X(memberCardLastGainGiftDate)                       \
    X(dailyAchievementResetTime) X(dailyNewTarvoFlagResetTime) X(memberCard2LastGainGiftDate)                   \
    X(memberCard3LastGainGiftDate)
// Each list takes three consecutive numbers, going on from the counter the ints left behind, so
// adding an int shifts these values as well. Filling and checking must therefore expand the int
// list first and this one second.
#define SAVED_INT_LISTS(X)                                                                                     \
    X(battleItemIds) X(intFlagArray) X(unlockEffectArray) X(dailyAchievementIdArray) X(dailyPopupGiftFlagArray) \
    X(freeLoginGiftGainArray) X(normalBossChallengeStageId) X(timedBossChallengeStageId)                        \
    X(specialGiftPurchasedList) X(friendChallengePurchasedList) X(starChallengeStageId) X(rmbRewardGainArray)    \
    X(dailyNewTarvoFlagArray)
// Values alternate from true in this order, so m_agreementRead and m_IsGetBindPhoneReward are true
// and the other two false. The version test relies on those two being true, since false is their
// default; a new order here would break it.
#define SAVED_BOOLS(X) X(m_agreementRead) X(m_IsGetBindNameReward) X(m_IsGetBindPhoneReward) X(m_IsGetBindQQReward)

// The value FillEverySavedValue gives an int field.
int32_t FilledInt(const std::string& name) {
    // Has to start at the same number as FillEverySavedValue. cash is the seventh name in the
    // list, so FilledInt("cash") is 106.
    int32_t n = 100;
#define FIND_INT(f) if (name == #f) return n; ++n;
    // Expands to one name comparison per field, with the counter going up after each miss, so the
    // number returned is the field's position plus 100.
    SAVED_INTS(FIND_INT)
#undef FIND_INT
    ADD_FAILURE() << name;
    // Reached only when the name is not in SAVED_INTS. The failure above names it, so a misspelled
    // field does not pass as a 0.
    return 0;
}

// The profile record's top-level values, for cutting a record to an older version.
std::vector<std::string> TopLevelValues(const std::string& record) {
    // Splits at the commas that lie outside strings and nested brackets. For example
    // {1,[2,3],"a,b"} gives the three values 1, [2,3] and "a,b", each kept as its exact text so
    // that joining them with commas restores the record.
    std::vector<std::string> values;
    int depth = 0;
    bool inString = false;
    std::string current;
    // Starts after the opening brace and stops before the closing one, so the outer pair does not
    // count towards depth.
    for (size_t i = 1; i + 1 < record.size(); ++i) {
        const char c = record[i];
        if (inString) {
            current += c;
            // A backslash takes the next character with it. An escaped quote inside a player name
            // therefore does not end the string.
            if (c == '\\') current += record[++i];
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        if (c == '{' || c == '[') ++depth;
        if (c == '}' || c == ']') --depth;
        // A comma deeper than the top level belongs to a nested list or record and stays in the
        // current value.
        if (c == ',' && depth == 0) {
            values.push_back(current);
            current.clear();
            continue;
        }
        current += c;
    }
    // The last value has no comma after it, so it is added here.
    values.push_back(current);
    return values;
}

// Values each version holds.
int ValuesOfVersion(int version) {
    // Indexed by version, with an unused 0 in front. Version 1 holds 54 values and version 26
    // holds 130. Versions 23 and 25 add none, so their counts repeat the one before.
    static const int counts[] = {0,   54,  58,  61,  65,  67,  70,  72,  79,  86,  92,  95,  97, 105,
                                 110, 112, 113, 114, 115, 119, 123, 126, 127, 127, 128, 128, 130};
    // The index is not checked; callers pass 1 to 26.
    return counts[version];
}

// Makes save files, alters them and loads them in a new run. The usual path is WriteFilledSave for
// a good file, RecordOf and TopLevelValues to take it apart, a changed value, then FileFor,
// WriteSave and Reload. An altered record has to go through FileFor again: with its old digest it
// would be refused for the hash, and the value under test would not be what decides the outcome.
class InventorySaveFile : public InventoryFixture {
protected:
    // Read from the loaded build settings, so the tests sign with whatever key the configuration
    // holds.
    std::string Key() const { return GameConfig::GetBuildSetting("save_digest_key"); }

    // A whole file for a record text, with its correct digest.
    std::string FileFor(const std::string& record, const std::string& version = "26") const {
        // Four lines: header, version, record and digest. The digest is an HMAC-MD5 of the record
        // alone, in Base64. Because the version is not covered, one record can be paired with any
        // version text and still carry a matching digest.
        return std::string("Nembo-Brawlden-CN\n") + version + "\n" + record + "\n" +
               Base64::Encode(Hash::hmacMd5(Key(), record)) + "\n";
    }
    static std::string RecordOf(const std::string& file) {
        // Finds the start of the third line. For "H\n26\n{1}\nD\n" the second line end is at 4, so
        // the record starts at 5 and the text returned is {1}. This needs a record without line
        // breaks of its own.
        const size_t a = file.find('\n', file.find('\n') + 1) + 1;
        return file.substr(a, file.find('\n', a) - a);
    }

    // Starts the engine again (a new run) and loads the file in the folder.
    Inventory* Reload(const std::function<void(Inventory&)>& author = {}) {
        // Take what is needed from the earlier profile before calling this, since the restart ends
        // the run it belongs to.
        Restart();
        Inventory* inv = MakeProfile([&](Inventory& p) {
            // Asks for the load, which MakeProfile leaves to this callback. The author callback
            // runs before the file is read, so it can register the definitions the record refers
            // to and set authored values that a load may keep or replace.
            p.initLoadGame = true;
            if (author) author(p);
        });
        return inv;
    }

    // A profile holding a distinct value in every saved field.
    void FillEverySavedValue(Inventory& inv) {
        // The records below refer to these definitions by id. A test that loads this file
        // registers the same ones in its Reload callback, because a definition that is not found
        // refuses the whole file.
        CharInfo* hero = Char(1003);
        SupporterInfo* aide = Supporter(3001);
        InvItemInfo* shard = Item(4100, InvItemClass::CHAR_SHARD, 999);
        // One counter runs through the ints and then the lists. The values differ from field to
        // field, so two fields swapped between writing and reading show up as a mismatch.
        int32_t n = 100;
#define SET_INT(f) inv.f = n++;
        SAVED_INTS(SET_INT)
#undef SET_INT
        int d = 1;
// The time of day is part of the value, so a date that lost its hours, minutes or seconds on the
// way would not compare equal.
#define SET_DATE(f) inv.f = DateTime(2020, 1, 1, 8, 30, 15, DateTimeKind::Local).AddDays(d++);
        SAVED_DATES(SET_DATE)
#undef SET_DATE
        // Valid VIP: the level reads back as stored.
        inv.vipLevelAvailableTime = DateTime::Today().AddDays(30);
        // VIP dates are set relative to today, since fixed ones would in time fall out of the
        // valid period.
        inv.buyVipDate = DateTime::Today().AddDays(-3);
        inv.lastLoginTime = DateTime::Now();  // the same day: no daily reset on reading
// Two statements, so the macro only works as a plain sequence and not as the body of an unbraced
// if.
#define SET_LIST(f) inv.f = std::vector<int32_t>{n, n + 1, n + 2}; n += 3;
        SAVED_INT_LISTS(SET_LIST)
#undef SET_LIST
        inv.intFlagArray.resize(14, 7);
        bool b = true;
#define SET_BOOL(f) inv.f = b; b = !b;
        SAVED_BOOLS(SET_BOOL)
#undef SET_BOOL
        inv.playerName = "Kim \"the\" player, 1";
        // Ten digits, more than 32 bits can hold, so an id narrowed on the way through would come
        // back different.
        inv.playerUniqueId = "9000000001";
        inv.playerFriendCode = "FC-77";
        inv.battleSupporterUniqueId = "30001";
        inv.versusSupporterUniqueId = "30002";
        inv.versusCharUniqueIds = {std::string("10001"), std::string("10002")};
        // An empty text and a missing one are different values here, and both have to come back as
        // they were.
        inv.friendChallengeCoolDownList = {std::string("F1"), std::string(), std::nullopt};
        // Only the text forms are set. The set m_WorldBossTopReward is left alone here and checked
        // after the load, which has to rebuild it from the text.
        inv.worldBossTopReward_Str = "50000|200000";
        inv.worldBossAccReward_Str = "7";
        // Sets the highest of the 32 bits, which would turn the number negative if it were handled
        // as signed.
        inv.TutorBitFlag(0x80000005u);
        auto c = CharAttrib::createCharAttrib(hero);
        c->charUniqueId = "10001";
        c->level = 12;
        inv.charAttribArray = {c};
        auto guest = CharAttrib::createCharAttrib(hero);
        // Filled with a different field than the owned character above, exp instead of level, and
        // kept in its own list, so mixing up the two lists is noticed.
        guest->charUniqueId = "40000";
        guest->exp = 3;
        inv.helperAttribArray = {guest};
        auto s = SupporterAttrib::createSupporterAttrib(aide, 2);
        s->charUniqueId = "30001";
        inv.supporterAttribArray = {s};
        auto item = InvItemData::createItemData(shard, 40, 0);
        item->itemUniqueId = "20005";
        inv.invItemDataArray = {item};
        auto stage = std::make_shared<StageProgress>();
        stage->stageId = 603;
        stage->winCount = 3;
        inv.stageProgressArray = {stage};
        auto chapter = std::make_shared<ChapterProgress>();
        chapter->chapterId = 402;
        inv.chapterProgressArray = {chapter};
        auto group = std::make_shared<PartyGroup>();
        group->m_LeaderCharUniqueId = "10001";
        inv.partyGroupArray = {group};
        auto quest = std::make_shared<AchievementQuest>(12);
        quest->_counter = 4;
        inv.achievementQuestArray = {quest};
        auto bought = std::make_shared<ItemmallPurchased>(7);
        bought->_purchasedCount = 2;
        inv.purchasedItemmallArray = {bought};
        // The comma and the brace are characters the record uses for its own structure. They must
        // be kept as text inside the quoted code.
        auto code = std::make_shared<KeycodeUsed>(std::string("GIFT,1}"));
        code->_usedCount = 1;
        inv.keycodeUsedArray = {code};
    }

    // Walks the same lists in the same order and from the same starting numbers as
    // FillEverySavedValue; the two have to be changed together. The ASSERT lines return from this
    // helper only, so the calling test goes on after a failure here.
    void ExpectEverySavedValue(Inventory& inv) {
        int32_t n = 100;
#define CHECK_INT(f) EXPECT_EQ(inv.f, n++) << #f;
        SAVED_INTS(CHECK_INT)
#undef CHECK_INT
        int d = 1;
#define CHECK_DATE(f) EXPECT_EQ(inv.f, DateTime(2020, 1, 1, 8, 30, 15, DateTimeKind::Local).AddDays(d++)) << #f;
        SAVED_DATES(CHECK_DATE)
#undef CHECK_DATE
#define CHECK_LIST(f)                                                                        \
    if (std::string(#f) != "intFlagArray") EXPECT_EQ(inv.f, (std::vector<int32_t>{n, n + 1, n + 2})) << #f; \
    n += 3;
        SAVED_INT_LISTS(CHECK_LIST)
#undef CHECK_LIST
        bool b = true;
// The flip is part of the macro, so the expected values alternate exactly as they were set.
#define CHECK_BOOL(f) EXPECT_EQ(inv.f, b) << #f; b = !b;
        SAVED_BOOLS(CHECK_BOOL)
#undef CHECK_BOOL
        EXPECT_EQ(inv.playerName, "Kim \"the\" player, 1");
        EXPECT_EQ(inv.playerUniqueId, "9000000001");
        EXPECT_EQ(inv.playerFriendCode, "FC-77");
        EXPECT_EQ(inv.battleSupporterUniqueId, "30001");
        EXPECT_EQ(inv.versusSupporterUniqueId, "30002");
        EXPECT_EQ(inv.versusCharUniqueIds, (std::vector<engine::Text>{std::string("10001"), std::string("10002")}));
        EXPECT_EQ(inv.friendChallengeCoolDownList,
                  (std::vector<engine::Text>{std::string("F1"), std::string(), std::nullopt}));
        EXPECT_EQ(inv.worldBossTopReward_Str, "50000|200000");
        // Shows that reading also rebuilt the set from the saved text.
        EXPECT_EQ(inv.m_WorldBossTopReward.count(200000), 1u);
        EXPECT_EQ(inv.TutorBitFlag(), 0x80000005u);
        ASSERT_EQ(inv.charAttribArray.size(), 1u);
        EXPECT_EQ(inv.charAttribArray[0]->charUniqueId, "10001");
        EXPECT_EQ(inv.charAttribArray[0]->level, 12);
        ASSERT_EQ(inv.helperAttribArray.size(), 1u);
        EXPECT_EQ(inv.helperAttribArray[0]->exp, 3);
        ASSERT_EQ(inv.supporterAttribArray.size(), 1u);
        EXPECT_EQ(inv.supporterAttribArray[0]->quality, 2);
        ASSERT_EQ(inv.invItemDataArray.size(), 1u);
        EXPECT_EQ(inv.invItemDataArray[0]->qty, 40);
        ASSERT_EQ(inv.stageProgressArray.size(), 1u);
        EXPECT_EQ(inv.stageProgressArray[0]->winCount, 3);
        ASSERT_EQ(inv.chapterProgressArray.size(), 1u);
        EXPECT_EQ(inv.chapterProgressArray[0]->chapterId, 402);
        ASSERT_EQ(inv.partyGroupArray.size(), 1u);
        EXPECT_EQ(inv.partyGroupArray[0]->m_LeaderCharUniqueId, "10001");
        ASSERT_EQ(inv.achievementQuestArray.size(), 1u);
        EXPECT_EQ(inv.achievementQuestArray[0]->_counter, 4);
        ASSERT_EQ(inv.purchasedItemmallArray.size(), 1u);
        EXPECT_EQ(inv.purchasedItemmallArray[0]->_purchasedCount, 2);
        ASSERT_EQ(inv.keycodeUsedArray.size(), 1u);
        EXPECT_EQ(inv.keycodeUsedArray[0]->_keycode, "GIFT,1}");
    }

    // Writes the filled profile of a first run and returns the file.
    std::string WriteFilledSave() {
        // This first run does not ask for a load. Filling gives gameLocalUid the value 100, which
        // matters because a profile with 0 there is not saved. saveGame is called directly, so no
        // frame has to pass before the file is read.
        Inventory* inv = MakeProfile();
        FillEverySavedValue(*inv);
        inv->saveGame();
        return ReadSave();
    }
};

TEST_F(InventorySaveFile, EverySavedValueComesBackAndTheTextIsTheSame) {
    const std::string file = WriteFilledSave();
    ASSERT_FALSE(file.empty());
    // rfind with position 0 can only match at the start, so this checks the header, the version
    // and the opening brace as a prefix.
    EXPECT_EQ(file.rfind("Nembo-Brawlden-CN\n26\n{", 0), 0u);
    Inventory* inv = Reload([this](Inventory&) {
        Char(1003);
        Supporter(3001);
        Item(4100, InvItemClass::CHAR_SHARD, 999);
    });
    EXPECT_FALSE(inv->isNewGame);
    EXPECT_EQ(inv->saveVersion, 26);
    ExpectEverySavedValue(*inv);
    // Written again, the record is the same text: nothing was read into another value.
    const std::string again = inv->BuildSaveFileText();
    // Compares the records without the lines around them. This also catches a field that
    // ExpectEverySavedValue does not check, as long as its text changed.
    EXPECT_EQ(RecordOf(again), RecordOf(file));
}

// Missing ids are written as 0 but read back differently: the account id becomes "0", while the
// supporter id becomes an empty text. A stored ladderRank of 0 reads as 40, the same value older
// files get by default.
TEST_F(InventorySaveFile, IdsAndTheRetiredListsReadBackAsSpecified) {
    Inventory* first = MakeProfile();
    first->playerUniqueId = std::string();
    first->battleSupporterUniqueId = std::nullopt;
    first->ladderRank = 0;
    first->saveGame();
    const std::string record = RecordOf(ReadSave());
    const auto values = TopLevelValues(record);
    // Has to stop the test on a mismatch, because the fixed indexes below go up to 129.
    ASSERT_EQ(values.size(), 130u);
    EXPECT_EQ(values[2], "0");      // no account id
    EXPECT_EQ(values[26], "0");     // no battle supporter
    EXPECT_EQ(values[65], "\"\"");  // the password slot
    // The two retired lists still take up their positions, each written as [0]. Leaving one out
    // would move the values behind it.
    EXPECT_EQ(values[126], "[0]");
    EXPECT_EQ(values[129], "[0]");
    Inventory* inv = Reload();
    EXPECT_EQ(inv->playerUniqueId, "0");
    EXPECT_EQ(inv->battleSupporterUniqueId, "");
    EXPECT_EQ(inv->ladderRank, 40);
}

// Each version reads its own values and takes the defaults of the newer ones.
TEST_F(InventorySaveFile, EveryVersionFromOneToTwentySixLoads) {
    const std::string full = RecordOf(WriteFilledSave());
    // Newer versions only append values, so the first ValuesOfVersion(version) values of the
    // current record form a complete record of that version.
    const auto values = TopLevelValues(full);
    ASSERT_EQ(values.size(), 130u);
    for (int version = 1; version <= 26; ++version) {
        SCOPED_TRACE(version);
        std::string record = "{";
        for (int i = 0; i < ValuesOfVersion(version); ++i) record += (i ? "," : "") + values[size_t(i)];
        record += "}";
        // Signed again for each version, since a shortened record has another digest.
        WriteSave(FileFor(record, std::to_string(version)));
        Inventory* inv = Reload([this](Inventory&) {
            Char(1003);
            Supporter(3001);
            Item(4100, InvItemClass::CHAR_SHARD, 999);
        });
        // Stops at the first version that does not load; the values of a new game would only add
        // misleading failures.
        ASSERT_EQ(inv->saveVersion, version);
        ASSERT_FALSE(inv->isNewGame);
        EXPECT_EQ(inv->cash, FilledInt("cash"));  // a value every version holds
        // The newest value each version holds, and the first default it lacks.
        const DateTime today = DateTime::Today();
        if (version < 2) EXPECT_EQ(inv->dailyAchievementResetTime, today);
        if (version < 3) EXPECT_TRUE(inv->normalBossChallengeStageId.empty());
        if (version < 7) EXPECT_EQ(inv->digGoldTargetElement, 1);
        if (version < 10) EXPECT_EQ(inv->ladderRank, 40);
        if (version < 14) EXPECT_EQ(inv->memberCardAvailableDate, DateTime(1970, 1, 1, DateTimeKind::Local));
        // Exact equality with Now() needs the clock to give the same time during the load and at
        // this check.
        if (version < 17) EXPECT_EQ(inv->registerTime, DateTime::Now());
        if (version < 19) EXPECT_EQ(inv->worldBossEnergy, 3);
        if (version < 19) EXPECT_EQ(inv->worldBossResetCount, 1);
        // Pairs with the default check above: 3 before version 19, and from 19 on the filled
        // number, which is not 3. Together they pin the version at which the value starts to be
        // read.
        if (version >= 19) EXPECT_EQ(inv->worldBossEnergy, FilledInt("worldBossEnergy"));
        if (version < 21) EXPECT_FALSE(inv->m_IsGetBindPhoneReward);
        if (version >= 21) EXPECT_TRUE(inv->m_IsGetBindPhoneReward);
        if (version < 24) EXPECT_FALSE(inv->m_agreementRead);
        if (version >= 24) EXPECT_TRUE(inv->m_agreementRead);
        if (version < 26) EXPECT_EQ(inv->m_consecutiveLogin, 0);  // stored login today: no streak change
        if (version >= 26) EXPECT_EQ(inv->m_consecutiveLogin, FilledInt("m_consecutiveLogin"));
    }
}

// Keeps the first 54 values of a barely filled profile, so what is checked below comes from
// defaults and from the login rules, not from the file.
TEST_F(InventorySaveFile, AVersionOneFileTakesEveryDefault) {
    // The smallest real record: a profile whose last login was yesterday.
    Inventory* first = MakeProfile();
    // Yesterday at 20:00 is less than a full day ago at most hours, yet it counts as the day
    // before: the streak goes by calendar day.
    first->lastLoginTime = DateTime::Today().AddDays(-1).AddHours(20);
    first->saveGame();
    const auto values = TopLevelValues(RecordOf(ReadSave()));
    std::string record = "{";
    for (int i = 0; i < 54; ++i) record += (i ? "," : "") + values[size_t(i)];
    WriteSave(FileFor(record + "}", "1"));
    Inventory* inv = Reload();
    const DateTime today = DateTime::Today();
    const DateTime now = DateTime::Now();
    const DateTime epoch(1970, 1, 1, DateTimeKind::Local);
    EXPECT_TRUE(inv->dailyAchievementIdArray.empty());
    EXPECT_EQ(inv->dailyAchievementResetTime, today);
    EXPECT_EQ(inv->normalBossChallengeResetTime, today);
    EXPECT_EQ(inv->timedBossChallengeResetTime, today);
    EXPECT_EQ(inv->timedGiftPurchaseStartTime, now);
    EXPECT_EQ(inv->luckyDrawResetTime, now);
    EXPECT_EQ(inv->ladderFightResetTime, now);
    EXPECT_EQ(inv->memberCard2LastGainGiftDate, epoch);
    EXPECT_EQ(inv->worldBossStartTime, epoch);
    EXPECT_EQ(inv->worldBossEnergy, 3);
    EXPECT_EQ(inv->worldBossResetCount, 1);
    EXPECT_EQ(inv->digGoldTargetElement, 1);
    EXPECT_EQ(inv->ladderRank, 40);
    // Version 1 stores no streak, so it starts from 0, and a login on the following day makes it
    // 1.
    EXPECT_EQ(inv->m_consecutiveLogin, 1);  // yesterday, from a stored 0
    EXPECT_TRUE(inv->isDailyEnterGame);
    EXPECT_EQ(inv->lastLoginTime, now);
}

// Covers the four relations between the stored day and today. Yesterday extends 4 to 5; two days
// ago and a date in the future both start again at 1; the same day leaves 4 alone and is not a
// daily entry.
TEST_F(InventorySaveFile, TheLoginStreakFollowsTheStoredDay) {
    struct Case {
        int daysAgo;      // stored last login, days before today (negative: in the future)
        int streak;       // stored streak
        int expected;     // after reading
        bool dailyEnter;  // isDailyEnterGame after reading
    };
    const Case cases[] = {{1, 4, 5, true}, {2, 4, 1, true}, {-1, 4, 1, true}, {0, 4, 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.daysAgo);
        Inventory* first = Reload();
        // A profile with 0 here would not be saved, and the second Reload would find no new file.
        first->gameLocalUid = 5;
        // The minus sign turns the table's -1 into one day ahead, so that row stores tomorrow at
        // 9:00.
        first->lastLoginTime = DateTime::Today().AddDays(-c.daysAgo).AddHours(9);
        first->m_consecutiveLogin = c.streak;
        first->isDailyEnterGame = false;
        first->saveGame();
        // A run that does not load (online mode) would keep its own flags: read the file directly.
        Inventory* inv = Reload();
        EXPECT_EQ(inv->m_consecutiveLogin, c.expected);
        EXPECT_EQ(inv->isDailyEnterGame, c.dailyEnter);
    }
}

// Every refusal is a logged false, the profile a new game and the file kept.
TEST_F(InventorySaveFile, RefusedFilesAreLoggedAndMovedAside) {
    const std::string good = WriteFilledSave();
    const std::string record = RecordOf(good);
    std::string flipped = good;
    // The first brace is the one that opens the record, so this changes one bit inside the record
    // while the digest line stays as it was.
    flipped[flipped.find("{") + 5] ^= 1;
    struct Case {
        std::string name;
        std::string text;
        std::string log;
    };
    // Each row is one reason for refusal and the log text it must leave. The first row also has a
    // wrong digest but expects the header message, so the header is judged before the digest. Rows
    // with an empty text are built in the loop, because they need the record taken apart.
    const std::vector<Case> cases = {
        {"header with a space", "Nembo-Brawlden-CN \n26\n" + record + "\nx\n", "loadGame fail, inappropriate game header"},
        {"version 0", FileFor(record, "0"), "loadGame fail, unrecognized save version"},
        {"version -3", FileFor(record, "-3"), "loadGame fail, unrecognized save version"},
        {"version x", FileFor(record, "x"), "loadGame fail, unrecognized save version"},
        {"newer version", FileFor(record, "27"), "loadGame fail, incorrect save game version"},
        {"header and version only", "Nembo-Brawlden-CN\n26\n", "loadGame fail, missing data"},
        {"no digest", "Nembo-Brawlden-CN\n26\n" + record + "\n", "loadGame fail, missing hash"},
        {"flipped byte", flipped, "loadGame fail, hash incorrect"},
        {"nil intFlagArray", "", "loadGame fail Inventory intFlagArray cannot null"},
        {"nil record", FileFor("nil"), "loadGame fail Inventory cannot null"},
        {"unknown definition", "", "not found"},
        {"date out of range", "", ""},
    };
    // Copied, not referenced, since the loop fills in the text and sometimes the log of its own
    // copy.
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        if (c.name == "nil intFlagArray") {
            auto v = TopLevelValues(record);
            // Index 48 is intFlagArray. A nil is refused here, unlike for the lists in
            // ANilKeepsTheAuthoredListWhereTheFormatSaysSo.
            v[48] = "nil";
            std::string r = "{";
            for (size_t i = 0; i < v.size(); ++i) r += (i ? "," : "") + v[i];
            c.text = FileFor(r + "}");
        }
        if (c.name == "unknown definition") {
            auto v = TopLevelValues(record);
            // A list with one character record whose id 1999 is not among those the Reload below
            // registers.
            v[14] = "[1,{3,1999,10001,0,1,0,1,0,0,0,0,0,0,0,[5,nil,nil,nil,nil,nil]}]";
            std::string r = "{";
            for (size_t i = 0; i < v.size(); ++i) r += (i ? "," : "") + v[i];
            c.text = FileFor(r + "}");
        }
        if (c.name == "date out of range") {  // the last login, a year past 9999
            auto v = TopLevelValues(record);
            v[13] = "252455616000";
            std::string r = "{";
            for (size_t i = 0; i < v.size(); ++i) r += (i ? "," : "") + v[i];
            c.text = FileFor(r + "}");
            // The message gives the position of the value in the record. find returns the comma in
            // front of it, and adding 1 gives the first digit.
            c.log = "loadGame fail date out of range at " + std::to_string(r.find(",252455616000,") + 1) +
                    ": 252455616000 seconds";
        }
        // Copies left by the previous row may carry the same second in their name. The next
        // refusal would then take a name ending in -2, and the check for the plain name would
        // fail.
        for (const auto& entry : std::filesystem::directory_iterator(m_Data))
            if (entry.path().filename().string().find(".bad-") != std::string::npos) std::filesystem::remove(entry);
        WriteSave(c.text);
        // Opened before the Reload, so it sees what is logged during the load.
        engine::LogCapture log;
        Inventory* inv = Reload([this](Inventory&) {
            Char(1003);
            Supporter(3001);
            Item(4100, InvItemClass::CHAR_SHARD, 999);
        });
        EXPECT_GE(log.Count(engine::LogLevel::Info, c.log), 1);
        EXPECT_TRUE(inv->isNewGame);
        // Works only if this reads the same second as the refusal did, since the time is part of
        // the expected name.
        const std::string stamp = DateTime::Now().ToString("yyyyMMddHHmmss");
        const auto aside = SavePath().string() + ".bad-" + stamp;
        ASSERT_TRUE(std::filesystem::exists(aside));
        EXPECT_GE(log.Count(engine::LogLevel::Error, aside), 1);
        // The new game's first save does not touch the refused file.
        Frame();
        // Two frames are enough for the new game to write its own file under the normal name,
        // without any call to saveGame here.
        Frame();
        EXPECT_TRUE(std::filesystem::exists(SavePath()));
        // Read as binary, so the comparison covers the exact bytes, line ends included.
        std::ifstream in(aside, std::ios::binary);
        std::stringstream kept;
        kept << in.rdbuf();
        EXPECT_EQ(kept.str(), c.text);
    }
}

TEST_F(InventorySaveFile, ASecondRefusalInTheSameSecondTakesANewName) {
    const std::string stamp = DateTime::Now().ToString("yyyyMMddHHmmss");
    const std::string base = SavePath().string() + ".bad-" + stamp;
    WriteSave("not a save");
    { std::ofstream(base) << "earlier copy"; }
    // The plain name is already taken by the file written above, so the refused file has to go to
    // the name ending in -2, and the earlier copy must not be overwritten.
    Reload();
    std::ifstream earlier(base);
    std::string text;
    std::getline(earlier, text);
    EXPECT_EQ(text, "earlier copy");
    EXPECT_TRUE(std::filesystem::exists(base + "-2"));
}

// A refused file that cannot be moved aside is kept; the run saves under
// the next free name beside it and says so once.
TEST_F(InventorySaveFile, ARefusedFileThatCannotBeMovedIsKeptAndTheRunSavesBesideIt) {
    WriteSave("not a save");
    // Every aside name of this second is taken by a folder, so the move fails.
    const std::string stamp = DateTime::Now().ToString("yyyyMMddHHmmss");
    // Takes the plain name and the suffixes -2 to -1000, which uses up the names the move tries.
    for (int n = 1; n <= 1000; ++n)
        std::filesystem::create_directory(SavePath().string() + ".bad-" + stamp + (n == 1 ? "" : "-" + std::to_string(n)));
    // Occupies the first name beside the save, so the run must go on to BrawldenCN-2.sav and leave
    // this file alone.
    const std::filesystem::path taken = m_Data / "BrawldenCN-1.sav";
    { std::ofstream(taken) << "another file"; }
    const std::filesystem::path beside = m_Data / "BrawldenCN-2.sav";
    engine::LogCapture log;
    Inventory* inv = Reload();
    EXPECT_TRUE(inv->isNewGame);
    EXPECT_EQ(inv->currentSavePath(), beside);
    Frame();
    Frame();
    // More saves on top of those the frames may have made. They show that the message about the
    // other name is not repeated with each save.
    inv->saveGame();
    inv->saveGame();
    EXPECT_EQ(ReadSave(), "not a save");
    std::ifstream other(taken);
    std::string text;
    std::getline(other, text);
    EXPECT_EQ(text, "another file");
    std::ifstream saved(beside);
    std::getline(saved, text);
    EXPECT_EQ(text, "Nembo-Brawlden-CN") << "the new game's progress is kept";
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "saves to " + beside.string()), 1);
    // Counts errors of any text, so together with the line above it shows that the notice about
    // the other name is the only one.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST_F(InventorySaveFile, AMissingFileIsANewGameWithItsLogLines) {
    engine::LogCapture log;
    Inventory* inv = Reload();
    // A missing file is logged as information, and the profile goes on using the normal path. Only
    // a refused file leads to another name.
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "loadGame from " + SavePath().string()), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "loadGame fail Could not find file"), 1);
    EXPECT_TRUE(inv->isNewGame);
    EXPECT_EQ(inv->currentSavePath(), SavePath());
}

TEST_F(InventorySaveFile, FilesCutAtEveryLineAreRefused) {
    const std::string good = WriteFilledSave();
    std::vector<size_t> ends;
    for (size_t i = 0; i < good.size(); ++i)
        if (good[i] == '\n') ends.push_back(i);
    // One line end for each of header, version, record and digest. The loop below depends on this
    // number.
    ASSERT_EQ(ends.size(), 4u);
    // Cut in the middle of every line and after each of the first three.
    std::vector<std::string> cuts;
    size_t start = 0;
    for (size_t i = 0; i < ends.size(); ++i) {
        // Half of the current line. The header has 17 characters, so the first cut keeps 8 of
        // them; in the version line only the "2" of 26 is left.
        cuts.push_back(good.substr(0, start + (ends[i] - start) / 2));
        // Not done for the fourth line end, because cutting there would give back the whole file,
        // which is valid. That makes seven cuts in all.
        if (i < 3) cuts.push_back(good.substr(0, ends[i] + 1));
        start = ends[i] + 1;
    }
    for (const std::string& cut : cuts) {
        SCOPED_TRACE(cut.size());
        WriteSave(cut);
        Inventory* inv = Reload();
        EXPECT_TRUE(inv->isNewGame);
    }
    // A byte-order mark, CR LF line ends and lines after the digest still load.
    std::string crlf = "\xEF\xBB\xBF";
    // Changes the line ends only after the file was signed. It still loads, so the carriage return
    // must not be counted as part of the record when the digest is checked.
    for (char c : good) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    WriteSave(crlf + "extra line\n");
    Inventory* inv = Reload([this](Inventory&) {
        Char(1003);
        Supporter(3001);
        Item(4100, InvItemClass::CHAR_SHARD, 999);
    });
    EXPECT_FALSE(inv->isNewGame);
}

// Puts brackets, braces and an escaped quote inside strings within the retired lists. A reader
// that counted those as structure would stop too early or too late, and the values behind the list
// would be read from the wrong place.
TEST_F(InventorySaveFile, ARetiredListWithNestedRecordsIsSkippedWhole) {
    const auto values = TopLevelValues(RecordOf(WriteFilledSave()));
    auto v = values;
    v[126] = "[3,{1,\"a}b\",[2,{5},nil]},{\"x\\\"]\"},nil]";
    v[129] = "[1,{[1,\"}\"]}]";
    std::string r = "{";
    for (size_t i = 0; i < v.size(); ++i) r += (i ? "," : "") + v[i];
    WriteSave(FileFor(r + "}"));
    Inventory* inv = Reload([this](Inventory&) {
        Char(1003);
        Supporter(3001);
        Item(4100, InvItemClass::CHAR_SHARD, 999);
    });
    // With the load refused, the checks below would compare a new game's values, so the test stops
    // here.
    ASSERT_FALSE(inv->isNewGame);
    EXPECT_TRUE(inv->m_agreementRead);         // value 128, after the first retired list
    EXPECT_EQ(inv->m_consecutiveLogin, FilledInt("m_consecutiveLogin"));  // value 129, between them
}

// A nil has a different meaning per list: one keeps what the profile was authored with, the other
// becomes empty.
TEST_F(InventorySaveFile, ANilKeepsTheAuthoredListWhereTheFormatSaysSo) {
    const auto values = TopLevelValues(RecordOf(WriteFilledSave()));
    auto v = values;
    v[49] = "nil";   // unlockEffectArray: keeps the profile's own
    v[27] = "nil";   // battleItemIds: read as an empty list
    std::string r = "{";
    for (size_t i = 0; i < v.size(); ++i) r += (i ? "," : "") + v[i];
    WriteSave(FileFor(r + "}"));
    Inventory* inv = Reload([this](Inventory& p) {
        Char(1003);
        Supporter(3001);
        Item(4100, InvItemClass::CHAR_SHARD, 999);
        // Set before the load and different from the filled numbers, so finding 1001 afterwards
        // proves that the authored list was kept.
        p.unlockEffectArray = {1001};
    });
    ASSERT_FALSE(inv->isNewGame);
    EXPECT_EQ(inv->unlockEffectArray, std::vector<int32_t>{1001});
    EXPECT_TRUE(inv->battleItemIds.empty());
}

TEST_F(InventorySaveFile, AFailedReadChangesNothing) {
    const auto values = TopLevelValues(RecordOf(WriteFilledSave()));
    auto v = values;
    // Index 120 expects a date and gets a text. The record is signed again, so the digest does not
    // give it away.
    v[120] = "\"not a date\"";
    std::string r = "{";
    for (size_t i = 0; i < v.size(); ++i) r += (i ? "," : "") + v[i];
    WriteSave(FileFor(r + "}"));
    Inventory* inv = Reload([](Inventory& p) { p.cash = 5; });
    // The load failed late in the record; the new game still has the authored cash.
    EXPECT_TRUE(inv->isNewGame);
    // The file holds 106 for cash at index 8, ahead of the bad date. Still seeing 5 shows that
    // values already read are not put into the profile unless the whole record can be read.
    EXPECT_EQ(inv->cash, 5);
    EXPECT_TRUE(inv->charAttribArray.empty());
}

TEST_F(InventorySaveFile, TheKeySettingMustBeSixtyFourBytes) {
    EXPECT_EQ(Inventory::generateHmackey(26).size(), 64u);
    const std::string key = GameConfig::GetBuildSetting("save_digest_key");
    // The version argument does not change the key, so files of older versions are checked with
    // the same one.
    EXPECT_EQ(Inventory::generateHmackey(1), Inventory::generateHmackey(26));
    // The altered configuration is written to the test's data folder; the source file is only
    // read.
    const auto path = m_Data / "build.json";
    std::ifstream source(std::string(BD_CONTENT_DIR) + "/config/build.json");
    std::stringstream original;
    original << source.rdbuf();
    // One byte too short and one too long: 63 and 65.
    for (const std::string& bad : {key.substr(0, 63), key + "x"}) {
        std::string text = original.str();
        // Relies on the key standing in the file exactly as it was loaded. If it were not found,
        // replace would throw and end the test.
        text.replace(text.find(key), key.size(), bad);
        { std::ofstream(path) << text; }
        // The configuration refuses it at start-up, naming the key, never its value.
        try {
            // Has to throw. Returning normally reaches the failure on the next line.
            GameConfig::Load(path.string());
            ADD_FAILURE() << "accepted a key of " << bad.size() << " bytes";
        } catch (const std::exception& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("save_digest_key"), std::string::npos);
            EXPECT_EQ(what.find(bad), std::string::npos);
        }
    }
}

// A non-decimal account id from the friend server used to make every save
// throw for the rest of the run.
TEST_F(InventorySaveFile, ANonDecimalIdIsSavedAsZeroAndTheRestIsSaved) {
    Inventory* inv = MakeProfile();
    inv->playerUniqueId = "abc-12";
    inv->cash = 321;
    EXPECT_TRUE(inv->isOnlyOfflineAccount());
    engine::LogCapture log;
    inv->saveGame();
    EXPECT_GE(log.Count(engine::LogLevel::Error, "playerUniqueId is not a decimal number"), 1);
    // The error names the field but must not repeat the id itself.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "abc-12"), 0);
    const auto values = TopLevelValues(RecordOf(ReadSave()));
    EXPECT_EQ(values[2], "0");
    // Index 8 is cash. It is written after the id, so this shows that the save went on past the
    // bad value.
    EXPECT_EQ(values[8], "321");
}

TEST_F(InventorySaveFile, ThePasswordLivesInTheCredentialStoreOnly) {
    Inventory* inv = MakeProfile();
    inv->playerUniquePw = "s3cret-pw";
    inv->saveGame();
    EXPECT_EQ(ReadSave().find("s3cret-pw"), std::string::npos);
    EXPECT_EQ(engine::CredentialStore::Get("playerUniquePw"), "s3cret-pw");
    // The file does not contain the password, so after a restart it can only have come from the
    // store.
    EXPECT_EQ(Reload()->playerUniquePw, "s3cret-pw");

    // A file of an earlier build kept it in value 66: it moves into the store.
    auto v = TopLevelValues(RecordOf(ReadSave()));
    // Index 65 is the password slot, which a current save leaves as an empty text. The record is
    // signed again below, as for any other change.
    v[65] = "\"old-pw\"";
    std::string r = "{";
    for (size_t i = 0; i < v.size(); ++i) r += (i ? "," : "") + v[i];
    WriteSave(FileFor(r + "}"));
    Inventory* migrated = Reload();
    ASSERT_FALSE(migrated->isNewGame);
    EXPECT_EQ(migrated->playerUniquePw, "old-pw");
    // The value from the file replaces the one the store already held from the first half of the
    // test.
    EXPECT_EQ(engine::CredentialStore::Get("playerUniquePw"), "old-pw");
    migrated->saveGame();
    // The next save after the move writes the slot without the password again.
    EXPECT_EQ(ReadSave().find("old-pw"), std::string::npos);
}

TEST_F(InventorySaveFile, NoSaveWithoutAProfileAndOneSavePerDirtyFrame) {
    Inventory* inv = MakeProfile([](Inventory& p) { p.initLoadGame = true; });
    Frame();  // start-up finished; the fix-ups marked it dirty
    engine::LogCapture log;
    // An id of 0 stands for having no profile yet. The frame then logs one skipped save and
    // creates no file, even though the flag is set.
    inv->gameLocalUid = 0;
    inv->IsDirty(true);
    Frame();
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "saveGame skipped"), 1);
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    inv->gameLocalUid = 9;
    int saves = 0;
    // Added after the skipped save, so the count covers only the frames that follow.
    inv->dirtyUpdateEvent.Add(engine::Delegate<void()>([&saves] { ++saves; }));
    inv->IsDirty(true);
    // Marking twice before the frame still leads to one save. The second frame finds the flag
    // cleared and does nothing, so the count stays at 1.
    inv->IsDirty(true);
    Frame();
    Frame();
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(std::filesystem::exists(SavePath()));
    EXPECT_FALSE(inv->IsDirty());
}

}  // namespace
}  // namespace profile_test
