#pragma once
// Inventory — the player profile: one component on an authored object of
// the first scene holding the whole single-player state of the run.
//
// Rules it keeps:
//   - There is exactly one. The first profile to be created becomes
//     Inventory::mainInstance (set in OnCreated, never cleared during the
//     run); a second profile destroys its own object at once. mainInstance
//     and every other class-wide value are engine::Static, so each
//     Application starts without a profile and with fresh tables.
//   - Every change sets IsDirty; once per frame (OnFrame) a dirty profile
//     clears the flag, raises dirtyUpdateEvent and rewrites its save file.
//     However many changes a frame makes, it saves once.
//   - The save file is "BrawldenCN.sav" in the persistent-data folder: a
//     header line, the version, the profile as one save-text record and an
//     HMAC-MD5 of that record under the build's save key. It is replaced
//     atomically. A file that is refused at start-up is moved aside (to
//     "BrawldenCN.sav.bad-<yyyyMMddHHmmss>") before the new game's first
//     save, so a refused profile is never lost; when it cannot be moved it
//     is kept, and the run saves under the next free name beside it
//     ("BrawldenCN-<n>.sav"), said once as an error.
//   - The account password (playerUniquePw) never enters the save text: it
//     lives in engine::CredentialStore.
//   - Start-up runs as a routine (LoadingOperation) started in OnCreated:
//     the file is loaded or a new game built inside OnCreated; one frame
//     later the fix-ups run, loadGameFinished becomes true and
//     finishedResourceLoadEvent is raised. The second step always finishes,
//     whatever a fix-up meets.
//   - Dates are local wall-clock readings (engine::DateTime); "today" is the
//     local date of engine::Clock's now.
//
// Fields are public, as the menus, battles and grants read and change them
// directly; each carries a one-phrase comment.

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/app/Static.h"
#include "engine/core/events/Delegate.h"
#include "engine/core/events/Event.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Text.h"
#include "engine/core/routine/Routine.h"
#include "engine/core/time/DateTime.h"
#include "foundation/savetext/ISaveSerializable.h"
#include "profile/QuantityResourceEnum.h"
#include "profile/defs/ItemModifierRecords.h"
#include "profile/defs/StageInfo.h"

class CharInfoRes;
class SupporterInfoRes;
class ChapterInfoRes;
class StageInfoRes;
class InvItemInfoRes;
class CharCompositionInfoRes;
class SlotItemCompoundInfoRes;
class ItemCompoundInfoRes;
class CharHelperInfoRes;
class CharInfo;
class SupporterInfo;
class InvItemInfo;
class CharAttrib;
class SupporterAttrib;
class InvItemData;
class StageProgress;
class ChapterProgress;
class PartyGroup;
class AchievementQuest;
class ItemmallPurchased;
class KeycodeUsed;
class FriendAttrib;
class LadderFightSetting;
class SaveSerializer;
class RewardItemRec;
class RewardItemReceived;
class SaveDeserializer;

// Indices of Inventory::intFlagArray. 0, 2-5 and 10-12 carry the names the
// menus and the server-data handlers use; the others are named after what
// they hold.
enum class IntFlagEnum : int32_t {
    DrawEgg10Count = 0,            // every-ten egg-draw bonuses granted so far
    LastSpecialGiftAlertId = 1,    // id of the last special-gift alert shown
    ValidDayVipPurchasedFlag = 2,  // owned VIP levels as bits (bit k-1 for level k)
    RedAlertLuckyDraw = 3,         // lucky-draw red dot
    RedAlertWishingPool = 4,       // wishing-pool red dot
    RedAlertPromoteChar = 5,       // promoted-character red dot
    GemHintShown = 6,              // 1 once the gem upgrade hint was shown
    TimedGiftTakenBits = 7,        // offers of the timed gift sequence taken, as bits
    TimedGift2TakenBits = 8,       // the same for the second sequence
    SuperTransformHintShown = 9,   // 1 once the super-transform hint was shown
    RedAlertTokenEvent = 10,       // token-event red dot
    DrawEgg10CountSpecial = 11,    // not used
    RedAlertBossChallenge = 12,    // boss-challenge red dot
    LastReviveOfferId = 13,        // id of the one-time revive offer last taken
    COUNT = 14,                    // entries every profile holds at least
};
void Reflect(engine::EnumBuilder<IntFlagEnum>& e);

class Inventory : public engine::Component, public ISaveSerializable {
    BD_REFLECT_OBJECT(Inventory)
public:
    using QuantityResourceEnum = ::QuantityResourceEnum;
    using FinishedResourceLoadDelegate = engine::Delegate<void()>;

