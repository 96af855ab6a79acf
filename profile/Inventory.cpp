// The profile's core: class-wide data, creation, the per-frame save, VIP
// expiry, the guest lists and the small accessors. The save file, start-up,
// resources, parties and ranks live in the Inventory*.cpp files beside it.
#include "profile/Inventory.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "foundation/config/GameConfig.h"
#include "profile/defs/CharCompositionInfoRes.h"
#include "profile/defs/CharHelperInfoRes.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/CompoundInfoRes.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/defs/StageInfo.h"
#include "profile/defs/SupporterInfo.h"
#include "profile/friends/FriendAttrib.h"
#include "profile/friends/LadderFightSetting.h"
#include "profile/records/ChapterProgress.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/InvItemData.h"
#include "profile/records/PartyGroup.h"
#include "profile/records/StageProgress.h"
#include "profile/records/SupporterAttrib.h"
#include "profile/rewards/AchievementQuest.h"
#include "profile/rewards/ItemmallPurchased.h"
#include "profile/rewards/KeycodeUsed.h"
#include "profile/services/NetAgentUtil.h"

// Registers the profile's types for reflection, sets up the one live profile and turns its changes
// into at most one save per frame. OnCreated claims s_MainInstance, prepares the data that loading
// relies on, starts LoadingOperation and then subscribes the handlers that mark the online
// information dirty. Some mutators set m_IsDirty themselves, while others, such as SetIntFlag,
// leave that to the caller; OnFrame picks the flag up, tells listeners and calls saveGame. VIP
// state is spread over vipLevelSave, its two dates and the ValidDayVipPurchasedFlag bits, and
// merely reading it through vipLevel can clear it, rebuild the battle guests and mark the profile
// dirty.
BD_REGISTER_TYPE(QuantityResourceEnum)
BD_REGISTER_TYPE(IntFlagEnum)
BD_REGISTER_TYPE(Inventory::TutorLesson)
BD_REGISTER_TYPE(Inventory)

void Reflect(engine::EnumBuilder<QuantityResourceEnum>& e) {
    e.Value("NONE", QuantityResourceEnum::NONE)
        .Value("CASH", QuantityResourceEnum::CASH)
        .Value("GOLDCOIN", QuantityResourceEnum::GOLDCOIN)
        .Value("FAME", QuantityResourceEnum::FAME)
        .Value("EXP", QuantityResourceEnum::EXP)
        .Value("FC_POINT", QuantityResourceEnum::FC_POINT)
        .Value("FC_CRYSTAL", QuantityResourceEnum::FC_CRYSTAL)
        .Value("TOKEN", QuantityResourceEnum::TOKEN);
}

// A new flag needs an entry here as well as in the enum. COUNT stays one past the highest index,
// now 13.
void Reflect(engine::EnumBuilder<IntFlagEnum>& e) {
    e.Value("DrawEgg10Count", IntFlagEnum::DrawEgg10Count)
        .Value("LastSpecialGiftAlertId", IntFlagEnum::LastSpecialGiftAlertId)
        .Value("ValidDayVipPurchasedFlag", IntFlagEnum::ValidDayVipPurchasedFlag)
        .Value("RedAlertLuckyDraw", IntFlagEnum::RedAlertLuckyDraw)
        .Value("RedAlertWishingPool", IntFlagEnum::RedAlertWishingPool)
        .Value("RedAlertPromoteChar", IntFlagEnum::RedAlertPromoteChar)
        .Value("GemHintShown", IntFlagEnum::GemHintShown)
        .Value("TimedGiftTakenBits", IntFlagEnum::TimedGiftTakenBits)
        .Value("TimedGift2TakenBits", IntFlagEnum::TimedGift2TakenBits)
        .Value("SuperTransformHintShown", IntFlagEnum::SuperTransformHintShown)
        .Value("RedAlertTokenEvent", IntFlagEnum::RedAlertTokenEvent)
        .Value("DrawEgg10CountSpecial", IntFlagEnum::DrawEgg10CountSpecial)
        .Value("RedAlertBossChallenge", IntFlagEnum::RedAlertBossChallenge)
        .Value("LastReviveOfferId", IntFlagEnum::LastReviveOfferId)
        .Value("COUNT", IntFlagEnum::COUNT);
}

