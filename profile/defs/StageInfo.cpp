/*
 * Describes stages and chapters to the reflection system and turns a stage's stored numbers into
 * what a player reads. The registrations and the Reflect functions tie string names to members and
 * enumerators, so data can reach them by name. On top of that data, StageStarInfo and StageInfo
 * build their texts by picking a template from the text tables and filling in stored numbers, and
 * StageInfo picks a matching colour. ChapterInfo adds a search for star rewards over its mode
 * groups. Nothing is cached: each text, colour or reward is worked out from the fields when asked
 * for.
 */
#include "profile/defs/StageInfo.h"

#include "foundation/text/CompositeFormat.h"
#include "engine/math/Color32.h"
#include "foundation/text/TextResLang.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/display/ItemCharSupporterPackage.h"

BD_REGISTER_TYPE(StageType)
BD_REGISTER_TYPE(StarTypeEnum)
BD_REGISTER_TYPE(StageStarInfo)
BD_REGISTER_TYPE(StageInfo)
BD_REGISTER_TYPE(StageTryUseInfoRes::TryUseData)
BD_REGISTER_TYPE(StageTryUseInfoRes)
BD_REGISTER_TYPE(StageInfoRes)
BD_REGISTER_TYPE(ChapterInfo::ChapterModeGroup)
BD_REGISTER_TYPE(ChapterInfo)
BD_REGISTER_TYPE(ChapterInfoRes)

void Reflect(engine::EnumBuilder<StageType>& e) {
    // Each enumerator of StageType in the header has a line here under its own spelling. A new
    // kind of stage needs one too, and also a look at the two switches in StageInfo, where an
    // unlisted kind gets the campaign name and colour.
    e
        .Value("Normal", StageType::Normal)
        .Value("BossChallenge", StageType::BossChallenge)
        .Value("TimedBossChallenge", StageType::TimedBossChallenge)
        .Value("CharacterDemonstration", StageType::CharacterDemonstration)
        .Value("FriendChallenge", StageType::FriendChallenge)
        .Value("LadderFight", StageType::LadderFight)
        .Value("DefenseChallenge", StageType::DefenseChallenge)
        .Value("StarChallenge", StageType::StarChallenge)
        .Value("WorldBossChallenge", StageType::WorldBossChallenge);
}

void Reflect(engine::EnumBuilder<StarTypeEnum>& e) {
    // The numbers behind these names also serve as text ids: DisplayName casts the star type to an
    // index in the StageQuestDesc group. PARTY_SIZE_GE is 4 and so reads text 4; renumbering an
    // enumerator would pair it with another condition's text.
    e
        .Value("STAGE_FINISH", StarTypeEnum::STAGE_FINISH)
        .Value("BOSS_SKILL_LAST_HIT", StarTypeEnum::BOSS_SKILL_LAST_HIT)
        .Value("HELPER_LAST_HIT", StarTypeEnum::HELPER_LAST_HIT)
        .Value("ALL_UNIT_ALIVE", StarTypeEnum::ALL_UNIT_ALIVE)
        .Value("PARTY_SIZE_GE", StarTypeEnum::PARTY_SIZE_GE)
        .Value("PARTY_SIZE_LE", StarTypeEnum::PARTY_SIZE_LE)
        .Value("NO_SKILL_USED", StarTypeEnum::NO_SKILL_USED)
        .Value("UNIT_TYPE_LIMIT", StarTypeEnum::UNIT_TYPE_LIMIT)
        .Value("UNIT_LEVEL_LIMIT_LE", StarTypeEnum::UNIT_LEVEL_LIMIT_LE)
        .Value("BOSS_CHAIN_DAMAGE", StarTypeEnum::BOSS_CHAIN_DAMAGE)
        .Value("TRAP_ELEC_FENCE_NO_DAMAGE", StarTypeEnum::TRAP_ELEC_FENCE_NO_DAMAGE)
        .Value("TRAP_ICE_TRAP_ALL_TRIGGER", StarTypeEnum::TRAP_ICE_TRAP_ALL_TRIGGER)
        .Value("TRAP_CANNON_NO_DAMAGE", StarTypeEnum::TRAP_CANNON_NO_DAMAGE)
        .Value("TRAP_BOMBER_NO_DAMAGE", StarTypeEnum::TRAP_BOMBER_NO_DAMAGE)
        .Value("TRAP_METOR_TRIGGER", StarTypeEnum::TRAP_METOR_TRIGGER);
}

namespace {
// Returns a string of its own, so callers can keep it or pass it to the formatter without
// depending on the text table's storage.
std::string Text(TextResGroupEnum group, int32_t index) { return std::string(TextResLang::get(group, index)); }
}  // namespace

void StageStarInfo::Reflect(engine::TypeBuilder<StageStarInfo>& type) {
    type.Field("starType", &StageStarInfo::starType)
        .Field("para", &StageStarInfo::para)
        .Field("targetElementType", &StageStarInfo::targetElementType);
}