    enum class TutorLesson : int32_t {
        FIRST_ENTER_GAME = 0,
        PARTY_TUTOR = 1,
        CHANGE_MEMBER = 2,
        HELPER_HINTS = 3,
        CHAR_RARE_UPGRADE = 4,
        CHAR_SHARD_UNLOCK = 5,
        DAILY_LOGIN_PRESENT = 6,
        HELPER_VIP_HINTS = 7,
        DRAW_EGG_TUTOR = 8,
        PARTY_FULL_TUTOR = 9,
        DIG_GOLD_TUTOR = 10,
        LADDER_PRE_TUTOR = 11,
        LADDER_TUTOR = 12,
        FRIEND_CHALLENGE_PRE_TUTOR = 13,
        FRIEND_CHALLENGE_TUTOR = 14,
        VIP2_TUTOR = 15,
        VIP3_TUTOR = 16,
        VIP4_TUTOR = 17,
        FIRST_ENTER_CONSTELLATION = 18,
        CONSTELLATION_ARIES = 19,
        CONSTELLATION_TAURUS = 20,
        CONSTELLATION_GEMINI = 21,
        CONSTELLATION_CANCER = 22,
        CONSTELLATION_LEO = 23,
        CONSTELLATION_VIRGO = 24,
        CONSTELLATION_LIBRA = 25,
        CONSTELLATION_SCORPIO = 26,
        CONSTELLATION_SAGITTARIUS = 27,
        CONSTELLATION_CAPRICORN = 28,
        CONSTELLATION_AQUARIUS = 29,
        CONSTELLATION_PISCES = 30,
        FIRST_ENTER_WORLD_BOSS = 31,
        COUNT = 32,
    };

    // ---- constants ----
    static constexpr const char* saveFilename = "BrawldenCN.sav";  // save file in the persistent-data folder
    static constexpr const char* SAVE_HEADER = "Nembo-Brawlden-CN"; // first line of the save file
    static constexpr int32_t SAVE_VERSION = 26;                     // version written; 1..26 are read
    static constexpr int32_t TUTOR_LESSON_COUNT = 32;               // tutorial flags
    static constexpr int32_t MAX_INV_ITEM_DATA = 500;               // declared bag limit (nothing enforces it)
    static constexpr int32_t ATTRIB_NAME_GROUP_ID = 0;              // text group of attribute names
    static constexpr int32_t RANK_NAME_GROUP_ID = 13;               // text group of rank names
    static constexpr int32_t MAX_RANK = 12;                         // highest rank
    static constexpr int32_t MAX_CHAR_LEVEL = 60;                   // highest character level
    static constexpr int32_t MAX_MOD_LEVEL = 59;                    // highest item modification level
    static constexpr const char* SAVE_DIGEST_KEY_SETTING = "save_digest_key";    // build setting of the save key
    static constexpr const char* FRIEND_HASH_SALT_SETTING = "friend_hash_salt";  // build setting of the friend salt
    static constexpr const char* PLAYER_UNIQUE_PW_KEY = "playerUniquePw";        // credential-store key of the password
    static constexpr size_t SAVE_KEY_BYTES = 64;                    // length of the save key

    // ---- class-wide data ----
    static engine::Static<engine::Ref<Inventory>> s_MainInstance;  // the one profile, or none yet
    static Inventory* mainInstance() { return s_MainInstance->Get(); }
    // Raised once, when start-up has loaded or built the profile and fixed it up.
    static engine::Static<engine::Event<>> finishedResourceLoadEvent;
    // Fame needed to rise from each rank (25 entries; 13 after an offline start-up).
    static engine::Static<std::vector<int32_t>> fameTable;

    // ---- change events (instance) ----
    engine::Event<QuantityResourceEnum> quantityResourceChanged;  // a counted resource was added or removed
    engine::Event<std::shared_ptr<CharAttrib>> charAttribAdded;   // a character was added (when asked)
    engine::Event<int32_t> charAttribChanged;                     // an owned character changed (definition id)
    engine::Event<int32_t> invItemDataChanged;                    // an owned item's quantity changed (item id)
    engine::Event<int32_t> chapterProgressChanged;                // a chapter star reward was claimed (chapter id)
    engine::Event<> selectedPartyChanged;                         // the selected party or its members changed
    engine::Event<> selectedHelperChanged;                        // the selected guest or the guest list changed
    engine::Event<> dirtyUpdateEvent;                             // the profile is about to save itself
    engine::Event<> kingLevelChanged;                             // the player level rose
    engine::Event<> monthCardStatusChanged;                       // a caller reports a month-card change
    engine::Event<> memberCardStatusChanged;                      // a caller reports a member-card change
    engine::Event<> memberCard2StatusChanged;                     // the same for the second member card
    engine::Event<> memberCard3StatusChanged;                     // the same for the third member card