// The 32 lessons fill the 32 bits that TutorBitFlag packs them into, so a lesson with index 32
// would have a place in neither the bits nor the resized tutorFlags.
void Reflect(engine::EnumBuilder<Inventory::TutorLesson>& e) {
    using T = Inventory::TutorLesson;
    e.Value("FIRST_ENTER_GAME", T::FIRST_ENTER_GAME)
        .Value("PARTY_TUTOR", T::PARTY_TUTOR)
        .Value("CHANGE_MEMBER", T::CHANGE_MEMBER)
        .Value("HELPER_HINTS", T::HELPER_HINTS)
        .Value("CHAR_RARE_UPGRADE", T::CHAR_RARE_UPGRADE)
        .Value("CHAR_SHARD_UNLOCK", T::CHAR_SHARD_UNLOCK)
        .Value("DAILY_LOGIN_PRESENT", T::DAILY_LOGIN_PRESENT)
        .Value("HELPER_VIP_HINTS", T::HELPER_VIP_HINTS)
        .Value("DRAW_EGG_TUTOR", T::DRAW_EGG_TUTOR)
        .Value("PARTY_FULL_TUTOR", T::PARTY_FULL_TUTOR)
        .Value("DIG_GOLD_TUTOR", T::DIG_GOLD_TUTOR)
        .Value("LADDER_PRE_TUTOR", T::LADDER_PRE_TUTOR)
        .Value("LADDER_TUTOR", T::LADDER_TUTOR)
        .Value("FRIEND_CHALLENGE_PRE_TUTOR", T::FRIEND_CHALLENGE_PRE_TUTOR)
        .Value("FRIEND_CHALLENGE_TUTOR", T::FRIEND_CHALLENGE_TUTOR)
        .Value("VIP2_TUTOR", T::VIP2_TUTOR)
        .Value("VIP3_TUTOR", T::VIP3_TUTOR)
        .Value("VIP4_TUTOR", T::VIP4_TUTOR)
        .Value("FIRST_ENTER_CONSTELLATION", T::FIRST_ENTER_CONSTELLATION)
        .Value("CONSTELLATION_ARIES", T::CONSTELLATION_ARIES)
        .Value("CONSTELLATION_TAURUS", T::CONSTELLATION_TAURUS)
        .Value("CONSTELLATION_GEMINI", T::CONSTELLATION_GEMINI)
        .Value("CONSTELLATION_CANCER", T::CONSTELLATION_CANCER)
        .Value("CONSTELLATION_LEO", T::CONSTELLATION_LEO)
        .Value("CONSTELLATION_VIRGO", T::CONSTELLATION_VIRGO)
        .Value("CONSTELLATION_LIBRA", T::CONSTELLATION_LIBRA)
        .Value("CONSTELLATION_SCORPIO", T::CONSTELLATION_SCORPIO)
        .Value("CONSTELLATION_SAGITTARIUS", T::CONSTELLATION_SAGITTARIUS)
        .Value("CONSTELLATION_CAPRICORN", T::CONSTELLATION_CAPRICORN)
        .Value("CONSTELLATION_AQUARIUS", T::CONSTELLATION_AQUARIUS)
        .Value("CONSTELLATION_PISCES", T::CONSTELLATION_PISCES)
        .Value("FIRST_ENTER_WORLD_BOSS", T::FIRST_ENTER_WORLD_BOSS)
        .Value("COUNT", T::COUNT);
}