std::string StageStarInfo::DisplayName() const {
    // The star type chooses the template and the switch decides what fills it. PARTY_SIZE_LE with
    // para 3 reads text 5 and formats it with 3.
    const std::string text = Text(TextResGroupEnum::StageQuestDesc, int32_t(starType));
    switch (starType) {
        case StarTypeEnum::ALL_UNIT_ALIVE:
        case StarTypeEnum::PARTY_SIZE_GE:
        case StarTypeEnum::PARTY_SIZE_LE:
        case StarTypeEnum::UNIT_LEVEL_LIMIT_LE:
        case StarTypeEnum::BOSS_CHAIN_DAMAGE: return CompositeFormat::Format(text, para);
        // The limit here is an element, not a number, so the element's own name is looked up first
        // and put in the place where the other conditions put para.
        case StarTypeEnum::UNIT_TYPE_LIMIT:
            return CompositeFormat::Format(text, Text(TextResGroupEnum::WeaponType, int32_t(targetElementType)));
        // These conditions have no parameter to show. Their text skips the formatter, so a
        // placeholder written in it would appear on screen as it stands.
        default: return text;
    }
}

void StageInfo::Reflect(engine::TypeBuilder<StageInfo>& type) {
    // The name in quotes is the key of the field, odd spellings included. Changing a string here
    // without changing the data that uses it breaks the link between them, even though the code
    // still compiles.
    type.Base<engine::Component>()
        .Implements<IIndexedInfo>()
        .Field("stageType", &StageInfo::stageType)
        .Field("stageId", &StageInfo::stageId)
        .Field("chapterNameId", &StageInfo::chapterNameId)
        .Field("chapterStageNumber", &StageInfo::chapterStageNumber)
        .Field("hardMode", &StageInfo::hardMode)
        .Field("headIconRef", &StageInfo::headIconRef)
        .Field("levelName", &StageInfo::levelName)
        .Field("battleWaveName", &StageInfo::battleWaveName)
        .Field("spawnProgrammeGameObjectName", &StageInfo::spawnProgrammeGameObjectName)
        .Field("cameraParticleEffectPrefab", &StageInfo::cameraParticleEffectPrefab)
        .Field("reqFame", &StageInfo::reqFame)
        .Field("reqRank", &StageInfo::reqRank)
        .Field("reqKingLevel", &StageInfo::reqKingLevel)
        .Field("reqChapterId", &StageInfo::reqChapterId)
        .Field("reqStageId", &StageInfo::reqStageId)
        .Field("oneTimeStage", &StageInfo::oneTimeStage)
        .Field("reqQuickPlayLimit", &StageInfo::reqQuickPlayLimit)
        .Field("rewardPromoteRank", &StageInfo::rewardPromoteRank)
        .Field("rewardExp", &StageInfo::rewardExp)
        .Field("rewardCash", &StageInfo::rewardCash)
        .Field("rewardGoldcoin", &StageInfo::rewardGoldcoin)
        .Field("rewardRandomItems", &StageInfo::rewardRandomItems)
        .Field("timeLimit", &StageInfo::timeLimit)
        .Field("winKoCount", &StageInfo::winKoCount)
        .Field("winBossNameIds", &StageInfo::winBossNameIds)
        .Field("bossModelInfo", &StageInfo::bossModelInfo)
        .Field("modelScale", &StageInfo::modelScale)
        .Field("stageStarArray", &StageInfo::stageStarArray)
        .Field("recommendElement", &StageInfo::recommendElement)
        .Field("starStageRecommandBattlePoint", &StageInfo::starStageRecommandBattlePoint);
}

std::string StageInfo::DisplayName() const {
    using G = TextResGroupEnum;
    // Most challenges are numbered within their own series, so only chapterStageNumber goes into
    // the template. Kinds without a number to show return a fixed text.
    switch (stageType) {
        case StageType::BossChallenge: return CompositeFormat::Format(Text(G::Extra, 19), chapterStageNumber);
        case StageType::TimedBossChallenge: return CompositeFormat::Format(Text(G::Extra, 24), chapterStageNumber);
        case StageType::CharacterDemonstration: return Text(G::Extra, 26);
        case StageType::FriendChallenge: return CompositeFormat::Format(Text(G::Extra, 38), chapterStageNumber);
        case StageType::DefenseChallenge: return CompositeFormat::Format(Text(G::Extra, 47), chapterStageNumber);
        // Here chapterStageNumber is itself the text id in the Extra group, not a number to print.
        // The stage's number therefore has to match an existing text.
        case StageType::StarChallenge: return Text(G::Extra, chapterStageNumber);
        case StageType::WorldBossChallenge: return Text(G::UIText, 171);
        // Normal and LadderFight stages come here and show chapter and number. With chapterNameId
        // 2, chapterStageNumber 5 and hardMode 0, text 21 is formatted with 2 and 5; any hardMode
        // from 1 up uses text 20 instead.
        default:
            return CompositeFormat::Format(Text(G::Extra, hardMode >= 1 ? 20 : 21), chapterNameId, chapterStageNumber);
    }
}