    // ---- run state and authored links ----
    bool loadGameFinished = false;                                 // start-up has finished
    engine::Ref<CharInfoRes> charInfoRes;                          // character definitions
    engine::Ref<SupporterInfoRes> supporterInfoRes;                // supporter definitions
    engine::Ref<InvItemInfoRes> invItemInfoRes;                    // item definitions
    engine::Ref<ChapterInfoRes> chapterInfoRes;                    // chapter definitions
    engine::Ref<StageInfoRes> stageInfoRes;                        // stage definitions
    engine::Ref<SlotItemCompoundInfoRes> slotItemCompoundInfoRes;  // slot-gem upgrades
    engine::Ref<ItemCompoundInfoRes> itemCompoundInfoRes;          // item, character and supporter compounds
    engine::Ref<CharCompositionInfoRes> charCompositionInfoRes;    // merge recipes
    engine::Ref<CharHelperInfoRes> charHelperInfoRes;              // guest characters
    bool initLoadGame = false;                                     // authored: load the save at start-up
    bool persistentInstance = false;                               // authored: keep the object across scene loads
    bool isDailyEnterGame = false;                                 // this run is the first of a new local day
    bool isNewGame = false;                                        // this run built a new game
    int32_t saveVersion = 0;                                       // version of the save file loaded

    // ---- identity and account ----
    int32_t gameLocalUid = 0;               // local id of this profile; 0: none yet (never saved)
    engine::Text playerName = std::string();// the player's name
    engine::Text playerUniqueId;            // friend-server account id (decimal text); empty or "0": none
    engine::Text playerUniquePw;            // friend-server password; kept in the credential store only
    engine::Text playerFriendCode;          // the friend code from the friend server
    int32_t digGoldTargetElement = 1;       // element of the dig-gold target
    engine::Text friendHashSalt;            // signing salt of friend requests (from the build settings)
    int32_t kingdomNameId = 0;              // the player's faction id

    // ---- level and currencies ----
    int32_t fame = 0;                       // fame toward the next rank
    int32_t rank = 0;                       // rank, 0..MAX_RANK
    int32_t kingLevel = 0;                  // the player level
    int32_t exp = 0;                        // experience toward the next level
    int32_t cash = 0;                       // soft currency
    int32_t challengePoint = 0;             // friend-challenge points
    int32_t challengeCrystal = 0;           // friend-challenge crystals
    int32_t goldcoin = 0;                   // hard currency
    int32_t vipLevelSave = 0;               // stored VIP level (read through vipLevel())
    int32_t invBagSize = 0;                 // bag size (kept and saved)
    int32_t totalAchievementPoint = 0;      // kept and saved

    // ---- login dates ----
    engine::DateTime lastLoginTime;         // when the profile was last loaded
    engine::DateTime registerTime;          // the day the profile was created

    // ---- owned records ----
    std::vector<std::shared_ptr<CharAttrib>> charAttribArray;            // owned characters
    std::vector<std::shared_ptr<SupporterAttrib>> supporterAttribArray;  // owned supporters
    std::vector<std::shared_ptr<InvItemData>> invItemDataArray;          // owned items
    std::vector<std::shared_ptr<StageProgress>> stageProgressArray;      // stage progress by stage id
    std::vector<std::shared_ptr<ChapterProgress>> chapterProgressArray;  // chapter progress by chapter id