engine::Static<engine::Ref<Inventory>> Inventory::s_MainInstance;
engine::Static<engine::Event<>> Inventory::finishedResourceLoadEvent;
// Starting values in rising order; by rank index, 150 belongs to rank 0 and 700 to rank 1.
engine::Static<std::vector<int32_t>> Inventory::fameTable{std::vector<int32_t>{
    150, 700, 1700, 3400, 5850, 9300, 13800, 19600, 26750, 35500, 45900, 58200, 72450,
    88900, 107600, 128800, 152550, 179100, 208500, 241000, 276650, 315700, 358200, 404400, 454350}};

// Only what a scene authors is reflected: the links, the two switches and
// the starting content of a new game (levels, currencies, characters,
// guests, supporters, party groups, flags and lists).
void Inventory::Reflect(engine::TypeBuilder<Inventory>& type) {
    // Run state such as loadGameFinished or invItemDataArray has no entry here. The save text is a
    // separate path, written by AppendSaveString and read by LoadSaveString.
    type.Base<engine::Component>()
        .Field("charInfoRes", &Inventory::charInfoRes)
        .Field("supporterInfoRes", &Inventory::supporterInfoRes)
        .Field("invItemInfoRes", &Inventory::invItemInfoRes)
        .Field("chapterInfoRes", &Inventory::chapterInfoRes)
        .Field("stageInfoRes", &Inventory::stageInfoRes)
        .Field("slotItemCompoundInfoRes", &Inventory::slotItemCompoundInfoRes)
        .Field("itemCompoundInfoRes", &Inventory::itemCompoundInfoRes)
        .Field("charCompositionInfoRes", &Inventory::charCompositionInfoRes)
        .Field("charHelperInfoRes", &Inventory::charHelperInfoRes)
        .Field("initLoadGame", &Inventory::initLoadGame)
        .Field("persistentInstance", &Inventory::persistentInstance)
        .Field("playerName", &Inventory::playerName)
        .Field("digGoldTargetElement", &Inventory::digGoldTargetElement)
        .Field("kingdomNameId", &Inventory::kingdomNameId)
        .Field("fame", &Inventory::fame)
        .Field("rank", &Inventory::rank)
        .Field("kingLevel", &Inventory::kingLevel)
        .Field("exp", &Inventory::exp)
        .Field("cash", &Inventory::cash)
        .Field("goldcoin", &Inventory::goldcoin)
        .Field("challengePoint", &Inventory::challengePoint)
        .Field("challengeCrystal", &Inventory::challengeCrystal)
        .Field("vipLevelSave", &Inventory::vipLevelSave)
        .Field("invBagSize", &Inventory::invBagSize)
        .Field("charAttribArray", &Inventory::charAttribArray)
        .Field("supporterAttribArray", &Inventory::supporterAttribArray)
        .Field("helperAttribArray", &Inventory::helperAttribArray)
        .Field("selectedPartyGroup", &Inventory::selectedPartyGroup)
        .Field("partyGroupArray", &Inventory::partyGroupArray)
        .Field("battleItemIds", &Inventory::battleItemIds)
        .Field("battleDemonstrationCharArray", &Inventory::battleDemonstrationCharArray)
        .Field("tutorFlags", &Inventory::tutorFlags)
        .Field("intFlagArray", &Inventory::intFlagArray)
        .Field("unlockEffectArray", &Inventory::unlockEffectArray)
        .Field("normalBossChallengeStageId", &Inventory::normalBossChallengeStageId)
        .Field("timedBossChallengeStageId", &Inventory::timedBossChallengeStageId)
        .Field("starChallengeStageId", &Inventory::starChallengeStageId)
        .Field("specialGiftPurchasedList", &Inventory::specialGiftPurchasedList)
        .Field("friendChallengePurchasedList", &Inventory::friendChallengePurchasedList)
        .Field("rmbRewardGainArray", &Inventory::rmbRewardGainArray)
        .Field("dailyAchievementIdArray", &Inventory::dailyAchievementIdArray)
        .Field("dailyPopupGiftFlagArray", &Inventory::dailyPopupGiftFlagArray)
        .Field("freeLoginGiftGainArray", &Inventory::freeLoginGiftGainArray)
        .Field("dailyNewTarvoFlagArray", &Inventory::dailyNewTarvoFlagArray);
}