engine::Color StageInfo::DisplayColor() const {
    // Hard mode affects the colour only in the default branch. A hard StarChallenge is still cyan,
    // while a hard FriendChallenge turns orange, because it has no case of its own.
    switch (stageType) {
        case StageType::BossChallenge:
        case StageType::TimedBossChallenge:
        case StageType::StarChallenge: return engine::Color(0, 1, 1, 1);
        case StageType::CharacterDemonstration: return engine::Color(0.5f, 0.5f, 0.5f, 1);
        default:
            // Color32 holds channels as bytes from 0 to 255, while the other colours here are
            // given from 0 to 1; the conversion makes 250 about 0.98.
            return hardMode >= 1 ? engine::Color(engine::Color32(250, 113, 3, 255)) : engine::Color(1, 1, 1, 1);
    }
}

void StageTryUseInfoRes::TryUseData::Reflect(engine::TypeBuilder<TryUseData>& type) {
    type.Field("stageId", &TryUseData::stageId)
        .Field("reqVipLevel", &TryUseData::reqVipLevel)
        .Field("isShareUseTemplate", &TryUseData::isShareUseTemplate)
        .Field("itemCharSupporterPackage", &TryUseData::itemCharSupporterPackage);
}

void StageTryUseInfoRes::Reflect(engine::TypeBuilder<StageTryUseInfoRes>& type) {
    type.Base<engine::Component>().Field("tryUseDataArray", &StageTryUseInfoRes::tryUseDataArray);
}

void StageInfoRes::Reflect(engine::TypeBuilder<StageInfoRes>& type) {
    // firstStageId and stageInfoArray belong together: with a first id of 601, stage 603 is entry
    // 2. Changing one without the other makes lookups return the wrong stage.
    type.Base<engine::Component>()
        .Implements<IIndexedInfoRes>()
        .Field("firstStageId", &StageInfoRes::firstStageId)
        .Field("stageTryUseInfoRes", &StageInfoRes::stageTryUseInfoRes)
        .Field("stageInfoArray", &StageInfoRes::stageInfoArray)
        .Field("m_NeedUpdateItemInfo", &StageInfoRes::m_NeedUpdateItemInfo)
        .Field("m_ChangeItemInfo", &StageInfoRes::m_ChangeItemInfo);
}

void ChapterInfo::ChapterModeGroup::Reflect(engine::TypeBuilder<ChapterModeGroup>& type) {
    // A chapter holds a list of these groups, and nothing here stops two groups from having the
    // same hardMode. GetRewardItem allows for that.
    type.Field("hardMode", &ChapterModeGroup::hardMode)
        .Field("stageInfoArray", &ChapterModeGroup::stageInfoArray)
        .Field("starRewardItems", &ChapterModeGroup::starRewardItems);
}

void ChapterInfo::Reflect(engine::TypeBuilder<ChapterInfo>& type) {
    type.Base<engine::Component>()
        .Implements<IIndexedInfo>()
        .Field("chapterId", &ChapterInfo::chapterId)
        .Field("chapterMapNameId", &ChapterInfo::chapterMapNameId)
        .Field("chapterNameId", &ChapterInfo::chapterNameId)
        .Field("stageModeArray", &ChapterInfo::stageModeArray);
}

std::shared_ptr<RewardItemRec> ChapterInfo::GetRewardItem(int32_t mode, int32_t index) const {
    // The index must be refused while it is still signed: cast to size_t, a negative one would
    // become a huge position.
    if (index < 0) return nullptr;
    // A matching mode alone does not end the search; the group must also be long enough. With mode
    // 1 and index 2, a mode 1 group of two rewards is passed over and a later mode 1 group of
    // three supplies its last one. The size is widened to a signed 64-bit value so that the
    // comparison with the index stays signed.
    for (const ChapterModeGroup& group : stageModeArray)
        if (group.hardMode == mode && int64_t(group.starRewardItems.size()) > index)
            return group.starRewardItems[size_t(index)];
    // A caller cannot tell an unknown mode from an index past the end, nor from a group whose
    // entry is itself null, so null simply means there is no reward to show.
    return nullptr;
}

void ChapterInfoRes::Reflect(engine::TypeBuilder<ChapterInfoRes>& type) {
    // Built like StageInfoRes: the first id and the array must agree, so with a first id of 401,
    // chapter 402 is entry 1.
    type.Base<engine::Component>()
        .Implements<IIndexedInfoRes>()
        .Field("firstChapterId", &ChapterInfoRes::firstChapterId)
        .Field("chapterInfoArray", &ChapterInfoRes::chapterInfoArray);
}