    // ---- periodic challenges, gifts and events ----
    std::vector<int32_t> normalBossChallengeStageId;     // normal boss-challenge stage per difficulty
    engine::DateTime normalBossChallengeResetTime;       // last reset of those counters
    int32_t normalBossChallengeResetCount = 0;           // resets used today
    int32_t timedBossChallengeUniqueId = 0;              // current timed boss-challenge event
    std::vector<int32_t> timedBossChallengeStageId;      // timed boss-challenge stage per difficulty
    engine::DateTime timedBossChallengeResetTime;        // last reset of those counters
    int32_t timedBossChallengeResetCount = 0;            // resets used today
    int32_t timedGiftUniqueId = 0;                       // current timed gift offer
    engine::DateTime timedGiftPurchaseStartTime;         // start of its window
    int32_t timedGiftPurchaseIndex = 0;                  // position in its sequence
    std::vector<int32_t> specialGiftPurchasedList;       // special gift packs taken
    int32_t friendChallengeUniqueId = 0;                 // current friend-challenge event
    int32_t friendChallengeCount = 0;                    // friend challenges played in it
    std::vector<engine::Text> friendChallengeCoolDownList;  // friend codes already challenged
    std::vector<int32_t> friendChallengePurchasedList;   // friend-challenge goods bought
    int32_t achievementLastUniqueId = 0;                 // server achievement group last applied
    int32_t luckyDrawCount = 0;                          // lucky draws since the last reset
    engine::DateTime luckyDrawResetTime;                 // last reset of that count
    int32_t luckyDrawCriChance = 0;                      // lucky draw's critical chance, percent
    int32_t friendDigGoldBonusCount = 0;                 // dig-gold bonus count since the last reset
    engine::DateTime friendDigGoldBonusResetTime;        // last reset of that count
    int32_t friendDigGoldCanGetItem = 0;                 // a dig-gold bonus waits when above 0
    int32_t friendDigGoldDailyCount = 0;                 // dig-gold runs today
    int32_t ladderRank = 0;                              // ladder rank (a stored 0 loads as 40)
    int32_t ladderStar = 0;                              // ladder stars
    int32_t ladderEventId = 0;                           // ladder season of that state
    int32_t ladderFightCount = 0;                        // ladder fights today
    int32_t ladderLastEnemyId = 0;                       // last ladder enemy fought
    engine::DateTime ladderFightResetTime;               // last reset of the fight count
    int32_t timedGiftUniqueId2 = 0;                      // second timed gift offer
    engine::DateTime timedGiftPurchaseStartTime2;        // start of its window
    int32_t timedGiftPurchaseIndex2 = 0;                 // position in its sequence
    int32_t tokenEventId = 0;                            // current token event
    int32_t tokenCount = 0;                              // event tokens
    std::vector<int32_t> starChallengeStageId;           // constellation stage per slot
    engine::DateTime starChallengeResetTime;             // last reset of the constellation counters
    int32_t starChallengePlayCount = 0;                  // constellation plays today
    int32_t starChallengeResetCount = 0;                 // constellation resets today
    int32_t starChallengeRefreshCount = 0;               // constellation refreshes today
    int32_t rmbRewardEventId = 0;                        // current accumulation reward event
    int32_t rmbAccCount = 0;                             // amount accumulated in it
    std::vector<int32_t> rmbRewardGainArray;             // its reward tiers claimed
    int32_t dailyDrawCount = 0;                          // egg draws today

    // ---- world boss ----
    int32_t weeklyWorldBossTopPoint = 0;                 // best single-fight damage this week
    int32_t weeklyWorldBossAccPoint = 0;                 // damage accumulated this week
    int32_t worldBossEnergy = 0;                         // fights left
    int32_t worldBossResetCount = 0;                     // energy resets left
    engine::DateTime worldBossStartTime;                 // start of the world-boss week
    engine::DateTime worldBossLoginTime;                 // last world-boss entry
    engine::Text worldBossTopReward_Str;                 // top-damage tiers taken, joined by "|"
    engine::Text worldBossAccReward_Str;                 // accumulated-damage tiers taken
    std::map<int32_t, bool> m_WorldBossTopReward;        // top-damage tiers taken (from the text)
    std::map<int32_t, bool> m_WorldBossAccReward;        // accumulated-damage tiers taken
    std::vector<int32_t> m_WorldBossTopRewardOrder;      // top tiers in insertion order (the text's order)
    std::vector<int32_t> m_WorldBossAccRewardOrder;      // accumulated tiers in insertion order

    // ---- account binding, agreement, login streak ----
    bool m_IsGetBindPhoneReward = false;                 // phone-binding reward taken
    bool m_IsGetBindQQReward = false;                    // QQ-binding reward taken
    bool m_IsGetBindNameReward = false;                  // real-name reward taken
    bool m_agreementRead = false;                        // the user agreement was accepted
    int32_t m_consecutiveLogin = 0;                      // days in a row with a run

    // ---- tutorial and statistics ----
    std::vector<uint8_t> tutorFlags;                     // done flags by TutorLesson (0 or 1), 32 entries
    int32_t charGetCount = 0;                            // kept and saved
    int32_t maxCharLevel = 0;                            // kept and saved
    int32_t battleWinCount = 0;                          // stage battles won
    int32_t totalKoCount = 0;                            // kept and saved
    int32_t maxChainCount = 0;                           // kept and saved
    int32_t maxDamage = 0;                               // kept and saved

