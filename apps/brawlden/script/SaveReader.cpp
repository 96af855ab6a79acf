/*
 * Loads the save file into a private, inactive profile and turns parts of it into "save:" text
 * lines. The constructor does all the loading, and the line methods are const and only format what
 * that one load left in memory, so a save written later needs a new reader. Each line method first
 * asks profile(), which yields null unless the load succeeded, and then returns the single "no
 * save file accepted" line instead of default values that could pass for real progress. The
 * destructor removes the private profile together with its object.
 */
#include "apps/brawlden/script/SaveReader.h"

#include <algorithm>

#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Object.h"
#include "engine/core/reflect/Reflection.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/InvItemData.h"
#include "profile/offline/OfflineResourceLoader.h"
#include "profile/rewards/AchievementQuest.h"
#include "profile/rewards/AchievementQuestData.h"
#include "profile/records/PartyGroup.h"
#include "profile/rewards/ItemmallPurchased.h"
#include "profile/records/StageProgress.h"

// Builds the private profile in a fixed order: inactive object, component, lent tables, tutor
// flags, then the load. A rejected file doesn't throw here; it leaves m_Loaded false, which
// callers see through loaded() or the fallback line.
SaveReader::SaveReader(const Inventory* tables) {
    engine::GameObject* go = engine::GameObject::Create("SaveReader");
    go->SetActive(false);  // an inactive object's components are never created: no start-up, no save
    // The component has to be added after SetActive(false); on an active object it would start up
    // like the running profile.
    Inventory* inv = go->AddComponent<Inventory>();
    m_Profile = inv;
    // The tables go in before loadGame, because records that name a definition are resolved
    // against them during the load. With null tables this step is skipped and the load still runs.
    if (tables) {
        inv->charInfoRes = tables->charInfoRes;
        inv->supporterInfoRes = tables->supporterInfoRes;
        inv->invItemInfoRes = tables->invItemInfoRes;
        inv->chapterInfoRes = tables->chapterInfoRes;
        inv->stageInfoRes = tables->stageInfoRes;
        inv->slotItemCompoundInfoRes = tables->slotItemCompoundInfoRes;
        inv->itemCompoundInfoRes = tables->itemCompoundInfoRes;
        inv->charCompositionInfoRes = tables->charCompositionInfoRes;
        inv->charHelperInfoRes = tables->charHelperInfoRes;
    }
    // Sized as a started profile's: the loader fills the flags it finds room for.
    inv->tutorFlags.resize(Inventory::TUTOR_LESSON_COUNT, 0);
    // Must stay last: loadGame reads the tables and the size of tutorFlags set above, and its
    // result decides whether profile() hands anything out.
    m_Loaded = inv->loadGame();
}

SaveReader::~SaveReader() {
    // Uses m_Profile directly rather than profile(), so the object is also destroyed after a
    // failed load. Destroying the game object, not just the component, leaves nothing of the
    // reader behind.
    if (Inventory* inv = m_Profile.Get()) engine::Object::DestroyImmediate(inv->gameObject());
}

std::string SaveReader::StageLine(int32_t stageId) const {
    const Inventory* inv = profile();
    if (!inv) return "save: no save file accepted";
    // A stage without a record gives a null p, and each use below tests p before reading it. The
    // output therefore doesn't tell a missing record from one with zero wins and no quests.
    const auto p = inv->getStageProcess(stageId);
    const int32_t wins = p ? p->winCount : 0;
    // Each flag brings its own leading space, so the pieces join straight onto "quests": true,
    // false, true after 3 wins reads "winCount 3 quests 1 0 1".
    const auto q = [](bool b) { return b ? " 1" : " 0"; };
    return "save: stage " + std::to_string(stageId) + " winCount " + std::to_string(wins) + " quests" +
           q(p && p->stageQuest1) + q(p && p->stageQuest2) + q(p && p->stageQuest3);
}

std::vector<std::string> SaveReader::ProfileLines() const {
    const Inventory* inv = profile();
    if (!inv) return {"save: no save file accepted"};
    std::vector<std::string> lines{std::string("save: agreement ") + (inv->m_agreementRead ? "1" : "0"),
                                   "save: name " + engine::Log::EscapeForLine(inv->playerName.value_or(""))};
    for (size_t i = 0; i < inv->partyGroupArray.size(); ++i) {
        // A null group still gets a line, with leader "none", so the printed number stays the
        // group's position in partyGroupArray.
        const PartyGroup* party = inv->partyGroupArray[i].get();
        const engine::Text leader = party ? party->m_LeaderCharUniqueId : engine::Text();
        lines.push_back("save: party " + std::to_string(i) + " leader " +
                        (leader && !leader->empty() ? *leader : std::string("none")));
    }
    // The friend account by its public code only (never the id or password).
    if (inv->playerFriendCode && !inv->playerFriendCode->empty())
        lines.push_back("save: account code " + engine::Log::EscapeForLine(*inv->playerFriendCode));
    return lines;
}