Inventory::Inventory() = default;
Inventory::~Inventory() = default;

// ---- creation and the frame ----------------------------------------------

void Inventory::OnCreated() {
    if (mainInstance()) {
        // A second profile never runs.
        engine::Object::Destroy(gameObject());
        // Leaving here keeps the duplicate from replacing s_MainInstance, starting a load or
        // subscribing handlers. Its m_IsDirty is still false, so an OnFrame that reaches it would
        // return without saving.
        return;
    }
    *s_MainInstance = this;
    compoundItemDataArray.clear();
    compoundCharAttribArray.clear();
    compoundSupporterAttribArray.clear();
    // Keeps authored flags, pads missing ones with 0 and cuts surplus ones. The TutorBitFlag
    // setter writes only to entries that exist, so the list needs its full length before loading
    // starts.
    tutorFlags.resize(TUTOR_LESSON_COUNT, 0);

    // The friend-request salt is a build setting, never a literal; a build
    // without it signs with an empty salt and says so (naming the key only).
    if (GameConfig::IsLoaded()) {
        // A missing setting must not stop start-up: the exception ends here and the rest of
        // OnCreated still runs.
        try {
            friendHashSalt = GameConfig::GetBuildSetting(FRIEND_HASH_SALT_SETTING);
        } catch (const std::exception&) {
            engine::Log::Error(std::string("Inventory: the build setting ") + FRIEND_HASH_SALT_SETTING + " is missing");
        }
    }
    *NetAgentUtil::HASH_SALT = friendHashSalt.value_or(std::string());

    // The load or the building of a new game happens inside this call, so s_MainInstance,
    // tutorFlags and the salt have to be in place before it.
    StartRoutine(LoadingOperation());

    // Subscribed after the load step, so events raised while the profile is being filled do not
    // reach these handlers; the fix-ups one frame later do.
    charAttribChanged.Add(engine::Delegate<void(int32_t)>(this, &Inventory::OnOnlineInfoChangedId));
    selectedPartyChanged.Add(engine::Delegate<void()>(this, &Inventory::OnOnlineInfoChanged));
    selectedHelperChanged.Add(engine::Delegate<void()>(this, &Inventory::OnOnlineInfoChanged));
    kingLevelChanged.Add(engine::Delegate<void()>(this, &Inventory::OnOnlineInfoChanged));
    // Set by hand because the load step ran before the handlers above were added.
    m_IsOnlineInfoDirty = true;
    if (persistentInstance) engine::GameObject::DontDestroyOnLoad(gameObject());
}

void Inventory::OnFrame() {
    if (!m_IsDirty) return;
    // Cleared before the event and the save, so that a change marked dirty by either is kept and
    // leads to another save next frame. Clearing it afterwards would wipe that mark.
    m_IsDirty = false;
    // Comes before saveGame so that whatever listeners change now is part of this save.
    dirtyUpdateEvent.Invoke();
    saveGame();
}

// ---- accessors -------------------------------------------------------------

int32_t Inventory::GetIntFlag(IntFlagEnum flag) const {
    const size_t i = static_cast<size_t>(flag);
    // A negative index becomes a huge size_t and therefore also reads as 0.
    return i < intFlagArray.size() ? intFlagArray[i] : 0;
}

// Grows the list just far enough: writing index 13 into an empty list leaves 14 entries, the first
// 13 of them 0. It does not set m_IsDirty, so a caller that wants the value saved must do so.
void Inventory::SetIntFlag(IntFlagEnum flag, int32_t value) {
    const size_t i = static_cast<size_t>(flag);
    if (intFlagArray.size() <= i) intFlagArray.resize(i + 1, 0);
    intFlagArray[i] = value;
}