    // ---- parties, guests and battle selection ----
    int32_t selectedPartyGroup = 0;                                  // index of the selected party group
    std::vector<std::shared_ptr<PartyGroup>> partyGroupArray;        // party groups
    int32_t helperSelectedIndex = 0;                                 // selected guest in battleGuestCharArray
    std::vector<std::shared_ptr<CharAttrib>> helperAttribArray;      // held guests (use count in exp)
    engine::Text battleSupporterUniqueId;                            // supporter taken into battle; empty: none
    std::vector<int32_t> battleItemIds;                              // item ids taken into battle
    std::vector<engine::Text> versusCharUniqueIds;                   // versus party (kept and saved)
    engine::Text versusSupporterUniqueId;                            // versus supporter (kept and saved)
    engine::Ref<StageInfo> battleStageInfo;                          // the stage being played
    engine::Text battleEndLevelName;                                 // scene after the battle instead of the menu
    int32_t battleStageStartWave = 0;                                // wave a battle starts at
    int32_t battleStageEndWave = 0;                                  // optional last wave
    std::vector<std::shared_ptr<CharAttrib>> battleGuestCharArray;   // guests usable in battle
    std::vector<std::shared_ptr<CharAttrib>> battleDemonstrationCharArray;  // demonstration-stage characters
    std::vector<std::shared_ptr<FriendAttrib>> battleFriendChallengeCharArray;  // challenged friend's characters
    std::shared_ptr<LadderFightSetting> ladderFightSet;              // the prepared ladder fight
    int32_t totalZhanLi = 0;                                         // the current party's battle point

    // ---- flags and record lists ----
    std::vector<int32_t> intFlagArray;                                    // flags by IntFlagEnum (at least 14)
    std::vector<int32_t> unlockEffectArray;                               // characters whose effect is unlocked
    std::vector<std::shared_ptr<AchievementQuest>> achievementQuestArray; // achievement progress, by id
    std::vector<std::shared_ptr<ItemmallPurchased>> purchasedItemmallArray;  // purchase counts of goods
    std::vector<std::shared_ptr<KeycodeUsed>> keycodeUsedArray;           // gift-code use counts
    std::vector<int32_t> dailyPopupGiftFlagArray;                         // daily pop-up gift flags
    std::vector<int32_t> freeLoginGiftGainArray;                          // free login gifts taken

    // ---- daily and VIP login gifts ----
    engine::DateTime dayLoginGiftStartDate;     // start of the daily login gift sequence
    engine::DateTime buyVipDate;                // the day the current VIP level began
    engine::DateTime vipLevelAvailableTime;     // the VIP level is valid before this day
    engine::DateTime lastGotDayLoginGiftDate;   // daily login gift last taken
    engine::DateTime lastGotVip1LoginGiftDate;  // VIP 1 login gift last taken
    engine::DateTime lastGotVip2LoginGiftDate;  // VIP 2 login gift last taken
    engine::DateTime lastGotVip3LoginGiftDate;  // VIP 3 login gift last taken
    engine::DateTime lastGotVip4LoginGiftDate;  // VIP 4 login gift last taken
    int32_t gotDayLoginGiftCount = 0;           // daily login gifts taken
    int32_t gotVip1LoginGiftCount = 0;          // VIP 1 login gifts taken
    int32_t gotVip2LoginGiftCount = 0;          // VIP 2 login gifts taken
    int32_t gotVip3LoginGiftCount = 0;          // VIP 3 login gifts taken
    int32_t gotVip4LoginGiftCount = 0;          // VIP 4 login gifts taken
    int32_t canGotDayLoginGiftFlag = 0;         // 0 once the daily gift is taken (nothing reads it)
    int32_t canGotVip1LoginGiftFlag = 0;        // the same per VIP level
    int32_t canGotVip2LoginGiftFlag = 0;
    int32_t canGotVip3LoginGiftFlag = 0;
    int32_t canGotVip4LoginGiftFlag = 0;

    // ---- cards, adverts, draws and daily lists ----
    engine::DateTime monthCardAvailableDate;      // the month card is active before this
    engine::DateTime monthCardLastGainGiftDate;   // month-card gift last taken
    engine::DateTime memberCardAvailableDate;     // the member card is active before this
    engine::DateTime memberCardLastGainGiftDate;  // member-card gift last taken
    int32_t adMobGiftCounter = 0;                 // rewarded adverts watched
    int32_t adMobGiftGetCount = 0;                // free-shard advert gifts taken
    int32_t drawEggFixDrawCount = 0;              // egg draws toward the every-10 prize
    std::vector<int32_t> dailyAchievementIdArray; // today's daily achievement ids
    engine::DateTime dailyAchievementResetTime;   // next daily achievement reset (05:00 local)
    std::vector<int32_t> dailyNewTarvoFlagArray;  // promotion-advert flags today
    engine::DateTime dailyNewTarvoFlagResetTime;  // last reset of those flags
    engine::DateTime memberCard2LastGainGiftDate; // second member card's gift last taken
    engine::DateTime memberCard3LastGainGiftDate; // third member card's gift last taken