std::string SaveReader::TutorLine() const {
    const Inventory* inv = profile();
    if (!inv) return "save: no save file accepted";
    const engine::Type* lesson = engine::TypeOf<Inventory::TutorLesson>();
    std::string names;
    // The index doubles as the TutorLesson value, so the reflected enum supplies the name. With
    // only flags 0 and 2 set, the line holds the names of values 0 and 2, each after a space.
    for (size_t i = 0; i < inv->tutorFlags.size(); ++i)
        if (inv->tutorFlags[i]) names += " " + lesson->EnumName(static_cast<int64_t>(i));
    return "save: tutor" + (names.empty() ? std::string(" -") : names);
}

std::string SaveReader::LadderLine() const {
    const Inventory* inv = profile();
    if (!inv) return "save: no save file accepted";
    return "save: ladder rank " + std::to_string(inv->ladderRank) + " star " + std::to_string(inv->ladderStar) +
           " event " + std::to_string(inv->ladderEventId) + " fights " + std::to_string(inv->ladderFightCount) +
           " enemy " + std::to_string(inv->ladderLastEnemyId);
}

std::string SaveReader::WorldBossLine() const {
    const Inventory* inv = profile();
    if (!inv) return "save: no save file accepted";
    // std::map iterates by ascending key, so thresholds 300 and 100 print as "100,300" whatever
    // order they were stored in. The "-" for an empty map keeps a token in that place for whoever
    // splits the line on spaces.
    const auto tiers = [](const std::map<int32_t, bool>& taken) {
        std::string out;
        for (const auto& [threshold, on] : taken) out += (out.empty() ? "" : ",") + std::to_string(threshold);
        return out.empty() ? std::string("-") : out;
    };
    return "save: worldboss energy " + std::to_string(inv->worldBossEnergy) + " resets " +
           std::to_string(inv->worldBossResetCount) + " top " + std::to_string(inv->weeklyWorldBossTopPoint) + " acc " +
           std::to_string(inv->weeklyWorldBossAccPoint) + " taken top " + tiers(inv->m_WorldBossTopReward) + " acc " +
           tiers(inv->m_WorldBossAccReward);
}

std::vector<std::string> SaveReader::SocialLines() const {
    const Inventory* inv = profile();
    if (!inv) return {"save: no save file accepted"};
    // Generic in both parameters because the two lists below hold different element types; the
    // caller passes the function that turns one entry into text. Entries 4 and 7 become "4,7".
    const auto joined = [](const auto& list, const auto& text) {
        std::string out;
        for (const auto& entry : list) out += (out.empty() ? "" : ",") + text(entry);
        return out.empty() ? std::string("-") : out;
    };
    return {"save: diggold element " + std::to_string(inv->digGoldTargetElement) + " daily " +
                std::to_string(inv->friendDigGoldDailyCount) + " bonus count " +
                std::to_string(inv->friendDigGoldBonusCount),
            "save: challenge event " + std::to_string(inv->friendChallengeUniqueId) + " count " +
                std::to_string(inv->friendChallengeCount) + " cooldown " +
                joined(inv->friendChallengeCoolDownList, [](const engine::Text& code) { return code.value_or("?"); }) +
                " points " + std::to_string(inv->challengePoint) + " crystals " + std::to_string(inv->challengeCrystal) +
                " bought " + joined(inv->friendChallengePurchasedList, [](int32_t index) { return std::to_string(index); })};
}

std::vector<std::string> SaveReader::DrawLines() const {
    const Inventory* inv = profile();
    if (!inv) return {"save: no save file accepted"};
    // Three of these counters are plain profile fields, while DrawEgg10Count is kept among the
    // integer flags and is fetched by its enum key.
    return {"save: dailyDrawCount " + std::to_string(inv->dailyDrawCount),
            "save: drawEggFixDrawCount " + std::to_string(inv->drawEggFixDrawCount),
            "save: DrawEgg10Count " + std::to_string(inv->GetIntFlag(IntFlagEnum::DrawEgg10Count)),
            "save: luckyDrawCount " + std::to_string(inv->luckyDrawCount)};
}

std::vector<std::string> SaveReader::ShopLines() const {
    const Inventory* inv = profile();
    if (!inv) return {"save: no save file accepted"};
    std::vector<std::string> lines{"save: cash " + std::to_string(inv->cash), "save: goldcoin " + std::to_string(inv->goldcoin)};
    // Null entries are skipped, and records sharing an id each keep their own line, since nothing
    // is summed here.
    for (const auto& record : inv->purchasedItemmallArray)
        if (record)
            lines.push_back("save: purchased " + std::to_string(record->_itemmallId) + " " +
                            std::to_string(record->_purchasedCount));
    return lines;
}