// Not a plain getter: the first read after expiry changes the profile and raises
// selectedHelperChanged through the guest rebuild. Later reads see 0 and leave at the first line.
int32_t Inventory::vipLevel() {
    if (vipLevelSave <= 0) return vipLevelSave;
    const engine::DateTime today = engine::DateTime::Today();
    // The end day itself is excluded: with an end of midnight on the 10th, the level holds on the
    // 9th and is gone on the 10th. A start day later than today, as after the clock is set back,
    // also ends it.
    const bool expired = !(vipLevelAvailableTime > today) || buyVipDate > today;
    if (!expired) return vipLevelSave;
    // Has to be zeroed before the guest rebuild, which asks IsVipValid and so comes back into
    // vipLevel. With 0 stored that inner call returns at once; otherwise it would find the level
    // expired again and recurse.
    vipLevelSave = 0;
    // IsVipValid trusts these bits once any level is held, so bits left over would make old levels
    // valid again after a later purchase.
    SetIntFlag(IntFlagEnum::ValidDayVipPurchasedFlag, 0);
    InitBattleGuestCharArray();
    m_IsDirty = true;
    return 0;
}

// Asks whether this exact level is owned, not whether the current level is at least as high. With
// flag value 5 (binary 101), levels 1 and 3 are valid and level 2 is not.
bool Inventory::IsVipValid(int32_t targetVipLevel) {
    // Runs first because an expired level clears the bits read below.
    if (vipLevel() == 0) return false;
    // The limit of 32 keeps the shift below at 31 or less whatever MAX_VIP_LEVEL is; shifting a
    // 32-bit value by 32 is undefined.
    if (targetVipLevel < 1 || targetVipLevel > GameConfig::MAX_VIP_LEVEL || targetVipLevel > 32) return false;
    const uint32_t bits = static_cast<uint32_t>(GetIntFlag(IntFlagEnum::ValidDayVipPurchasedFlag));
    return ((bits >> (targetVipLevel - 1)) & 1u) != 0;
}

// Goes through vipLevel, so an expired level no longer doubles the reward, and the call may change
// the profile.
int32_t Inventory::vipStageRewardModifier() { return vipLevel() >= 1 ? 2 : 1; }

bool Inventory::isOnlyOfflineAccount() const {
    if (!playerUniqueId || playerUniqueId->empty()) return true;
    // The id comes from the friend server: one that is not a decimal number
    // counts as no account rather than failing.
    int64_t value = 0;
    const std::string& text = *playerUniqueId;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "12a" stops early and a number too big for 64 bits sets ec,
    // so both count as offline. "0" and "000" parse but end as 0 below.
    if (ec != std::errc() || end != text.data() + text.size()) return true;
    return value == 0;
}

// The index is stored before the event so that listeners read the new party. The value is not
// range-checked, and the event is raised even when it is unchanged.
void Inventory::selectedPartyIndex(int32_t value) {
    m_IsDirty = true;
    selectedPartyGroup = value;
    selectedPartyChanged.Invoke();
}

StageType Inventory::battleStageType() const {
    const StageInfo* stage = battleStageInfo.Get();
    // With no stage set, callers get Normal rather than a null access.
    return stage ? stage->stageType : StageType::Normal;
}

// Lesson i becomes bit i: with only lessons 0 and 2 done the result is 1 + 4 = 5. Any non-zero
// flag counts as done.
uint32_t Inventory::TutorBitFlag() const {
    uint32_t bits = 0;
    const size_t n = std::min<size_t>(tutorFlags.size(), 32);
    for (size_t i = 0; i < n; ++i)
        if (tutorFlags[i]) bits |= 1u << i;
    return bits;
}