    // ---- composition previews (for the run) ----
    std::map<int32_t, std::shared_ptr<InvItemData>> compoundItemDataArray;          // ingredient → item preview
    std::map<int32_t, std::shared_ptr<CharAttrib>> compoundCharAttribArray;         // ingredient → character preview
    std::map<int32_t, std::shared_ptr<SupporterAttrib>> compoundSupporterAttribArray;  // ingredient → supporter preview

    Inventory();
    ~Inventory() override;

    // ---- core accessors ----
    bool IsDirty() const { return m_IsDirty; }
    void IsDirty(bool value) { m_IsDirty = value; }
    bool IsOnlineInfoDirty() const { return m_IsOnlineInfoDirty; }
    void IsOnlineInfoDirty(bool value) { m_IsOnlineInfoDirty = value; }
    void MarkOnlineInfoDirty() { m_IsOnlineInfoDirty = true; }
    // The VIP level after the expiry check; the first read after expiry clears it.
    int32_t vipLevel();
    void vipLevel(int32_t value) { vipLevelSave = value; }
    bool IsVipValid(int32_t targetVipLevel);
    int32_t vipStageRewardModifier();
    bool isOnlyOfflineAccount() const;
    int32_t selectedPartyIndex() const { return selectedPartyGroup; }
    void selectedPartyIndex(int32_t value);
    StageType battleStageType() const;
    bool GameDataLoaded() const { return gameLocalUid != 0; }
    uint32_t TutorBitFlag() const;
    void TutorBitFlag(uint32_t value);
    void InitBattleGuestCharArray();
    void dailyEnterGame();
    void FixVipBug();
    bool isUnlockedEffect(int32_t charInfoId) const;
    // Appends the id when it is not in the list yet (no dirty mark, no event).
    void addUnlockedEffect(int32_t charInfoId);
    // The intFlagArray entry, 0 when the list is shorter.
    int32_t GetIntFlag(IntFlagEnum flag) const;
    void SetIntFlag(IntFlagEnum flag, int32_t value);

    // ---- save file ----
    void saveGame();
    bool loadGame();
    // The 64-byte save key (the same for every version), from the build setting.
    static std::string generateHmackey(int32_t saveVersion);
    // The save file's path in the persistent-data folder.
    static std::filesystem::path SaveFilePath();
    // The whole file text for the profile as it is now (four lines).
    std::string BuildSaveFileText();
    void AppendSaveString(SaveSerializer& serializer) const override;
    void LoadSaveString(SaveDeserializer& deserializer);
    // The file this run saves to: SaveFilePath(), or the free name beside
    // it when a refused file there could not be moved aside.
    std::filesystem::path currentSavePath() const { return m_SavePath.empty() ? SaveFilePath() : m_SavePath; }

    // ---- start-up ----
    engine::Routine LoadingOperation();
    void newGameItem();
    void createDefaultWeaponData();

    // ---- currencies, experience, items ----
    int32_t getQuantityResource(QuantityResourceEnum quantityResourceType) const;
    void addQuantityResource(QuantityResourceEnum quantityResourceType, int32_t changeValue, const engine::Text& reason);
    void removeQuantityResource(QuantityResourceEnum quantityResourceType, int32_t changeValue, const engine::Text& reason);
    int32_t MaxFame() const;
    bool gainExp(int32_t expAdd);
    static std::shared_ptr<std::vector<UnitAttribModifierInfo>> kingAttribModifierAtRank(int32_t kingRank);
    std::shared_ptr<InvItemData> addInvItemQty(InvItemInfo* itemInfo, int32_t itemQty);
    bool addInvItemNewSlot(const std::shared_ptr<InvItemData>& newInvItemData, bool newFlag);
    bool removeInvItemQty(InvItemInfo* itemInfo, int32_t itemQty);
    std::shared_ptr<InvItemData> getItemData(int32_t itemId) const;
    std::shared_ptr<InvItemData> getItemData(const engine::Text& itemUniqueId) const;
    int32_t getItemQtyX(int32_t itemId) const;
    bool isItemExist(int32_t itemId) const;
    bool isInvBagSizeFull() const { return false; }
    void clearBattleInput();
    void SaveWorldBossTopReward(int32_t damage);
    void SaveWorldBossAccReward(int32_t damage);
    void GetWorldBossTopReward();
    void GetWorldBossAccReward();