std::vector<std::string> SaveReader::AchievementLines(const std::string& kind) const {
    const Inventory* inv = profile();
    if (!inv) return {"save: no save file accepted"};
    // The saved record holds no kind, so it is looked up in the offline definitions, which come
    // from the resource loader and not from the lent tables.
    const auto definitions = OfflineResourceLoader::GetAchievementQuestDataList();
    std::vector<std::string> lines;
    // Without definitions no record can be matched to a kind, so the result is empty. That differs
    // from an unreadable save, which returns one line.
    if (!definitions) return lines;
    for (const auto& record : inv->achievementQuestArray) {
        if (!record) continue;
        // A linear search per record, matching id and kind together. A record whose id has no
        // definition of this kind adds no line.
        for (const auto& definition : *definitions)
            if (definition && definition->Id == record->_id && definition->Type.value_or("") == kind) {
                lines.push_back("save: achievement " + std::to_string(record->_id) + " " + std::to_string(record->_counter) +
                                " " + (record->_gotReward ? "1" : "0"));
                // Stops at the first match, so a definition listed twice can't print the same
                // record twice.
                break;
            }
    }
    return lines;
}

std::vector<std::string> SaveReader::EventLines(const std::vector<int32_t>& serverIds) const {
    const Inventory* inv = profile();
    if (!inv) return {"save: no save file accepted"};
    std::vector<std::string> lines;
    // Walks the saved records and uses serverIds only as a membership test. An id without a record
    // gives no line, and an id repeated in serverIds doesn't repeat its record. No definitions are
    // consulted, unlike in AchievementLines.
    for (const auto& record : inv->achievementQuestArray)
        if (record && std::find(serverIds.begin(), serverIds.end(), record->_id) != serverIds.end())
            lines.push_back("save: achievement " + std::to_string(record->_id) + " " + std::to_string(record->_counter) +
                            " " + (record->_gotReward ? "1" : "0"));
    // The three token and event lines follow even when no record matched, so a loaded save always
    // yields at least these.
    lines.push_back("save: tokens " + std::to_string(inv->tokenCount));
    lines.push_back("save: tokenEventId " + std::to_string(inv->tokenEventId));
    lines.push_back("save: rmbRewardEventId " + std::to_string(inv->rmbRewardEventId));
    return lines;
}

std::vector<std::string> SaveReader::CharLines(const std::vector<int32_t>& itemIds) const {
    const Inventory* inv = profile();
    if (!inv) return {"save: no save file accepted"};
    std::vector<std::string> lines;
    for (const std::shared_ptr<CharAttrib>& c : inv->charAttribArray) {
        if (!c) continue;
        // May be null when the character's definition isn't available; the character is still
        // listed, with charInfoId 0.
        const CharInfo* info = c->charInfo.Get();
        std::string gems;
        // Levels are joined in stored order, so 1, 0, 2 becomes "1,0,2". There is no "-" here: an
        // empty list leaves nothing between "gems" and "st".
        for (const int32_t g : c->charGemLevel) gems += (gems.empty() ? "" : ",") + std::to_string(g);
        lines.push_back("save: char " + (c->charUniqueId ? *c->charUniqueId : std::string("none")) + " " +
                        std::to_string(info ? info->charInfoId : 0) + " level " + std::to_string(c->level) +
                        " rare " + std::to_string(c->charRare) + " quality " + std::to_string(c->charQuality) +
                        " weapon " + std::to_string(c->defaultWeaponData ? c->defaultWeaponData->modLevel : 0) +
                        " gems " + gems + " st " + std::to_string(c->superTransformLevel));
    }
    // Follows the caller's order and prints one line per requested id, so a repeated id is printed
    // again.
    for (const int32_t id : itemIds)
        lines.push_back("save: item " + std::to_string(id) + " " + std::to_string(inv->getItemQtyX(id)));
    return lines;
}

std::vector<std::string> SaveReader::GiftLines(std::optional<engine::DateTime> today) const {
    const Inventory* inv = profile();
    if (!inv) return {"save: no save file accepted"};
    // The array fixes the order of the tracks and pairs each count with its printed name; a new
    // track needs an entry here.
    const std::pair<const char*, int32_t> tracks[] = {{"DayLogin", inv->gotDayLoginGiftCount}, {"Vip1", inv->gotVip1LoginGiftCount},
                                                      {"Vip2", inv->gotVip2LoginGiftCount}, {"Vip3", inv->gotVip3LoginGiftCount},
                                                      {"Vip4", inv->gotVip4LoginGiftCount}};
    std::vector<std::string> lines;
    for (const auto& [track, taken] : tracks)
        if (taken > 0) lines.push_back(std::string("save: daygift ") + track + " " + std::to_string(taken));
    lines.push_back("save: vip " + std::to_string(inv->vipLevelSave));
    for (const int32_t id : inv->freeLoginGiftGainArray) lines.push_back("save: freelogingift " + std::to_string(id));
    // Testing today first keeps an empty optional from being dereferenced and makes the answer
    // "no". The match is by DateTime equality, so today must be given in the same form as the
    // stored date.
    const bool taken = today && inv->monthCardLastGainGiftDate == *today;
    lines.push_back(std::string("save: monthcard taken ") + (taken ? "yes" : "no"));
    return lines;
}