void Inventory::TutorBitFlag(uint32_t value) {
    // Overwrites every existing entry, so a clear bit resets a finished lesson; entries from 32 on
    // become 0. The length stays as it is and nothing is marked dirty.
    for (size_t i = 0; i < tutorFlags.size(); ++i) tutorFlags[i] = i < 32 && ((value >> i) & 1u) ? 1 : 0;
}

// Rebuilds both guest lists: held guests with uses left, then one new guest per VIP row whose
// level is owned. Ids are handed out afresh on each call, so a guest's id can change when an
// earlier one drops out.
void Inventory::InitBattleGuestCharArray() {
    std::vector<std::shared_ptr<CharAttrib>> guests;
    // Numbering runs on across both groups: two held guests and two VIP guests get 40000 to 40003,
    // which keeps ids unique within the list.
    int64_t n = 40000;
    for (const auto& guest : helperAttribArray) {
        // For guests, exp holds the remaining use count, so one with none left is dropped here for
        // good.
        if (!guest || guest->exp < 1) continue;
        guest->charUniqueId = std::to_string(n++);
        guests.push_back(guest);
    }
    // Copied before the VIP guests are appended, so those never become held guests. The held
    // records are shared by both lists, and a change to one shows in the other.
    helperAttribArray = guests;
    if (const CharHelperInfoRes* table = charHelperInfoRes.Get()) {
        for (const CharHelperInfoRes::HelperInfo& row : table->m_HelperInfoArray) {
            // This check can itself discover the expiry and run a complete nested rebuild. That is
            // harmless to this pass, which works on its local list, has finished with
            // helperAttribArray and then finds every VIP row invalid.
            if (row.m_HelperType != CharHelperInfoRes::HelperType::VIP || !IsVipValid(row.m_TypeIndex)) continue;
            auto guest = row.GetCharAttrib();
            guest->charUniqueId = std::to_string(n++);
            guests.push_back(guest);
        }
    }
    battleGuestCharArray = std::move(guests);
    // Works on the new battle list, so it follows the assignment and precedes the event.
    UpdateHelperLevel();
    selectedHelperChanged.Invoke();
    m_IsDirty = true;
}

// Resets the daily state and turns the red dots on again. It does not mark the profile dirty
// itself.
void Inventory::dailyEnterGame() {
    dailyPopupGiftFlagArray.clear();
    SetIntFlag(IntFlagEnum::RedAlertWishingPool, 1);
    SetIntFlag(IntFlagEnum::RedAlertLuckyDraw, 1);
    SetIntFlag(IntFlagEnum::RedAlertPromoteChar, 1);
    SetIntFlag(IntFlagEnum::RedAlertTokenEvent, 1);
    SetIntFlag(IntFlagEnum::RedAlertBossChallenge, 1);
    dailyDrawCount = 0;
}

// Fills in the ownership bits for a profile that has a valid level but none recorded. Existing
// bits are left alone, even if they cover fewer levels.
void Inventory::FixVipBug() {
    const int32_t level = vipLevel();
    if (level < 1 || GetIntFlag(IntFlagEnum::ValidDayVipPurchasedFlag) != 0) return;
    // Every level up to the current one counts as owned (31 bits at most).
    const int32_t owned = std::min(level, 31);
    // Level 3 gives (1 << 3) - 1 = 7, the bits of levels 1 to 3. The cap of 31 keeps the shift
    // defined and the result a positive int32_t.
    SetIntFlag(IntFlagEnum::ValidDayVipPurchasedFlag, static_cast<int32_t>((1u << owned) - 1u));
    m_IsDirty = true;
}

bool Inventory::isUnlockedEffect(int32_t charInfoId) const {
    return std::find(unlockEffectArray.begin(), unlockEffectArray.end(), charInfoId) != unlockEffectArray.end();
}

void Inventory::addUnlockedEffect(int32_t charInfoId) {
    // Ids added here stay unique and in order of unlocking; a repeated id changes nothing.
    if (!isUnlockedEffect(charInfoId)) unlockEffectArray.push_back(charInfoId);
}