    // ---- parties, lookups, guests ----
    std::shared_ptr<PartyGroup> getCurrentPartyGroup();
    std::shared_ptr<PartyGroup> getPartyGroup(int32_t order) const;
    std::shared_ptr<PartyGroup> updatePartyGroup(const std::shared_ptr<PartyGroup>& partyGroup);
    void PartyGroupPrev();
    void PartyGroupNext();
    void CheckEmptyPartyLeader();
    std::shared_ptr<CharAttrib> getCharAttrib(const engine::Text& charUniqueId) const;
    std::shared_ptr<SupporterAttrib> getSupporterAttrib(const engine::Text& charUniqueId) const;
    int32_t getSupporterAttribCount(int32_t charInfoId) const;
    int32_t getItemEquipedToUniqueNameId(const std::shared_ptr<InvItemData>& invItemData);
    bool isItemEquiped(const std::shared_ptr<InvItemData>& invItemData);
    bool isBattleCharUniqueId(const engine::Text& charUniqueId) const;
    bool isBattleSupporterUniqueId(const engine::Text& charUniqueId) const;
    bool isBattleItemId(int32_t itemId) const;
    bool removeCharAttrib(const std::shared_ptr<CharAttrib>& charAttrib);
    bool removeSupporterAttrib(const std::shared_ptr<SupporterAttrib>& supporterAttrib);
    std::shared_ptr<CharAttrib> addHelperAttrib(CharInfo* charInfo, int32_t rare, int32_t quality, int32_t level,
                                                int32_t useCount);
    std::shared_ptr<CharAttrib> GetCurHelperAttrib(bool preventLooping = false);
    void HelperUnitNextAdvance();
    void UpdateHelperLevel();
    void reduceHelperAttribUseCount(const engine::Text& charUniqueId);
    void calcTeamTotalAtkDef(int32_t& totalAtk, int32_t& totalDef);

    // ---- ranks, achievements, cards, unlocks ----
    int32_t canLevelUpRank() const;
    bool levelUpRank();
    std::shared_ptr<AchievementQuest> getAchievementQuest(int32_t id);
    bool isCurrentDailyAchievementQuest(int32_t id) const;
    void UpdateDailyAchievement();
    bool IsMonthCardAvailable(engine::DateTime curDate) const;
    bool IsMonthCardCanPick(engine::DateTime curDate) const;
    int32_t GetMonthCardValidDay(engine::DateTime curDate) const;
    void MonthCardStatusChanged() { monthCardStatusChanged.Invoke(); }
    bool IsMemberCardAvailable(engine::DateTime curDate) const;
    bool IsMemberCardCanPick(engine::DateTime curDate) const;
    int32_t GetMemberCardValidDay(engine::DateTime curDate) const;
    void MemberCardStatusChanged() { memberCardStatusChanged.Invoke(); }
    bool IsMemberCard2CanBuy(engine::DateTime curDate) const;
    bool IsMemberCard3CanBuy(engine::DateTime curDate) const;
    void MemberCard2StatusChanged() { memberCard2StatusChanged.Invoke(); }
    void MemberCard3StatusChanged() { memberCard3StatusChanged.Invoke(); }
    void addAdMobGiftCounter();
    void addAdMobGiftGetCount();
    std::shared_ptr<InvItemData> getCompoundItem(int32_t itemId);
    std::shared_ptr<CharAttrib> getCompoundChar(int32_t itemId);
    std::shared_ptr<SupporterAttrib> getCompoundSupporter(int32_t itemId);

    // ---- owned characters and their upgrades (InventoryProgression.cpp) ----
    std::shared_ptr<CharAttrib> addCharAttrib(CharInfo* charInfo, int32_t rare, int32_t quality, int32_t level,
                                              bool triggerCharAddEvent);
    std::shared_ptr<SupporterAttrib> addSupporterAttrib(SupporterInfo* supporterInfo, int32_t quality, bool allowFewer);
    std::shared_ptr<CharAttrib> getCharAttrib(int32_t charInfoId) const;
    bool upgradeCharAttribLevel(const engine::Text& charUniqueId, bool triggerEvent);
    bool upgradeCharAttribQuality(const engine::Text& charUniqueId, bool triggerEvent);
    bool upgradeCharAttribRare(const engine::Text& charUniqueId, bool triggerEvent);
    bool upgradeCharAttribWeaponLevel(const engine::Text& charUniqueId, bool triggerEvent);
    bool upgradeCharAttribWeaponQuality(const engine::Text& charUniqueId, bool triggerEvent);
    bool upgradeCharGemLevel(const engine::Text& charUniqueId, int32_t gemType, bool triggerEvent);
    bool upgradeCharSuperTransformLevel(const engine::Text& charUniqueId, bool triggerEvent);
    std::shared_ptr<CharAttrib> mergeCompositionCharAttrib(CharInfo* charInfo);
    void forceUpdateCharAttrib(int32_t charInfoId) { charAttribChanged.Invoke(charInfoId); }
    // Takes qty of the item across every stack of it, in bag order; takes
    // nothing and answers false when the stacks hold fewer.
    bool removeInvItemQtyAcrossStacks(int32_t itemId, int32_t qty);

    // ---- stage and chapter progress (InventoryStages.cpp) ----
    std::shared_ptr<StageProgress> getStageProcess(int32_t stageId) const;
    std::shared_ptr<ChapterProgress> getChapterProcess(int32_t chapterId) const;
    bool isStageCleared(int32_t stageId) const;
    void updateStageProgress(int32_t stageId, bool isFinish, bool isWin, int32_t clearTime, int32_t killCount,
                             int32_t maxChainCount, bool stageQuest1, bool stageQuest2, bool stageQuest3,
                             bool isQuickPlay);
    std::shared_ptr<StageProgress> updateStageProgress(const std::shared_ptr<StageProgress>& stageProcess);
    std::shared_ptr<ChapterProgress> updateChapterProgress(const std::shared_ptr<ChapterProgress>& chapterProcess);
    bool isShowStage(const StageInfo* stageInfo) const;
    StageInfo* getProgressStage(int32_t hardMode, StageType stageType) const;
    int32_t isStageRequirementPass(const StageInfo* stageInfo);
    int32_t isStageRequirementPassQuickPlay(const StageInfo* stageInfo) const;
    void payStageRequirement(const StageInfo*) {}
    StageInfo* getNextStageEnabled(const StageInfo* stageInfo, bool checkRequirement = true);
    void calcTeamTotalPower(int32_t& power);
    bool SetNormalBossChallengeStageId(int32_t difficult, int32_t stageId);
    bool SetTimedBossChallengeStageId(int32_t difficult, int32_t stageId);
    bool SetConstellationStageId(int32_t index, int32_t stageId);
    StageInfo* GetNormalBossChallengeStageInfo(int32_t difficult) const;
    StageInfo* GetTimedBossChallengeStageInfo(int32_t difficult) const;
    int32_t GetConstellationStageId(int32_t index) const;
    engine::TimeSpan nextResetStageAvailableTime(int32_t chapterNameId) const;
    void syncResetStageAvailableTime(int32_t chapterNameId, int64_t seconds);
    int32_t resetStageQuickPlayCount(int32_t chapterNameId, bool testCanReset);

    // ---- stage, chapter and friend-challenge rewards (InventoryRewards.cpp) ----
    using RewardRecQtyPair = std::pair<std::shared_ptr<RewardItemRec>, int32_t>;
    using RewardReceivedList = std::vector<std::shared_ptr<RewardItemReceived>>;
    // 2 while a VIP level is held, else 1; read anew at every use.
    int32_t vipRewardMultiplier() { return vipLevel() > 0 ? 2 : 1; }
    // Grants one reward entry with quantity q (the quality of equipment,
    // characters and supporters) and fills the received record.
    void grantRewardItem(const RewardItemRec& rec, int32_t q, const engine::Text& reason, RewardItemReceived& received);
    std::optional<RewardReceivedList> gainStageReward(const StageInfo* stageInfo,
                                                      const std::vector<RewardRecQtyPair>* rewardRecQtyPairs);
    std::shared_ptr<RewardItemReceived> gainChapterReward(int32_t chapterId, int32_t hardMode, int32_t rewardIndex);
    void gainFriendChallengeStageReward(const StageInfo* stageInfo, bool isWin, int32_t mobKilled, float timeLeft,
                                        int32_t& mobPoint, int32_t& timePoint, int32_t& crystalPoint);

    // ---- engine callbacks ----
    void OnCreated() override;
    void OnFrame() override;

private:
    void OnOnlineInfoChanged() { m_IsOnlineInfoDirty = true; }
    void OnOnlineInfoChangedId(int32_t) { m_IsOnlineInfoDirty = true; }
    // The second step of start-up; every fix-up is guarded so it always ends.
    void FinishLoading();
    // Moves a refused save aside; false when it stays where it is.
    bool MoveRefusedSaveAside();
    // Picks the next free name beside a refused save that stays, for this
    // run's saves, and says so once as an error.
    void SaveBesideRefusedFile();
    void RebuildWorldBossText(const std::vector<int32_t>& order, engine::Text& text) const;

    bool m_IsDirty = false;            // save on the next frame
    bool m_IsOnlineInfoDirty = false;  // upload the public information again
    std::filesystem::path m_SavePath;  // this run's save file when not SaveFilePath() (a refused file stays there)
    std::string m_AsideError;          // why the refused file could not be moved aside
    bool m_RefusedFilePresent = false; // loadGame found a file it refused (moved aside before the first save)
    size_t m_LastSaveBytes = 0;        // size of the last save text, reserved for the next
};
void Reflect(engine::EnumBuilder<Inventory::TutorLesson>& e);
